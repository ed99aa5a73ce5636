/*
 * Looks up a library's version export at run time and folds the record it fills into one
 * comparable integer.
 */
#include "app/DllVersion.h"

#include <dlfcn.h>

#include <cstring>

namespace {
using DllGetVersionProc = int32_t (*)(DLLVERSIONINFO*);
}  // namespace

BOOL GetDllVersion(const CString& library, DLLVERSIONINFO* info) {
    if (!info || library.IsEmpty()) return FALSE;
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return FALSE;
    auto proc = reinterpret_cast<DllGetVersionProc>(::dlsym(handle, "DllGetVersion"));
    if (!proc) return FALSE;
    std::memset(info, 0, sizeof(*info));
    info->cbSize = sizeof(*info);
    return proc(info) >= 0 ? TRUE : FALSE;
}

int GetDllVersionNumber(const CString& library) {
    DLLVERSIONINFO info;
    // A call that fails early leaves the record unset, so the result is tested before a field is
    // read.
    if (!GetDllVersion(library, &info)) return 0;
    // Version 5.82 gives 5 x 100 + 82 = 582.
    return int(info.dwMajorVersion * 100 + info.dwMinorVersion);
}
