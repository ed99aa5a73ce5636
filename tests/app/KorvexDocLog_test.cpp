// The document's event lines, switches and filter, element event lines, info lines and messages.
#include <gtest/gtest.h>

#include <cctype>

#include "DocTestSupport.h"
#include "app/EventLine.h"
#include "fw/DateTime.h"

namespace {

// The shape ^S,\d\d:\d\d:\d\d,<rest>$: level S, a wall time of two-digit fields, then rest exactly.
bool MatchesEventShape(const std::string& line, const std::string& rest) {
    // The prefix is 11 characters: two for "S,", eight for the time and one for the comma after
    // it. Testing the length first keeps the fixed indexes below inside the string.
    if (line.size() != 11 + rest.size() || line.compare(0, 2, "S,") != 0) return false;
    for (int i : {2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(line[size_t(i)]))) return false;
    return line[4] == ':' && line[7] == ':' && line[10] == ',' && line.compare(11, std::string::npos, rest) == 0;
}

// The clock stands at 14:02:11, so wall times can be compared as exact text. doc is declared last
// and so destroyed first, while the host, log and switches it was given pointers to still exist.
class LogFixture : public ::testing::Test {
protected:
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    RecordingHost host;
    RecordingLog log;
    CDocumentLogSwitches switches;
    CKorvexDoc doc;

    void SetUp() override {
        doc.SetHost(&host);
        doc.SetLogOutput(&log);
        doc.SetLogSwitches(&switches);
    }
};

} // namespace

TEST(EventLine, NamesByCode) {
    EXPECT_STREQ(EventTypeName(0), "CREATE,");
    EXPECT_STREQ(EventTypeName(2), "ADD_ELEMENT,");
    EXPECT_STREQ(EventTypeName(37), "DEVICE_STOP,");
    // Code 37 is the highest with a name; 38 and -1 lie just outside the range on either side and
    // must give the fallback text.
    EXPECT_STREQ(EventTypeName(38), "UNKNOWN_LOG,");
    EXPECT_STREQ(EventTypeName(-1), "UNKNOWN_LOG,");
    const char* levels[] = {"I,", "E,", "D,", "S,", "U,"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(EventLevelName(i), levels[i]);
    EXPECT_STREQ(EventLevelName(-3), "U,");
}

TEST_F(LogFixture, AddingAnElementWritesTheAddElementEvent) {
    auto* e = new ScriptedElement("CONVEYER_00001", 1);
    doc.AddElement(e, FALSE);
    ASSERT_EQ(log.events.size(), 1u);
    // The date and 35796.000000 are the same moment, simulated time zero, once as text and once as
    // a day count. The level and wall time come before them and are checked by shape only.
    EXPECT_TRUE(MatchesEventShape(
        log.events[0], "01/01/1998 00:00:00,35796.000000,ADD_ELEMENT,DOCUMENT_CLASS,CONVEYER_00001 added to element list."))
        << log.events[0];
    // This sample has the right length, 11 + 10 characters, but a colon at index 3 where a digit
    // must stand. It proves that the helper does not pass on length alone.
    EXPECT_FALSE(MatchesEventShape("S,1:02:113,01/01/1998", "01/01/1998"));
    EXPECT_EQ(log.events[0].substr(2, 8), "14:02:11");
    // The message bar gets only the source and the text, without level, times or event type.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "DOCUMENT_CLASS,CONVEYER_00001 added to element list.");

    doc.RemoveElement(e, 0);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_NE(log.events[1].find(",DELETE_ELEMENT,DOCUMENT_CLASS,CONVEYER_00001 deleted from element list."),
              std::string::npos);

    // Quiet adds and removals write nothing; a switch that is off drops the event entirely.
    doc.AddElement(new ScriptedElement("Q", 2), TRUE);
    // Q was added quietly but is removed with 0, as the first element was, so only the switch can
    // hold this event back. The message bar stays at two as well.
    switches.deleteElementEvents = FALSE;
    doc.RemoveElement(doc.FindElementByName("Q"), 0);
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(LogFixture, EachSwitchGovernsItsTypes) {
    // Types 1 and 99 share one switch, so a type number without a switch of its own, even one
    // without a name, falls under otherEvents.
    const struct { BOOL CDocumentLogSwitches::*member; int type; } cases[] = {
        {&CDocumentLogSwitches::manualCommandEvents, 4}, {&CDocumentLogSwitches::deviceDataEvents, 14},
        {&CDocumentLogSwitches::addElementEvents, 2},    {&CDocumentLogSwitches::deleteElementEvents, 3},
        {&CDocumentLogSwitches::otherEvents, 1},         {&CDocumentLogSwitches::otherEvents, 99},
    };
    for (const auto& c : cases) {
        CDocumentLogSwitches s;
        // One switch is off while the others keep their defaults, so a type tied to the wrong
        // switch would let its "off" line through and spoil the count of six.
        s.*c.member = FALSE;
        doc.SetLogSwitches(&s);
        doc.LogEvent(0, c.type, "SRC", "off");
        s.*c.member = TRUE;
        doc.LogEvent(0, c.type, "SRC", "on");
    }
    ASSERT_EQ(log.events.size(), 6u);
    for (const std::string& l : log.events) EXPECT_NE(l.find(",SRC,on"), std::string::npos) << l;
}

TEST_F(LogFixture, TheFilterKeepsWhatAPatternDecidesFor) {
    switches.filterOn = TRUE;
    switches.filterPatterns.AddTail("ARRIVE");
    doc.LogEvent(0, 1, "C1", "load");     // ARRIVE
    doc.LogEvent(0, 28, "C1", "load");    // DELIVER
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_NE(log.events[0].find(",ARRIVE,C1,load"), std::string::npos);

    // Mode 1 turns the match round: with the same pattern ARRIVE is now dropped and DELIVER kept.
    switches.filterMode = 1;
    doc.LogEvent(0, 1, "C1", "load");
    doc.LogEvent(0, 28, "C1", "load");
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_NE(log.events[1].find(",DELIVER,C1,load"), std::string::npos);
    EXPECT_EQ(host.messages.size(), 2u);  // dropped events do not reach the message bar either

    switches.filterPatterns.RemoveAll();  // an empty list keeps nothing
    doc.LogEvent(0, 28, "C1", "load");
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(LogFixture, EventsDuringATickCarryTheEndOfTheirSubStep) {
    auto* e = new ScriptedElement("DEV", 1);
    e->onStep = [&](ScriptedElement& me, float, BOOL) {
        // steps already counts the running sub-step, so a size of 2 means the second one and the
        // lines are written once in the tick.
        if (me.steps.size() == 2) {
            doc.LogElementEvent(0, 35, &me, "second");
            doc.WriteElementEventLine(2, 35, &me, "text");
        }
    };
    doc.AddElement(e, TRUE);
    // A fixed step of 0.2 s with a largest step of 0.05 s gives four sub-steps. The 0.01 passed to
    // Tick does not set the length in this mode.
    doc.SetMaxStep(0.05);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.2);
    doc.OnStartStop();
    doc.Tick(0.01);
    ASSERT_EQ(log.events.size(), 1u);
    // The tick ends at 0.2 s; the second of four sub-steps ends at 0.1 s: 0.1 / 86400 days.
    EXPECT_EQ(log.events[0], "I,14:02:11,01/01/1998 00:00:00,35796.000001,STATE_CHANGE,DEV,second");
    ASSERT_EQ(log.text.size(), 1u);
    EXPECT_EQ(log.text[0], "D,14:02:11,01/01/1998 00:00:00,35796.000001,STATE_CHANGE,DEV,text");
}

TEST_F(LogFixture, ElementEventLinesIgnoreSwitchesAndNeedTheLog) {
    ScriptedElement e("DEV", 1);
    switches.otherEvents = FALSE;
    doc.WriteElementEventLine(1, 8, &e, "crane");
    ASSERT_EQ(log.text.size(), 1u);
    EXPECT_EQ(log.text[0], "E,14:02:11,01/01/1998 00:00:00,35796.000000,CRANE_START,DEV,crane");
    // With the text log closed the line is dropped, not kept for later, so the count stays at one.
    log.textOpen = false;
    doc.WriteElementEventLine(1, 8, &e, "crane");
    EXPECT_EQ(log.text.size(), 1u);
}

TEST_F(LogFixture, InfoLinesAndMessages) {
    doc.LogInfo("hello");
    ASSERT_EQ(log.events.size(), 1u);
    // An info line has its own shape: the level, a space and the simulated time, not the wall time
    // of 14:02:11.
    EXPECT_EQ(log.events[0], "I 00:00:00 hello");

    doc.ShowMessage("msg");
    ASSERT_EQ(log.sim.size(), 1u);
    // A message line carries the wall time first, then the simulated time.
    EXPECT_EQ(log.sim[0], "14:02:11,00:00:00,msg");

    // Message output off: nothing at all; no message log: the message bar only.
    switches.messageOutput = FALSE;
    doc.ShowMessage("hidden");
    switches.messageOutput = TRUE;
    log.simOpen = false;
    doc.ShowMessage("bar only");
    EXPECT_EQ(log.sim.size(), 1u);
    // LogInfo reaches the message bar too, hence "hello" at the front; "hidden" is missing because
    // its switch was off.
    EXPECT_EQ(host.messages, (std::vector<std::string>{"hello", "msg", "bar only"}));

    doc.WriteLogLine(",,1,");
    ASSERT_EQ(log.text.size(), 1u);
    EXPECT_EQ(log.text[0], "I 14:02:11 ,,1,");
}

// Neither host, log output nor switches are set here, so each call has to cope with their absence
// while the element list still works.
TEST(DocumentWithoutOutputs, WritesNowhere) {
    CKorvexDoc doc;
    auto* e = new ScriptedElement("A", 1);
    doc.AddElement(e, FALSE);
    doc.ShowMessage("x");
    doc.LogInfo("y");
    doc.RemoveElement(e, 0);
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
}
