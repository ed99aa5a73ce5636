// The document's events, switches and filter, element event lines, info lines and messages, as
// they reach the model's log files and the message bar.
#include <gtest/gtest.h>

#include <cctype>

#include "common/DocTestSupport.h"
#include "core/log/LogOutputSettings.h"
#include "common/ScratchDir.h"
#include "fw/DateTime.h"

namespace {

// The shape ^S,\d\d:\d\d:\d\d,<rest>$: level S, a wall time of two-digit fields, then rest exactly.
bool MatchesEventShape(const std::string& line, const std::string& rest) {
    if (line.size() != 11 + rest.size() || line.compare(0, 2, "S,") != 0) return false;
    for (int i : {2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(line[size_t(i)]))) return false;
    return line[4] == ':' && line[7] == ':' && line[10] == ',' && line.compare(11, std::string::npos, rest) == 0;
}

// A document whose logs are open in a scratch folder (the model "model", opened 7 Sep 14:02).
class LogFixture : public ::testing::Test {
protected:
    ScratchDir scratch;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    RecordingHost host;
    CLogOutputSettings settings;
    CKorvexDoc doc;

    void SetUp() override {
        doc.SetHost(&host);
        doc.SetLogSettings(&settings);
        doc.GetLogFiles().Open("", "model", TRUE);
    }
    void TearDown() override { doc.GetLogFiles().Close(); }

    std::vector<std::string> Events() { return ReadLogLines("model_071402.LOG"); }
    std::vector<std::string> TextLog() { return ReadLogLines("model.log"); }
    std::vector<std::string> SimLog() { return ReadLogLines("model_071402.SIM"); }
};

} // namespace

TEST_F(LogFixture, AddingAnElementWritesTheAddElementEvent) {
    auto* e = new ScriptedElement("CONVEYER_00001", 1);
    doc.AddElement(e, FALSE);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_TRUE(MatchesEventShape(
        Events()[0], "01/01/1998 00:00:00,35796.000000,ADD_ELEMENT,DOCUMENT_CLASS,CONVEYER_00001 added to element list."))
        << Events()[0];
    EXPECT_EQ(Events()[0].substr(2, 8), "14:02:11");
    EXPECT_FALSE(MatchesEventShape("S,1:02:113,01/01/1998", "01/01/1998"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "DOCUMENT_CLASS,CONVEYER_00001 added to element list.");

    doc.RemoveElement(e, 0);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_NE(Events()[1].find(",DELETE_ELEMENT,DOCUMENT_CLASS,CONVEYER_00001 deleted from element list."),
              std::string::npos);

    // Quiet adds and removals write nothing; a switch that is off drops the event entirely.
    doc.AddElement(new ScriptedElement("Q", 2), TRUE);
    settings.m_byLogDeleteElement = 0;
    doc.RemoveElement(doc.FindElementByName("Q"), 0);
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_EQ(host.messages.size(), 2u);
}

// A carton made for a load that is not in the model yet is made, named and logged as any new
// carton, but joins the model only when it is entered (with the load that holds it).
TEST_F(LogFixture, ACartonMadeForALoadIsLoggedAsAddedButEntersTheModelOnlyWithItsLoad) {
    doc.SetNewElementLayers(4 | 8);
    CGLElement* entered = doc.CreateBoxOfCarton();
    CGLElement* forLoad = doc.CreateBoxOfCartonForLoad();
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].find(",ADD_ELEMENT,DOCUMENT_CLASS,BOX_OF_CARTON_00001 added to element list."), std::string::npos);
    EXPECT_NE(events[1].find(",ADD_ELEMENT,DOCUMENT_CLASS,BOX_OF_CARTON_00002 added to element list."), std::string::npos);

    EXPECT_TRUE(doc.IsInModel(entered));
    EXPECT_FALSE(doc.IsInModel(forLoad));
    EXPECT_EQ(doc.GetModelList().GetCount(), 1);
    EXPECT_EQ(doc.FindElementByName("BOX_OF_CARTON_00002"), nullptr);
    EXPECT_EQ(forLoad->GetElementNumber(), 2);
    // Made as the entered one was: the same class, size, colour, layer, floor, document and not drawn.
    EXPECT_STREQ(forLoad->GetRuntimeClass()->m_lpszClassName, entered->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(forLoad->GetLength(), entered->GetLength());
    EXPECT_EQ(forLoad->GetWidth(), entered->GetWidth());
    EXPECT_EQ(forLoad->GetHeight(), entered->GetHeight());
    EXPECT_EQ(forLoad->GetLayerMask(), entered->GetLayerMask());
    EXPECT_EQ(forLoad->GetLayerMask(), 4);
    EXPECT_EQ(forLoad->GetFloor(), entered->GetFloor());
    EXPECT_EQ(forLoad->GetDocument(), &doc);
    EXPECT_EQ(forLoad->IsDrawable(), entered->IsDrawable());
    // The next name goes on from its number; entering it (quietly, with its load) files it.
    CString name;
    EXPECT_EQ(doc.MakeUniqueName("BOX_OF_CARTON_", name), 3);
    doc.AddElement(forLoad, TRUE);
    EXPECT_TRUE(doc.IsInModel(forLoad));
    EXPECT_EQ(doc.FindElementByName("BOX_OF_CARTON_00002"), forLoad);
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(LogFixture, TheFilterKeepsWhatAPatternDecidesFor) {
    settings.m_byPatternFilter = 1;
    settings.m_listPatterns.AddTail("ARRIVE");
    doc.LogEvent(0, 1, "C1", "load");     // ARRIVE
    doc.LogEvent(0, 28, "C1", "load");    // DELIVER
    settings.m_byPatternMode = CLogOutputSettings::PATTERN_OUTPUT_ON_MISMATCH;
    doc.LogEvent(0, 1, "C1", "load");
    doc.LogEvent(0, 28, "C1", "load");
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].find(",ARRIVE,C1,load"), std::string::npos);
    EXPECT_NE(events[1].find(",DELIVER,C1,load"), std::string::npos);
    EXPECT_EQ(host.messages.size(), 2u);  // dropped events do not reach the message bar either
}

TEST_F(LogFixture, EventsDuringATickCarryTheEndOfTheirSubStep) {
    auto* e = new ScriptedElement("DEV", 1);
    e->onStep = [&](ScriptedElement& me, float, BOOL) {
        if (me.steps.size() == 2) {
            doc.LogElementEvent(0, 35, &me, "second");
            doc.WriteElementEventLine(2, 35, &me, "text");
        }
    };
    doc.AddElement(e, TRUE);
    doc.SetMaxStep(0.05);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.2);
    doc.OnStartStop();
    doc.Tick(0.01);
    // The tick ends at 0.2 s; the second of four sub-steps ends at 0.1 s: 0.1 / 86400 days.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "I,14:02:11,01/01/1998 00:00:00,35796.000001,STATE_CHANGE,DEV,second"}));
    EXPECT_EQ(TextLog(), (std::vector<std::string>{
                             "D,14:02:11,01/01/1998 00:00:00,35796.000001,STATE_CHANGE,DEV,text"}));
}

TEST_F(LogFixture, ElementEventLinesIgnoreSwitchesAndFilter) {
    ScriptedElement e("DEV", 1);
    settings.m_byLogOtherEvents = 0;
    settings.m_byPatternFilter = 1;
    doc.WriteElementEventLine(1, 8, &e, "crane");
    doc.LogElementEvent(1, 8, &e, "dropped");
    EXPECT_EQ(TextLog(), (std::vector<std::string>{
                             "E,14:02:11,01/01/1998 00:00:00,35796.000000,CRANE_START,DEV,crane"}));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LogFixture, InfoLinesAndMessages) {
    doc.LogInfo("hello");
    EXPECT_EQ(Events(), (std::vector<std::string>{"I 00:00:00 hello"}));

    doc.ShowMessage("msg");
    EXPECT_EQ(SimLog(), (std::vector<std::string>{"14:02:11,00:00:00,msg"}));

    // Message output off: nothing at all.
    settings.m_bySimulationLog = 0;
    doc.ShowMessage("hidden");
    EXPECT_EQ(SimLog().size(), 1u);

    doc.WriteLogLine(",,1,");
    EXPECT_EQ(TextLog(), (std::vector<std::string>{"I 14:02:11 ,,1,"}));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"hello", "msg", ",,1,"}));
}

TEST(DocumentLogs, WithoutOpenLogsOnlyTheMessageBarShowsText) {
    ScratchDir scratch;
    RecordingHost host;
    CLogOutputSettings settings;
    CKorvexDoc doc;
    doc.SetHost(&host);
    doc.SetLogSettings(&settings);
    // Opened while message output was off: no message log; switched on later, the bar only.
    settings.m_bySimulationLog = 0;
    doc.GetLogFiles().Open("", "quiet", settings.m_bySimulationLog);
    settings.m_bySimulationLog = 1;
    doc.ShowMessage("bar only");
    EXPECT_EQ(host.messages, (std::vector<std::string>{"bar only"}));
    doc.GetLogFiles().Close();
    EXPECT_TRUE(ReadLogLines("quiet.log").empty());  // an empty text log leaves no file

    CKorvexDoc bare;
    auto* e = new ScriptedElement("A", 1);
    bare.AddElement(e, FALSE);
    bare.ShowMessage("x");
    bare.LogInfo("y");
    bare.RemoveElement(e, 0);
    EXPECT_EQ(bare.GetModelList().GetCount(), 0);
}

// A run that stops or is reset writes out every log's waiting lines, a device's own log as well
// as the model's, so they can be read at once.
TEST_F(LogFixture, StoppingOrResettingARunWritesOutEveryLogsWaitingLines) {
    CEventLog device(scratch.path().c_str(), "device", 7);
    device.WriteRaw("first");
    doc.OnStartStop();
    ASSERT_TRUE(doc.IsRunning());
    doc.OnStartStop();
    EXPECT_EQ(ReadBytes(scratch.file("device.LOG")), "first\r\n");
    device.WriteRaw("second");
    doc.OnReset();
    EXPECT_EQ(ReadBytes(scratch.file("device.LOG")), "first\r\nsecond\r\n");
}
