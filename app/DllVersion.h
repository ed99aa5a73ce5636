#pragma once
// GetDllVersion: asks a shared library for its version through its "DllGetVersion" export. The
// tool bars use it to learn which common-controls features they may rely on.
#include <cstdint>

#include "fw/String.h"
#include "fw/Types.h"

// The 20-byte version record that "DllGetVersion" fills: its own size, then major, minor, build
// and platform.
struct DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};
static_assert(sizeof(DLLVERSIONINFO) == 20, "the version record is 20 bytes");

// Loads the library by name (it stays loaded). FALSE when it cannot be loaded or has no
// "DllGetVersion"; otherwise the record is zeroed, its size set to 20 and the export called with
// it, and the answer is TRUE when the export's result is not negative.
BOOL GetDllVersion(const CString& library, DLLVERSIONINFO* info);
// major x 100 + minor of the library's version, 0 when it cannot be read.
int GetDllVersionNumber(const CString& library);
