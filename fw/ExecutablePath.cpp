/*
 * Derives both answers from the executable's path on each call.
 */
#include "fw/ExecutablePath.h"

#include "fw/Path.h"

CString GetExecutableDirectory() { return fw::GetPathFolder(fw::GetExecutablePath()); }

CString GetExecutableTitle() { return fw::GetPathTitle(fw::GetExecutablePath()); }
