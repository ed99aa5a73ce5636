#pragma once
// Settings store of the dialogs that remember their values ("DialogDefaults.ini").
// STAND-IN: a small private-profile reader and writer of our own, kept in this one file pair
// until the framework's profile-file functions take its place; callers use only the functions
// below.
#include "fw/String.h"
#include "fw/Types.h"

// Value of key in [section] of the file, or def when the file, the section or the key is missing.
// Section and key names compare without regard to case; blanks around names and values are
// dropped.
CString DialogDefaultsRead(const char* path, const char* section, const char* key, const char* def);
// Writes key=value into [section], creating the file, the section and the key as needed; the
// other lines of the file stay as they are. FALSE when the file cannot be written.
BOOL DialogDefaultsWrite(const char* path, const char* section, const char* key, const char* value);
// The folder of the program's executable, ending with "/" (empty when unknown).
CString ExecutableFolder();
// The per-user data folder of the program ("$XDG_DATA_HOME/korvex/" or
// "~/.local/share/korvex/"), created when missing.
CString UserDataFolder();
