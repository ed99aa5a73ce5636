#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "WorkingFolder.h"
#include "core/ProfileDefaults.h"

namespace fs = std::filesystem;

namespace {

// The folder the process works in while a scratch directory lasts: beside it, empty, apart from
// the folder the test writes its models and files into.
fs::path WorkingFolderOf(const fs::path& scratch) { return scratch.string() + "-work"; }

} // namespace

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    m_previous = fs::current_path();
    fs::path base = fs::temp_directory_path() / ("korvex-test-" + std::to_string(::getpid()));
    const std::string number = std::to_string(counter++);
    m_path = base / number;
    m_userFolders = base / (number + "-user");
    for (const fs::path& folder : {m_path, WorkingFolderOf(m_path), m_userFolders}) fs::remove_all(folder);
    fs::create_directories(m_path);
    fs::create_directories(WorkingFolderOf(m_path));
    fs::current_path(WorkingFolderOf(m_path));
    auto point = [this](const char* name, const char* folder, std::optional<std::string>& previous) {
        if (const char* value = std::getenv(name)) previous = value;
        fs::create_directories(m_userFolders / folder);
        ::setenv(name, (m_userFolders / folder).c_str(), 1);
    };
    point("XDG_CONFIG_HOME", "config", m_previousConfig);
    point("XDG_DATA_HOME", "data", m_previousData);
    // The devices' settings file is the fresh per-user one (tests/common/SettingsFile.h), while the
    // scratch folder lasts and again after.
    ResetDefaultParametersPath();
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(WorkingFolderOf(m_path), ec);
    const std::vector<std::string> written = WorkingFolderEntries();
    if (!written.empty()) {
        std::string list;
        for (const std::string& name : written) list += " \"" + name + "\"";
        std::fprintf(stderr, "korvex-test: written in the working folder:%s\n", list.c_str());
        // Nothing may be written where the program was started: the test fails.
        ADD_FAILURE() << "written in the working folder:" << list;
    }
    fs::current_path(m_previous, ec);
    fs::remove_all(m_path, ec);
    fs::remove_all(WorkingFolderOf(m_path), ec);
    auto restore = [](const char* name, const std::optional<std::string>& previous) {
        if (previous) ::setenv(name, previous->c_str(), 1);
        else ::unsetenv(name);
    };
    restore("XDG_CONFIG_HOME", m_previousConfig);
    restore("XDG_DATA_HOME", m_previousData);
    fs::remove_all(m_userFolders, ec);
    ResetDefaultParametersPath();
}
