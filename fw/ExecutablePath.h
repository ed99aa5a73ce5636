#pragma once
// The running program's own folder and name.
#include "fw/String.h"

// Folder of the program's executable, ending with '/' ("" when it cannot be obtained).
CString GetExecutableDirectory();
// File name of the program's executable without folder and extension.
CString GetExecutableTitle();
