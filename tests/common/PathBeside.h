#pragma once
// A path put together from a test's folder, a relative part and a file name. It is built by
// appending to one string: GCC 12 takes the chained temporaries of `std::string(a) + b + c` for an
// overflow of the first one's local buffer and warns in optimised builds.
#include <string>

inline std::string PathBeside(const char* folder, const char* relative, const std::string& name) {
    std::string path = folder;
    path += relative;
    path += name;
    return path;
}
