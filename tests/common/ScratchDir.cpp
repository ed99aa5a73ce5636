#include "ScratchDir.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    m_previous = fs::current_path();
    fs::path base = fs::temp_directory_path() / ("korvex-test-" + std::to_string(::getpid()));
    m_path = base / std::to_string(counter++);
    fs::remove_all(m_path);
    fs::create_directories(m_path);
    fs::current_path(m_path);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(m_previous, ec);
    fs::remove_all(m_path, ec);
}
