// The automatic forklift: its script and the start of each command, the hand-over at a conveyor's
// end, the rack commands, the floor change over a stairway, the record and parameters, the sheet,
// the add-device row and the drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/TopDownGlView.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "custom/lindqor/LindqorFork.h"
#include "custom/lindqor/LindqorStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "worker/motion/GLStraightStairway.h"

namespace {

using Params = std::vector<std::pair<const char*, const char*>>;

std::vector<uint8_t> Store(CObject& object) {
    CArchive out;
    object.Serialize(out);
    return out.TakeBuffer();
}

class LindqorForkTest : public ::testing::Test {
protected:
    LindqorForkTest() {
        host.SetKeyHeld(UiKey::Control, true);
        doc.SetFloorCount(2);
        doc.SetHost(&recorder);
        doc.SetLogSettings(&logSettings);
        doc.GetLogFiles().Open("", "lindqor", FALSE);
        if (CEventLog* log = doc.GetLogFiles().GetEventLog())
            log->SetLineListener([this](const CString& line) { events.push_back(line.str()); });
    }
    ~LindqorForkTest() override {
        doc.OnCloseDocument();
        doc.SetHost(nullptr);
    }

    template <class T>
    T* Add(T* e, const char* name, float x = 0.0f, float z = 0.0f) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetPosition(x, 0.0f, z);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
        return e;
    }
    // A forklift with the script given (lines joined with CR LF), or an empty one.
    CLindqorFork* Fork(const std::vector<std::string>& script = {}, float x = 2.0f, float z = 3.0f) {
        auto* fork = Add(new CLindqorFork, "FL1", x, z);
        std::string text;
        for (const std::string& line : script) text += line + "\r\n";
        const std::string path = scratch.file("fl1.dat");
        std::ofstream(path, std::ios::binary) << text;
        fork->SetDataFileName(path.c_str());
        return fork;
    }
    CLindqorStock* Stock(float x = 8.0f, float z = -2.0f) { return Add(new CLindqorStock, "SHELF_00001", x, z); }
    CGLConveyer* Conveyor(const char* name, float length, float x = -4.0f, float z = 0.0f) {
        auto* c = Add(new CGLConveyer(x, 0.0f, z, "", 0, &doc), name, x, z);
        c->SetLength(length);
        return c;
    }
    CGLElement* Box(float length = 1.0f) {
        CGLElement* box = doc.CreateBox();
        box->SetLength(length);
        return box;
    }
    static std::unique_ptr<CMessage> Command(const char* keyword, const Params& params = {}) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(keyword);
        for (const auto& [name, value] : params) m->SetString(name, value);
        return m;
    }
    // Steps of 0.1 s (the conveyors first) until the condition holds; false after the limit.
    bool StepUntil(CLindqorFork* fork, const std::function<bool()>& done, int limit = 3000,
                   const std::vector<CGLElement*>& others = {}, const std::function<void()>& each = {}) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            doc.SetStepParity(1 - doc.GetStepParity());  // a new pass: carried loads move again
            for (CGLElement* e : others) e->UpdateStep(0.1f, FALSE, nullptr);
            fork->UpdateStep(0.1f, FALSE, nullptr);
            if (each) each();
        }
        return done();
    }
    int CountEvents(const std::string& text) const {
        int n = 0;
        for (const std::string& line : events) n += line.find(text) != std::string::npos;
        return n;
    }
    // The shown lines of the forklift's own (start and done lines; events are shown as well).
    std::vector<std::string> StartLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : recorder.messages)
            if (line.rfind("FL1, ", 0) == 0) lines.push_back(line);
        return lines;
    }
    int CountShown(const std::string& text) const {
        int n = 0;
        for (const std::string& line : recorder.messages) n += line == text;
        return n;
    }

    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    RecordingHost recorder;
    CLogOutputSettings logSettings;
    CKorvexDoc doc;
    std::vector<std::string> events;
    int number = 0;
};

// ---- Script and command start ---------------------------------------------------------------------

TEST_F(LindqorForkTest, EachScriptCommandStartsInItsOwnStepAndPowerOffHoldsTheRest) {
    Stock();
    CLindqorFork* fork = Fork({"GOTO_AND_TURN,CONV1", "PICKUP_RACK,SHELF_00001,0,1", "DELIVER_RACK,SHELF_00001,2,1",
                               "POWER_OFF,FL1", "WAIT,1"});
    struct Expected {
        const char* shown;        // the start line
        const char* logged;       // an error event's text, or null for none
    };
    const Expected steps[] = {
        {"FL1, S, , GOTO_AND_TURN,CONV1,", ",CMD_UNDEFINED,FL1,Command error [GOTO_AND_TURN]."},
        {"FL1, S, , PICKUP_RACK,SHELF_00001,0,1", nullptr},
        {"FL1, S, , DELIVER_RACK,SHELF_00001,2,1", ",CMD_UNDEFINED,FL1,Command error [DELIVER_RACK]."},
        {"FL1, S, , POWER_OFF,FL1", nullptr},
    };
    int expectedLeft = 5;
    for (const Expected& e : steps) {
        SCOPED_TRACE(e.shown);
        const size_t eventsBefore = events.size();
        recorder.messages.clear();
        fork->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_EQ(fork->GetCommandCount(), --expectedLeft);
        EXPECT_EQ(StartLines(), std::vector<std::string>{e.shown});
        std::vector<std::string> errors;
        for (size_t i = eventsBefore; i < events.size(); ++i)
            if (events[i].rfind("E,", 0) == 0) errors.push_back(events[i]);
        if (e.logged) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(e.logged), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << errors[0];
        }
        EXPECT_EQ(fork->GetState(), CLindqorFork::kIdle);
        EXPECT_TRUE(fork->GetCurrentCommand().IsEmpty());
    }
    EXPECT_EQ(fork->GetPower(), 0);
    for (int i = 0; i < 3; ++i) fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(fork->GetCommandCount(), 1);  // the WAIT waits for the power

    fork->SetPower(1);
    fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(fork->GetCommandCount(), 0);
    EXPECT_EQ(fork->GetState(), CLindqorFork::kWaiting);
    EXPECT_EQ(StartLines().back(), "FL1, W, , WAIT,1,,,,");
}

TEST_F(LindqorForkTest, AGivenCommandsLogLineShowsItsRetryAndCommentAndAMissingScriptIsLoggedOnce) {
    CLindqorFork* fork = Fork();
    const std::string missing = scratch.file("none.dat");
    fork->SetDataFileName(missing.c_str());
    auto wait = Command("WAIT", {{"Seconds", "0"}, {"Comment", "c1"}});
    wait->SetInt("Retry", 1);
    fork->AddJob(Command("GOTO", {{"Device", "NOWHERE"}, {"Comment", "c1"}}));
    fork->AddJob(Command("GOTO", {{"Device", "NOWHERE"}, {"Comment", "c2"}}));
    fork->GetCommandAt(0)->SetInt("Retry", 1);
    for (int i = 0; i < 5; ++i) fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(StartLines(), (std::vector<std::string>{"FL1, R, c1, GOTO,NOWHERE,", "FL1, S, c2, GOTO,NOWHERE,"}));
    EXPECT_EQ(CountEvents(",FILE_OPEN,FL1," + missing + " is not specified."), 1);
    EXPECT_EQ(CountEvents("Command error [GOTO]."), 2);
    EXPECT_EQ(fork->GetState(), CLindqorFork::kIdle);
    EXPECT_EQ(fork->GetCommandCount(), 0);

    // A reset drops the pending commands (one event each) and does not read the script again.
    fork->AddJob(Command("WAIT", {{"Seconds", "5"}}));
    fork->AddJob(Command("WAIT", {{"Seconds", "5"}}));
    fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(fork->GetState(), CLindqorFork::kWaiting);
    const int resetsBefore = CountEvents(",RESET,FL1,");
    fork->Reset();
    EXPECT_EQ(CountEvents(",RESET,FL1,") - resetsBefore, 1);
    EXPECT_EQ(fork->GetState(), CLindqorFork::kIdle);
    EXPECT_EQ(fork->GetCommandCount(), 0);
    fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(CountEvents("is not specified."), 1);
}

TEST_F(LindqorForkTest, AWaitUsesTheSmallerOfItsTimeAndTheStepAndTheNextCommandStartsInTheSameStep) {
    CLindqorFork* fork = Fork();
    fork->AddJob(Command("WAIT", {{"Seconds", "0.25"}}));
    fork->UpdateStep(0.1f, FALSE, nullptr);
    fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_NEAR(fork->GetWaited(), 0.2f, 1e-6);
    fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(fork->GetState(), CLindqorFork::kIdle);

    fork->AddJob(Command("WAIT", {{"Seconds", "0.05"}}));
    fork->AddJob(Command("WAIT", {{"Seconds", "1"}}));
    fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(fork->GetState(), CLindqorFork::kWaiting);
    EXPECT_NEAR(fork->GetWaited(), 0.05f, 1e-6);
    EXPECT_EQ(fork->GetCommandCount(), 0);
}

// ---- Hand-over at devices -------------------------------------------------------------------------

TEST_F(LindqorForkTest, APickupAtAConveyorTakesThePalletItPushesOnceTheForksAreOut) {
    CGLConveyer* conveyor = Conveyor("CONV1", 4.0f);
    CLindqorFork* fork = Fork();
    CGLElement* pallet = Box(1.0f);
    ASSERT_TRUE(conveyor->AcceptLoad(pallet));
    fork->AddJob(Command("PICKUP", {{"Device", "CONV1"}}));
    bool spaceBeforeTransfer = false;
    float spaceInTransfer = -1.0f;
    ASSERT_TRUE(StepUntil(
        fork, [&] { return pallet->GetParent() == fork; }, 3000, {conveyor},
        [&] {
            const float space = fork->GetEntrySpace(conveyor, pallet);
            if (fork->GetState() == CLindqorFork::kTransferring) spaceInTransfer = space;
            else if (pallet->GetParent() != fork && space != 0.0f) spaceBeforeTransfer = true;
        }));
    EXPECT_FALSE(spaceBeforeTransfer);
    EXPECT_FLOAT_EQ(spaceInTransfer, 1.3f);
    EXPECT_EQ(fork->GetLoad(), pallet);
    EXPECT_EQ(CountEvents(",SYSTEM_MSG,FL1," + pallet->GetName().str() + " Loaded. "), 1);
    EXPECT_EQ(CountShown("FL1, C, , PICKUP"), 1);
    EXPECT_EQ(fork->GetNextDevice(), nullptr);
    ASSERT_TRUE(StepUntil(fork, [&] { return fork->GetState() == CLindqorFork::kIdle; }));
    EXPECT_FLOAT_EQ(fork->GetReach(), 0.0f);
    EXPECT_FLOAT_EQ(fork->GetLift(), 0.0f);
    EXPECT_EQ(conveyor->GetNextDevice(), nullptr);
    EXPECT_EQ(fork->GetPreviousDevice(), nullptr);
    EXPECT_EQ(fork->GetLoad(), pallet);
}

TEST_F(LindqorForkTest, ADeliverWaitsWithTheForksOutUntilTheNextDeviceHasRoomForTheLoad) {
    CGLConveyer* conveyor = Conveyor("CONV2", 0.9f, 6.0f, 6.0f);
    CLindqorFork* fork = Fork();
    CGLElement* pallet = Box(1.0f);
    ASSERT_EQ(fork->TakeLoad(pallet), 1);
    fork->AddJob(Command("DELIVER", {{"Device", "CONV2"}}));
    ASSERT_TRUE(StepUntil(fork, [&] { return fork->GetState() == CLindqorFork::kTransferring; }));
    EXPECT_EQ(conveyor->GetPreviousDevice(), fork);
    for (int i = 0; i < 50; ++i) fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(fork->GetState(), CLindqorFork::kTransferring);
    EXPECT_EQ(fork->GetLoad(), pallet);

    conveyor->SetLength(4.0f);
    ASSERT_TRUE(StepUntil(fork, [&] { return fork->GetState() == CLindqorFork::kIdle; }));
    EXPECT_EQ(fork->GetLoad(), nullptr);
    EXPECT_EQ(pallet->GetParent(), conveyor);
    EXPECT_EQ(CountShown("FL1, C, , DELIVER"), 1);
    EXPECT_EQ(conveyor->GetPreviousDevice(), nullptr);
    EXPECT_EQ(fork->GetNextDevice(), nullptr);
}

TEST_F(LindqorForkTest, ConnectAfterLinksBothWaysOnlyToADeviceWithoutANextOne) {
    CLindqorFork* fork = Fork();
    CGLConveyer* old = Conveyor("OLD", 2.0f);
    CGLConveyer* taken = Conveyor("TAKEN", 2.0f);
    CGLConveyer* other = Conveyor("OTHER", 2.0f);
    CGLConveyer* free = Conveyor("FREE", 2.0f);
    ASSERT_EQ(fork->ConnectAfter(old), 1);
    taken->SetNextDevice(other);
    const size_t eventsBefore = events.size();

    EXPECT_EQ(fork->ConnectAfter(nullptr), 0);
    EXPECT_EQ(fork->ConnectAfter(taken), 0);
    EXPECT_EQ(fork->GetPreviousDevice(), old);
    EXPECT_EQ(taken->GetNextDevice(), other);

    EXPECT_EQ(fork->ConnectAfter(free), 1);
    EXPECT_EQ(fork->GetPreviousDevice(), free);
    EXPECT_EQ(free->GetNextDevice(), fork);
    EXPECT_EQ(old->GetNextDevice(), nullptr);
    EXPECT_EQ(events.size(), eventsBefore);
}

// ---- Rack commands --------------------------------------------------------------------------------

TEST_F(LindqorForkTest, RackCommandsStoreAndTakeAtTheLocationAndRefuseWhatCannotBeDone) {
    CLindqorStock* stock = Stock();
    CLindqorFork* fork = Fork();
    auto idle = [&] { return fork->GetState() == CLindqorFork::kIdle && fork->GetCommandCount() == 0; };
    CGLElement* pallet = Box();
    ASSERT_EQ(fork->TakeLoad(pallet), 1);

    // Loaded: no pickup.
    fork->AddJob(Command("PICKUP_RACK", {{"Device", "SHELF_00001"}, {"Bay", "1"}, {"Level", "1"}}));
    ASSERT_TRUE(StepUntil(fork, idle));
    EXPECT_EQ(CountEvents(",CMD_UNDEFINED,FL1,Command error [PICKUP_RACK]."), 1);

    fork->AddJob(Command("DELIVER_RACK", {{"Device", "SHELF_00001"}, {"Bay", "2"}, {"Level", "3"}}));
    ASSERT_TRUE(StepUntil(fork, idle));
    EXPECT_EQ(stock->GetLocationEntry(1, 2, 3), pallet);
    EXPECT_EQ(fork->GetLoad(), nullptr);
    EXPECT_EQ(fork->GetCurrentStock(), CString("SHELF_00001"));  // it stands in the aisle

    // An occupied location: process error, the load stays on the forks.
    CGLElement* second = Box();
    ASSERT_EQ(fork->TakeLoad(second), 1);
    fork->AddJob(Command("DELIVER_RACK", {{"Device", "SHELF_00001"}, {"Bay", "2"}, {"Level", "3"}}));
    ASSERT_TRUE(StepUntil(fork, idle));
    EXPECT_EQ(CountEvents(",SYSTEM_MSG,FL1,DELIVER_RACK Process Error. "), 1);
    EXPECT_EQ(fork->GetLoad(), second);
    EXPECT_GT(fork->GetLift(), 0.0f);  // the process error ends the command with the forks up

    // Taken back from the location, then the stock full: no bay is refused the same way.
    ASSERT_EQ(stock->StoreLoad(second), 0);
    fork->SetLoad(nullptr);
    fork->AddJob(Command("PICKUP_RACK", {{"Device", "SHELF_00001"}, {"Bay", "2"}, {"Level", "3"}}));
    ASSERT_TRUE(StepUntil(fork, idle));
    EXPECT_EQ(fork->GetLoad(), pallet);
    EXPECT_EQ(stock->GetLocationEntry(1, 2, 3), nullptr);
    EXPECT_EQ(pallet->GetParent(), fork);
    while (stock->GetLoadCount() < stock->GetLocationCount()) ASSERT_TRUE(stock->AcceptLoad(Box()));
    fork->AddJob(Command("DELIVER_RACK", {{"Device", "SHELF_00001"}}));
    ASSERT_TRUE(StepUntil(fork, idle));
    EXPECT_EQ(CountEvents(",SYSTEM_MSG,FL1,DELIVER_RACK Process Error. "), 2);
    EXPECT_EQ(fork->GetLoad(), pallet);
    EXPECT_EQ(stock->GetLoadCount(), stock->GetLocationCount());
    doc.RemoveElement(second, TRUE);
}

TEST_F(LindqorForkTest, APickupWithoutABayTakesTheFirstStoredPalletAndAnEmptyStockEndsItQuietly) {
    CLindqorStock* stock = Stock();
    CLindqorFork* fork = Fork();
    auto idle = [&] { return fork->GetState() == CLindqorFork::kIdle && fork->GetCommandCount() == 0; };
    fork->AddJob(Command("PICKUP_RACK", {{"Device", "SHELF_00001"}}));
    ASSERT_TRUE(StepUntil(fork, idle));
    EXPECT_EQ(CountEvents("E,"), 0);
    CGLElement* first = Box();
    first->SetBankBayLevel(1, 3, 2);
    ASSERT_EQ(stock->StoreLoad(first), 1);
    fork->AddJob(Command("PICKUP_RACK", {{"Device", "SHELF_00001"}}));
    fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(fork->GetLocationBay(), 3);
    EXPECT_EQ(fork->GetLocationLevel(), 2);
    EXPECT_EQ(fork->GetCurrentStock(), CString("SHELF_00001"));
    ASSERT_TRUE(StepUntil(fork, idle));
    EXPECT_EQ(fork->GetLoad(), first);
    EXPECT_EQ(stock->GetLoadCount(), 0);
}

// ---- Floor change ---------------------------------------------------------------------------------

TEST_F(LindqorForkTest, AGotoToAnotherFloorGoesOverTheStairwayFirstAndThenRunsThere) {
    auto* stairway = Add(new CGLStraightStairway, "ST", 10.0f, 5.0f);
    stairway->SetDimensions(6.0f, 1.0f, 3.0f);
    stairway->ValidateGeometry();
    stairway->ComputeEndPoints();
    CGLConveyer* upstairs = Conveyor("UP", 2.0f, 14.0f, 10.0f);
    upstairs->SetFloor(1);
    CLindqorFork* fork = Fork();
    fork->AddJob(Command("SET_OTHER_FLOOR_WAY", {{"Device", "ST"}, {"FromFloor", "1"}, {"ToFloor", "2"}}));
    fork->AddJob(Command("GOTO", {{"Device", "UP"}}));
    fork->UpdateStep(0.1f, FALSE, nullptr);  // the way
    fork->UpdateStep(0.1f, FALSE, nullptr);  // the GOTO goes back behind the stairway trip
    ASSERT_EQ(fork->GetCommandCount(), 2);
    CMessage* trip = fork->GetCommandAt(0);
    EXPECT_EQ(trip->GetCommand(), CString("GOTO_FLOOR_THROUGH_STAIRWAY"));
    EXPECT_EQ(trip->GetString("Device"), CString("ST"));
    EXPECT_EQ(trip->GetInt("Floor"), 2);
    EXPECT_EQ(fork->GetCommandAt(1)->GetCommand(), CString("GOTO"));
    EXPECT_EQ(CountEvents("E,"), 0);

    ASSERT_TRUE(StepUntil(fork, [&] { return fork->GetCommandCount() == 0 && fork->GetState() == CLindqorFork::kIdle; }));
    EXPECT_EQ(fork->GetFloor(), 1);
    EXPECT_EQ(CountShown("FL1, S, , GOTO,UP,"), 2);
    float x = 0, y = 0, z = 0;
    upstairs->GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(fork->GetX(), x, 0.01);
    EXPECT_NEAR(fork->GetZ(), z, 0.01);

    // A removed stairway leaves no way behind.
    doc.SetUndoLimit(0);
    ASSERT_EQ(fork->GetFloorMoveManager().GetWays().GetCount(), 1);
    doc.RemoveElement(stairway, TRUE);
    EXPECT_EQ(fork->GetFloorMoveManager().GetWays().GetCount(), 0);
}

// ---- Record and parameters ------------------------------------------------------------------------

TEST_F(LindqorForkTest, AModelSavedDuringAWaitResumesItAndAVersionOneRecordKeepsTheForkDefaults) {
    CLindqorFork* fork = Fork();
    fork->AddJob(Command("WAIT", {{"Seconds", "10"}}));
    fork->AddJob(Command("GOTO", {{"Device", "X"}}));
    for (int i = 0; i < 30; ++i) fork->UpdateStep(0.1f, FALSE, nullptr);
    fork->SetForkHeight(3.0f);
    fork->SetLift(0.4f);
    const std::vector<uint8_t> bytes = Store(*fork);

    CLindqorFork back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(Store(back), bytes);
    EXPECT_EQ(back.GetState(), CLindqorFork::kWaiting);
    EXPECT_EQ(back.GetCurrentCommand(), CString("WAIT"));
    EXPECT_NEAR(back.GetWaited(), 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(back.GetWaitTime(), 10.0f);
    EXPECT_FLOAT_EQ(back.GetForkHeight(), 3.0f);
    EXPECT_FLOAT_EQ(back.GetLift(), 0.4f);
    ASSERT_EQ(back.GetCommandCount(), 1);
    EXPECT_EQ(back.GetCommandAt(0)->GetString("Device"), CString("X"));
    EXPECT_EQ(back.IsScriptRead(), 0);
    for (int i = 0; i < 69; ++i) back.UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(back.GetState(), CLindqorFork::kWaiting);
    back.UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(back.GetCurrentCommand(), CString());

    // Version 1: the common fields, then the spare text list and the command list.
    CArchive v1;
    fork->CGLElement::Serialize(v1);
    v1 << int32_t(1) << int32_t(6) << 0.5f << 1.0f << 2.0f << 3.0f << int32_t(0) << 0.0f;
    v1 << CString("old.dat") << 2.0f << 3.0f;
    v1 << CString("WAIT") << CString() << CString() << CString();
    v1 << int32_t(1) << int32_t(0) << 4.0f << 1.5f;
    CStringArray spare;
    SerializeStringArray(v1, spare);
    CObList list;
    list.AddTail(Command("GOTO", {{"Device", "Y"}}).release());
    SerializeMessageList(v1, list);
    delete static_cast<CMessage*>(list.RemoveHead());
    CLindqorFork old;
    CArchive oldIn(v1.TakeBuffer());
    old.Serialize(oldIn);
    EXPECT_TRUE(oldIn.IsAtEnd());
    EXPECT_FLOAT_EQ(old.GetForkHeight(), 2.0f);
    EXPECT_FLOAT_EQ(old.GetForkSpeed(), 1.3f);
    EXPECT_FLOAT_EQ(old.GetPalletMoveSpeed(), 1.1f);
    EXPECT_FLOAT_EQ(old.GetLift(), 0.0f);
    EXPECT_FLOAT_EQ(old.GetReach(), 0.0f);
    EXPECT_FLOAT_EQ(old.GetScaleValue(), 0.5f);
    EXPECT_FLOAT_EQ(old.GetWaited(), 1.5f);
    EXPECT_EQ(old.GetDataFileName(), CString("old.dat"));
    ASSERT_EQ(old.GetCommandCount(), 1);
    EXPECT_EQ(old.GetCommandAt(0)->GetString("Device"), CString("Y"));
}

// The script-read flag is in no record: a model saved after its run began (its clock past the
// start) counts the script as read, and the restored commands are all that is left of it; one saved
// before a run, or after a reset, reads the script when it first runs.
TEST_F(LindqorForkTest, AReopenedForkliftReadsItsScriptOnlyWhenItsRunHadNotBegun) {
    CLindqorFork* fork = Fork({"WAIT,10", "WAIT,10", "WAIT,10"});
    auto reopen = [this](int& scriptRead, int& commands) {
        CKorvexDoc read;
        ASSERT_TRUE(read.LoadFromBytes(doc.SaveToBytes()));
        auto* back = DynamicDownCast<CLindqorFork>(read.FindElementByName("FL1"));
        ASSERT_NE(back, nullptr);
        scriptRead = back->IsScriptRead();
        // Its first step reads what is still to read.
        back->UpdateStep(0.1f, FALSE, nullptr);
        commands = back->GetCommandCount();
        read.OnCloseDocument();
    };
    int scriptRead = -1, commands = -1;
    reopen(scriptRead, commands);
    EXPECT_EQ(scriptRead, 0);  // saved before a run
    EXPECT_EQ(commands, 2);

    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    doc.OnStartStop();
    doc.Tick(0.0);
    ASSERT_EQ(fork->IsScriptRead(), 1);
    ASSERT_EQ(fork->GetCommandCount(), 2);
    reopen(scriptRead, commands);
    EXPECT_EQ(scriptRead, 1);  // saved mid-run: the two restored commands, not the script again
    EXPECT_EQ(commands, 2);

    doc.OnStartStop();
    doc.OnReset();
    reopen(scriptRead, commands);
    EXPECT_EQ(scriptRead, 0);  // saved after a reset
}

TEST_F(LindqorForkTest, SchemasParameterListAndTheRangesACommandStartRestores) {
    CLindqorFork* fork = Fork();
    int count = -1;
    EXPECT_EQ(fork->GetReadValueSchema(&count),
              CString("Speed,FLOAT,Power,BOOL,PickTime,FLOAT,DeliverTime,FLOAT,ForkSpeed,FLOAT,ForkPalletTransferSpeed,FLOAT"));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(fork->GetWriteValueSchema(&count), CString());
    EXPECT_EQ(count, 0);

    CPtrList list;
    fork->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    for (const char* gone : {"Length", "Height", "Width", "Form"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    ASSERT_GE(names.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 9, names.end()),
              (std::vector<std::string>{"DataFileName", "Speed", "Scale", "PathLength", "ForkHeight", "PickTime",
                                        "DeliverTime", "ForkSpeed", "ForkPalletTransferSpeed"}));
    DeleteParameterList(&list);

    fork->SetForkSpeed(0.7f);
    CMessageValue value;
    ASSERT_EQ(fork->GetValueByName("ForkSpeed", value), 1);
    EXPECT_FLOAT_EQ(float(value.GetFloat()), 0.7f);
    EXPECT_EQ(fork->GetValueByName("NoSuchValue", value), 0);
    // The script is taken through the parameters only from inside the model's folder.
    CMessageValue outside;
    outside.SetString("/etc/passwd");
    const CString script = fork->GetDataFileName();
    CElementParamCache::Instance().SetValueByName(fork, "DataFileName", outside);
    EXPECT_EQ(fork->GetDataFileName(), script);
    CMessageValue inside;
    inside.SetString("forks\\fl1.dat");
    EXPECT_EQ(CElementParamCache::Instance().SetValueByName(fork, "DataFileName", inside), 1);
    EXPECT_EQ(fork->GetDataFileName(), CString("forks\\fl1.dat"));

    fork->SetForkHeight(1.5f);
    fork->SetScaleValue(0.0f);
    fork->SetPalletMoveSpeed(-1.0f);
    fork->AddJob(Command("WAIT", {{"Seconds", "1"}}));
    fork->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(fork->GetForkHeight(), 2.0f);
    EXPECT_FLOAT_EQ(fork->GetScaleValue(), 0.63f);
    EXPECT_FLOAT_EQ(fork->GetPalletMoveSpeed(), 1.1f);
    EXPECT_FLOAT_EQ(fork->GetForkSpeed(), 0.7f);
}

// ---- Surface --------------------------------------------------------------------------------------

TEST_F(LindqorForkTest, TheAddDeviceRowPlacesAForkliftAndItsSheetSetsItsValues) {
    auto* placed = dynamic_cast<CLindqorFork*>(PlaceThroughAddCommand(doc, 33074));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetName().Left(15), CString("AUTO_FORKLIFT1_"));
    EXPECT_EQ(placed->GetName().GetLength(), 20);
    EXPECT_FLOAT_EQ(placed->GetScaleValue(), 0.63f);
    EXPECT_EQ(placed->GetDataFileName(), CString(".\\pradol_man1.dat"));

    ASSERT_EQ(placed->EditProperties(), 1);
    CGeneralDialog* sheet = placed->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(placed->EditProperties(), 1);  // activates the open sheet
    // Each value doubled in the sheet's own units comes back doubled.
    float* rows[] = {&sheet->m_generalPage.m_fSpeed1, &sheet->m_dimensionPage.m_fDimension[1],
                     &sheet->m_dimensionPage.m_fDimension[3], &sheet->m_parameterPage.m_fParam[5],
                     &sheet->m_parameterPage.m_fParam[6], &sheet->m_parameterPage.m_fParam[7],
                     &sheet->m_parameterPage.m_fParam[8]};
    for (float* row : rows) {
        EXPECT_GT(*row, 0.0f);
        *row *= 2.0f;
    }
    // The general page is read from its controls: the speed typed in and the switch clicked off.
    ASSERT_TRUE(sheet->SetActivePage(0));
    sheet->m_generalPage.SetDlgItemText(CGeneralDialogPage1::IDC_SPEED1,
                                        FormatString("%g", sheet->m_generalPage.m_fSpeed1));
    ASSERT_TRUE(sheet->GetPage(0)->UserClick(CGeneralDialogPage1::IDC_SWITCH));
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    placed->DestroyProperties();
    EXPECT_FLOAT_EQ(placed->GetSpeed(), 2.2f);
    EXPECT_FLOAT_EQ(placed->GetScaleValue(), 1.26f);
    EXPECT_FLOAT_EQ(placed->GetForkHeight(), 4.0f);
    EXPECT_FLOAT_EQ(placed->GetPickTime(), 2.0f);
    EXPECT_FLOAT_EQ(placed->GetDeliverTime(), 2.0f);
    EXPECT_FLOAT_EQ(placed->GetForkSpeed(), 2.6f);
    EXPECT_FLOAT_EQ(placed->GetPalletMoveSpeed(), 2.2f);
    EXPECT_EQ(placed->GetPower(), 0);

    placed->Copy(nullptr);
    ASSERT_FALSE(host.MessageBoxes().empty());
    EXPECT_EQ(host.MessageBoxes().back().text, CString("CLindqorFork::Copy() not implemented!"));
}

class LindqorForkDrawTest : public LindqorForkTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
};

// A load that notes where it is drawn.
class PlaceProbe : public CGLElement {
public:
    void Draw(DrawingView*, int, int) override {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        x = m[12], z = m[14];
    }
    float x = 0.0f, z = 0.0f;
};

TEST_F(LindqorForkDrawTest, ReachingOutMovesTheWholeTruckForwardByTheScale) {
    CLindqorFork* fork = Fork({}, 0.0f, 0.0f);
    fork->SetYRotation(90.0f);
    auto* probe = new PlaceProbe;
    fork->SetLoad(probe);
    glLoadIdentity();
    fork->Draw(nullptr, 0, 1);
    const float x0 = probe->x, z0 = probe->z;
    fork->SetReach(1.0f);
    glLoadIdentity();
    fork->Draw(nullptr, 0, 1);
    // Turned 90 degrees the heading (+z of the truck) is +x.
    EXPECT_NEAR(probe->x - x0, 0.63f, 1e-5);
    EXPECT_NEAR(probe->z - z0, 0.0f, 1e-5);
    fork->SetLoad(nullptr);
    delete probe;
}

}  // namespace

// Fault mended: the state was read as a bare number, and a step of a forklift in a state that none
// of its stages serves never ended. The record refuses such a state; a step that finds one (or an
// idle forklift with a command under way) ends without moving anything.
TEST_F(LindqorForkTest, AStateNoStageServesIsRefusedInTheRecordAndEndsTheStep) {
    CLindqorFork* fork = Fork();
    for (int state : {-1, 10, 1000000}) {
        SCOPED_TRACE(state);
        CArchive out;
        fork->CGLElement::Serialize(out);
        out << int32_t(1) << int32_t(state) << 0.5f << 1.0f << 2.0f << 3.0f << int32_t(0) << 0.0f;
        out << CString("old.dat") << 2.0f << 3.0f;
        out << CString("WAIT") << CString() << CString() << CString();
        out << int32_t(1) << int32_t(0) << 4.0f << 1.5f;
        CLindqorFork back;
        CArchive in(out.TakeBuffer());
        try {
            back.Serialize(in);
            ADD_FAILURE() << "the state was taken";
        } catch (const CArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find("forklift state " + std::to_string(state) + " is none of its states"),
                      std::string::npos)
                << e.what();
        }
    }
    fork->AddJob(Command("WAIT", {{"Seconds", "10"}}));
    fork->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(fork->GetState(), CLindqorFork::kWaiting);
    const float x = fork->GetX(), z = fork->GetZ();
    for (int state : {42, int(CLindqorFork::kIdle)}) {
        SCOPED_TRACE(state);
        fork->SetState(state);
        EXPECT_EQ(fork->UpdateStep(0.1f, FALSE, nullptr), 0);
        EXPECT_EQ(fork->GetCurrentCommand(), CString("WAIT"));
        EXPECT_FLOAT_EQ(fork->GetX(), x);
        EXPECT_FLOAT_EQ(fork->GetZ(), z);
    }
}
