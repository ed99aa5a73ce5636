// The cage station and its input and output parts: the parts it makes and their frame, hand-over
// through the parts, the batch messages, temporary placement, emptying, records, sheet and menu.
#include <cmath>

#include "CageStationFixture.h"
#include "common/FileBytes.h"
#include "core/ConnectElements.h"
#include "core/GLBmfGraphicDevice.h"
#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/CageStationParts.h"
#include "devices/stations/GLCageInput.h"
#include "devices/stations/GLCageOutput.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/TabDataFile.h"

namespace {

// One sixteenth of a second is exact in binary, so adding up steps brings no rounding error: 20
// steps are exactly 1.25 s.
constexpr float kDt = 0.0625f;

// Helpers that put a station into a small model. The tests drive the station by hand instead of
// running the whole document, so what happens between two checks is just what the test calls.
class CageStationTest : public CageStationFixture {
protected:
    // Updates this station alone. Controllers, sinks and neighbouring stations get no update of
    // their own here, so a change in them comes from a call the station made.
    void Step(CGLCageStation* station, int n = 1) {
        for (int i = 0; i < n; ++i) station->UpdateStep(kDt, FALSE, nullptr);
    }
    // A chute sorting controller with the station in its link map.
    CGLShootShiwake* AddController(CGLCageStation* station) {
        auto* controller = Add(new CGLShootShiwake, "SHIWAKE");
        // The link is entered on both sides before ResolveLinks, since the controller has to find
        // the station and the station its controller.
        controller->AddNamedLink2(station);
        station->AddNamedLink2(controller);
        controller->ResolveLinks();
        return controller;
    }
    // A board in the controller's link map, shown or hidden.
    CGLBmfGraphicDevice* AddBoard(CGLShootShiwake* controller, int shown) {
        auto* board = Add(new CGLBmfGraphicDevice, "BOARD");
        controller->AddNamedLink2(board);
        board->AddNamedLink2(controller);
        // The links are resolved again because the board joins after AddController has already
        // resolved the map once.
        controller->ResolveLinks();
        board->SetVisible(shown);
        return board;
    }
    // A customer cage holding `quantity` pieces.
    CPradolPallet* AddCustomerCage(const char* name, int quantity) {
        auto* cage = Add(new CPradolPallet, name);
        cage->SetDimensions(0.4f, 0.3f, 0.2f);
        // The whole quantity goes into one record: 6 gives a cage with one box record of count 6,
        // not six records. With 0 no record is made and the cage stays empty.
        if (quantity > 0) {
            auto* record = new CPradolDummyPallet;
            record->SetCode("GOODS");
            record->SetCount(quantity);
            cage->AddBox(record);
        }
        return cage;
    }
    // Counts the requests without taking them out of the list, so the result is the total since
    // the controller was made. The cast relies on the list holding nothing but CMessage objects.
    int Requests(CGLShootShiwake* controller) {
        int n = 0;
        for (CObject* o : controller->GetPendingMessages())
            if (static_cast<CMessage*>(o)->GetCommand() == "REQUEST_MAN_LOAD") ++n;
        return n;
    }
};

// ---- Parts ------------------------------------------------------------------------------------------

TEST_F(CageStationTest, ANewStationMakesTwoPartsAtItsEndsThatTheSheetRenames) {
    // Built by hand rather than with AddStation, so that the length is already 1.5 when
    // AfterCreate makes the parts and places them by it.
    auto* station = new CGLCageStation;
    station->SetLength(1.5f);
    Add(station, "CAGE_STATION_00001");
    station->AfterCreate();
    CGLCageInput* in = station->GetInputPart();
    CGLCageOutput* out = station->GetOutputPart();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    struct Case {
        CGLElement* part;
        float x;
        float color[3];
    } cases[] = {{in, -0.6f, {0.8f, 0.1f, 0.8f}}, {out, 0.6f, {0.1f, 0.8f, 0.8f}}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.part->GetName().Left(11), "CAGE_INPUT_") << c.part->GetName().str();
        EXPECT_EQ(c.part->GetParent(), station);
        EXPECT_TRUE(m_doc.IsInModel(c.part));
        EXPECT_FLOAT_EQ(c.part->GetX(), c.x);
        EXPECT_FLOAT_EQ(c.part->GetLength(), 0.3f);
        EXPECT_FLOAT_EQ(c.part->GetWidth(), station->GetWidth());
        EXPECT_FLOAT_EQ(c.part->GetHeight(), station->GetHeight());
        EXPECT_FLOAT_EQ(c.part->GetColor1Red(), c.color[0]);
        EXPECT_FLOAT_EQ(c.part->GetColor1Green(), c.color[1]);
        EXPECT_FLOAT_EQ(c.part->GetColor1Blue(), c.color[2]);
    }
    // Both parts carry the same name prefix, so the rest of the name has to tell them apart; the
    // lookups by name below depend on it.
    EXPECT_NE(in->GetName(), out->GetName());
    EXPECT_EQ(station->FindHeldElementByName(in->GetName()), in);
    EXPECT_EQ(station->FindHeldElementByName(out->GetName()), out);

    // The parts keep their generated names until the sheet is applied. Apply then names them after
    // the station, with In and Out added, and the document must find them under the new names.
    ASSERT_EQ(station->EditProperties(), 1);
    ASSERT_EQ(station->GetSheetBuilder()->Apply(TRUE), 1);
    EXPECT_EQ(in->GetName(), CString("CAGE_STATION_00001In"));
    EXPECT_EQ(out->GetName(), CString("CAGE_STATION_00001Out"));
    EXPECT_EQ(m_doc.FindElementByName("CAGE_STATION_00001Out"), out);
    EXPECT_FLOAT_EQ(in->GetOffsetX() - in->GetX(), -0.6f);
    station->DestroyProperties();
}

TEST_F(CageStationTest, ARenameToANameInUseIsRefusedAndLogged) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    // An unrelated pallet takes the name the output part would get, so Apply meets one free name
    // and one that is in use.
    CGLElement* other = AddPallet("CAGEOut");
    const CString oldName = station->GetOutputPart()->GetName();
    ASSERT_EQ(station->EditProperties(), 1);
    ASSERT_EQ(station->GetSheetBuilder()->Apply(TRUE), 1);
    // The two renames stand on their own: the input gets its new name although the output's is
    // refused, and Apply still returns 1. The output stays reachable under its old name, and the
    // pallet keeps CAGEOut.
    EXPECT_EQ(station->GetInputPart()->GetName(), CString("CAGEIn"));
    EXPECT_EQ(station->GetOutputPart()->GetName(), oldName);
    EXPECT_EQ(m_doc.FindElementByName("CAGEOut"), other);
    EXPECT_EQ(m_doc.FindElementByName(oldName), station->GetOutputPart());
    EXPECT_TRUE(Logged("CAGEOut is already in use"));
    station->DestroyProperties();
}

TEST_F(CageStationTest, PartsReportWorldPointsAndMoveInTheStationsFrame) {
    auto* station = AddStation<CGLCageStation>("CAGE", 5.0f, 5.0f);
    station->SetLength(1.5f);
    station->SetYRotation(90.0f);
    CGLCageOutput* out = station->GetOutputPart();
    // The part's x is set by hand, so the expected points don't depend on where the part stood
    // after the change of length.
    out->SetX(0.6f);
    // With the station at x 5, z 5 and turned by 90 degrees, the part's own x axis points along
    // the world's negative z. Its 0.6 therefore comes off z: 5 - 0.6 = 4.4, while x stays 5.
    EXPECT_NEAR(out->GetWorldX(), 5.0f, 1e-5f);
    EXPECT_NEAR(out->GetWorldY(), 0.0f, 1e-5f);
    EXPECT_NEAR(out->GetWorldZ(), 4.4f, 1e-5f);

    CGLCageInput* in = station->GetInputPart();
    const float x = in->GetX(), z = in->GetZ();
    // MoveBy takes a step in world axes and turns it back into the station's frame. One unit along
    // world x is one unit along the part's own z at this rotation, so its x must not change.
    in->MoveBy(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(in->GetX() - x, 0.0f, 1e-5f);
    EXPECT_NEAR(in->GetZ() - z, 1.0f, 1e-5f);
    in->SetStatusValue(1);
    in->MoveBy(1.0f, 0.0f, 0.0f);
    // Measured from the x taken before both moves. The first move left x alone, so the whole 1.0
    // comes from the second, which was added without turning.
    EXPECT_NEAR(in->GetX() - x, 1.0f, 1e-5f) << "a part with its status value set moves plainly";
}

TEST_F(CageStationTest, PartsRefuseWhatTheyCannotPassOn) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    CGLBox* box = AddBox("BOX");
    CGLCageOutput* out = station->GetOutputPart();
    // The output has no next device here, so it has nowhere to pass a load on to: it offers no
    // space and also refuses when the load is handed over regardless.
    EXPECT_EQ(out->GetEntrySpace(station, box), 0.0f);
    EXPECT_EQ(out->AcceptLoad(box), 0);
    // Lines logged while the station was set up are dropped, so the check for an empty log below
    // covers the input's refusal alone.
    m_lines.clear();
    EXPECT_EQ(station->GetInputPart()->AcceptLoad(box), 0);
    EXPECT_EQ(station->GetCount(), 0);
    EXPECT_TRUE(m_lines.empty()) << "no cage: refused without an event";
}

TEST_F(CageStationTest, PartsMakeNewInstancesAndListFewParameters) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    struct Case {
        CGLElement* part;
        const char* prefix;
    } cases[] = {{station->GetInputPart(), "INPUT_SECTION_"}, {station->GetOutputPart(), "OUTPUT_SECTION_"}};
    for (const Case& c : cases) {
        // The new part has no parent and is not added to the model, so the test owns it and the
        // unique_ptr deletes it.
        std::unique_ptr<CGLElement> made(c.part->CreateInstance());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetName().Left(CString(c.prefix).GetLength()), c.prefix);
        // The prefix is followed by five more characters, as in a name ending in 00001.
        EXPECT_EQ(made->GetName().GetLength(), CString(c.prefix).GetLength() + 5);
        EXPECT_EQ(made->GetParent(), nullptr);
        CPtrList list;
        c.part->BuildParameterList(&list);
        EXPECT_NE(FindParameter(&list, "Color1R"), nullptr);
        // These parameters must be missing from a part's list. Color2R is a useful contrast,
        // because the station's own list does contain it.
        for (const char* gone : {"Color2R", "Color3R", "Form", "Power", "Length", "Height", "Width"})
            EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
        DeleteParameterList(&list);
    }
}

TEST_F(CageStationTest, AnOutputPartAnswersWhatItsNextDeviceAnswered) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    auto* next = AddStation<CGLCageStation>("NEXT");
    // The link starts at the output part, not at the station, so the part itself has to ask the
    // next station and return its answer.
    ConnectElements(station->GetOutputPart(), next, 0, 0, 0);
    CGLPallet* first = AddPallet("P1");
    CGLPallet* second = AddPallet("P2");
    EXPECT_EQ(station->GetOutputPart()->AcceptLoad(first), 1);
    EXPECT_EQ(next->GetLoad(), first);
    // The next station holds a cage now: its entry space is 0 and the load is refused.
    EXPECT_EQ(station->GetOutputPart()->AcceptLoad(second), 0);
}

TEST_F(CageStationTest, DeletingTheStationRemovesItsPartsAndAPartAloneIsForgotten) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    // The names are copied first, because the parts are gone by the time the document is searched
    // for them.
    const CString in = station->GetInputPart()->GetName(), out = station->GetOutputPart()->GetName();
    // Removing one part must clear the station's pointer to it, or the station would later use and
    // remove a deleted element. The other part has to stay in the model until the station itself
    // goes.
    m_doc.RemoveElement(station->GetOutputPart(), TRUE);
    EXPECT_EQ(station->GetOutputPart(), nullptr);
    EXPECT_EQ(m_doc.FindElementByName(in), station->GetInputPart());
    m_doc.RemoveElement(station, TRUE);
    EXPECT_EQ(m_doc.FindElementByName(in), nullptr);
    EXPECT_EQ(m_doc.FindElementByName(out), nullptr);
}

// ---- Cages and loads --------------------------------------------------------------------------------

TEST_F(CageStationTest, NyukoSetCountGivesTheCageItsFormCountAndDestinationBack) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    auto* sink = Add(new CGLPartSink, "SINK");
    ConnectElements(station, sink, 0, 0, 0);
    // The message only enters the queue here. The station takes it up in the next step, which it
    // can do at once because it holds no cage.
    station->AddJob(Message("SET_COUNT", {{"COUNT", 2}, {"KUBUN", 4}}));
    Step(station);
    EXPECT_EQ(station->GetDePalletCount(), 2);
    EXPECT_EQ(station->GetKubun(), 4);

    CGLPallet* cage = AddPallet("CAGE_1", "DEST");
    // An empty station offers an entry space of 10; once it holds a cage, a second one is refused.
    EXPECT_EQ(station->GetEntrySpace(nullptr, cage), 10.0f);
    ASSERT_EQ(station->AcceptLoad(cage), 1);
    EXPECT_TRUE(Logged("CAGE_1 arrived at here."));
    // While the cage stands in the station its form is the KUBUN value and its destination is the
    // input part's name. The destination it came with, DEST, has to be kept and given back when it
    // leaves.
    EXPECT_EQ(cage->GetForm(), 4);
    EXPECT_EQ(cage->GetDestination(), station->GetInputPart()->GetName());
    EXPECT_EQ(station->AcceptLoad(AddPallet("CAGE_2")), 0) << "one cage at a time";

    // Sent while a cage is being filled. Taking it up now would change the target from 2 to 3 in
    // the middle of the cage, so it must stay in the queue.
    station->AddJob(Message("SET_COUNT", {{"COUNT", 3}, {"KUBUN", 7}}));
    // The boxes enter through the input part, but they end up on the cage and are counted by the
    // station. After B2 the count is 2 of 2 and the input offers no more space.
    for (const char* name : {"B1", "B2"}) ASSERT_EQ(station->GetInputPart()->AcceptLoad(AddBox(name)), 1) << name;
    EXPECT_TRUE(Logged("B2 arrived at here."));
    EXPECT_EQ(station->GetInputPart()->GetEntrySpace(nullptr, nullptr), 0.0f) << "count reached";
    EXPECT_EQ(station->GetQueuedMessageCount(), 1);
    // This step hands the full cage to the sink, with both boxes on it and DEST as its destination
    // again. The waiting message is left for the next step, when the station is empty.
    Step(station);
    EXPECT_EQ(sink->GetLoadCount(), 1);
    EXPECT_EQ(cage->GetDestination(), CString("DEST"));
    EXPECT_EQ(cage->GetLoadCount(), 2);
    EXPECT_EQ(station->GetLoad(), nullptr);
    EXPECT_EQ(station->GetDePalletCount(), 2) << "the second count waits for the cage to leave";
    Step(station);
    EXPECT_EQ(station->GetDePalletCount(), 3);
    EXPECT_EQ(station->GetKubun(), 7);
}

TEST_F(CageStationTest, SyukoBatchEndAsksTheControllerForAManualLoad) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    station->SetNyukoFunction(CGLCageStation::kSyuko);
    CGLShootShiwake* controller = AddController(station);
    EXPECT_EQ(station->GetController(), controller);
    // The cage is empty, so it is the end of the batch and not a full cage that brings about the
    // request below.
    CPradolPallet* cage = AddCustomerCage("CAGE_1", 0);
    ASSERT_EQ(station->AcceptLoad(cage), 1);
    // Ten pieces are planned and none are done, with phase 1: the case in which the controller has
    // to be asked for a manual load.
    station->AddJob(Message("FINISH_BATCH", {{"COUNT", 10}, {"COUNT_RESULT", 0}, {"PHASE", 1}}));
    Step(station);
    // This has to stop the test on failure, since the next line takes the head of the list and
    // treats it as the request.
    ASSERT_EQ(Requests(controller), 1);
    auto* request = static_cast<CMessage*>(controller->GetPendingMessages().GetHead());
    EXPECT_EQ(request->GetSender(), CString("CAGE"));
    EXPECT_EQ(request->GetDestination(), cage->GetDestination());
    EXPECT_TRUE(Logged(" Send Reqest Load Message to SHIWAKE."));
    EXPECT_EQ(station->GetInputClosed(), 1);
    // The station's count is raised to its capacity although nothing was loaded. That shuts the
    // input and lets the cage leave as a full one would.
    EXPECT_EQ(station->GetCount(), station->GetDePalletCount()) << "the cage counts as full";
    EXPECT_EQ(station->GetInputPart()->GetEntrySpace(nullptr, nullptr), 0.0f);

    // The sink is linked only now. With a way out from the start, the cage could have left before
    // the closed input was checked.
    auto* sink = Add(new CGLPartSink, "SINK");
    ConnectElements(station, sink, 0, 0, 0);
    Step(station);
    EXPECT_EQ(station->GetLoad(), nullptr);
    EXPECT_EQ(station->GetInputClosed(), 0) << "the input opens when the cage has left";
}

TEST_F(CageStationTest, ABatchEndWithNothingLeftStartsTheNextBatchAndClearsTheCounts) {
    struct Case {
        // Three ways to end a batch without a request: a count of 0, a count of 10 with phase 2,
        // and no controller to ask. Each must leave the station cleared.
        int count, phase;
        bool controller;
    } cases[] = {{0, 0, true}, {10, 2, true}, {0, 0, false}};
    for (const Case& c : cases) {
        auto* station = AddStation<CGLCageStation>("CAGE");
        station->SetNyukoFunction(CGLCageStation::kSyuko);
        CGLShootShiwake* controller = c.controller ? AddController(station) : nullptr;
        auto* master = Add(new CPradolBatchController, "MASTER");
        // One sorter is pending, so the drop to 0 below shows that the station's notice reached
        // the master through the controller.
        master->SetPendingSorters(1);
        if (controller) controller->SetMaster(master);
        ASSERT_EQ(station->AcceptLoad(AddCustomerCage("CAGE_1", 0)), 1);
        auto* box = Add(new CPradolBox(0, 0, 0, "B1", "GOODS", 0, 0.3f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f, nullptr), "B1");
        box->SetCount(1);
        ASSERT_EQ(station->GetInputPart()->AcceptLoad(box), 1);
        EXPECT_EQ(station->GetTotalCount(), 1) << "the box became a product record";
        EXPECT_NE(m_doc.GetDeferredList().Find(box), nullptr) << "the box leaves the model after the tick";
        // The box is only listed for removal, and this test never runs the document tick that
        // would take it out, so it is removed by hand. Otherwise the next pass would add a second
        // B1.
        m_doc.RemoveElement(box, TRUE);
        station->AddJob(Message("FINISH_BATCH", {{"COUNT", c.count}, {"PHASE", c.phase}}));
        Step(station);
        // The controller gives its master the advance notice.
        if (controller) { EXPECT_EQ(master->GetPendingSorters(), 0) << c.count << " " << c.phase; }
        // The box loaded above had brought the total to 1, so these zeros show that the batch end
        // cleared the counts.
        EXPECT_EQ(station->GetCount(), 0);
        EXPECT_EQ(station->GetShippedCount(), 0);
        EXPECT_EQ(station->IsFinishing(), 0);
        EXPECT_EQ(station->IsLoadRequested(), 0);
        // The next pass uses the same element names again, so everything this pass added is taken
        // out of the model.
        if (controller) m_doc.RemoveElement(controller, TRUE);
        m_doc.RemoveElement(master, TRUE);
        m_doc.RemoveElement(station, TRUE);
        m_doc.RemoveElement(m_doc.FindElementByName("CAGE_1"), TRUE);
    }
}

TEST_F(CageStationTest, AFullCageWithoutNextDeviceInSyukoAsksOnce) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    station->SetNyukoFunction(CGLCageStation::kSyuko);
    // Two boxes fill the cage, and no next device is linked, so it can't leave by itself.
    station->SetDePalletCount(2);
    CGLShootShiwake* controller = AddController(station);
    ASSERT_EQ(station->AcceptLoad(AddPallet("CAGE_1")), 1);
    for (const char* name : {"B1", "B2"}) ASSERT_EQ(station->GetInputPart()->AcceptLoad(AddBox(name)), 1);
    // The cage stays full through all 20 steps, so a station that did not remember having asked
    // would send a request in each of them.
    Step(station, 20);
    EXPECT_EQ(Requests(controller), 1);
}

TEST_F(CageStationTest, KariokiRemovesTheCageOnlyWhileTheIndicatorIsShown) {
    // Batch 1 plans 10 pieces for chute 0 (the controller's) at one station.
    const std::string table = m_scratch.file("table.txt"), chutes = m_scratch.file("chutes.txt"),
                      stations = m_scratch.file("stations.txt");
    WriteBytes(table, "1\tA\tT\tS\t\t\t10\n");
    WriteBytes(chutes, "1\t0\tA\n");
    WriteBytes(stations, "1\t0\tS\t1\n");
    // The tab data is shared by the whole program. It is cleared before loading and again at the
    // end, so that rows don't pass from one test to another.
    TheTabDataFile().Clear();
    ASSERT_EQ(TheTabDataFile().Load(table.c_str()), 1);
    for (int shown : {1, 0}) {
        auto* station = AddStation<CGLCageStation>("CAGE");
        station->SetNyukoFunction(CGLCageStation::kKarioki);
        station->SetReleaseInterval(5.0f);
        CGLShootShiwake* controller = AddController(station);
        ASSERT_EQ(controller->ReadChuteFile(chutes.c_str()), 1);
        ASSERT_EQ(controller->ReadStationFile(stations.c_str()), 1);
        // Must match the batch in the first column of the three files, or the controller finds no
        // plan for its chute.
        controller->SetCurrentBatch("1");
        CGLBmfGraphicDevice* board = AddBoard(controller, shown);
        CPradolPallet* cage = AddCustomerCage("CAGE_1", 6);
        ASSERT_EQ(station->AcceptLoad(cage), 1);
        // Five steps of 1 s bring the time to exactly 5 s, the release interval. The cage goes
        // only when the time is greater than that, which the sixth step brings about.
        for (int i = 0; i < 5; ++i) station->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(station->GetLoad(), cage) << "not more than 5 s yet";
        station->UpdateStep(1.0f, FALSE, nullptr);
        if (shown) {
            EXPECT_EQ(station->GetLoad(), nullptr);
            // The cage is off the station but still listed for removal, so it may still be read
            // until the document takes it out.
            EXPECT_NE(m_doc.GetDeferredList().Find(cage), nullptr);
            // The target grows by the 6 pieces that were in the cage, not by the 10 planned for
            // the chute.
            EXPECT_EQ(controller->GetPlanTarget(), 6);
        } else {
            // Long after the interval has run out the cage still stands there, so with a hidden
            // board no waiting time is enough.
            for (int i = 0; i < 20; ++i) station->UpdateStep(1.0f, FALSE, nullptr);
            EXPECT_EQ(station->GetLoad(), cage);
            EXPECT_EQ(controller->GetPlanTarget(), 0);
            m_doc.RemoveElement(cage, TRUE);
        }
        m_doc.RemoveElement(board, TRUE);
        m_doc.RemoveElement(controller, TRUE);
        m_doc.RemoveElement(station, TRUE);
    }
    TheTabDataFile().Clear();
}

TEST_F(CageStationTest, DepalletizeOffersOnlyWhatItTookAndTakesBackARefusal) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    // With palletizing off the station unloads: it takes loads from the cage it holds and passes
    // them through the output part, and its count goes up with each load given away.
    station->SetDoPalletize(0);
    station->SetDePalletCount(2);
    auto* receiver = AddStation<CGLCageStation>("RECEIVER");
    ConnectElements(station->GetOutputPart(), receiver, 0, 0, 0);
    // A customer cage gives its top record as an element of the model: a pallet record comes off
    // as a customer pallet, offered and counted.
    auto* customerStation = AddStation<CGLCageStation>("CAGE_C");
    customerStation->SetDoPalletize(0);
    customerStation->SetDePalletCount(2);
    auto* customerReceiver = AddStation<CGLCageStation>("RECEIVER_C");
    ConnectElements(customerStation->GetOutputPart(), customerReceiver, 0, 0, 0);
    CPradolPallet* customer = AddCustomerCage("CUSTOMER", 3);
    ASSERT_EQ(customerStation->AcceptLoad(customer), 1);
    // The capacity is 2, but the cage has a single record, so the count stops at 1 and the cage is
    // empty. Records are counted, not the 3 pieces inside.
    Step(customerStation, 3);
    EXPECT_EQ(customerStation->GetCount(), 1);
    EXPECT_EQ(customer->GetBoxCount(), 0);
    // The receiver was empty, so it took the pallet that came off as its own cage.
    auto* given = DynamicDownCast<CPradolPallet>(customerReceiver->GetLoad());
    ASSERT_NE(given, nullptr);

    // A load the receiver refuses (it holds a cage already) goes back onto the cage uncounted.
    ASSERT_EQ(receiver->AcceptLoad(AddPallet("HELD")), 1);
    // The inner pallet is the load to be offered. The receiver's place is taken by HELD, so each
    // attempt in the three steps must end with INNER back on the cage.
    CGLPallet* cage = AddPallet("CAGE_1");
    ASSERT_EQ(cage->AcceptLoad(AddPallet("INNER")), 1);
    ASSERT_EQ(station->AcceptLoad(cage), 1);
    Step(station, 3);
    // Both checks are needed: the count shows that a refused load isn't booked as given, the load
    // count that it isn't lost.
    EXPECT_EQ(station->GetCount(), 0);
    EXPECT_EQ(cage->GetLoadCount(), 1);
}

// ---- Records, parameters, sheet, menu, row ----------------------------------------------------------

TEST_F(CageStationTest, TheStationAndItsPartsAreSavedAndOpened) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    // The saved values differ from those of a new station where it matters: palletizing is 1 by
    // default, so 0 can only come from the record.
    station->SetDePalletCount(7);
    station->SetDoPalletize(0);
    station->SetNyukoFunction(CGLCageStation::kKarioki);
    station->SetMark();
    const CString in = station->GetInputPart()->GetName(), out = station->GetOutputPart()->GetName();
    const std::vector<uint8_t> bytes = m_doc.SaveToBytes();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(bytes));
    auto* loaded = DynamicDownCast<CGLCageStation>(other.FindElementByName("CAGE"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetDePalletCount(), 7);
    EXPECT_EQ(loaded->GetDoPalletize(), 0);
    EXPECT_EQ(loaded->GetNyukoFunction(), CGLCageStation::kKarioki);
    EXPECT_EQ(loaded->GetMark(), 1);
    ASSERT_NE(loaded->GetInputPart(), nullptr);
    ASSERT_NE(loaded->GetOutputPart(), nullptr);
    // The document and the station both refer to the parts. After loading they must point to the
    // same objects, not to a second copy held by the station alone.
    EXPECT_EQ(loaded->GetInputPart(), other.FindElementByName(in));
    EXPECT_EQ(loaded->GetOutputPart(), other.FindElementByName(out));
    EXPECT_EQ(loaded->GetOutputPart()->GetParent(), loaded);
    // Saving the loaded document again must give the same bytes, which also covers stored fields
    // that have no check of their own above.
    EXPECT_EQ(other.SaveToBytes(), bytes);
}

// The first record layout: the element, version 1, no parts, capacity and count, no mode fields.
class FirstCageStationRecord : public CGLCageStation {
public:
    void Serialize(CArchive& ar) override {
        // Calls the element's version and passes over CGLCageStation's, which would write the
        // current layout. The order of the writes below is the order in which the station reads.
        CGLElement::Serialize(ar);
        ar << int32_t(1);
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        ar << int32_t(9) << int32_t(3);
    }
};

TEST_F(CageStationTest, AFirstVersionRecordLoadsWithoutModeFields) {
    FirstCageStationRecord old;
    CArchive outArchive;
    old.Serialize(outArchive);
    CArchive inArchive(outArchive.TakeBuffer());
    CGLCageStation station;
    // Set before loading to a value that the record doesn't hold. It must still be there
    // afterwards, which shows that for version 1 the reader stops after the count and leaves the
    // mode fields alone.
    station.SetNyukoFunction(CGLCageStation::kSyuko);
    station.Serialize(inArchive);
    EXPECT_EQ(station.GetDePalletCount(), 9);
    EXPECT_EQ(station.GetCount(), 3);
    EXPECT_EQ(station.GetNyukoFunction(), CGLCageStation::kSyuko);
    EXPECT_EQ(station.GetDoPalletize(), 1);
}

TEST_F(CageStationTest, ParametersSheetMenuAndCreation) {
    auto* station = AddStation<CGLCageStation>("CAGE");
    CPtrList list;
    station->BuildParameterList(&list);
    EXPECT_EQ(FindParameter(&list, "Form"), nullptr);
    for (const char* name : {"Arrow", "DePalletCount", "DoPalletize", "NyukoFunction", "Color2R"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    DeleteParameterList(&list);
    CMessageValue value;
    value.SetString("8");
    // The value arrives as text and must be turned into the number 8 for an integer parameter.
    ASSERT_EQ(CElementParamCache::Instance().SetValueByName(station, "DePalletCount", value), 1);
    EXPECT_EQ(station->GetDePalletCount(), 8);

    ASSERT_EQ(station->EditProperties(), 1);
    CGeneralDialog* sheet = station->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), CString("CageStation"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "CageStation");
    EXPECT_EQ(sheet->m_parameterPage.m_nParam[1], 8);
    // The selection index and the stored value run opposite ways here: index 1 stands for
    // unloading, which the station keeps as DoPalletize 0.
    sheet->m_parameterPage.m_nSelect[1] = 1;  // Depalletize
    sheet->m_parameterPage.m_nSelect[2] = 1;  // Syuko
    ASSERT_EQ(station->GetSheetBuilder()->Apply(TRUE), 1);
    EXPECT_EQ(station->GetDoPalletize(), 0);
    EXPECT_EQ(station->GetNyukoFunction(), CGLCageStation::kSyuko);
    EXPECT_EQ(station->GetKubun(), 2);
    station->DestroyProperties();

    const MenuItem popup = LoadElementPopup(kCageStationPopup);
    std::vector<UINT> ids;
    CString truckText;
    for (const MenuItem& item : popup.items) {
        // Entries without an id, such as separators, are left out. The ids are compared as a list,
        // so the order of the menu counts too.
        if (item.id) ids.push_back(item.id);
        if (item.id == 33136) truckText = item.text;
    }
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33132, 33136, 33000, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
    EXPECT_EQ(truckText, CString("与卡车相连(&K)"));

    // The number of boxes so far is noted first, so that the check sees exactly one new message
    // from CreateInstance.
    const size_t boxes = m_host.MessageBoxes().size();
    EXPECT_EQ(station->CreateInstance(), nullptr);
    ASSERT_EQ(m_host.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(m_host.MessageBoxes().back().text, CString("Create() not implemented!"));
}

TEST_F(CageStationTest, TheAddDeviceRowPlacesAStationWithItsParts) {
    const AddDeviceRow* row = FindAddDeviceRow(33239);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    // Choosing the device only starts the placement; the click that follows puts it into the
    // model, so the order matters.
    m_doc.OnAddDevice(33239);
    m_doc.OnPlacementClick();
    CGLCageStation* station = nullptr;
    // The station's name is generated, so it is looked up by type. The document holds just the one
    // that was placed.
    for (CObject* o : m_doc.GetModelList())
        if (auto* s = DynamicDownCast<CGLCageStation>(o)) station = s;
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetName().Left(13), "CAGE_STATION_");
    ASSERT_NE(station->GetInputPart(), nullptr);
    ASSERT_NE(station->GetOutputPart(), nullptr);
    EXPECT_TRUE(m_doc.IsInModel(station->GetInputPart()));
    EXPECT_FLOAT_EQ(station->GetLength(), 1.2f);
    EXPECT_FLOAT_EQ(station->GetColor1Red(), 0.8f);
}

} // namespace
