/*
 * Judges names by their text alone, without looking at the disk.
 */
#include "fw/RelativeName.h"

namespace fw {

bool IsAbsolutePath(const CString& path) {
    return path.Left(1) == "/" || path.Left(1) == "\\" || (path.GetLength() > 1 && path[1] == ':');
}

bool IsRelativeNameInside(const CString& name) {
    if (name.IsEmpty() || IsAbsolutePath(name)) return false;
    CString rest = name;
    rest.Replace("\\", "/");
    int pos = 0;
    // Whole components are compared, so "a..b" passes while "a/../b" does not; Tokenize sets pos
    // to -1 after the last one.
    for (CString part = rest.Tokenize("/", pos); pos >= 0; part = rest.Tokenize("/", pos))
        if (part == "..") return false;
    return true;
}

} // namespace fw
