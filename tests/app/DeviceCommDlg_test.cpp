// The property bar of the main frame: what the selected devices share, the kinds of selection
// with their own values, and "设定" writing every edited field to all of them as one undo step.
#include <gtest/gtest.h>

#include <memory>

#include "TestFrameHost.h"
#include "app/DeviceCommDlg.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/doc/KorvexDoc.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLSatFCrane.h"
#include "devices/stations/GLPalletizingStation.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

using Bar = CDeviceCommDlg;

// Drives the property bar the way a user does: devices are added to a document, selected, edited
// through the bar's controls and read back after the apply command. Select moves the document's
// selection into the bar, Text reads a control, and Press runs the apply command through the
// frame's command table. Typed values stay in the bar until that command runs. The bar works in
// millimetres and in metres per minute while the devices hold metres and metres per second, so
// 3000 typed becomes 3.0 and a speed of 30 becomes 0.5.
class DeviceCommDlgTest : public ::testing::Test {
protected:
    DeviceCommDlgTest() : scope(ui) {
        app.InitInstance(host, {});
        // The document is handed over to the application, so windows and doc are borrowed pointers
        // that hold as long as the window does.
        windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
        doc = &windows->GetDocument();
    }
    CMainFrame& Frame() { return *app.GetMainFrame(); }
    CDeviceCommDlg& B() { return Frame().GetPropertyBar(); }
    // Name and position are set before the document gets the element. Height is fixed at 0, and no
    // test deletes what this returns.
    template <class T = CGLElement>
    T* Add(const char* name, float x = 0, float z = 0) {
        auto* e = new T;
        e->SetDeviceNameEx(name, FALSE);
        e->SetPosition(x, 0.0f, z);
        doc->AddElement(e, TRUE);
        return e;
    }
    CGLConveyer* Conveyor(const char* name, float speed, float x = 0) {
        auto* c = Add<CGLConveyer>(name, x);
        c->SetLength(2.0f);
        c->SetSpeed(speed);
        return c;
    }
    // Clearing first makes the selection exactly the listed elements, and none for an empty list.
    // The bar is refreshed through the active child window, so the document's window has to be the
    // active one.
    void Select(std::initializer_list<CGLElement*> elements) {
        doc->ClearSelection();
        for (CGLElement* e : elements) doc->SelectElement(e);
        Frame().MDIGetActive()->ShowSelectionInBars();
    }
    CString Text(UINT id) { return B().GetDlgItemText(id); }
    // The result tells whether the command ran, not whether a value was taken: it is true as well
    // for presses whose typed counts are refused.
    bool Press() { return Frame().GetModel().commands.Execute(Bar::IDC_APPLY); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
    CDocumentWindows* windows = nullptr;
    CKorvexDoc* doc = nullptr;
};

TEST_F(DeviceCommDlgTest, TwoConveyorsShareTheirLengthAndTakeOneTypedSpeed) {
    CGLConveyer* a = Conveyor("A", 0.5f);
    CGLConveyer* b = Conveyor("B", 0.8f);
    Select({a, b});
    EXPECT_EQ(B().GetKind(), Bar::KindPlainConveyor);
    // Both conveyors are 2.0 long, so the shared length shows in millimetres; their names and
    // speeds differ and show blank.
    EXPECT_EQ(Text(Bar::IDC_LENGTH), "2000.000");
    EXPECT_EQ(Text(Bar::IDC_NAME), "");
    EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1), "速度");
    EXPECT_EQ(Text(Bar::IDC_TYPE_UNIT1), "m/分");
    EXPECT_EQ(Text(Bar::IDC_TYPE_VALUE1), "");
    // Row controls have consecutive ids: the first label's id plus 1 is the second label. A plain
    // conveyor fills two rows, so the third value box is disabled.
    EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1 + 1), "满载检查数");
    EXPECT_TRUE(B().IsControlEnabled(Bar::IDC_TYPE_VALUE2));
    EXPECT_FALSE(B().IsControlEnabled(Bar::IDC_TYPE_VALUE3));
    EXPECT_EQ(Text(Bar::IDC_UNIT_LENGTH), "mm");

    // 30 per minute is 30 / 60 = 0.5 per second. a had that speed before, so it is b, going from
    // 0.8 to 0.5, that shows the write.
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE1, "30"));
    ASSERT_TRUE(B().UserClick(Bar::IDC_APPLY));
    EXPECT_FLOAT_EQ(a->GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(a->GetLength(), 2.0f);
    EXPECT_TRUE(doc->IsModified());

    Select({a});
    EXPECT_EQ(Text(Bar::IDC_NAME), "A");
    EXPECT_EQ(Text(Bar::IDC_TYPE_VALUE1), "30.000000");
}

TEST_F(DeviceCommDlgTest, DifferingValuesShowEmptyAndStayEachElementsOwn) {
    CGLElement* a = Add("A", 1.0f, 3.0f);
    CGLElement* b = Add("B", 2.0f, 3.0f);
    a->SetFloor(0);
    b->SetFloor(1);
    doc->SetFloorCount(3);
    a->SetColor1(1.0f, 0.0f, 0.0f);
    b->SetColor1(0.0f, 1.0f, 0.0f);
    a->SetColor2(0.0f, 0.0f, 1.0f);
    b->SetColor2(0.0f, 0.0f, 1.0f);
    a->SetBarcode("");
    b->SetBarcode("BC");  // a's empty barcode takes no part
    a->SetLocked(1);
    Select({a, b});
    EXPECT_EQ(B().GetKind(), Bar::KindNone);
    EXPECT_EQ(Text(Bar::IDC_POS_X), "");
    EXPECT_EQ(Text(Bar::IDC_POS_Z), "3000.000");
    EXPECT_EQ(Text(Bar::IDC_BARCODE), "BC");
    // Three floors and a blank first entry make four items. The blank one is selected because the
    // floors differ.
    EXPECT_EQ(B().GetItemCount(Bar::IDC_FLOOR), 4);
    EXPECT_EQ(B().GetItemText(Bar::IDC_FLOOR, 2), "2F");
    EXPECT_EQ(B().GetCurSel(Bar::IDC_FLOOR), 0);
    // 2 is the indeterminate state: a is locked and b is not.
    EXPECT_EQ(B().IsDlgButtonChecked(Bar::IDC_LOCK), 2);
    for (UINT id : {UINT(Bar::IDC_TYPE_VALUE1), UINT(Bar::IDC_TYPE_VALUE2), UINT(Bar::IDC_TYPE_VALUE3)}) {
        EXPECT_FALSE(B().IsControlEnabled(id));
        EXPECT_EQ(Text(id), "");
    }
    // Swatch 1 differs: painted in the background; swatch 2 in the shared blue, inside the edge.
    UiRect fill;
    COLORREF colour = 0;
    ASSERT_TRUE(B().GetSwatchPaint(1, {0, 0, 20, 10}, RGB(1, 2, 3), fill, colour));
    EXPECT_EQ(colour, RGB(1, 2, 3));
    ASSERT_TRUE(B().GetSwatchPaint(2, {0, 0, 20, 10}, RGB(1, 2, 3), fill, colour));
    EXPECT_EQ(colour, RGB(0, 0, 255));
    EXPECT_EQ(fill, (UiRect{B().m_cxEdge, B().m_cyEdge, 20 - B().m_cxEdge, 10 - B().m_cyEdge}));

    // Nothing was edited, so blank and mixed controls must not be written back, and the press
    // leaves no undo step.
    ASSERT_TRUE(Press());
    EXPECT_FLOAT_EQ(a->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(b->GetX(), 2.0f);
    EXPECT_EQ(a->GetFloor(), 0);
    EXPECT_EQ(b->GetFloor(), 1);
    EXPECT_TRUE(a->IsLocked());
    EXPECT_FALSE(b->IsLocked());
    EXPECT_EQ(a->GetBarcode(), "");  // shown "BC" was b's: unchanged, so nothing written
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(DeviceCommDlgTest, OnePressIsOneUndoStepAndASecondPressChangesNothing) {
    CGLConveyer* a = Conveyor("A", 0.5f, 1.0f);
    CGLConveyer* b = Conveyor("B", 0.5f, 2.0f);
    Select({a, b});
    ASSERT_TRUE(B().UserSetText(Bar::IDC_POS_X, "5000"));
    ASSERT_TRUE(B().UserClick(Bar::IDC_LOCK));
    ASSERT_EQ(B().IsDlgButtonChecked(Bar::IDC_LOCK), 1);
    ASSERT_TRUE(B().UserSetText(Bar::IDC_LENGTH, "3000"));
    ASSERT_TRUE(Press());
    for (CGLElement* e : {static_cast<CGLElement*>(a), static_cast<CGLElement*>(b)}) {
        EXPECT_FLOAT_EQ(e->GetX(), 5.0f);
        EXPECT_FLOAT_EQ(e->GetLength(), 3.0f);
        EXPECT_TRUE(e->IsLocked());
    }
    // Three edited fields on two conveyors have to come back with a single Undo; CanUndo turning
    // false afterwards shows there was no second step.
    ASSERT_TRUE(doc->CanUndo());
    ASSERT_TRUE(doc->Undo());
    EXPECT_FLOAT_EQ(a->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(b->GetX(), 2.0f);
    EXPECT_FALSE(a->IsLocked());
    EXPECT_FALSE(b->IsLocked());
    EXPECT_FALSE(doc->CanUndo());

    // Applied again and then moved by hand: a press without edits leaves them where they are.
    ASSERT_TRUE(doc->Redo());
    // The redo put both at 5.0. An unedited box must not be written even though it differs from
    // the device, or a would go back from 7.0 to 5.0.
    a->SetX(7.0f);
    ASSERT_TRUE(Press());
    EXPECT_FLOAT_EQ(a->GetX(), 7.0f);
}

TEST_F(DeviceCommDlgTest, AllLayersOffRefusesThePressWithoutChangingAnything) {
    CGLElement* a = Add("A", 1.0f);
    CGLElement* b = Add("B", 1.0f);
    a->SetLayerMask(1);
    b->SetLayerMask(1);
    Select({a, b});
    ASSERT_TRUE(B().UserClick(Bar::kLayerIds[0]));  // layer 1 off: no layer left
    ASSERT_EQ(B().IsDlgButtonChecked(Bar::kLayerIds[0]), 0);
    // Position and lock are edited too, to show that the refusal covers the whole press and not
    // just the layers.
    ASSERT_TRUE(B().UserSetText(Bar::IDC_POS_X, "5000"));
    ASSERT_TRUE(B().UserClick(Bar::IDC_LOCK));
    EXPECT_FALSE(B().ApplyToElements());
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "所有的图层属性处于关闭状态。\n设备上没有设定。");
    EXPECT_FLOAT_EQ(a->GetX(), 1.0f);
    EXPECT_EQ(a->GetLayerMask(), 1);
    EXPECT_FALSE(a->IsLocked());
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(DeviceCommDlgTest, TextThatIsNoNumberIsRestoredAndTheOtherFieldsApply) {
    CGLConveyer* a = Conveyor("A", 0.5f, 1.0f);
    CGLConveyer* b = Conveyor("B", 0.5f, 2.0f);
    Select({a, b});
    ASSERT_TRUE(B().UserSetText(Bar::IDC_POS_X, "abc"));
    ASSERT_TRUE(B().UserSetText(Bar::IDC_LENGTH, "4000"));
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE2, "x"));  // full check count
    // Two boxes hold bad text, but the press may raise just one message.
    const size_t boxes = ui.MessageBoxes().size();
    ASSERT_TRUE(Press());
    EXPECT_EQ(ui.MessageBoxes().size(), boxes + 1);
    // The text goes back to what was shown before typing, which is blank because 1.0 and 2.0
    // differ.
    EXPECT_EQ(Text(Bar::IDC_POS_X), "");
    EXPECT_EQ(Text(Bar::IDC_TYPE_VALUE2), "");
    EXPECT_FLOAT_EQ(a->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(b->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(a->GetLength(), 4.0f);
    EXPECT_EQ(a->GetFullCount(), 0);
}

TEST_F(DeviceCommDlgTest, NullAndEmptyListsAndGroups) {
    CGLElement* a = Add("A", 1.0f);
    EXPECT_FALSE(B().SetElementList(nullptr, doc));
    EXPECT_FALSE(B().SetElementList(&doc->GetSelection(), nullptr));
    Select({a});
    EXPECT_EQ(Text(Bar::IDC_NAME), "A");
    EXPECT_EQ(B().GetDocument(), doc);

    // An empty list clears the bar.
    Select({});
    // The bar drops its list and blanks the values; unit labels stay and check boxes become
    // indeterminate. Applying with no list returns false.
    EXPECT_EQ(B().GetElementList(), nullptr);
    EXPECT_EQ(Text(Bar::IDC_NAME), "");
    EXPECT_EQ(Text(Bar::IDC_POS_X), "");
    EXPECT_EQ(Text(Bar::IDC_UNIT_POS_X), "mm");
    EXPECT_EQ(B().IsDlgButtonChecked(Bar::IDC_LOCK), 2);
    EXPECT_EQ(B().IsDlgButtonChecked(Bar::kLayerIds[3]), 2);
    EXPECT_FALSE(B().IsControlEnabled(Bar::IDC_TYPE_VALUE1));
    EXPECT_FALSE(B().ApplyToElements());

    // A null entry is refused.
    CObList withNull{10};
    withNull.AddTail(a);
    withNull.AddTail(nullptr);
    EXPECT_FALSE(B().SetElementList(&withNull, doc));
    B().Clear();

    // The floor list is refilled only when the floor count changed.
    Select({a});
    const int items = B().GetItemCount(Bar::IDC_FLOOR);
    // One entry per floor after the blank first one, so entry n is floor n.
    EXPECT_EQ(items, doc->GetFloorCount() + 1);
    EXPECT_EQ(B().GetItemText(Bar::IDC_FLOOR, 0), "");
    EXPECT_EQ(B().GetItemText(Bar::IDC_FLOOR, 1), "1F");
}

TEST_F(DeviceCommDlgTest, ChosenColourReachesTheElementsThroughApply) {
    CGLElement* a = Add("A");
    CGLElement* b = Add("B");
    a->SetColor1(1.0f, 0.0f, 0.0f);
    b->SetColor1(0.0f, 1.0f, 0.0f);
    Select({a, b});
    // The answer has to be ready before the click, which asks for a colour while it runs.
    ui.AnswerColor(RGB(0, 0, 255));
    ASSERT_TRUE(B().UserClick(Bar::IDC_COLOR1_BUTTON));
    EXPECT_FLOAT_EQ(a->GetColor1Red(), 1.0f);  // not before "设定"
    ASSERT_TRUE(Press());
    for (CGLElement* e : {a, b}) {
        EXPECT_FLOAT_EQ(e->GetColor1Red(), 0.0f);
        EXPECT_FLOAT_EQ(e->GetColor1Blue(), 1.0f);
    }
}

TEST_F(DeviceCommDlgTest, TheKindOfASelectionDecidesItsOwnValues) {
    auto* conveyor = Add<CGLConveyer>("CV");
    auto* turn = Add<CGLLeftTurnConveyer>("TURN");
    auto* crane = Add<CGLCrane>("CR");
    auto* crane2 = Add<CGLCrane>("CR2");
    auto* stock = Add<CGLStock>("ST");
    auto* rack1 = Add<CGLRack>("R1");
    auto* rack2 = Add<CGLRack>("R2");
    auto* terminal = Add<CGLKVTTerminal>("KVT");
    auto* station = Add<CGLPalletizingStation>("PS");
    auto* group = Add<CGLGroup>("G");
    auto* chute = Add<CGLShootConveyer>("CHUTE");
    auto* satf = Add<CGLSatFCrane>("SATF");
    // The kind comes from the whole selection. A crane with a conveyor has none in common; a
    // straight conveyor with a turn falls back to the wider conveyor family; a group beside cranes
    // is ignored; a stock counts as a rack selection together with racks but not alone.
    const struct {
        std::vector<CGLElement*> selection;
        int kind;
    } cases[] = {
        {{crane, conveyor}, Bar::KindNone},
        {{conveyor, turn, crane}, Bar::KindNone},
        {{conveyor, turn}, Bar::KindConveyorFamily},
        {{turn}, Bar::KindConveyorFamily},
        {{chute}, Bar::KindConveyorFamily},
        {{group, crane, crane2}, Bar::KindCrane},
        {{crane, satf}, Bar::KindCrane},
        {{stock}, Bar::KindNone},
        {{stock, rack1, rack2}, Bar::KindRack},
        {{terminal}, Bar::KindTerminal},
        {{station}, Bar::KindPalletizing},
    };
    for (const auto& c : cases) {
        // Same steps as Select, written out because that helper takes an initializer_list and the
        // table holds vectors.
        doc->ClearSelection();
        for (CGLElement* e : c.selection) doc->SelectElement(e);
        Frame().MDIGetActive()->ShowSelectionInBars();
        EXPECT_EQ(B().GetKind(), c.kind) << c.selection.front()->GetName() << " +" << c.selection.size() - 1;
        if (c.kind == Bar::KindNone) {
            EXPECT_FALSE(B().IsControlEnabled(Bar::IDC_TYPE_VALUE1));
            EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1), "");
        }
    }
    Select({terminal});
    EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1), "满载个数");
    EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1 + 1), "满载面积");
    EXPECT_EQ(Text(Bar::IDC_TYPE_UNIT1 + 1), "平方米");
    EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1 + 2), "满载体积");
    EXPECT_EQ(Text(Bar::IDC_TYPE_UNIT1 + 2), "立方米");
    Select({station});
    EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1), "装货数");
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE1, "12"));
    ASSERT_TRUE(Press());
    EXPECT_EQ(station->GetPalletizeCount(), 12);
    // A typed speed reaches the chute lane.
    Select({chute});
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE1, "30"));
    ASSERT_TRUE(Press());
    // The expected speed uses the document's own conversion, and the cast is there because
    // EXPECT_FLOAT_EQ compares floats.
    EXPECT_FLOAT_EQ(chute->GetSpeed(), float(doc->SpeedFromDisplayUnit(30.0f)));
}

TEST_F(DeviceCommDlgTest, ANewBayCountRebuildsTheCellsOfEveryRackOfTheStock) {
    auto* stock = Add<CGLStock>("ST");
    CGLRack* racks[2] = {Add<CGLRack>("R1"), Add<CGLRack>("R2")};
    stock->SetBank(3);
    for (CGLRack* r : racks) {
        ASSERT_EQ(stock->AddMember(r), 1);
        auto* load = Add<CGLElement>("LOAD");
        // Bay 12 exists in a new rack but lies beyond the 5 bays typed below, so its cell and load
        // must go.
        ASSERT_EQ(r->PlaceLoadAt(load, 12, 3, -1, -1), 1);
    }
    Select({stock, racks[0], racks[1]});
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE2, "5"));
    ASSERT_TRUE(Press());
    for (CGLRack* r : racks) {
        EXPECT_EQ(r->GetBayCount(), 5);
        // The loads left with the old cells; 5 bays in spans of 4 make two spans, the last of one bay.
        EXPECT_EQ(r->GetCellList(12, 3), nullptr);
        EXPECT_EQ(r->GetSpanCount(), 2);
        ASSERT_EQ(r->GetSpanWidths().GetSize(), 2);
        // The second span holds the fifth bay alone, 1.1 wide; the full length is 5 * 1.1 + 0.05 =
        // 5.55.
        EXPECT_NEAR(r->GetSpanWidths()[1], 1.1f, 1e-5f);
        EXPECT_NEAR(r->GetLength(), 5 * 1.1f + 0.05f, 1e-5f);
        EXPECT_EQ(r->GetLampTableSize(), 15);
    }
    EXPECT_EQ(doc->FindElementByName("LOAD"), nullptr);
    EXPECT_EQ(stock->GetBank(), 3);
}

TEST_F(DeviceCommDlgTest, CountsReachRacksAndCranesAndBadCountsAreRefused) {
    auto* stock = Add<CGLStock>("ST");
    auto* rack1 = Add<CGLRack>("R1");
    auto* rack2 = Add<CGLRack>("R2");
    stock->SetBank(3);
    // The racks stand in the stock, which numbers them.
    ASSERT_EQ(stock->AddMember(rack1), 1);
    ASSERT_EQ(stock->AddMember(rack2), 1);
    Select({stock, rack1, rack2});
    EXPECT_EQ(B().GetKind(), Bar::KindRack);
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE2, "5"));
    ASSERT_TRUE(Press());
    for (CGLRack* r : {rack1, rack2}) {
        EXPECT_EQ(r->GetBayCount(), 5);
        // A rack is rebuilt once per press even though its stock is selected with it.
        EXPECT_EQ(r->GetRebuildCount(), 1);
    }
    EXPECT_EQ(stock->GetBank(), 3);
    // AddMember numbers the racks in the order they join, 1 and 2, and the rebuild leaves these
    // numbers alone. The stock's own bank of 3 is separate from its count of two racks.
    EXPECT_EQ(rack1->GetBank(), 1);
    EXPECT_EQ(rack2->GetBank(), 2);
    EXPECT_EQ(stock->GetBankCount(), 2);
    EXPECT_EQ(stock->GetRackList().GetCount(), 2);

    CGLCrane* cranes[3] = {Add<CGLCrane>("C1"), Add<CGLCrane>("C2"), Add<CGLCrane>("C3")};
    Select({cranes[0], cranes[1], cranes[2]});
    EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1), "排数");
    // 0 is a number but no usable count, and x is no number. Both are dropped with the box blank
    // again, and the update count of 0 shows that a refused value does not touch the layout.
    for (const char* bad : {"0", "x"}) {
        ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE1, bad));
        ASSERT_TRUE(Press());
        EXPECT_EQ(Text(Bar::IDC_TYPE_VALUE1), "");
        EXPECT_EQ(cranes[0]->GetBankCount(), 2);
        EXPECT_EQ(cranes[0]->GetLayoutUpdateCount(), 0);
    }
    // 2 equals the present bank count, so the levels are what changes. Two typed fields still cost
    // one layout update.
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE1, "2"));
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE3, "6"));
    ASSERT_TRUE(Press());
    for (CGLCrane* c : cranes) {
        EXPECT_EQ(c->GetBankCount(), 2);
        EXPECT_EQ(c->GetLevelCount(), 6);
        EXPECT_EQ(c->GetLayoutUpdateCount(), 1);
    }
}

TEST_F(DeviceCommDlgTest, ABayCountResizesCranesHoldingPalletsAndTheRefreshKeepsTwoBanks) {
    CGLCrane* cranes[2] = {Add<CGLCrane>("C1"), Add<CGLCrane>("C2")};
    for (CGLCrane* c : cranes) {
        c->SetBayCount(8);
        // The layout is brought to 8 bays before pallets are placed, so that bays 5 and 7 both
        // exist.
        c->UpdateRackLayout();
        for (int bay : {5, 7}) {
            const CString name = FormatString("%s_P%d", c->GetName().c_str(), bay);
            CGLElement* pallet = Add<CGLElement>(name.c_str());
            // A pallet is entered in three places: its own address, the list of its rack side and
            // the crane's cell. The shrink below has to keep these in step.
            pallet->SetBankBayLevel(1, bay, 1);
            c->GetRackSide(1).AddTail(pallet);
            c->SetCellLoad(1, bay, 1, pallet);
        }
    }
    Select({cranes[0], cranes[1]});
    // With 6 bays the pallet in bay 5 stays in its cell and the one in bay 7 leaves the side list
    // and the document.
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE2, "6"));
    ASSERT_TRUE(Press());
    for (CGLCrane* c : cranes) {
        EXPECT_EQ(c->GetBayCount(), 6);
        EXPECT_EQ(c->GetRackSide(1).GetCount(), 1);
        ASSERT_NE(c->GetCellLoad(1, 5, 1), nullptr);
        EXPECT_EQ(doc->FindElementByName(c->GetName() + "_P5"), c->GetCellLoad(1, 5, 1));
        EXPECT_EQ(doc->FindElementByName(c->GetName() + "_P7"), nullptr);
    }
    // A typed 1 does not survive the layout refresh: the count reads 2 afterwards.
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE1, "1"));
    ASSERT_TRUE(Press());
    for (CGLCrane* c : cranes) EXPECT_EQ(c->GetBankCount(), 2);
}

}  // namespace

// Stands outside the unnamed namespace but can still use its fixture and the Bar alias, as those
// names are visible in the rest of this source file.
TEST_F(DeviceCommDlgTest, PalletizingStationsShowTheirCountAloneAndTakeATypedOneTogether) {
    auto* first = Add<CGLPalletizingStation>("PS1");
    auto* second = Add<CGLPalletizingStation>("PS2");
    first->SetPalletizeCount(4);
    second->SetPalletizeCount(4);
    Select({first});
    EXPECT_EQ(Text(Bar::IDC_TYPE_LABEL1), "装货数");
    EXPECT_EQ(Text(Bar::IDC_TYPE_VALUE1), "4");
    Select({first, second});
    EXPECT_EQ(B().GetKind(), Bar::KindPalletizing);
    // Both hold 4, yet the box is blank: with two stations selected the count is not shown even
    // when equal. The typed 6 still reaches both.
    EXPECT_EQ(Text(Bar::IDC_TYPE_VALUE1), "");
    ASSERT_TRUE(B().UserSetText(Bar::IDC_TYPE_VALUE1, "6"));
    ASSERT_TRUE(Press());
    EXPECT_EQ(first->GetPalletizeCount(), 6);
    EXPECT_EQ(second->GetPalletizeCount(), 6);
}
