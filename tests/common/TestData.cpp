#include <cstdlib>
#include <string>

#include "ScratchDir.h"

std::string TestDataPath(const std::string& name) {
    const char* src = std::getenv("KORVEX_SOURCE_DIR");
    std::string root = src ? src : ".";
    return root + "/tests/" + name;
}
