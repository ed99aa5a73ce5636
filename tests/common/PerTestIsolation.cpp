// A test program runs its tests in a few processes (CTest starts each program in shards), so a test
// must start as it would in a process of its own: each test runs in a fresh scratch folder with
// fresh per-user folders (removed after it), and the program-wide counters, the run's random
// generator and the drawing globals are back at their start values.
#include <gtest/gtest.h>

#include <optional>

#include "common/ScratchDir.h"
#include "core/CoordinateFrame.h"
#include "core/InstanceCounters.h"
#include "core/doc/PlacementStagger.h"
#include "fw/CrtRandom.h"
#include "view/ScreenSaveNames.h"
#include "view/WindowCapture.h"

namespace {

class PerTestIsolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        m_scratch.emplace();
        ResetInstanceCounters();
        ResetElementInstanceCounter();
        fw::ResetRunRandom();
        ResetStaggerOffsets();
        ResetGlobalFrame();
        ResetScreenSaveNames();
        ResetWindowCapture();
    }

    void OnTestEnd(const testing::TestInfo&) override { m_scratch.reset(); }

    std::optional<ScratchDir> m_scratch;
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestIsolation);
    return true;
}();

} // namespace
