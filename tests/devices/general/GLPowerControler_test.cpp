// The power controller: power requests of linked devices routed to it, the ON and OFF timing rules
// of a channel, the reset modes, its record with the channel tables (pruned on loading), defaults,
// sheet, menu and drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/ElementContextMenus.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/general/GLPowerControler.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Copies the list in its own order, so the comparisons check order as well as content. An empty
// list has a null head position and gives an empty vector.
std::vector<std::string> Names(const CStringList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
    return out;
}

using Strings = std::vector<std::string>;

class PowerControlerTest : public ::testing::Test {
protected:
    // Control is held from the start, before a test builds its first device. The settings file
    // test releases it again before building its controller.
    PowerControlerTest() { host.SetKeyHeld(UiKey::Control, true); }
    void SetUp() override {
        // The host and the log settings are attached before the log is opened, and each test
        // therefore starts with a fresh log in which switching lines can be counted.
        doc.SetHost(&recorder);
        doc.SetLogSettings(&settings);
        doc.GetLogFiles().Open("", "model", TRUE);
    }
    void TearDown() override {
        doc.GetLogFiles().Close();
        doc.OnCloseDocument();
    }

    // The order matters: the document is declared after the clock, the hosts and the log settings
    // it is given pointers to, so it is destroyed before them. The fixed clock also makes the
    // log's file name predictable.
    ScratchDir scratch;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scopedClock{clock};
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    RecordingHost recorder;
    CLogOutputSettings settings;
    CKorvexDoc doc;
    int number = 0;

    // The running number is shared with Device, so controllers and conveyers of one test get
    // distinct element numbers, starting at 1.
    CGLPowerControler* Controller(const char* name) {
        auto* p = new CGLPowerControler;
        p->SetDeviceNameEx(name, FALSE);
        p->SetElementNumberOnly(++number);
        p->SetDocument(&doc);
        doc.AddElement(p, TRUE);
        return p;
    }
    CGLConveyer* Device(const char* name) {
        auto* c = new CGLConveyer(0, 0, 0, name, ++number, &doc);
        doc.AddElement(c, TRUE);
        return c;
    }
    // A link has two halves under one port name. The device's half lets its request find the
    // controller; the controller's half tells which devices the channel switches. Tests that need
    // a one-sided link call the Add functions themselves.
    static void Link(CGLElement* controller, int channel, CGLElement* device) {
        const CString port = CGLPowerControler::ChannelPortName(channel);
        controller->AddControlLink1(port, device);
        device->AddControlLink2(port, controller);
    }
    static void Unlink(CGLElement* controller, CGLElement* device) {
        controller->RemoveControlLink1(device);
        device->RemoveControlLink2(controller);
    }
    // The controllers' switching lines of the event log.
    std::vector<std::string> SwitchLines() {
        std::vector<std::string> out;
        // The name comes from the fixture's clock: day 07, hour 14 and minute 02 give 071402. The
        // file is read anew on each call, so the counts in a test are running totals.
        for (const std::string& line : ReadLogLines("model_071402.LOG"))
            if (line.find("Control Num") != std::string::npos) out.push_back(line);
        return out;
    }
    // Cuts off the leading fields so that the comparison starts at the record type. A line without
    // that marker makes substr throw, which fails the test.
    static std::string Tail(const std::string& line) { return line.substr(line.find(",DEVICE_DATA,")); }
};

TEST_F(PowerControlerTest, TimingsDecideWhenARequestSwitchesTheWholeChannel) {
    CGLPowerControler* p = Controller("P");
    CGLConveyer* e1 = Device("E1");
    CGLConveyer* e2 = Device("E2");
    Link(p, 5, e1);
    Link(p, 5, e2);

    // OFF timing 0: any one switches the channel off.
    e2->RequestPower(0);
    EXPECT_FALSE(e1->GetPower());
    EXPECT_FALSE(e2->GetPower());
    std::vector<std::string> lines = SwitchLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 2), "S,");
    EXPECT_EQ(Tail(lines[0]), ",DEVICE_DATA,P,Control Num = 5, All Device Power = Off.");
    EXPECT_EQ(Names(p->GetSwitchedOffBy(5)), Strings{"E2"});

    // ON timing 2: only the device that switched it off switches it on again.
    p->SetOnTiming(2);
    // The list of who switched the channel off holds E2 alone, so E1's request is dropped without
    // a log line. E2's request passes, and switching on empties that list.
    e1->RequestPower(1);
    EXPECT_FALSE(e1->GetPower());
    EXPECT_EQ(SwitchLines().size(), 1u);
    e2->RequestPower(1);
    EXPECT_TRUE(e1->GetPower());
    EXPECT_TRUE(e2->GetPower());
    lines = SwitchLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Tail(lines[1]), ",DEVICE_DATA,P,Control Num = 5, All Device Power = On.");
    EXPECT_TRUE(p->GetSwitchedOffBy(5).IsEmpty());

    // OFF timing 1: every device that is on has to ask.
    p->SetOffTiming(1);
    // E2 is still on and has not asked, so E1's request is only noted and the channel stays on.
    e1->RequestPower(0);
    EXPECT_TRUE(e1->GetPower());
    EXPECT_EQ(Names(p->GetOffRequests(5)), Strings{"E1"});
    e1->RequestPower(0);  // asked twice, listed once
    EXPECT_EQ(Names(p->GetOffRequests(5)), Strings{"E1"});
    // E2 completes the set: the channel goes off, the waiting requests are cleared, and only the
    // device whose request tipped it is recorded, not E1. The state table holds both linked
    // devices.
    e2->RequestPower(0);
    EXPECT_FALSE(e1->GetPower());
    EXPECT_FALSE(e2->GetPower());
    EXPECT_TRUE(p->GetOffRequests(5).IsEmpty());
    EXPECT_EQ(Names(p->GetSwitchedOffBy(5)), Strings{"E2"});
    EXPECT_EQ(p->GetChannelStates(5).GetCount(), 2);

    // Asking for the state it has changes and records nothing.
    e1->RequestPower(0);
    // E1 is already off, so its request must not enter the waiting list. The three log lines are
    // the off, on and off of the steps above.
    EXPECT_TRUE(p->GetOffRequests(5).IsEmpty());
    EXPECT_EQ(Names(p->GetSwitchedOffBy(5)), Strings{"E2"});
    EXPECT_EQ(SwitchLines().size(), 3u);
    // No other channel was touched.
    for (int channel : {1, 4, 6, 8}) EXPECT_TRUE(p->GetSwitchedOffBy(channel).IsEmpty()) << channel;
}

TEST_F(PowerControlerTest, AllAndTheDeviceThatSwitchedIt) {
    CGLPowerControler* p = Controller("P");
    CGLConveyer* d[3] = {Device("D1"), Device("D2"), Device("D3")};
    for (CGLConveyer* e : d) {
        Link(p, 2, e);
        // Sets the flag directly, without going through the controller, so nothing is recorded or
        // logged before the first request.
        e->SetPower(0);
    }
    // ON timing 1 with three devices off: the third request switches, the list empties.
    p->SetOnTiming(1);
    // D1 and D3 wait in the order they asked. D2 is the last device that is off, so its request
    // switches all three and makes it the one recorded as having switched the channel on.
    d[0]->RequestPower(1);
    d[2]->RequestPower(1);
    for (CGLConveyer* e : d) EXPECT_FALSE(e->GetPower());
    EXPECT_EQ(Names(p->GetOnRequests(2)), (Strings{"D1", "D3"}));
    EXPECT_TRUE(SwitchLines().empty());
    d[1]->RequestPower(1);
    for (CGLConveyer* e : d) EXPECT_TRUE(e->GetPower());
    EXPECT_TRUE(p->GetOnRequests(2).IsEmpty());
    EXPECT_EQ(Names(p->GetSwitchedOnBy(2)), Strings{"D2"});
    ASSERT_EQ(SwitchLines().size(), 1u);
    EXPECT_EQ(Tail(SwitchLines()[0]), ",DEVICE_DATA,P,Control Num = 2, All Device Power = On.");

    // OFF timing 2: only D2, which switched it on, can switch it off.
    p->SetOffTiming(2);
    // D1 is not in the switched-on-by list, so it is refused. D2 is in it, and once the channel is
    // off the list is emptied.
    d[0]->RequestPower(0);
    for (CGLConveyer* e : d) EXPECT_TRUE(e->GetPower());
    d[1]->RequestPower(0);
    for (CGLConveyer* e : d) EXPECT_FALSE(e->GetPower());
    EXPECT_TRUE(p->GetSwitchedOnBy(2).IsEmpty());
    // An unknown timing does nothing.
    p->SetOnTiming(5);
    d[0]->RequestPower(1);
    EXPECT_FALSE(d[0]->GetPower());
    // The total is still D2's two switchings, one on and one off; the request under timing 5 added
    // no line.
    EXPECT_EQ(SwitchLines().size(), 2u);
}

TEST_F(PowerControlerTest, RequestsGoToEveryEnabledControllerInPortOrderElseTheDeviceSwitchesItself) {
    CGLPowerControler* p = Controller("P");
    CGLPowerControler* p2 = Controller("P2");
    CGLConveyer* d = Device("D");
    CGLConveyer* x = Device("X");
    Link(p2, 7, d);  // linked first, yet asked second: port 2 comes before port 7
    Link(p, 2, d);
    Link(p, 2, x);
    d->SetPower(0);
    x->SetPower(0);
    // With timing 1 and X still off, P can only note D's request. So D's coming on must be the
    // work of P2, whose timing lets one request through.
    p->SetOnTiming(1);  // P waits for X as well

    d->RequestPower(1);
    // P took the states while D was still off, then P2 switched its channel.
    CString state;
    ASSERT_TRUE(p->GetChannelStates(2).Lookup("D", state));
    // The stored \"0\" proves the order: had P2 been asked first, D would already be on and P
    // would have stored another state. X stays off because it is not linked to P2.
    EXPECT_EQ(state, "0");
    EXPECT_EQ(Names(p->GetOnRequests(2)), Strings{"D"});
    EXPECT_TRUE(d->GetPower());
    EXPECT_FALSE(x->GetPower());
    EXPECT_EQ(Names(p2->GetSwitchedOnBy(7)), Strings{"D"});
    ASSERT_EQ(SwitchLines().size(), 1u);
    EXPECT_EQ(Tail(SwitchLines()[0]), ",DEVICE_DATA,P2,Control Num = 7, All Device Power = On.");

    // A switched-off controller is passed over.
    p->SetPower(0);
    // Timing 0 would make P record D at the first request, so the empty list below shows that P
    // was not asked at all, rather than that it was waiting.
    p->SetOffTiming(0);
    d->RequestPower(0);
    EXPECT_FALSE(d->GetPower());
    EXPECT_TRUE(p->GetSwitchedOffBy(2).IsEmpty());
    EXPECT_EQ(Names(p2->GetSwitchedOffBy(7)), Strings{"D"});

    // The "Power" value takes the same road: with P2 waiting for the device that switched it on
    // (D switched it off), nothing happens; with any one switching, the channel is switched.
    p2->SetOnTiming(2);
    // Taking D out of the list leaves nobody entitled to switch the channel on, which makes timing
    // 2 refuse the request. The call still returns 1, so the return value does not tell whether
    // the power changed.
    p2->GetSwitchedOffBy(7).RemoveAll();
    CMessageValue on;
    on.SetBool(TRUE);
    EXPECT_EQ(d->SetValueByName("Power", on), 1);
    EXPECT_FALSE(d->GetPower());
    p2->SetOnTiming(0);
    EXPECT_EQ(d->SetValueByName("Power", on), 1);
    EXPECT_TRUE(d->GetPower());
    EXPECT_EQ(Tail(SwitchLines().back()), ",DEVICE_DATA,P2,Control Num = 7, All Device Power = On.");

    // Without an enabled controller the device sets its own flag, and nothing is logged.
    p2->SetPower(0);
    // Both controllers are off by now. D is linked to both and X to P alone, so each falls back to
    // its own flag; the count taken here shows that this path logs nothing.
    const size_t logged = SwitchLines().size();
    d->RequestPower(0);
    EXPECT_FALSE(d->GetPower());
    x->RequestPower(1);
    EXPECT_TRUE(x->GetPower());
    EXPECT_EQ(SwitchLines().size(), logged);
}

TEST_F(PowerControlerTest, ARequestFindsItsControllerWhateverTheLetterCaseOfThePortName) {
    CGLPowerControler* p = Controller("P");
    CGLConveyer* d = Device("D");
    // The controller's half uses the generated port name and the device's half the same name in
    // capitals. A case-sensitive search would miss the controller, and the device would switch
    // itself without being recorded.
    p->AddControlLink1(CGLPowerControler::ChannelPortName(3), d);
    d->AddControlLink2("CONTROLCONNECT3", p);
    // Makes sure the device is on, since a request for the state it already has would record
    // nothing.
    d->SetPower(1);
    d->RequestPower(0);
    EXPECT_EQ(Names(p->GetSwitchedOffBy(3)), Strings{"D"});
    EXPECT_FALSE(d->GetPower());
}

TEST_F(PowerControlerTest, AChannelWithoutLinksSwitchesNothingButTimingZeroStillRecords) {
    CGLPowerControler* p = Controller("P");
    CGLConveyer* d = Device("D");
    // D links to P under port 3 but P's channel 3 holds no device (a one-sided link).
    d->AddControlLink2(CGLPowerControler::ChannelPortName(3), p);
    // The request does reach P, which is why D does not switch itself. P notes who asked, but
    // finds no device on channel 3 to switch, so D stays on and no line is written.
    d->RequestPower(0);
    EXPECT_TRUE(d->GetPower());
    EXPECT_EQ(Names(p->GetSwitchedOffBy(3)), Strings{"D"});
    EXPECT_TRUE(SwitchLines().empty());
}

TEST_F(PowerControlerTest, ResetModesSwitchEveryLinkedChannelAndEmptyTheTables) {
    CGLPowerControler* p = Controller("P");
    CGLConveyer* a = Device("A");
    CGLConveyer* b = Device("B");
    CGLConveyer* c = Device("C");
    Link(p, 1, a);
    Link(p, 4, b);
    Link(p, 4, c);
    a->SetPower(0);
    b->SetPower(0);
    // The tables are filled by hand, including channel 8 without any link, to show that a reset
    // empties unlinked channels too.
    p->GetOnRequests(4).AddTail("B");
    p->GetSwitchedOffBy(8).AddTail("Z");
    p->GetChannelStates(1).SetAt("A", "0");

    EXPECT_EQ(p->Reset(), 1);  // mode 0: nothing switched
    EXPECT_FALSE(a->GetPower());
    EXPECT_TRUE(SwitchLines().empty());
    EXPECT_TRUE(p->GetOnRequests(4).IsEmpty());
    EXPECT_TRUE(p->GetSwitchedOffBy(8).IsEmpty());
    EXPECT_TRUE(p->GetChannelStates(1).IsEmpty());

    p->SetResetMode(1);
    // Leaves a fresh entry behind, so the later check shows that a mode that switches also clears
    // the tables.
    p->GetOffRequests(1).AddTail("A");
    EXPECT_EQ(p->Reset(), 1);
    for (CGLConveyer* e : {a, b, c}) EXPECT_TRUE(e->GetPower());
    std::vector<std::string> lines = SwitchLines();
    // Two lines for three devices: one per linked channel, in rising channel order. The unlinked
    // channels switch nothing and log nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Tail(lines[0]), ",DEVICE_DATA,P,Control Num = 1, All Device Power = On.");
    EXPECT_EQ(Tail(lines[1]), ",DEVICE_DATA,P,Control Num = 4, All Device Power = On.");
    EXPECT_TRUE(p->GetOffRequests(1).IsEmpty());

    p->SetResetMode(2);
    // This time the reset comes through the document. The two new lines bring the total to 4, and
    // the last one belongs to channel 4.
    doc.OnReset();
    for (CGLConveyer* e : {a, b, c}) EXPECT_FALSE(e->GetPower());
    lines = SwitchLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Tail(lines[3]), ",DEVICE_DATA,P,Control Num = 4, All Device Power = Off.");
}

// The record as the tables give it: the element's record, the version, eight channels of a map
// (count, key and value texts in the map's own order) and four lists, then the three modes.
TEST_F(PowerControlerTest, TheRecordHoldsEightChannelsOfTablesAndTheModes) {
    CGLPowerControler p;
    // Three different settings are spread over the modes as 1, 2, 1, so swapping the two timings
    // in the record would show up in the bytes.
    p.SetDeviceNameEx("POWER_CONTROLLER_00001", FALSE);
    p.SetOnTiming(1);
    p.SetOffTiming(2);
    p.SetResetMode(1);
    // Inserted E2, E1, E9: the map writes them as its buckets order them (E9, E1, E2).
    for (const char* name : {"E2", "E1", "E9"}) p.GetChannelStates(5).SetAt(name, name[1] == '1' ? "1" : "0");
    p.GetOnRequests(5).AddTail("E2");
    p.GetSwitchedOffBy(8).AddTail("E8");
    p.GetOffRequests(8).AddTail("E7");
    p.GetOffRequests(8).AddTail("E8");

    CArchive out;
    p.Serialize(out);
    CArchive expected;
    p.CGLElement::Serialize(expected);
    expected << int32_t(1);
    for (int channel = 1; channel <= 8; ++channel) {
        if (channel == 5) {
            // The map comes first as a count with key and value pairs, then the lists in fixed
            // order: on requests, off requests, switched on by, switched off by. Channel 5 has one
            // on request, so the other three lists are bare zero counts.
            expected.WriteCount(3);
            expected << CString("E9") << CString("0") << CString("E1") << CString("1") << CString("E2") << CString("0");
            expected.WriteCount(1);
            expected << CString("E2");
            for (int i = 0; i < 3; ++i) expected.WriteCount(0);
        } else if (channel == 8) {
            expected.WriteCount(0);
            expected.WriteCount(0);
            // The third count of channel 8 is its off requests, E7 and E8; the fifth is the list
            // with E8 as the device that switched it off.
            expected.WriteCount(2);
            expected << CString("E7") << CString("E8");
            expected.WriteCount(0);
            expected.WriteCount(1);
            expected << CString("E8");
        } else {
            // An empty channel still takes five counts, one for the map and four for the lists, so
            // the reader can step through all eight without markers.
            for (int i = 0; i < 5; ++i) expected.WriteCount(0);
        }
    }
    expected << int32_t(1) << int32_t(2) << int32_t(1);
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    // Read back without links: the modes come back and every name is dropped.
    CGLPowerControler read;
    // An entry from before the load, to show that reading replaces the old contents instead of
    // adding to them.
    read.GetOnRequests(3).AddTail("OLD");
    CArchive in(out.GetBuffer());
    read.Serialize(in);
    // Names that are dropped are still read from the archive; otherwise the modes behind them
    // would come out wrong.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetOnTiming(), 1);
    EXPECT_EQ(read.GetOffTiming(), 2);
    EXPECT_EQ(read.GetResetMode(), 1);
    for (int channel = 1; channel <= 8; ++channel) {
        EXPECT_TRUE(read.GetChannelStates(channel).IsEmpty()) << channel;
        EXPECT_TRUE(read.GetOnRequests(channel).IsEmpty()) << channel;
        EXPECT_TRUE(read.GetOffRequests(channel).IsEmpty()) << channel;
        EXPECT_TRUE(read.GetSwitchedOffBy(channel).IsEmpty()) << channel;
    }
}

TEST_F(PowerControlerTest, AModelKeepsTheTablesOfLinkedDevicesAndDropsUnlinkedOnes) {
    CGLPowerControler* p = Controller("P");
    CGLConveyer* e1 = Device("E1");
    CGLConveyer* e3 = Device("E3");
    CGLConveyer* e8 = Device("E8");
    Link(p, 5, e1);
    Link(p, 5, e3);
    Link(p, 8, e8);
    p->SetOffTiming(1);
    // Under timing 1, E1 is still on and keeps channel 5 waiting, so both the states and the
    // request remain in the tables. E8 is alone on its channel and so completes it at once.
    e3->RequestPower(0);  // channel 5 states E1 and E3, E3's request
    e8->RequestPower(0);  // channel 8: E8 alone switches it off
    ASSERT_EQ(p->GetChannelStates(5).GetCount(), 2);
    ASSERT_EQ(Names(p->GetOffRequests(5)), Strings{"E3"});
    ASSERT_EQ(Names(p->GetSwitchedOffBy(8)), Strings{"E8"});
    // Filled by hand, because channel 5 has not been switched on in this test and the list would
    // otherwise be empty.
    p->GetSwitchedOnBy(5).AddTail("E1");
    p->GetSwitchedOnBy(5).AddTail("E3");

    const std::vector<uint8_t> linked = doc.SaveToBytes();
    {
        CKorvexDoc back;
        ASSERT_TRUE(back.LoadFromBytes(linked));
        auto* read = DynamicDownCast<CGLPowerControler>(back.FindElementByName("P"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetChannelStates(5).GetCount(), 2);
        EXPECT_EQ(Names(read->GetOffRequests(5)), Strings{"E3"});
        EXPECT_EQ(Names(read->GetSwitchedOnBy(5)), (Strings{"E1", "E3"}));
        EXPECT_EQ(Names(read->GetSwitchedOffBy(8)), Strings{"E8"});
        EXPECT_EQ(read->GetOffTiming(), 1);
        // Saving the loaded model gives the same bytes again, so with all links present nothing
        // was pruned, reordered or lost.
        EXPECT_EQ(back.SaveToBytes(), linked);
        back.OnCloseDocument();
    }

    // E3 unlinked after its name went into the tables: the model opens without it.
    Unlink(p, e3);
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
    auto* read = DynamicDownCast<CGLPowerControler>(back.FindElementByName("P"));
    ASSERT_NE(read, nullptr);
    CString state;
    EXPECT_FALSE(read->GetChannelStates(5).Lookup("E3", state));
    EXPECT_TRUE(read->GetChannelStates(5).Lookup("E1", state));
    EXPECT_TRUE(read->GetOffRequests(5).IsEmpty());
    EXPECT_EQ(Names(read->GetSwitchedOnBy(5)), Strings{"E1"});
    EXPECT_EQ(Names(read->GetSwitchedOffBy(8)), Strings{"E8"});
    back.OnCloseDocument();
}

TEST_F(PowerControlerTest, ANewSettingsFileGetsItsSectionAndTheControllerItsShape) {
    // Released before the first controller is built, because its constructor is what creates the
    // section checked next.
    host.SetKeyHeld(UiKey::Control, false);
    CGLPowerControler first;
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Power Controller]\r\nLength=0.200000\r\nHeight=0.600000\r\n"
              "Color_1_Red=127\r\nColor_1_Green=127\r\nColor_1_Blue=25\r\n"
              "Color_2_Red=153\r\nColor_2_Green=0\r\nColor_2_Blue=0\r\n");
    // The width follows the Length setting. The connection point sits at half the height, 0.6 / 2
    // = 0.3, so moving the controller to y 2.0 puts it at 2.3.
    EXPECT_FLOAT_EQ(first.GetWidth(), 0.2f);
    EXPECT_FLOAT_EQ(first.GetOffsetY() - first.GetY(), 0.3f);  // the connection point half-way up
    first.SetPosition(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(first.GetWorldY(), 2.3f);
    EXPECT_EQ(first.GetArrowState(), 0);
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "Power Controller", "Height", "1.2"));
    // A new controller picks up the changed height, so the file is read at construction and
    // existing values in it are respected.
    EXPECT_FLOAT_EQ(CGLPowerControler().GetHeight(), 1.2f);

    // The list holds untyped pointers, hence the casts. Its entries are released by the matching
    // delete call at the end, after the last lookup.
    CPtrList grouped;
    first.BuildGroupedParameterList(&grouped);
    ASSERT_FALSE(grouped.IsEmpty());
    auto* dimension = static_cast<CGLElementParamProperty*>(grouped.GetHead());
    EXPECT_EQ(dimension->GetName(), "Dimention");
    CPtrList* members = GetGroupMembers(dimension);
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->GetCount(), 2);
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(members->GetHead())->GetName(), "Length");
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(members->GetTail())->GetName(), "Height");
    for (const char* gone : {"Color3", "Speed", "BarCode", "Form"}) EXPECT_EQ(FindParameter(&grouped, gone), nullptr);
    DeleteParameterList(&grouped);
}

TEST_F(PowerControlerTest, TheSheetsRadioGroupsSetTheModes) {
    CGLPowerControler* p = Controller("P");
    // Set before the sheet opens, so that the selection found in group 2 must have come from the
    // controller.
    p->SetOffTiming(2);
    ASSERT_EQ(p->EditProperties(), 1);
    CGeneralDialog* sheet = p->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Power Controller");
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_EQ(page.m_strSelectTitle[1], "On时机");
    EXPECT_EQ(page.m_strSelectTitle[2], "Off时机");
    EXPECT_EQ(page.m_strSelectTitle[3], "重置时候的状态");
    // Labels count from 1 through three choices per group: label 3 is the third of group 1, label
    // 5 the second of group 2 and label 9 the third of group 3.
    EXPECT_EQ(page.m_strChoiceLabel[3], "当设备从Off变成On的时候");
    EXPECT_EQ(page.m_strChoiceLabel[5], "当全部Off的时候");
    EXPECT_EQ(page.m_strChoiceLabel[9], "全部设备Off");
    EXPECT_EQ(page.m_nSelect[2], 2);
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[2], "颜色2");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[2], "显示");
    // Selections count from 0 and equal the stored mode, so the third choice is 2. The three
    // values differ from each other, which would expose groups applied to the wrong mode.
    page.m_nSelect[1] = 2;  // choice 3
    page.m_nSelect[2] = 0;  // choice 1
    page.m_nSelect[3] = 1;  // choice 2
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(p->GetOnTiming(), 2);
    EXPECT_EQ(p->GetOffTiming(), 0);
    EXPECT_EQ(p->GetResetMode(), 1);
    p->DestroyProperties();

    const MenuItem popup = LoadElementPopup(CGLPowerControler::kPopup);
    ASSERT_FALSE(popup.items.empty());
    EXPECT_EQ(popup.items.front().id, 32782u);
    EXPECT_EQ(popup.items.back().id, 32777u);
}

TEST_F(PowerControlerTest, FromAboveTheTopCylinderShowsColourOne) {
    // Drawing needs a real GL context; without a display the test is skipped instead of failing.
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLPowerControler p;
    p.SetDimensions(1.0f, 1.0f, 1.5f);
    top_down_gl::Clear();
    p.Draw(nullptr, 1, 1);
    // This point lies on the top face, and the expected values are the default first colour. The
    // tolerance of 3 allows for rounding in the drawing, while the point at 1.4 is outside the
    // shape and must still show the cleared black exactly.
    const auto top = top_down_gl::ColourAt(0.7f, 0.0f);
    EXPECT_NEAR(top[0], 127, 3);
    EXPECT_NEAR(top[1], 127, 3);
    EXPECT_NEAR(top[2], 25, 3);
    EXPECT_EQ(top_down_gl::ColourAt(1.4f, 0.0f), (std::array<int, 3>{0, 0, 0}));
    top_down_gl::End();
}

}  // namespace
