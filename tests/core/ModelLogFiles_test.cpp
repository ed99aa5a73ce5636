#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "text/LogText.h"
#include "core/log/ModelLogFiles.h"
#include "common/ScratchDir.h"
#include "common/FileBytes.h"
#include "fw/DateTime.h"

namespace fs = std::filesystem;

namespace {

// A model opened at 10:05:00 on 9 Sep 2004 with its logs in "logs/".
class ModelLogFilesTest : public ::testing::Test {
protected:
    // "logs/" is counted from the scratch folder, made current.
    void SetUp() override {
        fs::current_path(m_dir.path());
        fs::create_directory("logs");
    }

    ScratchDir m_dir;
    fw::ManualClock m_clock{COleDateTime(2004, 9, 9, 10, 5, 0)};
    fw::ScopedClock m_scoped{m_clock};
    CLogOutputSettings m_settings;
    CModelLogFiles m_logs;
};

} // namespace

TEST_F(ModelLogFilesTest, OpeningCreatesTheThreeLogsOfTheModel) {
    WriteBytes("logs/plant.log", "last opening\r\n");
    m_logs.Open("logs", "plant", TRUE);
    EXPECT_EQ(m_logs.GetStamp(), "_091005");
    EXPECT_TRUE(fs::exists("logs/plant_091005.LOG"));
    EXPECT_TRUE(fs::exists("logs/plant_091005.SIM"));
    EXPECT_EQ(ReadBytes("logs/plant.log"), "");          // emptied at each opening
    ASSERT_NE(m_logs.GetSimulationLog(), nullptr);

    m_logs.GetSimulationLog()->WriteSimLine("00:00:05,started");
    m_logs.Close();
    EXPECT_FALSE(fs::exists("logs/plant_091005.LOG"));   // nothing written: no file left
    EXPECT_FALSE(fs::exists("logs/plant.log"));
    EXPECT_EQ(ReadBytes("logs/plant_091005.SIM"), "10:05:00,00:00:05,started\r\n");
}

TEST_F(ModelLogFilesTest, WithoutTheSimulationSwitchNoSimFileIsCreated) {
    m_logs.Open("logs", "plant", FALSE);
    EXPECT_EQ(m_logs.GetSimulationLog(), nullptr);
    EXPECT_TRUE(fs::exists("logs/plant_091005.LOG"));
    EXPECT_TRUE(fs::exists("logs/plant.log"));
    EXPECT_FALSE(fs::exists("logs/plant_091005.SIM"));
}

TEST_F(ModelLogFilesTest, EventsPassTheSwitchesAndFilterIntoTheEventLog) {
    m_logs.Open("logs", "plant", FALSE);
    m_clock.SetNow(COleDateTime(2004, 9, 9, 14, 3, 27));
    const COleDateTime simulated(2004, 9, 7, 10, 0, 5);
    EXPECT_TRUE(m_logs.LogEvent(m_settings, 0, EVENT_ARRIVE, "CONVEYER_1", LogTextArrivedAtHere("PALLET_1"), simulated));
    m_settings.m_byLogAddElement = 0;
    EXPECT_FALSE(m_logs.LogEvent(m_settings, 3, EVENT_ADD_ELEMENT, "DOCUMENT_CLASS", "x", simulated));
    m_settings.m_byPatternFilter = 1;                     // with no patterns nothing passes
    EXPECT_FALSE(m_logs.LogEvent(m_settings, 0, EVENT_ARRIVE, "CONVEYER_1", "y", simulated));

    const std::string line = "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,CONVEYER_1,PALLET_1 arrived at here.";
    m_logs.Flush();
    EXPECT_EQ(ReadBytes("logs/plant_091005.LOG"), line + "\r\n");
    EXPECT_EQ(CModelLogFiles::FormatEventLine(0, EVENT_ARRIVE, "CONVEYER_1", "PALLET_1 arrived at here.", simulated),
              line.c_str());
}

// Lines in a row carry the wall and simulated times of their own moment, whether these changed
// since the line before or not.
TEST_F(ModelLogFilesTest, EachLineCarriesTheTimesOfItsOwnMoment) {
    struct Step { COleDateTime wall; COleDateTime simulated; const char* line; };
    const Step steps[] = {
        {COleDateTime(2004, 9, 9, 14, 3, 27), COleDateTime(2004, 9, 7, 10, 0, 5), "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,C,x"},
        {COleDateTime(2004, 9, 9, 14, 3, 27), COleDateTime(2004, 9, 7, 10, 0, 5), "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,C,x"},
        {COleDateTime(2004, 9, 9, 14, 3, 28), COleDateTime(2004, 9, 7, 10, 0, 5), "I,14:03:28,09/07/2004 10:00:05,38237.416725,ARRIVE,C,x"},
        {COleDateTime(2004, 9, 9, 14, 3, 28), COleDateTime(2004, 9, 7, 10, 0, 6), "I,14:03:28,09/07/2004 10:00:06,38237.416736,ARRIVE,C,x"},
        {COleDateTime(2004, 9, 9, 14, 3, 27), COleDateTime(2004, 9, 7, 10, 0, 5), "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,C,x"},
    };
    for (const Step& step : steps) {
        m_clock.SetNow(step.wall);
        EXPECT_EQ(CModelLogFiles::FormatEventLine(0, EVENT_ARRIVE, "C", "x", step.simulated), step.line);
    }
}

TEST_F(ModelLogFilesTest, AnEmptyPatternListWritesNoEventAndLeavesNoFile) {
    m_settings.m_byPatternFilter = 1;
    m_logs.Open("logs", "plant", TRUE);
    for (int kind = 0; kind < 40; ++kind)
        EXPECT_FALSE(m_logs.LogEvent(m_settings, 0, kind, "SRC", "text", COleDateTime(2004, 9, 7, 10, 0, 5)));
    m_logs.Close();
    EXPECT_FALSE(fs::exists("logs/plant_091005.LOG"));
}

TEST_F(ModelLogFilesTest, ReopeningWithinAMinuteAppendsToTheSameEventLog) {
    m_logs.Open("logs", "plant", FALSE);
    m_logs.GetEventLog()->WriteRaw("first");
    m_logs.GetTextLog()->WriteRaw("text one");
    m_clock.Advance(30);
    m_logs.Open("logs", "plant", FALSE);
    m_logs.GetEventLog()->WriteRaw("second");
    m_logs.Close();
    EXPECT_EQ(ReadBytes("logs/plant_091005.LOG"), "first\r\nsecond\r\n");
    EXPECT_FALSE(fs::exists("logs/plant.log"));           // rewritten by the second opening, then empty
}
