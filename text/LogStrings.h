#pragma once
// String-table ids of the log files and the log folder choice (the texts are in the program's
// string table).
#include "fw/Types.h"

// "Cannot open the log file (path)."
inline constexpr UINT IDS_LOG_FILE_OPEN_ERROR = 12109;

// ""folder" cannot be saved to or does not exist. Please set the log output again."
inline constexpr UINT IDS_LOG_FOLDER_NOT_WRITABLE = 12250;

// Title of the folder browser of the log options: "Please choose the folder for the log files."
inline constexpr UINT IDS_LOG_FOLDER_BROWSE_TITLE = 12252;

// Shown when the log settings were left without a writable folder and the per-user log folder is
// used instead: "The log files are saved in "folder"."
inline constexpr const char* kLogFolderFallbackText = "日志文件将保存在\"%s\"。";
