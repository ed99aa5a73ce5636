#pragma once
// Names of files given from outside (a message from a host): what may be taken as such a name.
#include "fw/String.h"

namespace fw {

// Written with a leading '/' or '\' or a drive letter ("C:").
bool IsAbsolutePath(const CString& path);
// True only for a non-empty relative name with no ".." component, which therefore stays inside
// the folder it is counted from. Both separators count.
bool IsRelativeNameInside(const CString& name);

} // namespace fw
