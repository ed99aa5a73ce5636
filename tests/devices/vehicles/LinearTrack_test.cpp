// The rail shuttle of a shuttle warehouse: its drive settings, the storing road from an input
// station into a rack cell, the decks of double mode, errors that send a job back, reset, its
// record with the older layout, its sheet and its drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "LinearTrackDocTest.h"
#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/GLElementParamProperty.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A controller that keeps what is sent back to it.
class ReceivingElement : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    // Takes over each message and keeps it in order of arrival, so a test can still read the
    // command and fields of a job long after the shuttle or system that returned it has dropped
    // it.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(std::move(message)); }
    std::vector<std::unique_ptr<CMessage>> received;
};

// Fixture around one shuttle system and the controller that acts as sender of the jobs. Build has
// to run first in a test, since the helpers below use the pointers it sets. The ASSERT macros
// expand to a bare return, so a helper that uses them must return void.
class LinearTrackTest : public LinearTrackDocTest {
protected:

    // A system with the shuttles asked for and an input section on port 1, level 1.
    void Build(int shuttles, bool input = true) {
        system = dynamic_cast<CGLLinearTrackSystem*>(PlaceThroughAddCommand(doc, 33016));
        ASSERT_TRUE(system);
        // Each run of the command adds one more shuttle, and the tests then find them on levels 1
        // up to the number asked for.
        for (int i = 0; i < shuttles; ++i) ASSERT_TRUE(Run(33017));
        if (input) {
            ASSERT_TRUE(Run(32841));
            in = DynamicDownCast<CGLInputSection>(system->GetStation(1, 1));
            ASSERT_TRUE(in);
        }
        // The controller must be in the document under its own name, because jobs carry only the
        // sender's name and are returned through it.
        controller = new ReceivingElement("CONTROLLER_00090", 90);
        doc.AddElement(controller, TRUE);
    }
    // The command works on the selection, so the selection is reduced to the system alone before
    // each call.
    bool Run(UINT id) {
        doc.ClearSelection();
        doc.SelectElement(system);
        return commands->Execute(id);
    }
    CGLLinearTrack* Shuttle(int level) { return system->GetLevelTrack(level); }
    // A pallet stored into the rack of its bank on the level (the first free cell).
    CGLPallet* Stored(const char* name, int bank, int level) {
        // The caller chooses the name, while the running number comes from the fixture and rises
        // with each call, including calls that find no free cell.
        auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, ++number, &doc, nullptr);
        pallet->SetBankBayLevel(bank, 0, level);
        pallet->SetLength(0.8f);
        doc.AddElement(pallet, TRUE);
        // The two banks go in by different calls, and both report success as nonzero. Null is
        // returned when no cell was found, which callers use as the sign that a level is full; the
        // pallet has already been added to the document by then.
        const int stored = bank == 1 ? system->AddPalletToRack(pallet) : system->AddToWorkList(pallet);
        return stored ? pallet : nullptr;
    }
    // Builds a job for AddJob. In these tests type 2 stores and type 3 ships, the level decides
    // which deck of a double shuttle gets the job, and z is the place on the rail to drive to,
    // negative along the track. The out element is always OUT_NONE, the name that IsShippingTo is
    // later asked about.
    std::unique_ptr<CMessage> Job(const char* command, int type, const char* destination, int level, float z) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand(command);
        message->SetSender(controller->GetName());
        message->SetInt("m_nMessageType", type);
        message->SetString("m_strDestinationElementName", destination);
        message->SetInt("m_nLevel", level);
        message->SetFloat("m_fZDestination", z);
        message->SetString("m_strInOutElementName", "OUT_NONE");
        return message;
    }
    // An event line of the element with that level letter, kind and text.
    bool Logged(char level, const std::string& kind, CGLElement* source, const std::string& text) {
        return Logged(level, kind, source->GetName(), text);
    }
    // Takes the name instead of the element, so a line can still be looked up after its element
    // has been deleted. The file is read again on each call, which lets the check serve as a
    // StepUntil condition.
    bool Logged(char level, const std::string& kind, const CString& source, const std::string& text) {
        // Only the end of a line is compared, so whatever stands between the level letter and the
        // kind does not matter. The size test has to come before the subtraction, as a line
        // shorter than the tail would wrap the unsigned offset.
        const std::string tail = kind + "," + source.str() + "," + text;
        for (const std::string& line : ReadLogLines("model_071402.LOG"))
            if (line[0] == level && line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }

    CGLLinearTrackSystem* system = nullptr;
    // Stays null when Build is called with input set to false.
    CGLInputSection* in = nullptr;
    ReceivingElement* controller = nullptr;
    // Starts above the controller's number 90, so the numbers given to pallets do not meet it.
    int number = 100;
};

TEST_F(LinearTrackTest, TheDriveSettingsAreReplacedAndFittedToTheLevelPitch) {
    // One setting, the value read back and what it must be. The lambdas capture nothing and so
    // convert to plain function pointers. Worked values: width 1.1 with a take time of 1 gives 2 x
    // 1.1 / 1 = 2.2. A cell height of 0.5 gives a body height of 0.5 / 3 = 0.1667 in single mode
    // and 0.5 + 0.1667 = 0.6667 in double mode, whether the height set before was larger or
    // smaller.
    struct Case {
        const char* what;
        void (*set)(CGLLinearTrack&);
        float (*get)(CGLLinearTrack&);
        float expected;
    } cases[] = {
        {"Speed -1", [](CGLLinearTrack& t) { t.SetSpeed(-1.0f); }, [](CGLLinearTrack& t) { return t.GetSpeed(); }, 0.5f},
        {"SlowTime 0", [](CGLLinearTrack& t) { t.SetSlowTime(0.0f); }, [](CGLLinearTrack& t) { return t.GetSlowTime(); }, 0.8f},
        {"SlowLength 0", [](CGLLinearTrack& t) { t.SetSlowLength(0.0f); },
         [](CGLLinearTrack& t) { return t.GetSlowLength(); }, 0.2f},
        {"Acceleration 0", [](CGLLinearTrack& t) { t.SetAcceleration(0.0f); },
         [](CGLLinearTrack& t) { return t.GetAcceleration(); }, 1.0f},
        {"TakeTime 0", [](CGLLinearTrack& t) { t.SetTakeTime(0.0f); },
         [](CGLLinearTrack& t) { return t.GetRetractSpeed(); }, 100.0f},
        {"Width 1.1, TakeTime 1", [](CGLLinearTrack& t) { t.SetWidth(1.1f), t.SetTakeTime(1.0f); },
         [](CGLLinearTrack& t) { return t.GetRetractSpeed(); }, 2.2f},
        {"PutTime -2", [](CGLLinearTrack& t) { t.SetPutTime(-2.0f); },
         [](CGLLinearTrack& t) { return t.GetExtendSpeed(); }, 100.0f},
        {"double, Height 0.2, CellHeight 0.5",
         [](CGLLinearTrack& t) { t.SetDoubleMode(1), t.SetHeight(0.2f), t.SetCellHeight(0.5f); },
         [](CGLLinearTrack& t) { return t.GetHeight(); }, 0.6666667f},
        {"single, Height 0.7, CellHeight 0.5",
         [](CGLLinearTrack& t) { t.SetHeight(0.7f), t.SetCellHeight(0.5f); },
         [](CGLLinearTrack& t) { return t.GetHeight(); }, 0.16666667f},
    };
    for (const Case& c : cases) {
        // A new track for each case keeps the settings of one case out of the next.
        CGLLinearTrack track;
        c.set(track);
        // Called after all setters of the case, because the fitted height and the fork speeds
        // depend on more than one setting.
        track.RecomputeMotion();
        EXPECT_FLOAT_EQ(c.get(track), c.expected) << c.what;
    }
    // The drive profile takes the replaced values.
    CGLLinearTrack track;
    // RecomputeMotion is not called here: the setters alone must bring the profile up to date. The
    // -3 is replaced by 1.0, the same value a zero acceleration gets in the table.
    track.SetAcceleration(-3.0f);
    track.SetSpeed(2.0f);
    EXPECT_DOUBLE_EQ(track.GetMotion().m_values.m_aSpeed[0], 2.0);
    EXPECT_DOUBLE_EQ(track.GetMotion().m_values.m_aUpAccel[0], 1.0);
}

TEST_F(LinearTrackTest, ABoxOnTheInputStationIsStoredIntoAFreeCellOfItsLevel) {
    Build(2);
    auto* box = new CGLBox(0.0f, 0.0f, 0.0f, "P1", "", 80, 0.8f, 0.3f, 0.8f, 1.0f, 0.0f, 0.0f, nullptr);
    box->SetDocument(&doc);
    doc.AddElement(box, TRUE);
    // Accepting the load is the only trigger. The station creates the storing job itself, and it
    // is in the shuttle's list before any step has run.
    ASSERT_TRUE(in->AcceptLoad(box));
    CGLLinearTrack* shuttle = Shuttle(1);
    ASSERT_EQ(shuttle->GetWorkList(1).GetCount(), 1);
    auto* job = static_cast<CMessage*>(shuttle->GetWorkList(1).GetHead());
    EXPECT_EQ(job->GetInt("m_nLevel"), 1);
    EXPECT_EQ(job->GetString("m_strInOutElementName"), in->GetName());
    // The job goes to the shuttle of the station's level only.
    EXPECT_EQ(Shuttle(2)->GetWorkList(1).GetCount(), 0);

    // Taking: the fork goes out toward rack 1 by 0.9 x the shuttle's width.
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetDeckState(1) == CGLLinearTrack::kTaking; }));
    EXPECT_TRUE(shuttle->IsTakingFrom(in->GetName()));
    EXPECT_FALSE(shuttle->IsTakingFrom("OTHER"));
    EXPECT_TRUE(Logged('S', "SYSTEM_MSG", shuttle, " : Entry From " + in->GetName().str() + "."));
    float reach = 0.0f;
    ASSERT_TRUE(StepUntil([&] {
        // The fork position is negative toward rack 1, so the smallest value seen is the furthest
        // reach. It is collected on every step because the fork may already be on its way back
        // when the load appears on the deck.
        reach = std::min(reach, shuttle->GetFork(1));
        return shuttle->GetDeckLoad(1) == box;
    }));
    EXPECT_FLOAT_EQ(reach, -0.9f * shuttle->GetWidth());
    EXPECT_EQ(in->GetSecondHeldLoad(), nullptr);
    int taken = 0;
    ASSERT_TRUE(system->GetRateCalc().GetStateCount("0", taken));
    EXPECT_EQ(taken, 1);

    // Put into its cell and registered in the rack list of its bank.
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetDeckState(1) == CGLLinearTrack::kIdle; }));
    // The box belongs to the shuttle while carried and passes to the system once put down. The
    // rack list, the cell lookup and the name lookup must then all lead to the same box.
    EXPECT_EQ(box->GetParent(), system);
    EXPECT_EQ(box->GetLevel(), 1);
    EXPECT_TRUE(system->GetRackList(box->GetBank()).Find(box));
    EXPECT_EQ(system->GetPalletAt(box->GetBank(), box->GetBay(), 1), box);
    EXPECT_EQ(system->FindPalletByName("P1"), box);
    // The shuttle stopped in front of the cell where the box is drawn.
    EXPECT_FLOAT_EQ(float(shuttle->GetMotion().m_dPosition),
                    -system->GetRackArray()->GetBayPosition(box->GetBank(), box->GetBay(), 1));
    EXPECT_EQ(shuttle->GetCurrentJob(1), nullptr);
    // Two shuttles were built, so level 1 has one to serve it and level 3 has none.
    EXPECT_TRUE(system->IsCraneAvailable(1));
    EXPECT_FALSE(system->IsCraneAvailable(3));
}

TEST_F(LinearTrackTest, AStoringJobWaitsForACellAndUnknownStationsAreDropped) {
    Build(1);
    // Level 1 full: the storing job waits while a later shipping job starts.
    std::vector<CGLPallet*> stored;
    // Fills both banks of level 1 until Stored returns null. The name uses number + 1 because
    // Stored raises the counter before giving the number to the pallet, so S101 carries number
    // 101.
    for (int bank = 1; bank <= 2; ++bank)
        while (CGLPallet* pallet = Stored(FormatString("S%d", number + 1).c_str(), bank, 1)) stored.push_back(pallet);
    // Makes sure the level really was filled and that front() below has an element to return.
    ASSERT_GT(stored.size(), 10u);
    auto* box = new CGLBox(0.0f, 0.0f, 0.0f, "P1", "", 80, 0.8f, 0.3f, 0.8f, 1.0f, 0.0f, 0.0f, nullptr);
    doc.AddElement(box, TRUE);
    ASSERT_TRUE(in->AcceptLoad(box));
    CGLLinearTrack* shuttle = Shuttle(1);
    CGLPallet* shipped = stored.front();
    // Queued behind the storing job, which has no free cell to go to. The shuttle must pass over
    // the waiting job and start this one.
    shuttle->AddJob(Job("SHIPPING_FROM_RACK", 3, shipped->GetName().c_str(), 1, -2.0f));
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetDeckState(1) != CGLLinearTrack::kIdle; }, 1.0));
    EXPECT_EQ(shuttle->GetShipPallet(1), shipped);
    EXPECT_TRUE(shuttle->IsShippingTo(1, "OUT_NONE"));
    EXPECT_FALSE(shuttle->IsShippingTo(2, "OUT_NONE"));
    // The entry left over is the storing job of type 2: it was skipped, not dropped.
    ASSERT_EQ(shuttle->GetWorkList(1).GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(shuttle->GetWorkList(1).GetHead())->GetInt("m_nMessageType"), 2);

    // A storing job naming an unknown station stays pending until the next step deletes it.
    auto unknown = Job("AddToWorkList", 2, "NO_SUCH_STATION", 0, 0.0f);
    system->AddJob(std::move(unknown));
    ASSERT_EQ(system->GetPendingJobs().GetCount(), 1);
    // A step of zero length handles the pending list without moving the clock.
    doc.Tick(0.0);
    EXPECT_EQ(system->GetPendingJobs().GetCount(), 0);
    EXPECT_TRUE(Logged('S', "DELETE_ELEMENT", system, " : WorkList Message Deleted. "));
    // A dropped storing job is deleted and not returned to its sender, unlike the jobs that a
    // reset sends back.
    EXPECT_TRUE(controller->received.empty());
}

TEST_F(LinearTrackTest, TheWarehouseFindsStationsMeasuresItsShuttlesAndResets) {
    Build(2);
    // Port 4 or -1 and level -1 search everywhere and tell where; a narrowed miss is logged.
    for (int asked : {-1, 4}) {
        int port = asked, level = -1;
        EXPECT_EQ(system->FindStation(in->GetName(), port, level), in) << asked;
        EXPECT_EQ(port, 0);
        EXPECT_EQ(level, 0);
    }
    // Counted from 0, port 1 is the second port. The search is now limited to it and must not fall
    // back to the station on the first one.
    int port = 1, level = 0;
    EXPECT_EQ(system->FindStation(in->GetName(), port, level), nullptr);
    EXPECT_TRUE(Logged('E', "SYSTEM_MSG", system, " nPos=1 Level=0 wkPosMax=2 wkLevelMax=1 arrived at here."));

    // The operation rate is logged at the end of its interval with the transfers counted.
    system->GetRateCalc().SetInterval(2.0);
    system->CountTransfer(1);
    system->CountTransfer(2);
    ASSERT_TRUE(StepUntil([&] { return Logged('I', "OPERATION_RATE", system, " Rate = 0.000000, Count = 2"); }, 3.0));

    // Reset: a pending request is logged and returned, the stored pallets leave the model.
    auto request = Job("SHIP_BYCODE", 3, "NONE", 1, 0.0f);
    // Put straight into the list, which holds raw pointers; release() hands the message over so
    // that it is not deleted twice. No step runs before Reset, so the request is still pending
    // then.
    system->GetPendingJobs().AddTail(request.release());
    // Only levels 1 and 2 have a shuttle here; a pallet can be stored on level 3 all the same, and
    // Reset has to clear it too.
    ASSERT_TRUE(Stored("KEPT", 2, 3));
    system->Reset();
    EXPECT_TRUE(system->GetPendingJobs().IsEmpty());
    EXPECT_TRUE(Logged('S', "RESET", system, " This Device Reset. "));
    ASSERT_EQ(controller->received.size(), 1u);
    EXPECT_EQ(controller->received[0]->GetCommand(), CString("SHIP_BYCODE"));
    EXPECT_EQ(doc.FindElementByName("KEPT"), nullptr);
    EXPECT_TRUE(system->GetRackList(2).IsEmpty());
}

TEST_F(LinearTrackTest, DoubleModeServesTheLevelAboveAndHeadsForTheNearerDeck) {
    Build(6, false);
    CGLLinearTrack* third = Shuttle(3);
    CGLLinearTrack* fourth = Shuttle(4);
    // Copied now, because the element is deleted further down and its pointer may not be used
    // after that.
    const CString fourthName = fourth->GetName();
    // The level-4 shuttle leaves with the pallet it carries and its current and queued jobs: the
    // pallet leaves the model with an event line, the jobs go back to their sender.
    ASSERT_TRUE(Stored("CARRIED", 1, 4));
    fourth->AddJob(Job("SHIPPING_FROM_RACK", 3, "CARRIED", 4, -1.0f));
    // Waiting until the pallet is on the deck matters: only then does the removal have a carried
    // load to clear away as well as a current job and a queued one.
    ASSERT_TRUE(StepUntil([&] { return fourth->GetDeckLoad(1) != nullptr; }));
    fourth->AddJob(Job("SHIP_PALLET", 3, "NONE", 4, 0.0f));
    // Switching to double mode makes this shuttle serve level 4 too and removes the shuttle that
    // was there. From here on fourth points to a deleted element.
    third->SetTrackMember(1);
    EXPECT_EQ(doc.FindElementByName(fourthName), nullptr);
    EXPECT_EQ(doc.FindElementByName("CARRIED"), nullptr);
    EXPECT_TRUE(Logged('E', "SYSTEM_MSG", fourthName, " Error! Child1 Deleted."));
    // GetLevelTrack finds a shuttle by its own level only, while GetServingTrack also counts the
    // upper deck of a double shuttle.
    EXPECT_EQ(system->GetLevelTrack(4), nullptr);
    EXPECT_EQ(system->GetServingTrack(4), third);
    // The current job comes back before the queued one.
    ASSERT_EQ(controller->received.size(), 2u);
    EXPECT_EQ(controller->received[0]->GetCommand(), CString("SHIPPING_FROM_RACK"));
    EXPECT_EQ(controller->received[1]->GetCommand(), CString("SHIP_PALLET"));
    // The level of a job selects the deck: for a shuttle on level 3, level 4 goes to work list 2
    // and level 3 to work list 1.
    third->AddJob(Job("X", 3, "NONE", 4, 0.0f));
    third->AddJob(Job("X", 3, "NONE", 3, 0.0f));
    EXPECT_EQ(third->GetWorkList(2).GetCount(), 1);
    EXPECT_EQ(third->GetWorkList(1).GetCount(), 1);
    // Leaving double mode does not bring the removed shuttle back, so level 4 is left without one.
    third->SetTrackMember(0);
    EXPECT_EQ(system->GetServingTrack(4), nullptr);
    EXPECT_EQ(system->GetServingTrack(3), third);

    // Both decks heading for targets 3 m and 2 m away: the shuttle drives to the 2 m one first.
    CGLLinearTrack* first = Shuttle(1);
    first->SetTrackMember(1);
    CGLPallet* lower = Stored("LOWER", 1, 1);
    CGLPallet* upper = Stored("UPPER", 2, 2);
    ASSERT_TRUE(lower && upper);
    // Starting from 0 makes the distances equal to the sizes of the targets, 3 for LOWER and 2 for
    // UPPER. LOWER is queued first, so the order of the queue alone would choose the wrong one.
    first->SetStartPosition(0.0f);
    first->AddJob(Job("SHIPPING_FROM_RACK", 3, "LOWER", 1, -3.0f));
    first->AddJob(Job("SHIPPING_FROM_RACK", 3, "UPPER", 2, -2.0f));
    ASSERT_TRUE(StepUntil([&] { return first->GetShuttleState() == CGLLinearTrack::kMoving; }, 1.0));
    // Both decks are on their way to a pick-up, but there is one drive and it can have only one
    // target at a time.
    EXPECT_EQ(first->GetDeckState(1), CGLLinearTrack::kToPickUp);
    EXPECT_EQ(first->GetDeckState(2), CGLLinearTrack::kToPickUp);
    EXPECT_FLOAT_EQ(first->GetFloatMember(), -2.0f);
    EXPECT_DOUBLE_EQ(first->GetMotion().m_dTarget, -2.0);
    EXPECT_TRUE(first->IsShippingTo(2, "OUT_NONE"));
}

TEST_F(LinearTrackTest, ADeletedPalletOrAnUnknownJobEndsTheDeckJobAndResetReturnsTheRest) {
    Build(2, false);
    CGLLinearTrack* shuttle = Shuttle(1);
    shuttle->SetTrackMember(1);
    CGLPallet* lower = Stored("LOWER", 1, 1);
    CGLPallet* upper = Stored("UPPER", 2, 2);
    ASSERT_TRUE(lower && upper);
    // The targets at -1 and -5 lie far apart so that deck 1 has its pallet while deck 2 is still
    // on the way, which leaves two decks in different states for the deletion.
    shuttle->AddJob(Job("SHIPPING_FROM_RACK", 3, "LOWER", 1, -1.0f));
    shuttle->AddJob(Job("SHIPPING_FROM_RACK", 3, "UPPER", 2, -5.0f));
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetDeckLoad(1) == lower; }));
    // A pallet on the deck is out of the system's lookup and has the shuttle as its parent.
    EXPECT_EQ(system->FindPalletByName("LOWER"), nullptr);
    EXPECT_EQ(lower->GetParent(), shuttle);
    // The shuttle must notice the deletion itself, clear the deck and return the job; lower may
    // not be used afterwards. The other deck carries on with its own job.
    doc.RemoveElement(lower, TRUE);
    EXPECT_TRUE(Logged('E', "SYSTEM_MSG", shuttle, " Error! Child1 Deleted."));
    ASSERT_EQ(controller->received.size(), 1u);
    EXPECT_EQ(controller->received[0]->GetString("m_strDestinationElementName"), CString("LOWER"));
    EXPECT_EQ(shuttle->GetDeckState(1), CGLLinearTrack::kIdle);
    EXPECT_EQ(shuttle->GetDeckLoad(1), nullptr);
    EXPECT_NE(shuttle->GetDeckState(2), CGLLinearTrack::kIdle);
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetDeckLoad(2) == upper; }));

    // A job of an unknown type is logged and deleted.
    shuttle->AddJob(Job("X", 5, "NONE", 1, 0.0f));
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetWorkList(1).IsEmpty(); }, 1.0));
    EXPECT_TRUE(Logged('E', "SYSTEM_MSG", shuttle, " Error! UnKnown MessageType."));
    // The count is unchanged: a job of unknown type is deleted and not returned.
    EXPECT_EQ(controller->received.size(), 1u);

    // Reset: the queued request goes back, the position is 0, the level's shipping pallet returns to
    // its rack list and the carried pallet leaves the model.
    shuttle->AddJob(Job("SHIP_PALLET", 2, "NONE", 1, 0.0f));
    CGLPallet* waiting = Stored("WAITING", 1, 1);
    ASSERT_TRUE(waiting);
    // Moves the pallet by hand from the rack list to the shipping list, the state of a pallet
    // chosen for shipping, without needing a job for it.
    system->GetRackList(1).RemoveValue(waiting);
    system->GetShippingRack(1).AddTail(waiting);
    shuttle->Reset();
    // One job came back earlier with the deleted pallet, and the reset adds two, so 1 + 2 = 3.
    EXPECT_EQ(controller->received.size(), 3u);  // the current shipping job and the queued request
    EXPECT_EQ(shuttle->GetShuttleState(), 0);
    EXPECT_FLOAT_EQ(shuttle->GetPosition(), 0.0f);
    EXPECT_EQ(shuttle->GetDeckState(2), CGLLinearTrack::kIdle);
    EXPECT_EQ(shuttle->GetCurrentJob(2), nullptr);
    EXPECT_TRUE(shuttle->GetWorkList(1).IsEmpty());
    EXPECT_TRUE(system->GetRackList(1).Find(waiting));
    EXPECT_TRUE(system->GetShippingRack(1).IsEmpty());
    EXPECT_EQ(doc.FindElementByName("UPPER"), nullptr);
}

TEST_F(LinearTrackTest, TheRecordRoundTripsByteForByteAndConvertsVersionOne) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    Build(2, false);
    CGLLinearTrack* shuttle = Shuttle(1);
    shuttle->SetTrackMember(1);
    ASSERT_TRUE(Stored("LOWER", 1, 1));
    shuttle->AddJob(Job("SHIPPING_FROM_RACK", 3, "LOWER", 1, -4.0f));
    ASSERT_TRUE(StepUntil([&] { return shuttle->GetShuttleState() == CGLLinearTrack::kMoving; }, 1.0));
    doc.Tick(0.0);
    // One more job for each deck, so that both work lists have something to save besides the
    // current job.
    shuttle->AddJob(Job("SHIP_PALLET", 2, "A", 1, 0.0f));
    shuttle->AddJob(Job("SHIP_PALLET", 2, "B", 2, 0.0f));
    CKorvexDoc reread;
    const std::string first = ReopenSettled("shuttle.emu", reread);
    auto* back = DynamicDownCast<CGLLinearTrack>(reread.FindElementByName(shuttle->GetName()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsDoubleMode());
    EXPECT_EQ(back->GetLevel(), 1);
    ASSERT_TRUE(back->GetCurrentJob(1));
    EXPECT_EQ(back->GetCurrentJob(1)->GetString("m_strDestinationElementName"), CString("LOWER"));
    EXPECT_EQ(back->GetWorkList(1).GetCount(), 1);
    EXPECT_EQ(back->GetWorkList(2).GetCount(), 1);
    // The pallet must be the one in the reread document, so the link has to be rebuilt on loading.
    EXPECT_EQ(back->GetShipPallet(1), reread.FindElementByName("LOWER"));
    EXPECT_DOUBLE_EQ(back->GetMotion().m_dTarget, shuttle->GetMotion().m_dTarget);
    EXPECT_EQ(back->GetShuttleState(), CGLLinearTrack::kMoving);
    ASSERT_TRUE(reread.OnSaveDocument("again.emu"));
    const std::string again = ReadBytes("again.emu");
    const size_t from = first.find("CGLLinearTrackSystem");
    ASSERT_NE(from, std::string::npos);
    // The comparison starts at the first mention of the system class. The same offset is used in
    // both files, so the part before it may differ in content but not in length.
    EXPECT_TRUE(again.substr(from) == first.substr(from));
    reread.OnCloseDocument();

    // Version 1: the element record, the first fields only; the drive heads from the stored
    // position to the stored target.
    CGLLinearTrack source;
    // The float member holds the drive's target and travels in the element record. Colour 3 is set
    // to white so that the colour expected at the end cannot have come from this source.
    source.SetFloatMember(-3.0f);
    source.SetColor3(1.0f, 1.0f, 1.0f);
    CArchive ar;
    // The qualified call writes the base part alone; the fields after it are written by hand in
    // the older layout. The explicit integer types matter, as they fix the width of each field.
    source.CGLElement::Serialize(ar);
    ar << int32_t(1);
    for (int i = 0; i < 6; ++i) ar << int32_t(0);
    ar << uint16_t(0);
    // The first float is the position. It differs from all the others, so a read that is off by
    // one field would show up in the position.
    for (int i = 0; i < 17; ++i) ar << (i == 0 ? 0.75f : 1.0f);
    ar << uint16_t(0);
    CArchive in(ar.GetBuffer());
    CGLLinearTrack v1;
    v1.Serialize(in);
    // Reading must use up the record exactly; leftover data would mean that the older layout was
    // read too short.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_DOUBLE_EQ(v1.GetMotion().m_dPosition, 0.75);
    EXPECT_DOUBLE_EQ(v1.GetMotion().m_dTarget, -3.0);
    EXPECT_FLOAT_EQ(v1.GetColor3Red(), 0.0f);
    EXPECT_FLOAT_EQ(v1.GetColor3Green(), 0.25f);
    EXPECT_FLOAT_EQ(v1.GetColor3Blue(), 0.0f);
}

TEST_F(LinearTrackTest, TheSheetShowsTheShuttleRowsAndApplyingTellsTheSystem) {
    Build(3, false);
    CGLLinearTrack* shuttle = Shuttle(2);
    ASSERT_EQ(shuttle->EditProperties(), 1);
    auto* sheet = dynamic_cast<CGeneralDialog*>(shuttle->GetPropertySheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "LinearTrack");
    EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");
    const char* rows[] = {"平板船的长度", "平板船的高度", "平板船的宽度", "升降台的长度", "轨道长度", "轨道的水平位置",
                          "轨道的垂直位置 ", "轨条的高度", "轨条的宽度", "轨道的间距", "货格高度"};
    // The labels on the page count from 1 and the array from 0. The trailing space in one of the
    // labels is part of the expected text.
    for (int row = 1; row <= 11; ++row) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], rows[row - 1]) << row;
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[5], "平板船的取货时间 ");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[8], "水平变速移动时间");
    // The general page is shown: its check is clicked.
    ASSERT_TRUE(sheet->m_generalPage.UserClick(CGeneralDialogPage1::IDC_DOUBLE_MODE));
    // A take time of 0 gives the replacement speed of 100 checked below, which proves that the
    // sheet's value went through the shuttle's own rules.
    sheet->m_parameterPage.m_fParam[5] = 0.0f;  // take time
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_TRUE(shuttle->IsDoubleMode());
    // Applying double mode on the level 2 shuttle has the same effect as the direct switch: it
    // takes over level 3 and the shuttle there is removed.
    EXPECT_EQ(system->GetServingTrack(3), shuttle);
    EXPECT_EQ(system->GetLevelTrack(3), nullptr);
    EXPECT_FLOAT_EQ(shuttle->GetRetractSpeed(), 100.0f);
    shuttle->DestroyProperties();
    EXPECT_EQ(shuttle->GetPropertySheet(), nullptr);

    // The shuttle's own pop-up.
    const MenuItem menu = LoadElementPopup(CGLLinearTrack::kDoryPopup);
    EXPECT_EQ(menu.text, "dory");
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].id, 32778u);
}

TEST_F(LinearTrackTest, TheListsAndTheDefaultsSectionFollowTheirLayouts) {
    CGLLinearTrack track;
    // The list holds untyped pointers, so the cast is right only for lists filled with parameter
    // properties.
    auto names = [](CPtrList* list) {
        std::vector<std::string> out;
        for (void* p : *list) out.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
        return out;
    };
    CPtrList plain;
    track.BuildParameterList(&plain);
    const std::vector<std::string> all = names(&plain);
    // The body sizes take the base list's own rows; the rest follows it.
    const std::vector<std::string> own(all.end() - 15, all.end());
    EXPECT_EQ(own, (std::vector<std::string>{"Speed", "Acceleration", "DoubleMode", "PlatformLength", "RailLength",
                                             "RailHeight", "RailWidth", "RailPosition", "RailLevelPosition",
                                             "BarDiameter", "CellHeight", "TakeTime", "PutTime", "SlowLength",
                                             "SlowTime"}));
    EXPECT_EQ(std::count(all.begin(), all.end(), "Length"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Form"), 0);
    CGLElementParamProperty* length = FindParameter(&plain, "Length");
    ASSERT_TRUE(length);
    EXPECT_TRUE(length->SetValueFromText(&track, "1.5", ""));
    EXPECT_FLOAT_EQ(track.GetLength(), 1.5f);
    // "DoubleMode" set from its text goes through the double-mode switch.
    CGLElementParamProperty* doubleMode = FindParameter(&plain, "DoubleMode");
    ASSERT_TRUE(doubleMode);
    EXPECT_TRUE(doubleMode->SetValueFromText(&track, "TRUE", ""));
    EXPECT_TRUE(track.IsDoubleMode());
    // Frees the rows, so length and doubleMode may not be used after this.
    DeleteParameterList(&plain);

    CPtrList grouped;
    track.BuildGroupedParameterList(&grouped);
    const std::vector<std::string> groups = names(&grouped);
    ASSERT_GE(groups.size(), 4u);
    EXPECT_EQ(groups[0], "Dimention");
    EXPECT_EQ(groups[1], "Dimention-Rail");
    EXPECT_EQ(groups.back(), "DoubleMode");
    const auto color3 = std::find(groups.begin(), groups.end(), "Color3");
    ASSERT_NE(color3, groups.end());
    // There is a following element to read, since the last group is DoubleMode and not Color3.
    EXPECT_EQ(*(color3 + 1), "Speed");
    EXPECT_EQ(names(GetGroupMembers(FindParameter(&grouped, "Speed"))),
              (std::vector<std::string>{"LinearTrack", "Acceleration"}));
    EXPECT_EQ(names(GetGroupMembers(FindParameter(&grouped, "Dimention-Rail"))),
              (std::vector<std::string>{"Length", "Height", "Width", "Position", "LevelPosition"}));
    DeleteParameterList(&grouped);

    // Section "LinearTrack": speed and acceleration per minute, colours as whole numbers.
    track.SyncDefaultParameters(1);
    // The file holds values per minute, the track values per second: 260 / 60 is about 4.33 and 72
    // / 60 = 1.2. A green of 204 stands for 204 / 255 = 0.8.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "LinearTrack", "LinearTrackSpeed", ""), CString("260.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "LinearTrack", "Acceleration", ""), CString("72.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "LinearTrack", "Color_2_Green", ""), CString("204"));
    // Has to be written before the next track is constructed, because the constructor reads the
    // section: 120 / 60 = 2.0.
    fw::WriteProfileString(SettingsFile(), "LinearTrack", "LinearTrackSpeed", "120");
    CGLLinearTrack read;
    EXPECT_FLOAT_EQ(read.GetSpeed(), 2.0f);
}

TEST_F(LinearTrackTest, FromAboveTheRailsShowColourOneAndTheBodyColourTwo) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no display";
    CGLLinearTrack track;
    track.SetDocument(&doc);
    track.SetColor1(1.0f, 0.0f, 0.0f);
    track.SetColor2(0.0f, 0.0f, 1.0f);
    track.SetStartPosition(-3.0f);
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(6.0);
    track.Draw(nullptr, 1, 1);
    // Projects a point of the model to the window and reads the pixel there, so the checks can be
    // given in model coordinates.
    auto colourAt = [gl](double x, double y, double z) {
        const auto w = gl->Project(x, y, z);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const float railX = -track.GetRailWidth() / 2.0f;  // centre of the first bar
    // The point at -5 is on the bar but clear of the body, which stands at -3. Red must be strong
    // and blue weak; exact shades are not compared.
    const auto rail = colourAt(railX, 0.1, -5.0);
    EXPECT_GT(rail[0], 100);
    EXPECT_LT(rail[2], 50);
    const auto body = colourAt(0.0, 0.3, -3.0 - 0.5);  // rear block
    EXPECT_GT(body[2], 100);
    EXPECT_LT(body[0], 50);
    gl->Reset();
}

}  // namespace
