// The crane's location markers (a location box per cell, switching a cell, drawing, removal) and
// its location queries and location-master lines.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "CraneTestSupport.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/GLEditLocationBox.h"
#include "fw/DateTime.h"

namespace {

// A crane of 2 banks x 4 bays x 3 levels in a document.
class CraneMarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        crane = AddCraneToDocument(doc, 4, 3);
    }
    // Looks a marker up by rack side, bay and level, each counted from 1; the side is not shifted
    // by the bank start number. Returns null when there is no such marker, as when the markers are
    // hidden. The unchecked cast relies on the crane's list holding location boxes alone.
    CGLEditLocationBox* Marker(int bank, int bay, int level) {
        for (CObject* o : crane->GetLocationMarkers()) {
            auto* box = static_cast<CGLEditLocationBox*>(o);
            if (box->GetBank() == bank && box->GetBay() == bay && box->GetLevel() == level) return box;
        }
        return nullptr;
    }
    // The colour the box leaves current after drawing itself.
    std::array<float, 3> DrawnColour(CGLEditLocationBox* box) {
        // The state is reset first, so the colour read back comes from this box's drawing and not
        // from an earlier one. OpenGL returns four components, hence the array of four; alpha is
        // dropped. A test must make sure of a GL context before calling this.
        GlTestContext::Get()->Reset();
        box->Draw(nullptr, 1, 1);
        GLfloat c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        return {c[0], c[1], c[2]};
    }
    int MarkersInModel() {
        int n = 0;
        // The model also holds the crane and its pallets, so a checked cast picks out the markers.
        for (CObject* o : doc.GetModelList()) n += DynamicDownCast<CGLEditLocationBox>(o) ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the document goes before the scratch directory it
    // was declared after.
    ScratchDir dir;
    CKorvexDoc doc;
    CGLCrane* crane = nullptr;
};

}  // namespace

TEST_F(CraneMarkerTest, EveryCellGetsALockedBoxOfItsSizeNamedFromTheDocument) {
    // The cell is disabled before the markers appear, to show that a new box takes over the cell's
    // state instead of resetting it.
    crane->SetCellStatus(2, 4, 3, CGLCrane::kCellDisabled);
    crane->ShowLocationMarkers(1);
    EXPECT_EQ(crane->GetMarkersShown(), 1);
    // 2 banks x 4 bays x 3 levels make 24 boxes.
    ASSERT_EQ(crane->GetLocationMarkers().GetCount(), 24);
    EXPECT_EQ(MarkersInModel(), 24);
    CString next;
    doc.MakeUniqueName("EDIT_", next);
    // Asking for a name uses up a number, so it is handed back to leave the numbering as it was.
    // The 24 boxes take 00002 to 00025, which makes 00026 the next free name.
    doc.ReleaseUniqueName(doc.GetRunningNumber(), next);
    CGLEditLocationBox* first = Marker(1, 1, 1);
    ASSERT_NE(first, nullptr);
    // "EDIT_" and five digits, counted on from the document's running number.
    EXPECT_EQ(first->GetName(), "EDIT_00002");
    EXPECT_EQ(next, "EDIT_00026");
    EXPECT_TRUE(first->IsLocked());
    EXPECT_EQ(first->IsDrawable(), 0);
    EXPECT_EQ(first->GetParent(), crane);
    // Length and width change places: the box's length is the cell's width and its width the
    // cell's length.
    EXPECT_FLOAT_EQ(first->GetLength(), crane->GetRackCellWidth());
    EXPECT_FLOAT_EQ(first->GetHeight(), crane->GetLevelClearHeight(1));
    EXPECT_FLOAT_EQ(first->GetWidth(), crane->GetRackCellLength());
    EXPECT_EQ(first->GetLocationState(), 0);
    // A disabled cell shows as state 1 on its box, a usable one as 0.
    EXPECT_EQ(Marker(2, 4, 3)->GetLocationState(), 1);
    // The disabled cell stays disabled: its box handed its state back.
    EXPECT_EQ(crane->GetCellStatus(2, 4, 3), CGLCrane::kCellDisabled);

    // Off: the boxes leave the model and their numbers are free again.
    crane->ShowLocationMarkers(0);
    EXPECT_EQ(crane->GetLocationMarkers().GetCount(), 0);
    EXPECT_EQ(MarkersInModel(), 0);
    CString name;
    doc.MakeUniqueName("EDIT_", name);
    EXPECT_EQ(name, "EDIT_00002");
}

// A box passes its state on to its cell at once, so the crane's validity check changes with it.
// Drawing shows it in the red component, 0.8 when enabled and 0.4 when disabled; green and blue
// stay at 0.1.
TEST_F(CraneMarkerTest, SwitchingABoxWritesItsWholeStateIntoTheCellAndChangesItsColour) {
    KX_REQUIRE_GL();
    crane->ShowLocationMarkers(1);
    CGLEditLocationBox* box = Marker(1, 3, 2);
    ASSERT_NE(box, nullptr);
    const auto on = DrawnColour(box);
    EXPECT_FLOAT_EQ(on[0], 0.8f);
    EXPECT_FLOAT_EQ(on[1], 0.1f);
    EXPECT_FLOAT_EQ(on[2], 0.1f);
    box->SetLocationEnabled(false);
    EXPECT_FALSE(crane->IsValidLocation(1, 3, 2));
    const auto off = DrawnColour(box);
    EXPECT_FLOAT_EQ(off[0], 0.4f);
    EXPECT_FLOAT_EQ(off[1], 0.1f);
    EXPECT_FLOAT_EQ(off[2], 0.1f);
    box->SetLocationEnabled(true);
    EXPECT_TRUE(crane->IsValidLocation(1, 3, 2));

    // The whole state goes to the cell: 4 switched invalid is 5; valid again clears the reservation.
    box->SetLocationState(4);
    // Disabling adds 1 to what is already there, so 4 becomes 5 in the box and in the cell.
    box->SetLocationEnabled(false);
    EXPECT_EQ(box->GetLocationState(), 5);
    EXPECT_EQ(crane->GetCellStatus(1, 3, 2), 5);
    // Enabling takes away just the 1: the cell goes from 5 back to 4.
    box->SetLocationEnabled(true);
    EXPECT_EQ(crane->GetCellStatus(1, 3, 2), 4);

    // A box without a crane only changes itself.
    CGLEditLocationBox loose(0, 0, 0, "EDIT_LOOSE", "", 900, 1, 1, 1, 0.8f, 0.1f, 0.1f, nullptr, nullptr);
    loose.SetLocationEnabled(false);
    EXPECT_EQ(loose.GetLocationState(), 1);
}

// Markers are numbered by rack side, location queries by bank. With a bank start of 2, side 1 is
// bank 1 + 2 - 1 = 2 and side 2 is bank 3, so switching off side 1's box must leave bank 3 valid.
TEST_F(CraneMarkerTest, ABankStartOfTwoPutsSideOneOnBankTwo) {
    crane->SetBankStartNumber(2);
    crane->ShowLocationMarkers(1);
    Marker(1, 4, 2)->SetLocationEnabled(false);
    EXPECT_FALSE(crane->IsValidLocation(2, 4, 2));
    EXPECT_TRUE(crane->IsValidLocation(3, 4, 2));
}

// Shrinking from 8 bays to 6 keeps the pallet in bay 6, now the last one, and removes the one in
// bay 7 from the model and from the rack side's list. The new bay count is followed by
// UpdateRackLayout each time.
TEST_F(CraneMarkerTest, AResizeRemovesTheMarkersAndThePalletsWhoseCellsAreGone) {
    crane->SetBayCount(8);
    crane->UpdateRackLayout();
    CGLElement* pallets[2] = {};
    for (int bay : {6, 7}) {
        auto* pallet = new CGLPalletOfBara;
        pallet->SetBankBayLevel(1, bay, 1);
        doc.AddElement(pallet, TRUE);
        // A stored pallet is recorded in three places: the document's model, the list of its rack
        // side and the cell itself. The setup fills in each of them by hand.
        crane->GetRackSide(1).AddTail(pallet);
        crane->SetCellLoad(1, bay, 1, pallet);
        pallets[bay - 6] = pallet;
        pallet->SetDeviceNameEx(bay == 6 ? "PALLET_6" : "PALLET_7", FALSE);
    }
    crane->ShowLocationMarkers(1);
    crane->SetBayCount(6);
    crane->UpdateRackLayout();
    // The layout update hides the markers itself, since boxes made for the old cells would no
    // longer match the rack.
    EXPECT_EQ(crane->GetMarkersShown(), 0);
    EXPECT_EQ(MarkersInModel(), 0);
    EXPECT_EQ(crane->GetCellLoad(1, 6, 1), pallets[0]);
    EXPECT_TRUE(doc.IsInModel(pallets[0]));
    EXPECT_EQ(crane->GetRackSide(1).GetCount(), 1);
    int palletsInModel = 0;
    // The removed pallet's pointer is not used again, as the object may no longer exist; counting
    // by type shows that one pallet is left.
    for (CObject* o : doc.GetModelList()) palletsInModel += DynamicDownCast<CGLPalletOfBara>(o) ? 1 : 0;
    EXPECT_EQ(palletsInModel, 1);
}

// The pallet is put in the rack side's list but not in a cell, so being listed is enough for it to
// go with the crane.
TEST_F(CraneMarkerTest, DeletingTheCraneTakesItsPalletsAndMarkersOutOfTheModel) {
    auto* pallet = new CGLPalletOfBara;
    pallet->SetBankBayLevel(2, 1, 1);
    doc.AddElement(pallet, TRUE);
    crane->GetRackSide(2).AddTail(pallet);
    crane->ShowLocationMarkers(1);
    const int before = doc.GetModelList().GetCount();
    doc.RemoveElement(crane, 1);
    // The model held the crane, one pallet and 24 markers, 26 elements in all, and removing the
    // crane empties it.
    EXPECT_EQ(doc.GetModelList().GetCount(), before - 1 - 1 - 24);
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
}

// Mind which bank number a query uses. With a bank start of 3 the pallet on side 2 is in bank 2 +
// 3 - 1 = 4: FindLoadLocation reports 4, while ListLoadLocations writes the side number, 02.
TEST_F(CraneMarkerTest, QueriesNameLoadsByBarcodeGroupTextAndSortCode) {
    crane->SetJobArea("A1");
    crane->SetBankStartNumber(3);
    crane->SetBayCount(6);
    crane->UpdateRackLayout();
    auto* pallet = new CGLPalletOfBara;
    pallet->SetBarcode("K7");
    pallet->SetGroupText("G");
    pallet->SetBankBayLevel(2, 5, 3);
    doc.AddElement(pallet, TRUE);
    crane->GetRackSide(2).AddTail(pallet);
    crane->SetCellLoad(2, 5, 3, pallet);

    CString area;
    int bank = 0, bay = 0, level = 0;
    ASSERT_TRUE(crane->FindLoadLocation("K7", area, bank, bay, level));
    EXPECT_EQ(area, "A1");
    EXPECT_EQ((std::array<int, 3>{bank, bay, level}), (std::array<int, 3>{4, 5, 3}));
    // A failed search overwrites its outputs, so the area comes back empty and the three numbers 0
    // instead of keeping the previous hit.
    EXPECT_FALSE(crane->FindLoadLocation("K8", area, bank, bay, level));
    EXPECT_EQ(area, "");
    EXPECT_EQ(bank + bay + level, 0);

    CStringList list;
    list.AddTail("stale");
    // The list is cleared before it is filled: "stale" is gone afterwards, and a search without a
    // hit leaves it empty.
    crane->ListLoadLocations("G", list);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), "02-05-03");
    crane->ListLoadLocations("H", list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(crane->GetLocationName(), "A1");
    EXPECT_EQ(crane->FormatLocationName(4, 5, 3), "A1-04-05-03");
}

TEST_F(CraneMarkerTest, LocationMasterLinesListEveryCellLevelFastest) {
    // The detailed lines carry the current time twice, so the clock is fixed for the length of the
    // test.
    fw::ManualClock clock(COleDateTime(2004, 9, 9, 14, 3, 27));
    fw::ScopedClock scoped(clock);
    doc.SetModelCode("M01");
    crane->SetJobArea("A1");
    crane->SetBankStartNumber(3);

    CString plain;
    crane->WriteLocationMasterLines("TXT", plain, 0);
    EXPECT_EQ(plain.Left(24), "A1-03-01-01, TXT\nA1-03-0");
    // A plain line has 17 characters including its line break, so the second line begins at
    // position 17. It differs from the first in the level, which shows that the level runs
    // fastest.
    EXPECT_EQ(plain.Find("A1-03-01-02, TXT\n"), 17);
    int lines = 0;
    for (char c : plain.str()) lines += c == '\n';
    EXPECT_EQ(lines, 24);

    CString detailed;
    crane->WriteLocationMasterLines("TXT", detailed, 1);
    const CString now = "14:03:27 2004/09/09";
    // Without a linked manager the fourth field stays empty; further down JM1 appears in that
    // place.
    EXPECT_EQ(detailed.Left(detailed.Find("\n") + 1),
              "M01,A1-03-01-01,TXT,,01,1,0,0,0,1," + now + "," + now + "\n");

    // One line per job manager linked on "ControlConnect8".
    CGLElement manager;
    manager.SetDeviceNameEx("JM1", FALSE);
    crane->GetControlLinks1().AddTail(new CLinkInfo("ControlConnect8", &manager));
    CString managed;
    crane->WriteLocationMasterLines("TXT", managed, 1);
    EXPECT_EQ(managed.Left(managed.Find("\n") + 1),
              "M01,A1-03-01-01,TXT,JM1,01,1,0,0,0,1," + now + "," + now + "\n");
    CStringList names;
    crane->ListJobManagerNames(names);
    ASSERT_EQ(names.GetCount(), 1);
    EXPECT_EQ(names.GetHead(), "JM1");
    // The test created this link itself and so deletes it, while the manager it points to still
    // exists.
    delete crane->GetControlLinks1().RemoveHead();
}

namespace {
// A stored load with a route text and a number of products of the kind "P".
class ProductLoad : public CGLElement {
public:
    ProductLoad(int side, int bay, int level, const char* route, int products) : m_route(route), m_products(products) {
        SetBankBayLevel(side, bay, level);
    }
    CString GetRouteText() override { return m_route; }
    // Answers for the kind "P" alone and ignores the second argument, so filtering by destination
    // has to happen in the crane.
    int SumChildProducts(CString kind, CString) override { return kind == "P" ? m_products : 0; }
    CString m_route;
    int m_products;
};
}  // namespace

TEST_F(CraneMarkerTest, LoadsLeaveTheirCellsAndAreCountedByProductAndPickedFromTheFullerSide) {
    crane->SetJobArea("A1");
    ProductLoad a(1, 2, 1, "R", 3), b(2, 4, 3, "R", 5), c(2, 1, 1, "S", 7), empty(2, 2, 2, "R", 0);
    // The loads are local objects that the crane refers to by pointer, in the side list as well as
    // in the cell.
    for (ProductLoad* load : {&a, &b, &c, &empty}) {
        crane->GetRackSide(load->GetBank()).AddTail(load);
        crane->SetCellLoad(load->GetBank(), load->GetBay(), load->GetLevel(), load);
    }
    b.SetDestination("D1");
    CStringList names;
    // Route R takes in a with 3 and b with 5, together 8. The load c has another route, and the
    // one without products is not listed. Asking for destination D1 leaves b's 5.
    EXPECT_EQ(crane->ListProductLocations("P", "", "R", names), 8);
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_EQ(names.GetHead(), "A1-01-02-01");
    EXPECT_EQ(names.GetTail(), "A1-02-04-03");
    names.RemoveAll();
    EXPECT_EQ(crane->ListProductLocations("P", "D1", "R", names), 5);

    // Side 2 holds more: the pick comes from there.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(crane->PickRandomRackSide()->GetBank(), 2);

    // The flag makes the cell's status non-zero, so the 0 expected below shows that taking the
    // load clears the status along with the pointer.
    crane->SetCellFlag4(2, 4, 3, true);
    EXPECT_EQ(crane->TakeLoadFromCell(2, 4, 3), &b);
    EXPECT_EQ(crane->GetCellLoad(2, 4, 3), nullptr);
    EXPECT_EQ(crane->GetCellStatus(2, 4, 3), 0);
    EXPECT_EQ(crane->GetRackSide(2).Find(&b), nullptr);
    // An empty cell and a bank outside the rack both give null.
    EXPECT_EQ(crane->TakeLoadFromCell(2, 4, 3), nullptr);
    EXPECT_EQ(crane->TakeLoadFromCell(3, 1, 1), nullptr);
    // Two identical calls give different answers, so this call changes something and must not be
    // used as a plain query.
    EXPECT_TRUE(crane->CheckLoadLocation(&a));
    EXPECT_FALSE(crane->CheckLoadLocation(&a));
    // The loads end with this test but the crane does not, so its side lists let go of them here.
    // With both sides empty there is nothing to pick, and the result is null.
    crane->GetRackSide(1).RemoveAll();
    crane->GetRackSide(2).RemoveAll();
    EXPECT_EQ(crane->PickRandomRackSide(), nullptr);
}
