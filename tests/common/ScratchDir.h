#pragma once
// Runs a test in a fresh scratch directory of its own (devices write settings and logs into the
// current directory) and returns to the previous directory afterwards.
#include <filesystem>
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
};

// Folder of the test fixtures of the calling test program (tests/<folder>/).
std::string TestDataPath(const std::string& name);
