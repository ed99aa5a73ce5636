// The stock input/output point: its creation by command on a rack, the type switch, its record,
// its moves and positions in its rack's frame, the shared access of its aisle group, the group
// highlight, its sheet, its menus and its drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/TopDownGlView.h"
#include "core/ElementContextMenus.h"
#include "core/doc/AddDeviceTable.h"
#include "core/undo/UndoManager.h"
#include "custom/pradol/PradolDummy.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/storage/StockLocationFixture.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

using StockIOPointTest = StockLocationFixture;

// Copies the archive's buffer into a string so that a record can be compared whole, cut with
// substr and patched by index. The iterator constructor keeps embedded zero bytes.
std::string Bytes(const CArchive& ar) { return std::string(ar.GetBuffer().begin(), ar.GetBuffer().end()); }

// Looks at the direct items of the popup; entries of nested menus are not searched.
bool PopupHolds(int index, UINT id) {
    const MenuItem popup = LoadElementPopup(index);
    for (const MenuItem& item : popup.items)
        if (item.id == id) return true;
    return false;
}

TEST_F(StockIOPointTest, TheAddCommandFilesAPointOnTheCurrentRackAsOneUndoStep) {
    CGLRack* rack = AddRack("R1", 1, 1);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    const AddDeviceRow* row = FindAddDeviceRow(33724);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));

    // Any other current element: nothing.
    const int models = doc.GetModelList().GetCount();
    doc.SelectElement(stock);
    // Execute returns TRUE although the stock is current and no point can be made: the result
    // tells that the command was handled, not that something was added. The model count is what
    // shows the refusal.
    EXPECT_TRUE(commands.Execute(33724));
    EXPECT_EQ(doc.GetModelList().GetCount(), models);

    // The stock leaves the selection first, so that the rack alone is selected when the command
    // runs.
    doc.ClearSelection();
    doc.SelectElement(rack);
    // Read after the refused command, so the +1 checked below counts the one successful add and
    // nothing else.
    const int undo = doc.GetUndoManager()->GetUndoCount();
    ASSERT_TRUE(commands.Execute(33724));
    ASSERT_EQ(rack->GetIOPoints().GetCount(), 1);
    auto* point = dynamic_cast<CGLStockIOpoint*>(rack->GetIOPoints().GetHead());
    ASSERT_TRUE(point);
    // Named with the prefix and its running number, the model's next.
    CString expected;
    // Padded to five digits: element number 7 gives STOCK_IO_POINT_00007.
    expected.Format("STOCK_IO_POINT_%05d", point->GetElementNumber());
    EXPECT_EQ(point->GetName(), expected);
    // The rack's list and the document's name lookup must lead to the same object, as the point is
    // filed in both.
    EXPECT_EQ(doc.FindElementByName(expected), point);
    EXPECT_FALSE(point->IsDrawable());
    EXPECT_EQ(point->GetParent(), rack);
    EXPECT_EQ(point->GetDocument(), &doc);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 1);
    EXPECT_EQ(point->GetIOPointType(), 0);
    EXPECT_FLOAT_EQ(point->GetLength(), 0.25f);
    EXPECT_FLOAT_EQ(point->GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(point->GetHeight(), 0.05f);

    // A second point goes past the rack's far end, facing back.
    ASSERT_TRUE(commands.Execute(33724));
    ASSERT_EQ(rack->GetIOPoints().GetCount(), 2);
    auto* second = static_cast<CGLStockIOpoint*>(rack->GetIOPoints().GetTail());
    EXPECT_EQ(second->GetElementNumber(), point->GetElementNumber() + 1);
    // The points stand 0.25 beyond either end of the rack, along Z. With a rack 10 long the first
    // lies at -0.25 and the second at 10.25.
    EXPECT_FLOAT_EQ(point->GetZ(), -0.25f);
    EXPECT_FLOAT_EQ(second->GetZ(), 0.25f + rack->GetRackLength());
    // This number starts at 0 on the rack and is separate from the element number checked above.
    EXPECT_EQ(point->GetIOPointNumber(), 0);
    EXPECT_EQ(second->GetIOPointNumber(), 1);

    // Deleting a point takes it off its rack.
    doc.RemoveElement(second, 1);
    // The removal goes through the document, so the rack's list has to be updated with it;
    // otherwise it would keep a pointer to a removed element.
    EXPECT_EQ(rack->GetIOPoints().GetCount(), 1);
}

TEST_F(StockIOPointTest, TheSwitchCommandCyclesThePointsTypeOrEveryPointOfTheRack) {
    CGLRack* rack = AddRack("R1", 1, 1);
    CGLStockIOpoint* point = AddPoint(rack, 0, 0.0f, 0.0f);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // Asked before this test selects anything: the command is enabled without a selected point or
    // rack.
    EXPECT_TRUE(commands.Update(33725).m_bEnabled);
    doc.SelectElement(point);
    // The point starts at type 0, and the cycle runs 0, 1, 2 and back to 0, so three presses bring
    // it round.
    for (int expected : {1, 2, 0}) {
        ASSERT_TRUE(commands.Execute(33725));
        EXPECT_EQ(point->GetIOPointType(), expected);
    }
    // On the rack, every point of it goes on: three times brings them back.
    CGLStockIOpoint* second = AddPoint(rack, 1, 0.0f, 0.0f);
    CGLRack* other = AddRack("R2", 2, 1);
    CGLStockIOpoint* elsewhere = AddPoint(other, 0, 0.0f, 0.0f);
    // Drops the point selected for the first half, so that the command acts on the rack.
    doc.ClearSelection();
    doc.SelectElement(rack);
    for (auto [first, next] : {std::pair{1, 2}, std::pair{2, 0}, std::pair{0, 1}}) {
        ASSERT_TRUE(commands.Execute(33725));
        EXPECT_EQ(point->GetIOPointType(), first);
        EXPECT_EQ(second->GetIOPointType(), next);
    }
    EXPECT_EQ(elsewhere->GetIOPointType(), 0);  // another rack's point stays

    // The rack's pop-up offers a new point and the switch, the point's pop-up the switch.
    EXPECT_TRUE(PopupHolds(141, 33724));
    EXPECT_TRUE(PopupHolds(141, 33725));
    EXPECT_TRUE(PopupHolds(142, 33725));
}

TEST_F(StockIOPointTest, TheRecordKeepsTheTypeFromVersionTwoOn) {
    CGLStockIOpoint point;
    point.SetIOPointType(2);
    point.SetPosition(1.0f, 2.0f, 3.0f);
    CArchive first;
    point.Serialize(first);
    const std::string bytes = Bytes(first);
    ASSERT_GE(bytes.size(), 12u);
    // The last 12 bytes are three little-endian 32-bit values: 2, 0 and 2. The first is the
    // version, which is patched further down, and the last is the type.
    const std::string tail = bytes.substr(bytes.size() - 12);
    // The explicit length is needed: without it the string would end at the first zero byte, after
    // one character.
    EXPECT_EQ(tail, std::string("\x02\0\0\0\0\0\0\0\x02\0\0\0", 12));

    CGLStockIOpoint loaded;
    CArchive in(first.GetBuffer());
    loaded.Serialize(in);
    // Loading must use up exactly what was written, and writing the loaded point again must give
    // the same bytes. Together they catch a field that is read but not written, or the reverse.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetIOPointType(), 2);
    CArchive second;
    loaded.Serialize(second);
    EXPECT_EQ(Bytes(second), bytes);

    // A version-1 record has no type: the point serves both ways.
    std::string old = bytes.substr(0, bytes.size() - 4);
    // The four type bytes are already cut off, so the version stands 8 bytes from the new end. For
    // a record of N bytes, old has N - 4, and this index is N - 12, the first byte of the tail
    // checked above. Changing the low byte is enough to turn 2 into 1.
    old[old.size() - 8] = '\x01';
    CGLStockIOpoint older;
    // Set to something other than 0 beforehand, so that the 0 expected afterwards must come from
    // loading the old record and not from the constructor.
    older.SetIOPointType(1);
    CArchive oldIn(std::vector<uint8_t>(old.begin(), old.end()));
    older.Serialize(oldIn);
    EXPECT_TRUE(oldIn.IsAtEnd());
    EXPECT_EQ(older.GetIOPointType(), 0);
}

TEST_F(StockIOPointTest, MovesAndPositionsFollowTheRacksFrame) {
    CGLRack* rack = AddRack("R1", 1, 1);
    CGLStockIOpoint* point = AddPoint(rack, 0, 1.0f, 1.0f);
    rack->SetRotation(0.0f, 90.0f, 0.0f);
    // The delta is turned into the rack's frame before it is added to the stored position: with
    // the rack at 90 degrees, (1, 0) in X and Z becomes (0, 1), so Z goes from 1 to 2 and X stays.
    point->MoveBy(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(point->GetX(), 1.0f, 1e-5);
    EXPECT_NEAR(point->GetZ(), 2.0f, 1e-5);
    // The stock's turn adds to the rack's.
    stock->SetRotation(0.0f, 90.0f, 0.0f);
    // 90 degrees of the stock and 90 of the rack make 180, so the same delta now becomes (-1, 0)
    // and X falls from 1 to 0.
    point->MoveBy(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(point->GetX(), 0.0f, 1e-5);
    EXPECT_NEAR(point->GetZ(), 2.0f, 1e-5);

    // Both turns are undone so that the positions below are plain sums: 2 + 1 = 3 in X and 3 + 1 =
    // 4 in Z.
    stock->SetRotation(0.0f, 0.0f, 0.0f);
    rack->SetRotation(0.0f, 0.0f, 0.0f);
    rack->SetPosition(2.0f, 0.0f, 3.0f);
    point->SetPosition(1.0f, 0.0f, 1.0f);
    float x = 0, y = 0, z = 0;
    point->GetPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(z, 4.0f);
    // The exit position lies 0.25 past the point's position along Z and the centre position 0.25
    // before it, hence 4.25 and 3.75.
    point->GetExitPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(z, 4.25f);
    point->GetCenterPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(z, 3.75f);

    // Without a rack: the delta unchanged and every position the point's own.
    CGLStockIOpoint loose;
    loose.SetPosition(1.0f, 0.0f, 1.0f);
    loose.MoveBy(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(loose.GetX(), 2.0f);
    // z still holds 3.75 from the rack's case, so the 1 expected here has to be written by the
    // call.
    loose.GetExitPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(z, 1.0f);
    loose.GetCenterPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(z, 1.0f);
}

TEST_F(StockIOPointTest, WorkersShareTheAccessRecordsOfTheAisleGroup) {
    CGLStockIOpoint loose;
    CGLElement worker1, worker2;
    int full = 7, managed = 7;
    // Without a rack there is no limit to apply: the reservation is granted although the capacity
    // reads 0.
    EXPECT_EQ(loose.ReserveAccess(&worker1, "01-01-01", &full, &managed, 0, 0), 1);
    EXPECT_EQ(loose.GetAccessCapacity("01-01-01", &worker1), 0);
    EXPECT_EQ(loose.GetStockMember(), 0);

    CGLRack* first = AddRack("R1", 1, 1);
    CGLRack* second = AddRack("R2", 2, 1);
    first->SetStreetGroupText("G");
    second->SetStreetGroupText("G");
    CGLStockIOpoint* a = AddPoint(first, 1, 0.0f, 0.0f);
    CGLStockIOpoint* b = AddPoint(second, 0, 0.0f, 0.0f);
    stock->SetStreetAccessLimit(3);
    EXPECT_EQ(b->GetAccessCapacity("01-01-01", &worker1), 3);  // the rack's limit is 0
    // Access control is on just for the membership check; the reservations below run with it off
    // again.
    second->SetAccessControl(1);
    EXPECT_EQ(b->GetStockMember(), 1);
    second->SetAccessControl(0);

    // With a limit of 1 a single worker fills the aisle, so the next request shows whether the two
    // points share their records.
    first->SetCellAccessLimit(1);
    second->SetCellAccessLimit(1);
    EXPECT_EQ(a->ReserveAccess(&worker1, "AISLE", &full, &managed, 0, 0), 1);
    EXPECT_EQ(full, 1);
    // The full mark goes to both racks of the group, not just to the one whose point was asked.
    for (CGLRack* rack : {first, second}) EXPECT_EQ(rack->GetGroupFull(), 1);
    // The second worker asks through the other point: the same records, so it waits.
    EXPECT_EQ(b->ReserveAccess(&worker2, "AISLE", &full, &managed, 0, 0), 0);
    int occupied = 7;
    // worker1 reserved through a and is released through b. This works because both points reach
    // the same records, and it frees the one place for worker2.
    b->ReleaseAccess(&worker1, "AISLE", &full, &occupied);
    EXPECT_EQ(b->ReserveAccess(&worker2, "AISLE", &full, &managed, 0, 0), 1);
    EXPECT_EQ(second->GetGroupFull(), 1);
    // The records are the first entrance point's; the other point keeps none.
    EXPECT_NE(a->FindOccupancy("AISLE"), nullptr);
    EXPECT_EQ(b->FindOccupancy("AISLE"), nullptr);
}

TEST_F(StockIOPointTest, TheGroupsBarriersShowTheAccessLimitWhileAWorkerHoldsTheAisle) {
    CGLRack* first = AddRack("R1", 1, 1);
    CGLRack* second = AddRack("R2", 2, 1);
    CPradolDummy* barriers[2] = {};
    int i = 0;
    for (CGLRack* rack : {first, second}) {
        rack->SetStreetGroupText("G");
        rack->SetCellAccessLimit(1);
        auto* barrier = new CPradolDummy(0.0f, 0.0f, 0.0f, "B", "", 0, 1.0f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, nullptr, &doc);
        rack->SetBarrierElement(barrier);
        doc.AddElement(barrier, TRUE);
        barriers[i++] = barrier;
    }
    // The second rack has no point of its own; its barrier must follow through the shared group
    // text.
    CGLStockIOpoint* entrance = AddPoint(first, 1, 0.0f, 0.0f);
    CGLElement worker;
    int full = 0, managed = 0, occupied = 0;
    ASSERT_EQ(entrance->ReserveAccess(&worker, "01-01-01", &full, &managed, 0, 0), 1);
    for (CPradolDummy* barrier : barriers) {
        EXPECT_EQ(barrier->IsAccessLimited(), 1);  // drawn in colour 2
        // The barrier shows the value the reservation handed back in managed.
        EXPECT_EQ(barrier->GetAccessLimitValue(), managed);
    }
    entrance->ReleaseAccess(&worker, "01-01-01", &full, &occupied);
    for (CPradolDummy* barrier : barriers) {
        EXPECT_EQ(barrier->IsAccessLimited(), 0);  // colour 1 again
        EXPECT_EQ(barrier->GetAccessLimitValue(), 0);
    }
}

TEST_F(StockIOPointTest, ShowingLinksTintsTheRacksOfTheAisleGroup) {
    CGLRack* first = AddRack("R1", 1, 1);
    CGLRack* second = AddRack("R2", 2, 1);
    CGLRack* third = AddRack("R3", 3, 1);
    first->SetStreetGroupText("G");
    second->SetStreetGroupText("G");
    CGLStockIOpoint* point = AddPoint(second, 0, 0.0f, 0.0f);
    point->HighlightLinkedElements(TRUE);
    // The point's own rack gets code 4, the other rack of its group 6, and a rack outside the
    // group keeps 0.
    EXPECT_EQ(first->GetHighlightCode(), 6);
    EXPECT_EQ(second->GetHighlightCode(), 4);
    EXPECT_EQ(third->GetHighlightCode(), 0);
    point->HighlightLinkedElements(FALSE);
    for (CGLRack* rack : {first, second, third}) EXPECT_EQ(rack->GetHighlightCode(), 0);
}

TEST_F(StockIOPointTest, TheSheetOffersTheThreeTypesAndApplySetsTheType) {
    CGLStockIOpoint point;
    ASSERT_EQ(point.EditProperties(), 1);
    CGeneralDialog* sheet = point.GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Stock IO Point"));
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[3], "宽度");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[2], "颜色2");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[3], "颜色3");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "切换装货/卸货模式");
    const char* choices[] = {"进出口", "入口", "出口"};
    // Labels count from 1 and types from 0, so label i + 1 names type i. The selection field holds
    // the type itself: 2 below picks the third label.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet->m_parameterPage.m_strChoiceLabel[i + 1], choices[i]) << i;
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 0);
    sheet->m_parameterPage.m_nSelect[1] = 2;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(point.GetIOPointType(), 2);
    EXPECT_EQ(point.EditProperties(), 1);
    // Opening the properties again hands back the existing sheet instead of building a second one.
    EXPECT_EQ(point.GetPropertySheet(), sheet);
}

TEST_F(StockIOPointTest, TheArrowsShowTheType) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLStockIOpoint point;
    // The size fixes where the probed spots fall: with half sizes of 0.6 and 0.75, (0.55, 0.6) is
    // a bare corner of the plate, while the spots at 0.35 and -0.35 lie within the arrows.
    point.SetLength(1.2f);
    point.SetWidth(1.5f);
    const std::array<int, 3> entrance{204, 26, 26}, exit{204, 128, 26}, plate{153, 204, 128};
    // Allows one step per channel, because a fraction such as 0.1 of 255 is 25.5 and may be
    // rounded either way.
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 1) return false;
        return true;
    };
    struct Case {
        int type;
        bool entranceShown, exitShown;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        point.SetIOPointType(c.type);
        // Clears each time, so that an arrow drawn for the previous type cannot be read as one of
        // this type.
        top_down_gl::Clear();
        point.Draw(nullptr, 1, 1);
        const std::array<int, 3> ahead = top_down_gl::ColourAt(0.05f, 0.35f);
        const std::array<int, 3> behind = top_down_gl::ColourAt(0.05f, -0.35f);
        // Where an arrow is left out, the plate's colour shows at its spot.
        EXPECT_TRUE(near(ahead, c.entranceShown ? entrance : plate)) << c.type << ": " << ahead[0] << "," << ahead[1];
        EXPECT_TRUE(near(behind, c.exitShown ? exit : plate)) << c.type << ": " << behind[0] << "," << behind[1];
        EXPECT_TRUE(near(top_down_gl::ColourAt(0.55f, 0.6f), plate)) << c.type;
    }
    // The checks in the loop are EXPECTs, which do not return on failure, so a successful Begin is
    // still matched by this End.
    top_down_gl::End();
}

} // namespace
