// Profile (".ini") files: any file reads; a key written into it reads back as written, and the
// other keys keep their values.
#include "fuzz/FuzzSupport.h"
#include "fw/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("fuzz.ini", data, size);
    const char* file = path.c_str();
    const CString kept = fw::ReadProfileString(file, "Vemo", "Path", "none");
    fw::ReadProfileInt(file, "Vemo", "Count", 7);
    fw::ReadProfileString(file, "", "", "");
    if (fw::WriteProfileString(file, "Fuzz", "Key", "value 1")) {
        FUZZ_CHECK(fw::ReadProfileString(file, "Fuzz", "Key", "") == "value 1");
        FUZZ_CHECK(fw::ReadProfileString(file, "Vemo", "Path", "none") == kept);
    }
    fw::WriteProfileString(file, "Fuzz", nullptr, nullptr);
    return 0;
}
