/*
 * Reads the process's current folder and lists its entries by name, without recursing into
 * subfolders.
 */
#include "WorkingFolder.h"

#include <algorithm>

namespace fs = std::filesystem;

fs::path WorkingFolder() {
    std::error_code ec;
    return fs::current_path(ec);
}

std::vector<std::string> WorkingFolderEntries() {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code overloads end the walk instead of throwing, which matters because ScratchDir
    // calls this from its destructor.
    for (fs::directory_iterator it(WorkingFolder(), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}
