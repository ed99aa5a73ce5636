#pragma once
// Runs a test in a fresh scratch directory of its own, with the per-user folders (XDG_CONFIG_HOME,
// XDG_DATA_HOME: the settings file, the logs) in a fresh folder beside it, and returns to the
// previous directory and folders afterwards.
#include <filesystem>
#include <optional>
#include <string>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
    // The per-user folders' root, and the values the variables had before.
    std::filesystem::path m_userFolders;
    std::optional<std::string> m_previousConfig, m_previousData;
};

// Folder of the test fixtures of the calling test program (tests/<folder>/).
std::string TestDataPath(const std::string& name);
