#pragma once
// A folder of its own for a benchmark's files (its settings file, its logs), entered for the life
// of the object and removed after.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchFolder {
public:
    ScratchFolder() {
        namespace fs = std::filesystem;
        m_previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "korvex-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
        if (!m_path.empty()) fs::current_path(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::filesystem::path m_previous;
};
