// Cage station 2: the cage and parts it makes, filling from the sorter, the fill-level colour,
// emptying in chute and box mode, cage kinds, records, parameters, sheet and row.
#include "CageStationFixture.h"
#include "core/ConnectElements.h"
#include "core/ElementParamCache.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/GLCageInput.h"
#include "devices/stations/GLCageOutput.h"
#include "devices/stations/GLCageStation2.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// One sixteenth of a second, which a float holds exactly.
constexpr float kDt = 0.0625f;

class CageStation2Test : public CageStationFixture {
protected:
    // Gives null when the load is of another class, so tests that go on to use the cage assert on
    // it first.
    CPradolPallet* Cage(CGLCageStation2* station) { return DynamicDownCast<CPradolPallet>(station->GetLoad()); }
    // Offers n new cartons to the input part, the way they would arrive from a sorter. The names
    // go on counting across calls, and an n of zero adds nothing. A failed ASSERT leaves this
    // helper but not the calling test, which is why callers also check the station's count.
    void Fill(CGLCageStation2* station, int n) {
        for (int i = 0; i < n; ++i) {
            const std::string name = "CARTON_" + std::to_string(++m_cartons);
            ASSERT_EQ(station->GetInputPart()->AcceptLoad(AddBox(name.c_str())), 1) << name;
        }
    }
    int m_cartons = 0;
};

TEST_F(CageStation2Test, ANewStationHoldsACustomerCageBetweenItsParts) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    CPradolPallet* cage = Cage(station);
    ASSERT_NE(cage, nullptr);
    // The prefix alone is compared, because the rest of the name depends on the number given.
    EXPECT_EQ(cage->GetName().Left(13), "CAGE2_PALLET_");
    EXPECT_TRUE(m_doc.IsInModel(cage));
    EXPECT_EQ(cage->GetParent(), station);
    EXPECT_FLOAT_EQ(cage->GetLength(), 0.72f);
    EXPECT_FLOAT_EQ(cage->GetWidth(), 0.72f);
    EXPECT_FLOAT_EQ(cage->GetHeight(), 0.48f);
    // Form 5 belongs to cage kind 0, the first entry in the table of TheCageKindSetsTheCagesForm.
    EXPECT_EQ(cage->GetForm(), 5);
    EXPECT_FLOAT_EQ(cage->GetColor1Green(), 0.6f);
    EXPECT_EQ(station->GetInputPart()->GetName().Left(12), "CAGE2_INPUT_");
    EXPECT_EQ(station->GetOutputPart()->GetName().Left(13), "CAGE2_OUTPUT_");
    EXPECT_FLOAT_EQ(station->GetInputPart()->GetColor1Red(), 0.6f);
    EXPECT_FLOAT_EQ(station->GetInputPart()->GetColor1Green(), 0.5f);
    EXPECT_FLOAT_EQ(station->GetOutputPart()->GetColor1Red(), 0.5f);
}

// The station's reset (its pop-up's reset) empties the customer cage but leaves it with the
// station, which goes on taking cartons.
TEST_F(CageStation2Test, AfterItsResetTheStationStillHoldsItsCageAndTakesCartons) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    CPradolPallet* cage = Cage(station);
    ASSERT_NE(cage, nullptr);
    Fill(station, 2);
    // Nothing is connected behind the station, so this step must keep both cartons.
    station->UpdateStep(kDt, FALSE, nullptr);
    ASSERT_EQ(station->GetCount(), 2);
    // The reset works on the selection, so the station has to be the one element in it.
    m_doc.ClearSelection();
    m_doc.SelectElement(station);
    m_doc.OnResetElement();
    ASSERT_EQ(station->GetCount(), 0);
    // The same pointer as before: the reset empties the cage and does not swap it for a new one.
    ASSERT_EQ(Cage(station), cage);
    EXPECT_EQ(cage->GetParent(), station);
    EXPECT_TRUE(m_doc.IsInModel(cage));
    Fill(station, 1);
    station->UpdateStep(kDt, FALSE, nullptr);
    EXPECT_EQ(station->GetCount(), 1);
}

// AfterCreate is not called here, unlike in AddStation, so the cage and the parts must already
// come from constructing and adding the station.
TEST_F(CageStation2Test, ThePositionalConstructorRunsTheHook) {
    auto* station = new CGLCageStation2(1.0f, 0.0f, 2.0f, "CAGE2", ++m_number, &m_doc);
    m_doc.AddElement(station, TRUE);
    EXPECT_NE(Cage(station), nullptr);
    EXPECT_NE(station->GetInputPart(), nullptr);
    EXPECT_FLOAT_EQ(station->GetZ(), 2.0f);
}

TEST_F(CageStation2Test, TheColourFollowsTheFillLevel) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    station->SetDePalletCount(7);
    CMessageValue value;
    value.SetString("1");
    // Setting the parameter by name reports success even though the station keeps its old
    // capacity, so the return value alone doesn't show that a value was taken.
    ASSERT_EQ(CElementParamCache::Instance().SetValueByName(station, "DePalletCount", value), 1);
    EXPECT_EQ(station->GetDePalletCount(), 7) << "a capacity of 1 is ignored";
    // With a capacity of 7 the counts sit on both sides of each change of colour: 2 of 7 (about
    // 0.29) is still the plain colour and 3 of 7 (about 0.43) is yellow, while 6 is yellow and 7,
    // the full cage, is red.
    struct Case {
        int count;
        float color[3];
    } cases[] = {{0, {0.6f, 0.6f, 0.5f}}, {2, {0.6f, 0.6f, 0.5f}}, {3, {0.8f, 0.8f, 0.1f}},
                 {6, {0.8f, 0.8f, 0.1f}}, {7, {0.9f, 0.4f, 0.4f}}};
    for (const Case& c : cases) {
        // Tops up by the difference, so the rounds add 0, 2, 1, 3 and 1 cartons.
        Fill(station, c.count - station->GetCount());
        station->UpdateStep(kDt, FALSE, nullptr);
        ASSERT_EQ(station->GetCount(), c.count);
        EXPECT_FLOAT_EQ(station->GetColor1Red(), c.color[0]) << c.count;
        EXPECT_FLOAT_EQ(station->GetColor1Green(), c.color[1]) << c.count;
        EXPECT_FLOAT_EQ(station->GetColor1Blue(), c.color[2]) << c.count;
    }
    // A full station must say so in three ways that agree: no entry space, a refused load and the
    // full flag.
    EXPECT_EQ(station->GetInputPart()->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_EQ(station->GetInputPart()->AcceptLoad(AddBox("ONE_MORE")), 0);
    EXPECT_EQ(station->IsFull(), 1);
}

// Follows one carton through the exchange: the station makes a customer box from it, the cage
// keeps a record of that box, and both boxes go to the deferred list. The count must come from the
// records, since the cage has no children.
TEST_F(CageStation2Test, APlainCartonIsReplacedByACustomerBoxOnTheCage) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    CGLBox* carton = AddBox("CARTON");
    carton->SetDestination("D-7");
    ASSERT_EQ(station->GetInputPart()->AcceptLoad(carton), 1);
    EXPECT_TRUE(Logged("CARTON arrived at here."));
    CPradolPallet* cage = Cage(station);
    ASSERT_EQ(cage->GetBoxCount(), 1);
    auto* record = DynamicDownCast<CPradolDummyPallet>(cage->GetBoxList().GetTail());
    ASSERT_NE(record, nullptr);
    // The length is the carton's own 0.3 from AddBox, carried over into the record.
    EXPECT_FLOAT_EQ(record->GetLength(), 0.3f);
    // The cage had no carton before this one, and now ships to the carton's destination.
    EXPECT_EQ(cage->GetShipDestination(), CString("D-7"));
    EXPECT_EQ(station->GetCount(), 1);
    EXPECT_EQ(cage->GetChildList()->GetCount(), 0) << "the customer box lives on as the record only";
    EXPECT_NE(m_doc.GetDeferredList().Find(carton), nullptr) << "the carton leaves the model after the tick";
    // So does the customer box made for it.
    int madeBoxes = 0;
    // GetNext returns the current entry and moves pos on, so the loop ends when pos becomes null.
    for (POSITION pos = m_doc.GetDeferredList().GetHeadPosition(); pos;) {
        auto* e = static_cast<CGLElement*>(m_doc.GetDeferredList().GetNext(pos));
        if (e->GetName().Left(5) == "BOX2_") {
            ++madeBoxes;
            // A parent still set here would leave the cage tied to a box that is about to go.
            EXPECT_EQ(e->GetParent(), nullptr);
        }
    }
    EXPECT_EQ(madeBoxes, 1);

    // A customer box becomes a record only, and leaves the model too.
    auto* pradol = Add(new CPradolBox(0, 0, 0, "PB", "GOODS", 0, 0.3f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f, nullptr), "PB");
    ASSERT_EQ(station->GetInputPart()->AcceptLoad(pradol), 1);
    // One record per box, whichever kind arrived, so the earlier carton and this box make two.
    EXPECT_EQ(cage->GetBoxCount(), 2);
    EXPECT_EQ(cage->GetChildList()->GetCount(), 0);
    EXPECT_NE(m_doc.GetDeferredList().Find(pradol), nullptr);
}

TEST_F(CageStation2Test, ChuteModeEmptiesOneLoadPerSubStepIntoTheNextDevice) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    auto* sink = Add(new CGLPartSink, "SINK");
    ConnectElements(station, sink, 0, 0, 0);
    Fill(station, 3);
    // Three loads need three steps; the fourth shows that an emptied station stays at 0 and
    // doesn't count below it.
    for (int expected : {2, 1, 0, 0}) {
        station->UpdateStep(kDt, FALSE, nullptr);
        EXPECT_EQ(station->GetCount(), expected);
    }
    // The cage held records and no boxes, yet the sink must receive one real load for each record.
    EXPECT_EQ(sink->GetLoadCount(), 3);
    EXPECT_NE(station->GetLoad(), nullptr) << "the cage stays in chute mode";
    EXPECT_EQ(Cage(station)->GetChildList()->GetCount(), 0) << "no customer box is left behind on the cage";
}

TEST_F(CageStation2Test, BoxModeSendsTheCageOnWithItsLoadsAndStartsAgain) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    // Set before the first step, because the station would otherwise empty the cage load by load,
    // as the chute mode test shows.
    station->SetNyukoFunction(CGLCageStation2::kBoxes);
    auto* sink = Add(new CGLPartSink, "SINK");
    ConnectElements(station, sink, 0, 0, 0);
    // Kept here because the station no longer gives access to the cage once it has been sent on.
    CPradolPallet* cage = Cage(station);
    Fill(station, 2);
    // A single step sends the whole cage, although two cartons are far from filling it.
    station->UpdateStep(kDt, FALSE, nullptr);
    EXPECT_EQ(station->GetLoad(), nullptr);
    EXPECT_EQ(station->GetCount(), 0);
    EXPECT_EQ(cage->GetParent(), sink);
    EXPECT_EQ(cage->GetLoadCount(), 2) << "no output link: the loads stay on the cage";

    auto* next = Add(new CPradolPallet, "NEXT_CAGE");
    // The station stands without a cage now, so it takes one offered directly and counts from 0
    // again.
    ASSERT_EQ(station->AcceptLoad(next), 1);
    EXPECT_EQ(station->GetLoad(), next);
    EXPECT_EQ(station->GetCount(), 0);
}

TEST_F(CageStation2Test, TheCageKindSetsTheCagesForm) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    // Indexed by cage kind, and not in rising order: kind 1 gives form 4 and kind 2 gives form 0.
    const int forms[4] = {5, 4, 0, 6};
    for (int kind = 0; kind < 4; ++kind) {
        ASSERT_EQ(station->EditProperties(), 1);
        // Slot 1 of the form page holds the cage kind. The change reaches the station and its load
        // at Apply, not on this assignment.
        station->GetPropertySheet()->m_colorFormPage.m_nForm[1] = kind;
        ASSERT_EQ(station->GetSheetBuilder()->Apply(TRUE), 1);
        EXPECT_EQ(station->GetPalletForm(), kind);
        EXPECT_EQ(station->GetLoad()->GetForm(), forms[kind]) << kind;
        // Closed in each round, so the next EditProperties builds a sheet from the values just
        // applied.
        station->DestroyProperties();
    }
    // Applying the sheet has also renamed the parts, from the numbered names they get at creation
    // to the station's name plus In or Out. Code that looks parts up by name must expect both
    // forms.
    EXPECT_EQ(station->GetInputPart()->GetName(), CString("CAGE2In"));
    EXPECT_EQ(station->GetOutputPart()->GetName(), CString("CAGE2Out"));
}

// Capacity, mode and cage kind are all moved off their starting values, so a field dropped from
// the record would show up as a default after loading.
TEST_F(CageStation2Test, TheStationIsSavedAndOpened) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    station->SetDePalletCount(6);
    station->SetNyukoFunction(CGLCageStation2::kBoxes);
    station->SetPalletForm(3);
    // No step follows before saving, so the two loads are still counted at the station when the
    // bytes are written.
    Fill(station, 2);
    const std::vector<uint8_t> bytes = m_doc.SaveToBytes();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(bytes));
    auto* loaded = DynamicDownCast<CGLCageStation2>(other.FindElementByName("CAGE2"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetDePalletCount(), 6);
    EXPECT_EQ(loaded->GetCount(), 2);
    EXPECT_EQ(loaded->GetNyukoFunction(), CGLCageStation2::kBoxes);
    EXPECT_EQ(loaded->GetPalletForm(), 3);
    ASSERT_NE(loaded->GetInputPart(), nullptr);
    // The link must lead to the newly loaded station; a part read without its parent would be cut
    // off from it.
    EXPECT_EQ(loaded->GetInputPart()->GetParent(), loaded);
    EXPECT_NE(DynamicDownCast<CPradolPallet>(loaded->GetLoad()), nullptr);
}

// The second record layout: the element, version 2, no parts, capacity, count, mode, reserved
// flag, customer-cage flag and full flag.
class SecondCageStation2Record : public CGLCageStation2 {
public:
    // Takes the old mode as a plain number, so values that the present modes no longer include can
    // be written too.
    explicit SecondCageStation2Record(int mode) : m_nMode(mode) {}
    void Serialize(CArchive& ar) override {
        // Calls the base element's Serialize directly and skips the station's own, which would
        // write the present layout.
        CGLElement::Serialize(ar);
        ar << int32_t(2);
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        // The reader takes these by position, so their order and 32-bit width are the format
        // itself: capacity 8, count 1, the mode, then the three flags.
        ar << int32_t(8) << int32_t(1) << int32_t(m_nMode) << int32_t(1) << int32_t(1) << int32_t(0);
    }
    int m_nMode;
};

// The old mode held two things in one number. Old 1 becomes mode 1 with kind 1, old 2 becomes mode
// 0 with kind 2, and old 3, which has no kind of its own, falls back to 0 and 0.
TEST_F(CageStation2Test, OlderRecordsConvertTheirModeToACageKind) {
    struct Case {
        int oldMode, mode, kind;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 0, 0}};
    for (const Case& c : cases) {
        SecondCageStation2Record old(c.oldMode);
        CArchive out;
        old.Serialize(out);
        // TakeBuffer hands the written bytes over to the reading archive, so out is finished with
        // here.
        CArchive in(out.TakeBuffer());
        CGLCageStation2 station;
        station.Serialize(in);
        EXPECT_EQ(station.GetDePalletCount(), 8);
        EXPECT_EQ(station.GetNyukoFunction(), c.mode) << c.oldMode;
        EXPECT_EQ(station.GetPalletForm(), c.kind) << c.oldMode;
    }
}

TEST_F(CageStation2Test, SheetParametersMessagesAndRow) {
    auto* station = AddStation<CGLCageStation2>("CAGE2");
    CPtrList list;
    station->BuildParameterList(&list);
    // The second colour is not offered as a parameter, so FindParameter gives null for its name.
    EXPECT_EQ(FindParameter(&list, "Color2R"), nullptr);
    for (const char* name : {"PalletForm", "Arrow", "DePalletCount", "NyukoFunction", "Form"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    // The entries have to be released explicitly before the list goes out of scope.
    DeleteParameterList(&list);

    ASSERT_EQ(station->EditProperties(), 1);
    CGeneralDialog* sheet = station->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), CString("CageStation2"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Cage Station2");
    station->DestroyProperties();

    // The message must still be in the queue after a step, and the capacity must still be the 5 a
    // new station starts with.
    station->AddJob(Message("SET_COUNT", {{"COUNT", 2}}));
    station->UpdateStep(kDt, FALSE, nullptr);
    EXPECT_EQ(station->GetQueuedMessageCount(), 1) << "messages are only queued";
    EXPECT_EQ(station->GetDePalletCount(), 5);

    const size_t boxes = m_host.MessageBoxes().size();
    // The refusal is visible to the user: besides the null result, exactly one message box
    // appears.
    EXPECT_EQ(station->CreateInstance(), nullptr);
    EXPECT_EQ(m_host.MessageBoxes().size(), boxes + 1);

    const AddDeviceRow* row = FindAddDeviceRow(33240);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    // Choosing the row starts the placement and the click completes it, so the new station is in
    // the model after the second call.
    m_doc.OnAddDevice(33240);
    m_doc.OnPlacementClick();
    // The tail is tried first. Creating a station also adds its cage and parts, any of which may
    // come last, so the loop then looks for a station of this class other than the one already
    // there.
    auto* placed = DynamicDownCast<CGLCageStation2>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    if (!placed)
        for (CObject* o : m_doc.GetModelList())
            if (auto* s = DynamicDownCast<CGLCageStation2>(o); s && s != station) placed = s;
    ASSERT_NE(placed, nullptr);
    // The prefix comes from placing the device through its row, not from a name chosen by the
    // test.
    EXPECT_EQ(placed->GetName().Left(14), "CAGE_STATION2_");
    EXPECT_NE(DynamicDownCast<CPradolPallet>(placed->GetLoad()), nullptr);
}

} // namespace
