#pragma once
// What every fuzz target shares: a scratch folder as the current directory (devices write settings
// and logs there), a check that stops the run with a message, and the entry point's signature.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Moves the process into a fresh scratch folder once; answers its path.
const std::string& ScratchFolder();

// Writes the bytes to a file of the scratch folder and answers its path.
std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size);

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

} // namespace fuzz

// A property the input must keep beyond "no crash" (a text read must write back the same).
#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) ::fuzz::Fail(#condition, __FILE__, __LINE__); \
    } while (0)
