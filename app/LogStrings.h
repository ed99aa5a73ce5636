#pragma once
// String-table texts of the log files and the log folder choice.

// "Cannot open the log file (path)."
inline constexpr int IDS_LOG_FILE_OPEN_ERROR = 12109;
inline constexpr const char* kLogFileOpenErrorText = "不能打开日志文件(%s)。";

// ""folder" cannot be saved to or does not exist. Please set the log output again."
inline constexpr int IDS_LOG_FOLDER_NOT_WRITABLE = 12250;
inline constexpr const char* kLogFolderNotWritableText = "\"%s\"不能保存或者不存在。\n请重新设定日志输出。";

// Title of the folder browser of the log options: "Please choose the folder for the log files."
inline constexpr int IDS_LOG_FOLDER_BROWSE_TITLE = 12252;
inline constexpr const char* kLogFolderBrowseTitleText = "请选择保存日志文件的文件夹。";

// Shown when the log settings were left without a writable folder and the per-user log folder is
// used instead: "The log files are saved in "folder"."
inline constexpr const char* kLogFolderFallbackText = "日志文件将保存在\"%s\"。";
