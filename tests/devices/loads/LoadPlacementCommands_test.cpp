// Loads put on the current device from its context menu, through the document's real command
// table, and the loads the document makes for devices that produce them while they run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sinks/GLPartStore.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// A carrier with a given entry space that takes loads or refuses them.
class CarrierStub : public CGLElement {
public:
    // The answer to GetEntrySpace whichever elements are passed. At 1.0 there is room for the
    // loads these tests place, so a refusal then comes from accepts alone.
    float space = 1.0f;
    bool accepts = true;
    std::vector<CGLElement*> loads;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (!accepts) return 0;
        loads.push_back(load);
        return 1;
    }
    // Drops the pointer to an element that is to be forgotten, so loads does not keep one that has
    // left. The base class still does its own part.
    void RemoveReference(CGLElement* element) override {
        std::erase(loads, element);
        CGLElement::RemoveReference(element);
    }
};

// A crane whose racks answer as the test says and that notes the rack each pallet was offered to.
class CraneStub : public CGLCrane {
public:
    // Nonzero means stored, 0 means the rack is full.
    int answer = 1;
    std::vector<std::pair<int, CGLElement*>> offered;
    int AddPalletToRack(CGLElement* p) override { return Offer(1, p); }
    int AddPalletToRack2(CGLElement* p) override { return Offer(2, p); }
    int AddPalletToRack3(CGLElement* p) override { return Offer(3, p); }
    int AddPalletToRack4(CGLElement* p) override { return Offer(4, p); }

private:
    int Offer(int rack, CGLElement* p) {
        // Noted before the answer is given, so refused pallets are listed too. Those leave the
        // model again, so a test should not follow their pointers.
        offered.emplace_back(rack, p);
        return answer;
    }
};

class LoadPlacementTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CCommandTable commands;

    void SetUp() override {
        doc.SetHost(&host);
        doc.AddDocumentCommands(commands);
    }
    // Closes the document while host and ui are still alive, since members are destroyed after
    // TearDown.
    void TearDown() override { doc.OnCloseDocument(); }

    // The element entered in the model and made current.
    template <class T>
    T* Current(T* element, const char* name = "DEV_00901") {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(901 + doc.GetModelList().GetCount());  // clear of the loads' numbers
        doc.AddElement(element, TRUE);
        // SelectElement adds to the selection, so the earlier one is cleared to leave this element
        // alone in it.
        doc.ClearSelection();
        doc.SelectElement(element);
        return element;
    }
    int UndoCount() { return doc.GetUndoManager()->GetUndoCount(); }
    int ModelCount() { return doc.GetModelList().GetCount(); }
    // New elements are found at the tail. Call this on a model that is not empty.
    CGLElement* Last() { return static_cast<CGLElement*>(doc.GetModelList().GetTail()); }
    int MessagesContaining(const std::string& text) {
        int n = 0;
        // Adds 1 for a message however often the text occurs in it.
        for (const std::string& m : host.messages) n += m.find(text) != std::string::npos;
        return n;
    }
};

void ExpectColour(CGLElement* e, float r, float g, float b) {
    EXPECT_FLOAT_EQ(e->GetColor1Red(), r);
    EXPECT_FLOAT_EQ(e->GetColor1Green(), g);
    EXPECT_FLOAT_EQ(e->GetColor1Blue(), b);
}

TEST_F(LoadPlacementTest, TheLoadRowsAreEnabledAndDoNothingWithoutACurrentElement) {
    for (UINT id : {32782u, 32838u, 32839u, 32852u, 33192u, 33218u, 33757u, 33758u}) {
        // The rack rows wait for a crane in the selection.
        const bool rackRow = id == 32838u || id == 32839u || id == 33757u || id == 33758u;
        // The other rows stay enabled with nothing selected, so their commands have to cope with a
        // missing current element themselves.
        EXPECT_EQ(commands.Update(id).m_bEnabled != 0, !rackRow) << id;
        commands.Execute(id);
    }
    EXPECT_EQ(ModelCount(), 0);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(doc.GetRunningNumber(), 0);
    // The customer pallet's rows are there too.
    for (UINT id : {33065u, 33066u}) EXPECT_TRUE(commands.Update(id).m_bEnabled) << id;
}

TEST_F(LoadPlacementTest, ABoxGoesOnACarrierWithMoreThanItsRoomAsOneUndoStep) {
    auto* carrier = Current(new CarrierStub);
    // Just above the box's 0.3. The comparison is strict, as 0.3 itself fails below.
    carrier->space = 0.31f;
    commands.Execute(32782);
    ASSERT_EQ(ModelCount(), 2);
    auto* box = dynamic_cast<CGLBox*>(Last());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), "BOX_00001");
    EXPECT_EQ(box->GetBarcode(), "barcode001");
    EXPECT_FLOAT_EQ(box->GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(box->GetHeight(), 0.2f);
    EXPECT_FLOAT_EQ(box->GetWidth(), 0.3f);
    ExpectColour(box, 0.7f, 0.8f, 0.0f);
    EXPECT_EQ(box->GetParent(), carrier);
    EXPECT_EQ(box->GetDocument(), &doc);
    EXPECT_EQ(carrier->loads, std::vector<CGLElement*>{box});
    EXPECT_EQ(UndoCount(), 1);

    // Exactly the room of a box is not enough: nothing is kept, but the number is used.
    carrier->space = 0.3f;
    commands.Execute(32782);
    EXPECT_EQ(ModelCount(), 2);
    EXPECT_EQ(UndoCount(), 1);
    carrier->space = 1.0f;
    commands.Execute(32782);
    // Number 1 went to the box that was kept, 2 to the one without room, 3 to this one.
    EXPECT_EQ(Last()->GetName(), "BOX_00003");
}

// The stub keeps its room of 1.0, so what stops each load is AcceptLoad and not the space. The ids
// place a box, an oricon and a pallet.
TEST_F(LoadPlacementTest, ALoadTheCarrierRefusesIsTakenOutAgainAndNotRecorded) {
    auto* carrier = Current(new CarrierStub);
    carrier->accepts = false;
    for (UINT id : {32782u, 33192u, 32852u}) {
        commands.Execute(id);
        EXPECT_EQ(ModelCount(), 1) << id;
        EXPECT_EQ(UndoCount(), 0) << id;
    }
    EXPECT_TRUE(carrier->loads.empty());
    // Each load is entered in the model and then taken out, which leaves one message of either
    // kind. The carrier's own entry by Current() is not among the three.
    EXPECT_EQ(MessagesContaining("added to element list."), 3);
    EXPECT_EQ(MessagesContaining("deleted from element list."), 3);
}

TEST_F(LoadPlacementTest, APalletOfferedToEachRackOfACraneIsKeptOnlyWhenStored) {
    auto* crane = Current(new CraneStub);
    const struct {
        UINT id;
        int rack, bank;
    } rows[] = {{32838, 1, 1}, {32839, 2, 2}, {33757, 3, 3}, {33758, 4, 4}};
    // Each row has its own rack, and the pallet's bank carries the same number, 1 to 4. Bay and
    // level stay 0, as the stub assigns no cell.
    for (const auto& row : rows) {
        commands.Execute(row.id);
        ASSERT_EQ(crane->offered.size(), 1u) << row.id;
        EXPECT_EQ(crane->offered[0].first, row.rack);
        auto* pallet = dynamic_cast<CGLPallet*>(crane->offered[0].second);
        ASSERT_NE(pallet, nullptr);
        EXPECT_EQ(pallet, Last());
        EXPECT_EQ(pallet->GetName().Left(7), "PALLET_");
        EXPECT_EQ(pallet->GetParent(), crane);
        EXPECT_FALSE(pallet->IsDrawable());
        EXPECT_EQ(pallet->GetBank(), row.bank);
        EXPECT_EQ(pallet->GetBay(), 0);
        EXPECT_EQ(pallet->GetLevel(), 0);
        // Emptied so that the next row again finds exactly one offer.
        crane->offered.clear();
    }
    EXPECT_EQ(UndoCount(), 4);

    // A full rack: each pallet is added and deleted again, nothing is recorded, and the numbers
    // stay used.
    crane->answer = 0;
    commands.Execute(32838);
    commands.Execute(32839);
    // The crane and the four pallets stored before.
    EXPECT_EQ(ModelCount(), 5);
    EXPECT_EQ(UndoCount(), 4);
    EXPECT_EQ(MessagesContaining("deleted from element list."), 2);
    crane->answer = 1;
    commands.Execute(32838);
    // Four stored and two refused pallets used the numbers 1 to 6.
    EXPECT_EQ(Last()->GetName(), "PALLET_00007");
}

TEST_F(LoadPlacementTest, TheRackRowsServeOnlyACrane) {
    const UINT rackRows[] = {32838, 32839, 33757, 33758};
    // Another device current and selected: the rows are disabled, and run anyway they make no
    // pallet, take no number and log nothing.
    auto* store = Current(new CGLPartStore);
    auto* carrier = Current(new CarrierStub, "DEV_00902");
    // Current() left the carrier alone in the selection. The store joins it, and neither is a
    // crane.
    doc.SelectElement(store);
    const int number = doc.GetRunningNumber();
    for (UINT id : rackRows) {
        EXPECT_FALSE(commands.Update(id).m_bEnabled) << id;
        // The command is looked up and called directly, so the check reaches the command's own
        // test for a crane, whatever the state of the menu row.
        ASSERT_NE(FindAddDeviceCommand(id), nullptr) << id;
        (*FindAddDeviceCommand(id))(doc);
    }
    EXPECT_EQ(ModelCount(), 2);
    EXPECT_EQ(doc.GetRunningNumber(), number);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(MessagesContaining("PALLET_"), 0);
    EXPECT_TRUE(carrier->loads.empty());

    // A crane among the selected elements enables them.
    auto* crane = Current(new CraneStub, "CRANE_00001");
    // The store is selected after the crane, so the crane need not be the last one chosen for the
    // rows to be enabled.
    doc.SelectElement(store);
    for (UINT id : rackRows) EXPECT_TRUE(commands.Update(id).m_bEnabled) << id;
    // Leaves the crane alone in the selection, so that the pallet is offered to it.
    doc.ClearSelection();
    doc.SelectElement(crane);
    commands.Execute(32838);
    EXPECT_EQ(crane->offered.size(), 1u);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(LoadPlacementTest, APalletOnAPartStoreLiesInBankBayAndLevelZero) {
    auto* store = Current(new CGLPartStore);
    store->SetDimensions(2.0f, 2.0f, 1.0f);
    commands.Execute(32852);
    ASSERT_EQ(ModelCount(), 2);
    auto* pallet = dynamic_cast<CGLPallet*>(Last());
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetName(), "PALLET_00001");
    EXPECT_EQ(pallet->GetParent(), store);
    // A part store gives bank 0, where the crane's rack rows give 1 to 4.
    EXPECT_EQ(pallet->GetBank(), 0);
    EXPECT_EQ(pallet->GetBay(), 0);
    EXPECT_EQ(pallet->GetLevel(), 0);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(LoadPlacementTest, AnOriconNeedsMoreThanItsRoomAndTakesNoNumberWithoutIt) {
    auto* carrier = Current(new CarrierStub);
    carrier->space = 0.3f;
    commands.Execute(33192);
    EXPECT_EQ(ModelCount(), 1);
    // The room is checked before a number is taken, the other way round from the box command,
    // hence 00001 below.
    EXPECT_EQ(doc.GetRunningNumber(), 0);
    carrier->space = 0.5f;
    commands.Execute(33192);
    auto* oricon = dynamic_cast<CGLOricon*>(Last());
    ASSERT_NE(oricon, nullptr);
    EXPECT_EQ(oricon->GetName(), "ORICON_BOX_00001");
    EXPECT_EQ(oricon->GetBarcode(), "barcode001");
    EXPECT_EQ(oricon->GetParent(), carrier);
    EXPECT_FALSE(oricon->IsDrawable());
    EXPECT_EQ(carrier->loads, std::vector<CGLElement*>{oricon});
    EXPECT_EQ(UndoCount(), 1);
}

// This is the same command as for the stub carrier, but here a real pallet has to have the room
// and accept the box.
TEST_F(LoadPlacementTest, ABoxFromThePalletsOwnMenuStandsOnThePallet) {
    auto* pallet = Current(new CGLPallet);
    commands.Execute(32782);
    ASSERT_EQ(ModelCount(), 2);
    EXPECT_EQ(Last()->GetParent(), pallet);
    EXPECT_TRUE(pallet->HasLoad());
}

TEST_F(LoadPlacementTest, TheDocumentMakesOriconsAndCartonsForRunningDevicesWithoutUndo) {
    // Numbers run on across the kinds of load: the oricon takes 42 and the carton 43.
    doc.SetRunningNumber(41);
    CGLElement* oricon = doc.CreateOricon();
    ASSERT_NE(dynamic_cast<CGLOricon*>(oricon), nullptr);
    EXPECT_EQ(oricon->GetName(), "ORICON_BOX_00042");
    EXPECT_EQ(oricon->GetBarcode(), "barcode001");
    ExpectColour(oricon, 0.7f, 0.4f, 0.0f);
    // The load is in the model but on no device yet, so placing it is left to the caller.
    EXPECT_EQ(oricon->GetParent(), nullptr);
    EXPECT_FALSE(oricon->IsDrawable());
    EXPECT_TRUE(doc.IsInModel(oricon));

    CGLElement* carton = doc.CreateBoxOfCarton();
    ASSERT_NE(dynamic_cast<CGLBoxOfCarton*>(carton), nullptr);
    EXPECT_EQ(carton->GetName(), "BOX_OF_CARTON_00043");
    // Unlike the oricon, a carton starts with no barcode.
    EXPECT_EQ(carton->GetBarcode(), "");
    EXPECT_FLOAT_EQ(carton->GetLength(), 0.2f);
    EXPECT_FLOAT_EQ(carton->GetWidth(), 0.2f);
    EXPECT_FLOAT_EQ(carton->GetHeight(), 0.2f);
    ExpectColour(carton, 0.7f, 0.8f, 0.1f);
    EXPECT_FALSE(carton->IsDrawable());
    EXPECT_EQ(carton->GetDocument(), &doc);
    EXPECT_TRUE(doc.IsInModel(carton));
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(LoadPlacementTest, TheDirectionCommandsActOnAPalletAndAPartSink) {
    auto* pallet = Current(new CGLPallet);
    // This command toggles: the direction is shown after one run and hidden after two.
    commands.Execute(33707);
    EXPECT_EQ(pallet->IsDirectionShown(), 1);
    commands.Execute(33707);
    EXPECT_EQ(pallet->IsDirectionShown(), 0);
    // This command moves the direction on by one: 1 after one run here, 2 after two runs on the
    // sink.
    commands.Execute(33653);
    EXPECT_EQ(pallet->GetTakeOutDirection(), 1);

    auto* sink = Current(new CGLPartSink, "SINK_00902");
    commands.Execute(33707);
    EXPECT_EQ(sink->IsDirectionShown(), 1);
    commands.Execute(33653);
    commands.Execute(33653);
    EXPECT_EQ(sink->GetTakeOutDirection(), 2);
    // The pallet left the selection when the sink was made current. Had the command still reached
    // it, one more toggle would give 1.
    EXPECT_EQ(pallet->IsDirectionShown(), 0);

    // The sink is still in the model, but without a selection the commands do not reach it.
    doc.ClearSelection();
    commands.Execute(33707);
    commands.Execute(33653);
    EXPECT_EQ(sink->IsDirectionShown(), 1);
    EXPECT_EQ(sink->GetTakeOutDirection(), 2);
}

}  // namespace

TEST_F(LoadPlacementTest, TheRealCraneStoresRackPalletsInFreeCellsAndRefusesAFullRack) {
    auto* crane = Current(new CGLCrane, "CRANE_00001");
    crane->SetDocument(&doc);
    crane->SetBayCount(1);
    crane->SetLevelCount(1);
    // One bay by one level gives each side a single cell. This call comes after both counts so
    // that the layout is worked out from them.
    crane->UpdateRackLayout();
    commands.Execute(32838);
    ASSERT_EQ(crane->GetStoredLoadCount(1), 1);
    auto* pallet = dynamic_cast<CGLPallet*>(crane->GetRackSide(1).GetHead());
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetName().Left(7), "PALLET_");
    EXPECT_EQ(pallet->GetBank(), 1);
    // The bay and level written on the pallet must lead back to it in the crane's cells.
    EXPECT_EQ(crane->FindStoredLoadAt(1, pallet->GetBay(), pallet->GetLevel()), pallet);
    EXPECT_EQ(doc.FindElementByName(pallet->GetName()), pallet);
    EXPECT_EQ(UndoCount(), 1);

    // Side 2 has one cell: the first pallet is stored, the second leaves the model unrecorded.
    commands.Execute(32839);
    // Side 1 already holds its pallet, yet side 2 still has a free cell: each side fills by
    // itself.
    ASSERT_EQ(crane->GetStoredLoadCount(2), 1);
    EXPECT_EQ(UndoCount(), 2);
    // Read before the refused pallet is made, so that its leaving the model can be checked.
    const int models = ModelCount();
    commands.Execute(32839);
    EXPECT_EQ(crane->GetStoredLoadCount(2), 1);
    EXPECT_EQ(ModelCount(), models);
    EXPECT_EQ(UndoCount(), 2);
}
