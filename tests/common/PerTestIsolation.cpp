// A test program runs its tests in a few processes (CTest starts each program in shards), so a test
// must start as it would in a process of its own: before each test the per-user folders and the
// current folder are fresh and empty, and the program-wide counters, the run's random generator
// and the drawing globals are back at their start values. Files a test leaves are removed after it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/CoordinateFrame.h"
#include "core/InstanceCounters.h"
#include "core/doc/PlacementStagger.h"
#include "fw/CrtRandom.h"
#include "view/ScreenSaveNames.h"
#include "view/WindowCapture.h"

namespace {

namespace fs = std::filesystem;

class PerTestIsolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        std::error_code ec;
        m_previous = fs::current_path(ec);
        m_previousConfig = Get("XDG_CONFIG_HOME");
        m_previousData = Get("XDG_DATA_HOME");
        std::string pattern = (fs::temp_directory_path(ec) / "korvex-each-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_root = pattern;
        fs::create_directories(m_root / "config", ec);
        fs::create_directories(m_root / "data", ec);
        fs::create_directories(m_root / "work", ec);
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        fs::current_path(m_root / "work", ec);
        ResetInstanceCounters();
        ResetElementInstanceCounter();
        fw::ResetRunRandom();
        ResetStaggerOffsets();
        ResetGlobalFrame();
        ResetScreenSaveNames();
        ResetWindowCapture();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        if (m_root.empty()) return;
        std::error_code ec;
        fs::current_path(m_previous, ec);
        Restore("XDG_CONFIG_HOME", m_previousConfig);
        Restore("XDG_DATA_HOME", m_previousData);
        fs::remove_all(m_root, ec);
        m_root.clear();
    }

    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }

    fs::path m_root;
    fs::path m_previous;
    std::optional<std::string> m_previousConfig, m_previousData;
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestIsolation);
    return true;
}();

} // namespace
