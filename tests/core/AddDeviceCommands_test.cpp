// The add-device commands through the document's real command table: the table of rows, which
// rows are enabled, click placement by class and by creation operation, the placement point, the
// after-create hook, undo, and the stagger offsets of the view-centre commands.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementStagger.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Stands in for the view: it answers the document's questions about the mouse and the first view
// from fields a test can change, and counts the arrow-cursor calls, so a placement runs without a
// window.
class PlacementHost : public RecordingHost {
public:
    float mouse[2] = {1.5f, -2.0f};
    bool hasFirstView = true;
    float target[2] = {4.0f, -6.0f};
    int arrowCursors = 0;
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = mouse[0], z = mouse[1];
        return true;
    }
    bool GetFirstViewTarget(float& x, float& z) override {
        // On false, x and z are left unwritten, so the caller has to bring its own point. The
        // view-centre test clears hasFirstView to reach that case.
        if (!hasFirstView) return false;
        x = target[0], z = target[1];
        return true;
    }
    void ShowArrowCursor() override { ++arrowCursors; }
};

class AddDeviceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Holds a reference to ui and so must be declared after it. Members are destroyed in reverse
    // order, which ends this scope while ui still exists.
    ScopedUiHost scopedUi{ui};
    PlacementHost host;
    // Declared after host, whose address SetUp hands to it, so the host outlives the document.
    CKorvexDoc doc;
    CCommandTable commands;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // new devices keep their built-in defaults
        doc.SetHost(&host);
        doc.AddDocumentCommands(commands);
        // The stagger offsets live outside the document, so a new fixture does not reset them.
        // Without this call the positions a test sees would depend on the tests run before it in
        // the same process.
        ResetStaggerOffsets();
    }
    // Runs before the fixture's members are destroyed, so the document closes while its host and
    // the headless UI are still there.
    void TearDown() override { doc.OnCloseDocument(); }

    // Runs the command, then clicks once in the view.
    CGLElement* Place(UINT id) {
        // The count is taken before the command runs, so an unchanged count after the click means
        // nothing was placed and the result is null.
        const int before = doc.GetModelList().GetCount();
        commands.Execute(id);
        doc.OnPlacementClick();
        if (doc.GetModelList().GetCount() == before) return nullptr;
        // Relies on a new element being appended at the tail of the model list. The list still
        // holds the element, so callers must not delete it.
        return static_cast<CGLElement*>(doc.GetModelList().GetTail());
    }
    int UndoCount() { return doc.GetUndoManager()->GetUndoCount(); }
};

// Counts how often its after-create hook runs.
class CAfterCreateCounter : public CGLElement {
    KX_DECLARE_SERIAL(CAfterCreateCounter)
public:
    // Shared by every instance, whichever document holds it, and never reset on its own. A test
    // that reads it has to set it to zero first.
    static int s_nAfterCreate;
    void AfterCreate() override { ++s_nAfterCreate; }
};
int CAfterCreateCounter::s_nAfterCreate = 0;
KX_IMPLEMENT_SERIAL(CAfterCreateCounter, CGLElement, 1)

TEST(AddDeviceTable, HoldsEveryRowOnceWithItsKind) {
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    // The three kinds counted below add up to this total: 131 + 55 + 39 = 225. A new row changes
    // both this number and the one for its kind.
    ASSERT_EQ(count, 225u);
    std::map<AddDeviceKind, int> kinds;
    for (size_t i = 0; i < count; ++i) {
        ++kinds[rows[i].kind];
        // The first row has no predecessor to compare with. Strictly rising ids also rule out two
        // rows with the same id.
        if (i) {
            EXPECT_LT(rows[i - 1].id, rows[i].id);
        }
        // Compares addresses, so the lookup must return the table's own row and not a copy.
        EXPECT_EQ(FindAddDeviceRow(rows[i].id), &rows[i]);
        EXPECT_STRNE(rows[i].text, "");
        EXPECT_STRNE(rows[i].prefix, "");
    }
    EXPECT_EQ(kinds[AddDeviceKind::Class], 131);
    EXPECT_EQ(kinds[AddDeviceKind::Operation], 55);
    EXPECT_EQ(kinds[AddDeviceKind::Immediate], 39);
    // An id without a row gives null, not the nearest row.
    EXPECT_EQ(FindAddDeviceRow(32772), nullptr);
    // Prefixes as they are spelt.
    EXPECT_STREQ(FindAddDeviceRow(33675)->prefix, "IN_OUT_COUNT_MGR");
    EXPECT_STREQ(FindAddDeviceRow(33652)->prefix, "TaskMaster_");
    EXPECT_STREQ(FindAddDeviceRow(33131)->prefix, "PALLET_OF_BARA_SOUECE_");
    // Two menu ids can share one handler: row 33664 is handled under the id 33320.
    EXPECT_EQ(GetAddDeviceHandlerId(33664), 33320u);
}

// One document serves the whole walk, so elements placed by earlier rows are still there when
// later rows are checked. The enabled state is therefore asked for row by row, at the moment it is
// needed.
TEST_F(AddDeviceTest, EveryEnabledRowPlacesItsClassWithItsPrefixAndTheOthersDoNothing) {
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    std::set<UINT> enabled;
    for (size_t i = 0; i < count; ++i) {
        const AddDeviceRow& row = rows[i];
        SCOPED_TRACE(row.id);
        CCmdUI state = commands.Update(row.id);
        EXPECT_EQ(state.m_bEnabled, IsAddDeviceRowEnabled(row, &doc));
        if (!state.m_bEnabled) {
            // Running a disabled row by id arms and creates nothing.
            const int before = doc.GetModelList().GetCount();
            commands.Execute(row.id);
            EXPECT_FALSE(doc.IsPlacementPending());
            EXPECT_EQ(doc.GetModelList().GetCount(), before);
            continue;
        }
        enabled.insert(row.id);
        // Immediate rows count as enabled but are not run here, since they act on Execute without
        // waiting for a click.
        if (row.kind == AddDeviceKind::Immediate) continue;
        CGLElement* e = Place(row.id);
        ASSERT_NE(e, nullptr);
        // The row's className must match for operation rows too, where a factory makes the element
        // and not the class lookup.
        EXPECT_STREQ(e->GetRuntimeClass()->m_lpszClassName, row.className);
        // The number is padded to five digits: prefix STRAIGHT_CONVEYER_ with element number 1
        // gives STRAIGHT_CONVEYER_00001.
        EXPECT_EQ(e->GetName(), FormatString("%s%05d", row.prefix, e->GetElementNumber()));
        // Finding the same pointer by name shows that no earlier element in this document answers
        // to that name.
        EXPECT_EQ(doc.FindElementByName(e->GetName()), e);
    }
    // The rows of the device menu, every one enabled.
    for (UINT id : {
             // Only membership is checked, so the order of the ids does not matter, and an enabled
             // row that is absent from this list does not fail the test.
             32771u,
             32780u,
             32821u,
             32832u,
             32833u,
             32840u,
             32841u,
             32842u,
             32846u,
             32847u,
             32848u,
             32851u,
             32854u,
             32855u,
             32856u,
             32857u,
             32858u,
             32859u,
             32862u,
             32863u,
             32945u,
             32946u,
             32955u,
             32960u,
             32963u,
             32979u,
             32987u,
             32991u,
             33001u,
             33016u,
             33017u,
             33039u,
             33041u,
             33042u,
             33044u,
             33045u,
             33046u,
             33048u,
             33050u,
             33052u,
             33056u,
             33058u,
             33062u,
             33064u,
             33065u,
             33066u,
             33067u,
             33068u,
             33069u,
             33070u,
             33073u,
             33074u,
             33071u,
             33076u,
             33078u,
             33093u,
             33094u,
             33095u,
             33096u,
             33097u,
             33098u,
             33099u,
             33100u,
             33101u,
             33113u,
             33116u,
             33117u,
             33123u,
             33125u,
             33129u,
             33133u,
             33138u,
             33139u,
             33147u,
             33157u,
             33174u,
             33175u,
             33187u,
             33207u,
             33214u,
             33218u,
             33228u,
             33229u,
             33230u,
             33231u,
             33232u,
             33233u,
             33234u,
             33238u,
             33239u,
             33240u,
             33243u,
             33244u,
             33259u,
             33261u,
             33262u,
             33263u,
             33266u,
             33268u,
             33279u,
             33281u,
             33282u,
             33285u,
             33291u,
             33320u,
             33323u,
             33596u,
             33607u,
             33608u,
             33617u,
             33623u,
             33619u,
             33621u,
             33624u,
             33627u,
             33628u,
             33629u,
             33630u,
             33635u,
             33644u,
             33651u,
             33652u,
             33664u,
             33675u,
             33686u,
             33689u,
             33692u,
             33695u,
             33700u,
             33708u,
             33721u,
             33726u,
             33729u,
             33760u,
             33797u,
             33806u,
             33807u,
             33808u,
             33809u,
             33814u,
             33815u,
             33817u,
             33818u,
         })
        EXPECT_TRUE(enabled.count(id)) << id;
}

TEST_F(AddDeviceTest, ClicksPlaceConsecutiveNamesOneUndoStepEach) {
    CGLElement* first = Place(32780);
    CGLElement* second = Place(32780);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetName(), "STRAIGHT_CONVEYER_00001");
    EXPECT_EQ(second->GetName(), "STRAIGHT_CONVEYER_00002");
    EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_EQ(host.arrowCursors, 2);
    // One undo takes back only the latest placement. The first conveyer must remain as the same
    // object, hence the pointer comparison below.
    doc.Undo();
    EXPECT_EQ(doc.FindElementByName("STRAIGHT_CONVEYER_00002"), nullptr);
    EXPECT_EQ(doc.FindElementByName("STRAIGHT_CONVEYER_00001"), first);
    // A click with nothing armed does nothing, not even the cursor.
    doc.OnPlacementClick();
    EXPECT_EQ(host.arrowCursors, 2);
}

// Numbers run through the whole document and not per prefix, so the stairway takes 1 and the
// turntable 2. The order of the cases is therefore part of the expected names.
TEST_F(AddDeviceTest, ClassRowsPlaceTheirDeviceAtTheClick) {
    const struct {
        UINT id;
        const char* name;
        const char* className;
        float x, z;
    } cases[] = {
        {33596, "STAIRWAY_00001", "CGLStraightStairway", 3.0f, 4.0f},
        {33695, "TURNTABLE_00002", "CGLTurnTable", -1.5f, 2.0f},
        // The classes placed by rows of our own.
        {33814, "PICKING_PATTERN_CATALOGUE_00003", "CGLPickingPatternCatalogue", 2.0f, -3.0f},
        {33815, "IP_DEVICE_00004", "CGLIntelligentDevice2", 0.5f, 1.0f},
        {33817, "GENERAL_TM_00005", "CGLRemovePalletizePalletJM", 6.0f, 1.0f},
        {33818, "GENERAL_TM_00006", "CGLWarehousingWithPalletJM", 7.0f, 1.0f},
    };
    for (const auto& k : cases) {
        // The mouse has to be set before Place, because the host is asked for the floor point
        // while the placement runs.
        host.mouse[0] = k.x, host.mouse[1] = k.z;
        CGLElement* e = Place(k.id);
        ASSERT_NE(e, nullptr) << k.id;
        EXPECT_EQ(e->GetName(), k.name);
        EXPECT_STREQ(e->GetRuntimeClass()->m_lpszClassName, k.className);
        EXPECT_FLOAT_EQ(e->GetX(), k.x);
        EXPECT_FLOAT_EQ(e->GetZ(), k.z);
    }
}

TEST_F(AddDeviceTest, ABarcodeReaderIsPlacedAsATallPost) {
    CGLElement* e = Place(33042);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->GetLength(), 0.2f);
    EXPECT_FLOAT_EQ(e->GetWidth(), 0.2f);
    EXPECT_FLOAT_EQ(e->GetHeight(), 0.7f);
}

TEST_F(AddDeviceTest, ArmingTwiceKeepsOnlyTheSecondCommand) {
    commands.Execute(32955);
    EXPECT_EQ(doc.GetPlacementPrefix(), "TIMER_COUNTER_");
    // Arming creates nothing; the element comes only with the click.
    EXPECT_FALSE(doc.GetModelList().GetCount());
    CGLElement* e = Place(33644);
    ASSERT_NE(e, nullptr);
    // Number 00001 shows that the timer counter, armed but never clicked, used up no number.
    EXPECT_EQ(e->GetName(), "ANCHOR_POINT_00001");
    EXPECT_EQ(doc.GetModelList().GetCount(), 1);
    // An operation armed after a class wins; the class stays armed beside it.
    commands.Execute(32780);
    commands.Execute(32960);
    // Arming the operation leaves the class's prefix in place, so this getter still names the
    // conveyer although the click will run the operation.
    EXPECT_EQ(doc.GetPlacementPrefix(), "STRAIGHT_CONVEYER_");
    doc.OnPlacementClick();
    // The count goes from 1 to 2, so the click places the operation's element alone and not the
    // armed conveyer as well.
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    EXPECT_STREQ(static_cast<CGLElement*>(doc.GetModelList().GetTail())->GetRuntimeClass()->m_lpszClassName,
                 "CGLPositionMover");
}

// With a limit of zero both ways of placing, by class (32780) and by operation (32960), still
// create their elements but leave no undo step.
TEST_F(AddDeviceTest, UndoLimitZeroLeavesTheHistoryEmpty) {
    doc.SetUndoLimit(0);
    ASSERT_NE(Place(32780), nullptr);
    ASSERT_NE(Place(32960), nullptr);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(AddDeviceTest, TheClickedPointIsClampedOntoTheCurrentFloorAtItsHeight) {
    // Floor indexes start at zero, so there must be two floors before index 1 can be made current.
    doc.SetFloorCount(2);
    doc.SetCurrentFloor(1);
    doc.SetFloorElevation(1, 3.0);
    // Both values lie outside the floor: x is cut from 100 to 25 and z from -40 to -25, while y
    // takes the floor's elevation of 3.
    host.mouse[0] = 100.0f, host.mouse[1] = -40.0f;
    for (UINT id : {32780u, 32960u}) {  // by class and by operation
        SCOPED_TRACE(id);
        CGLElement* e = Place(id);
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->GetX(), 25.0f);
        EXPECT_FLOAT_EQ(e->GetY(), 3.0f);
        EXPECT_FLOAT_EQ(e->GetZ(), -25.0f);
        EXPECT_EQ(e->GetFloor(), 1);
    }
}

TEST_F(AddDeviceTest, TheNewElementTakesTheLowestLayerOfTheDocumentsMask) {
    // 0x0C has the bits 0x08 and 0x04 set; the lower one, 0x04, becomes the element's mask.
    doc.SetNewElementLayers(0x0C);
    CGLElement* e = Place(32780);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetLayerMask(), 0x04);
    // An empty mask has no lowest bit. The element then keeps the layers its constructor gives it,
    // which a conveyer made outside the document shows.
    doc.SetNewElementLayers(0);
    CGLConveyer plain;
    e = Place(32780);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetLayerMask(), plain.GetLayerMask());
}

TEST_F(AddDeviceTest, ClassPlacementRunsTheAfterCreateHookOnceAndReadingOrPastingDoesNot) {
    CAfterCreateCounter::s_nAfterCreate = 0;
    // Called directly, without arming or a click, because the counter class has no row in the
    // table.
    CGLElement* e = doc.CreateElementAtPlacement(RUNTIME_CLASS(CAfterCreateCounter), "COUNTER_");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(CAfterCreateCounter::s_nAfterCreate, 1);
    EXPECT_EQ(UndoCount(), 1);

    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    // The hook counter is static, so a call made while this second document loads would show in
    // the final check as well.
    CKorvexDoc other;
    other.SetHost(&host);
    ASSERT_TRUE(other.LoadFromBytes(bytes));
    EXPECT_NE(other.FindElementByName("COUNTER_00001"), nullptr);
    // TearDown closes only the fixture's document, so this one has to be closed here.
    other.OnCloseDocument();

    doc.SelectElement(e);
    CArchive out;
    doc.CopySelection(out);
    CArchive in(out.TakeBuffer());
    doc.MergeArchive(in, FALSE);
    // The original and its pasted copy. The hook count stays at 1 after both the load and the
    // paste.
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    EXPECT_EQ(CAfterCreateCounter::s_nAfterCreate, 1);
}

TEST_F(AddDeviceTest, AFactoryThatGivesNoElementCreatesAndRecordsNothingAndDisarms) {
    // A factory registered for the test's duration stands in for the row's own.
    int calls = 0;
    // The registration lasts as long as this object. The name is settled before the factory runs,
    // so the factory already receives BARRIER_00001 even though it then makes nothing.
    AddDeviceOperation failing(33070, [&](const AddDevicePlacement& p) -> CGLElement* {
        ++calls;
        EXPECT_EQ(p.name, "BARRIER_00001");
        EXPECT_EQ(p.document, &doc);
        EXPECT_FLOAT_EQ(p.x, 1.5f);
        return nullptr;
    });
    EXPECT_TRUE(commands.Update(33070).m_bEnabled);
    commands.Execute(33070);
    EXPECT_EQ(doc.GetPlacementCommand(), 33070u);
    doc.OnPlacementClick();
    EXPECT_EQ(calls, 1);
    // The click disarms the command even when the factory returns null, so a further click would
    // not try again.
    EXPECT_FALSE(doc.IsPlacementPending());
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
    EXPECT_EQ(UndoCount(), 0);
    // The number it took stays used.
    EXPECT_EQ(Place(32780)->GetName(), "STRAIGHT_CONVEYER_00002");
}

TEST_F(AddDeviceTest, ARegistrationEndsWithItsObject) {
    // A factory registered over a row's own serves while it lasts; then the row's own serves again.
    {
        // The inner block bounds the lifetime of this registration. Only the factory is replaced;
        // the row still supplies the prefix, so a conveyer comes out named SP_PART_SOURCE_.
        AddDeviceOperation stand(33113, [](const AddDevicePlacement& p) { return PlaceNewDevice(new CGLConveyer, p); });
        EXPECT_TRUE(commands.Update(33113).m_bEnabled);
        CGLElement* e = Place(33113);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
        EXPECT_EQ(e->GetName(), "SP_PART_SOURCE_00001");
        EXPECT_EQ(e->GetElementNumber(), 1);
    }
    EXPECT_TRUE(commands.Update(33113).m_bEnabled);
    CGLElement* e = Place(33113);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
    // The numbering goes on from the first element, whichever factory made it.
    EXPECT_EQ(e->GetName(), "SP_PART_SOURCE_00002");
}

TEST(AddDeviceTable, EveryRowHasItsClassFactoryOrCommand) {
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    for (size_t i = 0; i < count; ++i) {
        const AddDeviceRow& row = rows[i];
        SCOPED_TRACE(row.id);
        // Each kind is resolved by a different lookup. An immediate row needs a command of its own
        // or, if it places at the view centre, a factory.
        switch (row.kind) {
        case AddDeviceKind::Class: EXPECT_NE(GetAddDeviceClass(row), nullptr) << row.className; break;
        case AddDeviceKind::Operation: EXPECT_NE(FindAddDeviceFactory(row.id), nullptr); break;
        case AddDeviceKind::Immediate:
            EXPECT_TRUE(FindAddDeviceCommand(row.id) || (IsViewCentreAddDevice(row.id) && FindAddDeviceFactory(row.id)));
            break;
        }
        // Whatever the document holds, only a command's own condition can disable the row.
        EXPECT_TRUE(IsAddDeviceRowEnabled(row));
    }
}

TEST(PlacementStagger, OffsetsStepInSinglePrecisionAndStartAgainPastTheirLimit) {
    ResetStaggerOffsets();
    std::vector<float> used;
    // Twenty-one uses cover the nineteen rising values, the restart at the twentieth and the first
    // step after it.
    for (int i = 0; i < 21; ++i) used.push_back(TakeStaggerOffset(StaggerOffset::Graphic3ds));
    float expected = 0.1f;
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(used[i], expected) << i;
        // The sum is formed in double and then rounded to float at each step. The comparison above
        // is exact, so adding 0.1f or multiplying by the step count could differ in the last bit.
        expected = float(expected + 0.1);
    }
    EXPECT_EQ(expected, 2.0000002f);  // the nineteenth addition passes 2.0
    EXPECT_EQ(used[19], 0.1f);        // so the twentieth use starts again
    EXPECT_EQ(used[20], float(0.1f + 0.1));

    // Each kind keeps its own offset: the carton source begins at 1.1 whatever the 3DS graphic has
    // used.
    EXPECT_EQ(TakeStaggerOffset(StaggerOffset::CartonSource), 1.1f);
    EXPECT_EQ(TakeStaggerOffset(StaggerOffset::CartonSource), float(1.1f + 0.1));
    // The worker and crane-controller offsets: 0.9 by 0.5, back to 0.7 above 4.0.
    for (StaggerOffset which : {StaggerOffset::Worker, StaggerOffset::CraneController}) {
        std::vector<float> seq;
        for (int i = 0; i < 8; ++i) seq.push_back(TakeStaggerOffset(which));
        // After 3.9 the next step would be 4.4, above the limit, so the eighth use falls back to
        // 0.7 and not to the opening 0.9.
        EXPECT_EQ(seq, (std::vector<float>{0.9f, 1.4f, 1.9f, 2.4f, 2.9f, 3.4f, 3.9f, 0.7f}));
    }
    ResetStaggerOffsets();
    EXPECT_EQ(TakeStaggerOffset(StaggerOffset::Graphic3ds), 0.1f);
}

TEST_F(AddDeviceTest, ViewCentreCommandsPlaceAtTheFirstViewsTargetWithTheirOffsets) {
    // A factory registered for the test stands in for the 3DS graphic's own (which asks for a
    // file) and gives the row back when it ends. The carton source is real.
    std::vector<AddDevicePlacement> made;
    auto factory = [&](const AddDevicePlacement& p) {
        // Keeps a copy of each placement, so its point can be compared exactly after the command
        // has finished.
        made.push_back(p);
        return PlaceNewDevice(new CGLConveyer, p);
    };
    AddDeviceOperation graphic(33019, factory);
    doc.SetFloorCount(2);
    doc.SetCurrentFloor(1);
    doc.SetFloorElevation(1, 3.0);
    // These commands place during Execute, with no click, so nothing is left pending afterwards.
    for (int i = 0; i < 3; ++i) commands.Execute(33019);
    commands.Execute(33078);
    EXPECT_FALSE(doc.IsPlacementPending());
    ASSERT_EQ(made.size(), 3u);
    // The first three are successive 3DS graphic offsets, rounded step by step as in the stagger
    // code; the last is the carton source's own first offset.
    const float offsets[] = {0.1f, float(0.1f + 0.1), float(float(0.1f + 0.1) + 0.1), 1.1f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The same offset is added to x and z: the first graphic lands at 4.0 + 0.1 and -6.0 +
        // 0.1. The height is the current floor's elevation.
        EXPECT_EQ(made[i].x, 4.0f + offsets[i]);
        EXPECT_EQ(made[i].z, -6.0f + offsets[i]);
        EXPECT_EQ(made[i].y, 3.0f);
    }
    EXPECT_EQ(made[0].name, "GRAPHIC_FILE_DEVICE_00001");
    auto* cartons = static_cast<CGLElement*>(doc.GetModelList().GetTail());
    EXPECT_STREQ(cartons->GetRuntimeClass()->m_lpszClassName, "CGLCartonSource");
    // The three graphics took numbers 1 to 3, so the carton source gets 4.
    EXPECT_EQ(cartons->GetName(), "CARTONSOURCE_00004");
    EXPECT_EQ(cartons->GetX(), 4.0f + offsets[3]);
    EXPECT_EQ(cartons->GetZ(), -6.0f + offsets[3]);
    EXPECT_EQ(cartons->GetY(), 3.0f);
    EXPECT_EQ(doc.GetModelList().GetCount(), 4);
    EXPECT_EQ(UndoCount(), 4);
    // Without a first view the element goes to the origin plus the offset.
    host.hasFirstView = false;
    commands.Execute(33019);
    // The fourth graphic offset, about 0.4, follows the third directly; the carton source in
    // between did not advance it. The height is 0 here even though the current floor lies at 3.
    EXPECT_EQ(made.back().x, float(offsets[2] + 0.1));
    EXPECT_EQ(made.back().y, 0.0f);
}

}  // namespace

TEST_F(AddDeviceTest, TheSecondRouterRowPlacesAPickingRouter) {
    CGLElement* e = Place(33263);
    ASSERT_NE(e, nullptr);
    // The name comes from the row's prefix and does not reveal the class, so the class is checked
    // separately.
    EXPECT_EQ(e->GetName(), "YDQ_JOBREQUEST_ROUTER_00001");
    EXPECT_STREQ(e->GetRuntimeClass()->m_lpszClassName, "CGLPickingJobRequestRouter");
}
