#pragma once
// Test support: the example models of the source tree that run on their own. The message host
// example connects to its host program while it opens and makes its loads only when the host tells
// it to: the CTest test example_message_host_run runs it with its host, and no other test opens it
// (a test opening it while the pair runs would take the host's connections).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FirstFlowModel.h"

// The examples' file names, sorted.
inline std::vector<std::string> StandaloneExampleModels() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SourceTreeFolder() + "/examples"))
        if (entry.path().extension() == ".emu" && entry.path().filename() != "message-host.emu")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A test's name for the example: its file name without the extension, '-' written '_'.
inline std::string ExampleTestName(const std::string& fileName) {
    std::string name = fileName.substr(0, fileName.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// Copies the examples' data files (every file of the folder that is neither a model nor a script,
// such as a batch file a model reads from its own folder) into the folder, so that a model copied
// there runs as it does beside them.
inline void CopyExampleDataFiles(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(SourceTreeFolder() + "/examples")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || extension == ".emu" || extension == ".py") continue;
        std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}
