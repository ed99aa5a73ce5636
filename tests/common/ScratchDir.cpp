#include "ScratchDir.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    m_previous = fs::current_path();
    fs::path base = fs::temp_directory_path() / ("korvex-test-" + std::to_string(::getpid()));
    const std::string number = std::to_string(counter++);
    m_path = base / number;
    m_userFolders = base / (number + "-user");
    fs::remove_all(m_path);
    fs::remove_all(m_userFolders);
    fs::create_directories(m_path);
    fs::current_path(m_path);
    auto point = [this](const char* name, const char* folder, std::optional<std::string>& previous) {
        if (const char* value = std::getenv(name)) previous = value;
        fs::create_directories(m_userFolders / folder);
        ::setenv(name, (m_userFolders / folder).c_str(), 1);
    };
    point("XDG_CONFIG_HOME", "config", m_previousConfig);
    point("XDG_DATA_HOME", "data", m_previousData);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(m_previous, ec);
    fs::remove_all(m_path, ec);
    auto restore = [](const char* name, const std::optional<std::string>& previous) {
        if (previous) ::setenv(name, previous->c_str(), 1);
        else ::unsetenv(name);
    };
    restore("XDG_CONFIG_HOME", m_previousConfig);
    restore("XDG_DATA_HOME", m_previousData);
    fs::remove_all(m_userFolders, ec);
}
