// Every test and benchmark program runs in a scratch folder of its own: before main, the process
// enters a fresh folder under the temporary directory and points the per-user folders
// (XDG_CONFIG_HOME, XDG_DATA_HOME) into it, so settings files and logs written by the code under
// test, and by the programs a test starts, never land in the build tree, the current folder or
// the user's home. The folder is removed when the process ends.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string& RootFolder() {
    static std::string root;
    return root;
}

void RemoveRootFolder() {
    std::error_code ec;
    if (RootFolder().empty()) return;
    fs::current_path(fs::temp_directory_path(ec), ec);
    fs::remove_all(RootFolder(), ec);
}

const bool kInScratchRoot = [] {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "korvex-process-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    RootFolder() = pattern;
    const fs::path root(pattern);
    fs::create_directories(root / "config", ec);
    fs::create_directories(root / "data", ec);
    fs::create_directories(root / "work", ec);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    fs::current_path(root / "work", ec);
    std::atexit(RemoveRootFolder);
    return !ec;
}();

} // namespace
