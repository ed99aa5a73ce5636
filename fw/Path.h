#pragma once
// Files and paths. Every path that the system or a model names goes through ResolvePath: models,
// scripts and data files come from Windows, where names are case-insensitive, use '\' and may
// carry a drive letter.
#include "fw/String.h"

namespace fw {

// Maps '\' to '/'. When the path exists as given it is answered unchanged; otherwise a leading
// drive ("C:") is dropped and each component is looked up case-insensitively in its folder.
// Components that are found nowhere are kept as written (a file about to be created).
CString ResolvePath(const CString& path);

// Parts of a path; both '/' and '\' separate folders.
// "data/Job1.dat": folder "data/", name "Job1.dat", title "Job1", extension ".dat".
CString GetPathFolder(const CString& path);      // up to and including the last separator
CString GetPathFileName(const CString& path);    // after the last separator
CString GetPathTitle(const CString& path);       // file name without its extension
CString GetPathExtension(const CString& path);   // from the last '.' of the file name, or ""
// folder + '/' + name; an empty folder gives the name, and a folder ending with a separator
// (or a name starting with '/') gets no second one.
CString JoinPath(const CString& folder, const CString& name);

bool FileExists(const CString& path);     // a regular file (or a link to one)
bool FolderExists(const CString& path);

// Full path of the running program ("" when it cannot be read).
CString GetExecutablePath();
// The per-user data folder, ending with '/': $XDG_DATA_HOME/korvex/, else ~/.local/share/korvex/.
// Created when absent.
CString GetUserDataFolder();
// True when a file can be created (and removed again) in the folder.
bool IsWritableFolder(const CString& folder);
// The per-user configuration folder (GetUserConfigFolder), never the program's own folder:
// plug-in settings, program ".ini" files and dialog defaults go here.
CString GetProgramWriteFolder();

} // namespace fw
