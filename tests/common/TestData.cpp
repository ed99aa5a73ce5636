#include <cstdlib>
#include <string>

#include "FirstFlowModel.h"
#include "ScratchDir.h"

std::string TestDataPath(const std::string& name) {
    // CTest names the source tree; a program started by hand finds it through its build's cache.
    const char* src = std::getenv("KORVEX_SOURCE_DIR");
    std::string root = src && *src ? std::string(src) : SourceTreeFolder();
    if (root.empty()) root = std::string(".");
    return root + "/tests/" + name;
}
