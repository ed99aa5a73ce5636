// The picking cart: its two shelves, the routing of cartons to the containers on it, finding and
// taking loads by barcode, reset, its record and its creation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ScratchDir.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Places are load centres, measured from the middle of the shelf, so a shelf of length 1 runs from
// -0.5 to 0.5.
struct Point {
    float x, z;
};

// The first check's six places on the lower shelf, then the upper shelf's first row and the start
// of its second: (x, z) with y 0.
const Point kLowerPlaces[6] = {{-0.3f, -0.35f},       {0.12f, -0.35f},       {-0.2666667f, -0.03f},
                               {0.1533333f, -0.03f}, {-0.2666667f, 0.29f}, {0.1533333f, 0.29f}};
// The first pallet touches the corner: -0.5 + 0.4 / 2 = -0.3 and -0.5 + 0.3 / 2 = -0.35. The next
// leaves a gap of 0.02, giving 0.12. The second row starts a thirtieth in, so x is -0.5 + 0.0333 +
// 0.2 = -0.2667.
const Point kUpperPlaces[3] = {{-0.3f, -0.35f}, {0.12f, -0.35f}, {-0.2666667f, -0.03f}};

class PickingCartTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLPickingCart* cart = nullptr;
    // Shared by Pallet and Box, so names and element numbers do not repeat within a test. Numbers
    // start at 101, clear of the cart's 1.
    int made = 0;

    void SetUp() override {
        cart = new CGLPickingCart(0, 0, 0, "PICKING_CART_00001", 1, &doc, nullptr);
        doc.AddElement(cart, TRUE);
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT may leave the property sheet open, so it is closed
        // here.
        if (cart && cart->GetPropertySheet()) cart->DestroyProperties();
    }
    // A pallet 0.4 long, 0.3 wide and 0.2 high unless told otherwise.
    CGLPallet* Pallet(const char* barcode = "", float length = 0.4f, float width = 0.3f, float height = 0.2f) {
        ++made;
        auto* pallet = new CGLPallet(0, 0, 0, FormatString("PALLET_%05d", made), 100 + made, &doc, nullptr);
        pallet->SetDimensions(length, width, height);
        pallet->SetBarcode(barcode);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
    CGLBox* Box(float length, float width, float height) {
        ++made;
        // The constructor takes height before width, the reverse of this helper's own parameters.
        // Swapping them would change both the row spacing and the layer height that the tests
        // expect.
        auto* box = new CGLBox(0, 0, 0, FormatString("BOX_%05d", made), "", 100 + made, length, height, width, 1, 0,
                               0, nullptr);
        doc.AddElement(box, TRUE);
        return box;
    }
    // The destination is what the cart compares with a container's barcode when it routes a
    // carton. The carton comes from the document's own factory, so no AddElement call follows.
    CGLBoxOfCarton* Carton(const char* destination) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode("P1");
        carton->SetQuantity(1);
        carton->SetDestination(destination);
        return carton;
    }
    // Offers n pallets of the first check's size; answers those taken.
    std::vector<CGLElement*> OfferPallets(int n) {
        std::vector<CGLElement*> taken;
        for (int i = 0; i < n; ++i) {
            CGLPallet* p = Pallet();
            // A refused pallet is left out of the answer but stays in the document, so callers
            // compare the size of the answer with n.
            if (cart->AcceptLoad(p)) taken.push_back(p);
        }
        return taken;
    }
    static void ExpectAt(CGLElement* load, float x, float y, float z, const char* what) {
        EXPECT_NEAR(load->GetX(), x, 1e-5) << what;
        EXPECT_NEAR(load->GetY(), y, 1e-5) << what;
        EXPECT_NEAR(load->GetZ(), z, 1e-5) << what;
    }
};

// Two pallets and their gap use 0.82 of the length, so a third does not fit in the row. Three rows
// use 0.3 * 3 + 0.02 * 2 = 0.94 of the width, so a fourth does not fit either. That makes six
// below, and the seventh goes up.
TEST_F(PickingCartTest, PalletsFillTheLowerShelfInThreeRowsThenTheUpperShelf) {
    const std::vector<CGLElement*> taken = OfferPallets(9);
    ASSERT_EQ(taken.size(), 9u);
    ASSERT_EQ(cart->GetLowerShelf().GetCount(), 6);
    ASSERT_EQ(cart->GetUpperShelf().GetCount(), 3);
    for (int i = 0; i < 6; ++i) {
        // The shelf list keeps the order of acceptance, which lets index i stand for the i-th
        // place.
        EXPECT_EQ(cart->GetLowerShelf().GetAt(cart->GetLowerShelf().FindIndex(i)), taken[i]);
        ExpectAt(taken[i], kLowerPlaces[i].x, 0.0f, kLowerPlaces[i].z, "lower");
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cart->GetUpperShelf().GetAt(cart->GetUpperShelf().FindIndex(i)), taken[6 + i]);
        ExpectAt(taken[6 + i], kUpperPlaces[i].x, 0.0f, kUpperPlaces[i].z, "upper");
    }
    EXPECT_EQ(cart->GetLoadCount(), 9);
    for (CGLElement* load : taken) {
        EXPECT_EQ(load->GetParent(), cart);
        // A load on the cart is no longer drawable by itself; the cart's own Draw shows it.
        EXPECT_EQ(load->IsDrawable(), 0);
    }
    EXPECT_EQ(cart->HoldsContainers(), 1);
}

// The brace lists in the tests give the eight values in the order compared here. The comparison
// allows 1e-6 because the cursors are sums of floats.
void ExpectState(const CGLPickingCart::ShelfState& s, const CGLPickingCart::ShelfState& want, const char* what) {
    EXPECT_NEAR(s.rowCursor, want.rowCursor, 1e-6) << what;
    EXPECT_NEAR(s.layerFloor, want.layerFloor, 1e-6) << what;
    EXPECT_NEAR(s.rowPosition, want.rowPosition, 1e-6) << what;
    EXPECT_NEAR(s.rowFreeLength, want.rowFreeLength, 1e-6) << what;
    EXPECT_NEAR(s.freeHeight, want.freeHeight, 1e-6) << what;
    EXPECT_NEAR(s.freeWidth, want.freeWidth, 1e-6) << what;
    EXPECT_NEAR(s.rowWidest, want.rowWidest, 1e-6) << what;
    EXPECT_NEAR(s.layerTallest, want.layerTallest, 1e-6) << what;
}

TEST_F(PickingCartTest, ANewCartStandsReadyWithTheLowerShelfAThirtiethInAndTheUpperAtItsCorner) {
    EXPECT_FLOAT_EQ(cart->GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(cart->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(cart->GetHeight(), 1.0f);
    EXPECT_FLOAT_EQ(cart->GetColor1Green(), 0.8f);
    EXPECT_FLOAT_EQ(cart->GetColor2Red(), 0.25f);
    EXPECT_EQ(cart->GetBank(), 1);
    EXPECT_EQ(cart->GetBay(), 3);
    EXPECT_EQ(cart->GetLevel(), 3);
    EXPECT_EQ(cart->IsDrawable(), 1);
    EXPECT_EQ(cart->CanBeSelected(), 0);
    EXPECT_FLOAT_EQ(cart->GetEntrySpace(nullptr, nullptr), 10.0f);
    // A thirtieth of the cart's length of 1. What the cursor skips is taken off the free size, so
    // the two add up to 1 again.
    const float k = 0.0333333f;
    // Although this cursor stands a thirtieth in, the first load still goes to the very corner;
    // the offset shows in the later rows.
    ExpectState(cart->GetLowerShelfState(), {k, 0.0f, k, 1.0f - k, 1.0f, 1.0f - k, 0.0f, 0.0f}, "lower");
    ExpectState(cart->GetUpperShelfState(), {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}, "upper");
    // Made by its runtime class (opening a model), the upper shelf is the same.
    std::unique_ptr<CObject> created(CRuntimeClass::FromName("CGLPickingCart")->CreateObject());
    ExpectState(static_cast<CGLPickingCart*>(created.get())->GetUpperShelfState(),
                {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}, "created");
}

// The boxes of 0.3 x 0.2 x 0.25 lie three to a row, four rows across the lower shelf; the thirteenth
// finds no room for a fifth row and goes to the upper shelf.
TEST_F(PickingCartTest, BoxesFillFourRowsOfTheLowerShelfThenStartTheUpperShelf) {
    // Boxes 0.3 long with gaps of 0.02 are 0.32 apart, beginning at -0.5 + 0.15 = -0.35.
    const float xs[3] = {-0.35f, -0.03f, 0.29f};
    const float newRowXs[3] = {-0.3166667f, 0.0033333f, 0.3233333f};  // later rows start at L/30
    // Rows are 0.2 + 0.02 = 0.22 apart. A fifth would start at 0.88 and end at 1.08, beyond the
    // width of 1.
    const float zs[4] = {-0.4f, -0.18f, 0.04f, 0.26f};
    std::vector<CGLBox*> boxes;
    for (int i = 0; i < 13; ++i) {
        boxes.push_back(Box(0.3f, 0.2f, 0.25f));
        ASSERT_TRUE(cart->AcceptLoad(boxes.back())) << i;
    }
    for (int i = 0; i < 12; ++i) {
        // i / 3 is the row and i % 3 the place in it; the first row alone begins right at the
        // edge.
        const float x = i < 3 ? xs[i % 3] : newRowXs[i % 3];
        ExpectAt(boxes[i], x, 0.0f, zs[i / 3], "lower");
    }
    ExpectAt(boxes[12], -0.35f, 0.0f, -0.4f, "upper");
    EXPECT_EQ(cart->GetLowerShelf().GetCount(), 12);
    EXPECT_EQ(cart->GetUpperShelf().GetCount(), 1);
    // The refusal of the lower shelf left it as the twelfth box did.
    const CGLPickingCart::ShelfState lower = cart->GetLowerShelfState();
    // Three rows of 0.22 put the start of the fourth at 0.66. A refusal that had moved the shelf
    // on would show 0.88 here.
    EXPECT_NEAR(lower.rowPosition, 0.66f, 1e-6);
    // The free width is 1 less three rows of 0.2, with the gaps not taken off.
    EXPECT_NEAR(lower.freeWidth, 0.4f, 1e-6);
    EXPECT_NEAR(lower.layerTallest, 0.25f, 1e-6);
    EXPECT_EQ(cart->HoldsContainers(), 0);  // boxes are no containers
}

TEST_F(PickingCartTest, ARefusedLoadLeavesTheLowerRowWhereItWas) {
    // The seventh pallet is the first one refused below, so the state saved next already follows a
    // refusal.
    OfferPallets(7);
    const CGLPickingCart::ShelfState before = cart->GetLowerShelfState();
    // Each further pallet is refused below again and goes up; the lower shelf does not move on.
    OfferPallets(2);
    ExpectState(cart->GetLowerShelfState(), before, "after refusals");
    // The third row is used up to 0.0333 + 2 * 0.42 = 0.8733, so a box 0.1 long still fits and
    // ends at 0.9733. Had a refusal closed the row, the box could not land at x -0.5 + 0.8733 +
    // 0.05 = 0.4233.
    CGLBox* small = Box(0.1f, 0.1f, 0.1f);
    ASSERT_TRUE(cart->AcceptLoad(small));
    EXPECT_EQ(cart->GetLowerShelf().GetTail(), small);
    ExpectAt(small, 0.4233333f, 0.0f, 0.19f, "small box in the third row");
}

// Pallets 0.6 high: one layer of six on the upper shelf leaves 0.4 above it, too little for another.
TEST_F(PickingCartTest, UnderLimitTheUpperShelfRefusesWhatDoesNotFitBelowItsFreeHeightAndStaysAsItWas) {
    cart->SetLimited(1);
    // Six fill the lower shelf and six the first layer of the upper one, so the next pallet needs
    // a new layer.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(cart->AcceptLoad(Pallet("", 0.4f, 0.3f, 0.6f))) << i;
    const CGLPickingCart::ShelfState before = cart->GetUpperShelfState();
    EXPECT_NEAR(before.layerTallest, 0.6f, 1e-6);
    // Trying several times shows that refusals do not add up: a cursor that crept on with each
    // attempt would fail the state check or let a later pallet in.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(cart->AcceptLoad(Pallet("", 0.4f, 0.3f, 0.6f))) << attempt;
        // The cart's entry space member reads -1 after a refusal.
        EXPECT_FLOAT_EQ(cart->GetEntrySpaceMember(), -1.0f);
        ExpectState(cart->GetUpperShelfState(), before, "after a refusal");
    }
    EXPECT_EQ(cart->GetLoadCount(), 12);
    // A flat load still fits in the new layer.
    CGLPallet* flat = Pallet("", 0.4f, 0.3f, 0.3f);
    // 0.3 is within the 0.4 left above the first layer. The load rests at y 0.6, the height of the
    // tallest load below it.
    ASSERT_TRUE(cart->AcceptLoad(flat));
    ExpectAt(flat, -0.2666667f, 0.6f, -0.3166667f, "the next layer, a thirtieth in");
    // Without the limit the layers rise without bound.
    cart->SetLimited(0);
    // With six to a layer, the floor rises by 0.6 for each full one and passes 2.0 long before the
    // thirtieth pallet.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(cart->AcceptLoad(Pallet("", 0.4f, 0.3f, 0.6f))) << i;
    EXPECT_GT(cart->GetUpperShelfState().layerFloor, 2.0f);
}

TEST_F(PickingCartTest, AFoldingContainerCountsATenthOfItsHeight) {
    auto* oricon = new CGLOricon(0, 0, 0, "ORICON_00001", 50, &doc, nullptr);
    // A tenth of 0.5 gives the 0.05 expected as the tallest load. The pallet offered afterwards
    // has the same sizes, so only its type explains the difference.
    oricon->SetDimensions(0.4f, 0.3f, 0.5f);
    doc.AddElement(oricon, TRUE);
    ASSERT_TRUE(cart->AcceptLoad(oricon));
    EXPECT_NEAR(cart->GetLowerShelfState().layerTallest, 0.05f, 1e-6);
    EXPECT_EQ(cart->HoldsContainers(), 1);
    CGLPallet* pallet = Pallet("", 0.4f, 0.3f, 0.5f);
    ASSERT_TRUE(cart->AcceptLoad(pallet));
    EXPECT_NEAR(cart->GetLowerShelfState().layerTallest, 0.5f, 1e-6);  // a plain pallet counts whole
}

TEST_F(PickingCartTest, CartonsAreLooseGoodsUntilAContainerComesThenGoToTheirContainerOnly) {
    CGLBoxOfCarton* loose = Carton("C1");
    // Without a container on the cart a carton goes straight to the upper shelf, even though the
    // lower one is empty.
    ASSERT_TRUE(cart->AcceptLoad(loose));
    EXPECT_NE(cart->GetUpperShelf().Find(loose), nullptr);
    EXPECT_EQ(cart->GetLowerShelf().GetCount(), 0);

    CGLPallet* c1 = Pallet("C1");
    // The first container switches the cart from loose goods to routing. The loose carton stays
    // where it is, although its destination matches the new pallet.
    ASSERT_TRUE(cart->AcceptLoad(c1));
    EXPECT_EQ(cart->HoldsContainers(), 1);
    CGLBoxOfCarton* routed = Carton("C1");
    ASSERT_TRUE(cart->AcceptLoad(routed));
    // The carton now belongs to the pallet, not to the cart, so the cart's load count does not
    // include it.
    EXPECT_EQ(routed->GetParent(), c1);
    EXPECT_EQ(cart->GetLoadCount(), 2);  // the loose carton and the pallet
    CGLBoxOfCarton* stray = Carton("C9");
    // With no container for C9 the carton is refused; it does not fall back to being loose goods.
    // Its parent stays null, so it can be offered again.
    EXPECT_FALSE(cart->AcceptLoad(stray));
    EXPECT_EQ(stray->GetParent(), nullptr);

    // The pallet leaves; the cart still routes to containers, and none is there.
    CGLElement* taken = nullptr;
    ASSERT_TRUE(cart->TakeChildByBarcode(&taken, "C1"));
    EXPECT_EQ(taken, c1);
    // The flag does not follow the shelves: once set it survives the departure of the last
    // container, and cartons are then refused.
    EXPECT_EQ(cart->HoldsContainers(), 1);
    EXPECT_FALSE(cart->AcceptLoad(Carton("C1")));
    EXPECT_FALSE(cart->AcceptLoad(stray));

    // A bare element is none of the load types the cart takes. It lives on the stack, so the cart
    // must not keep it.
    CGLElement plain;
    EXPECT_FALSE(cart->AcceptLoad(&plain));
    EXPECT_FALSE(cart->AcceptLoad(nullptr));
}

TEST_F(PickingCartTest, FindingLooksAtTheLowerShelfFirstAndTakingEmptiesAShelfBackToFreeSizesOfOne) {
    const std::vector<CGLElement*> taken = OfferPallets(8);
    // Eight pallets put indices 0 to 5 below and 6 and 7 above, so the barcode D is now on both
    // shelves.
    taken[2]->SetBarcode("D");
    taken[7]->SetBarcode("D");
    taken[6]->SetBarcode("U");
    EXPECT_EQ(cart->FindByBarcode("D"), taken[2]);
    EXPECT_EQ(cart->FindLoadByBarcode("D"), taken[2]);
    EXPECT_EQ(cart->FindOnUpperShelf("D"), taken[7]);
    EXPECT_EQ(cart->FindByBarcode("U"), taken[6]);
    EXPECT_EQ(cart->FindByBarcode(""), taken[0]);
    EXPECT_EQ(cart->FindByBarcode("NONE"), nullptr);
    // The element's search by barcode reaches the upper shelf too; depth 0 is the cart itself.
    EXPECT_EQ(cart->FindLoadAt(1, "U", FALSE, 0), taken[6]);
    EXPECT_EQ(cart->FindLoadAt(0, "", FALSE, 0), cart);

    CGLElement* out = nullptr;
    // A failed take answers false and leaves the caller's pointer as it was, here null.
    EXPECT_FALSE(cart->TakeFromUpperShelf(&out, "NONE"));
    EXPECT_EQ(out, nullptr);
    // A shelf that keeps loads keeps its state.
    const CGLPickingCart::ShelfState upper = cart->GetUpperShelfState();
    // The first take removes the lower D, so the same call made again reaches the one on the upper
    // shelf.
    ASSERT_TRUE(cart->TakeChildByBarcode(&out, "D"));
    EXPECT_EQ(out, taken[2]);
    ASSERT_TRUE(cart->TakeChildByBarcode(&out, "D"));
    EXPECT_EQ(out, taken[7]);
    // Taking a load does not give its place back: the cursors stay put as long as something
    // remains on the shelf.
    ExpectState(cart->GetUpperShelfState(), upper, "one load left above");
    ASSERT_TRUE(cart->TakeLoadByBarcode(&out, "U"));
    EXPECT_EQ(cart->GetUpperShelf().GetCount(), 0);
    // This is the state of a new upper shelf. The lower shelf gets it too when emptied, without
    // the thirtieth it had on a new cart.
    const CGLPickingCart::ShelfState emptied = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    ExpectState(cart->GetUpperShelfState(), emptied, "upper emptied");
    // Emptied by takes of any load, on a cart of another size, the lower shelf reads the same.
    cart->SetDimensions(2.0f, 1.5f, 1.2f);
    // The take in the condition does all the work; the loop ends when the shelf is empty and the
    // call answers false.
    while (cart->TakeFromLowerShelf(&out, "")) {
    }
    // The free sizes come back as 1, not as this cart's own 2.0, 1.5 and 1.2.
    ExpectState(cart->GetLowerShelfState(), emptied, "lower emptied");
    EXPECT_EQ(cart->GetLoadCount(), 0);
}

TEST_F(PickingCartTest, ResetRemovesBothShelvesLoadsAndKeepsTheWidestTallestAndContainersFlag) {
    OfferPallets(9);
    // Copied before the reset because the widest row and the tallest load must come through it
    // unchanged.
    const CGLPickingCart::ShelfState lower = cart->GetLowerShelfState();
    const CGLPickingCart::ShelfState upper = cart->GetUpperShelfState();
    ASSERT_TRUE(cart->Reset());
    EXPECT_EQ(cart->GetLoadCount(), 0);
    // The fixture's counter starts at 0, so the nine pallets are PALLET_00001 to PALLET_00009.
    // Reset takes them out of the document as well as off the shelves.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(doc.FindElementByName(FormatString("PALLET_%05d", i)), nullptr) << i;
    const float k = 0.0333333f;
    ExpectState(cart->GetLowerShelfState(), {k, 0.0f, k, 1.0f - k, 1.0f, 1.0f - k, lower.rowWidest, lower.layerTallest},
                "lower");
    // Reset sets the upper shelf a thirtieth in like the lower one, whereas a new or emptied upper
    // shelf stands at 0.
    ExpectState(cart->GetUpperShelfState(), {k, 0.0f, k, 1.0f - k, 1.0f, 1.0f - k, upper.rowWidest, upper.layerTallest},
                "upper");
    // The flag stays set on the now empty cart, so a carton offered next would need a container
    // first.
    EXPECT_EQ(cart->HoldsContainers(), 1);
    // The first load after a reset starts at the shelf's corner again.
    CGLPallet* first = Pallet();
    ASSERT_TRUE(cart->AcceptLoad(first));
    ExpectAt(first, kLowerPlaces[0].x, 0.0f, kLowerPlaces[0].z, "first after reset");
}

TEST_F(PickingCartTest, TheProductOperationsOfAPalletAreSwitchedOff) {
    CGLBoxOfCarton* loose = Carton("");
    ASSERT_TRUE(cart->AcceptLoad(loose));  // loose goods of product P1
    // total and n start at 7 so that the zeros expected below prove that the calls wrote them.
    int total = 7, n = 7, taken = 0, cartons = 0, outers = 0, inners = 0, bara = 0;
    cart->CountProduct("P1", total);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(cart->GetAvailableQuantity("P1", 1, n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(cart->GetProductQuantity("P1", "", 1, taken), nullptr);
    EXPECT_FALSE(cart->BreakToPacks("P1", 1, cartons, outers, inners, bara, taken));
    CGLPallet* pallet = Pallet();
    ASSERT_TRUE(cart->AcceptLoad(pallet));
    // The pallet is moved off its place on purpose. A working Repack would put it back, so an
    // unchanged 0.5 shows that the call does nothing.
    pallet->SetX(0.5f);
    cart->Repack();
    EXPECT_FLOAT_EQ(pallet->GetX(), 0.5f);
    EXPECT_EQ(cart->GetLoadCount(), 2);
}

TEST_F(PickingCartTest, ThePropertiesAreThePalletSheetAndTheParametersTheFoldingContainers) {
    // The cart holds the sheet until DestroyProperties, which also clears the carton page. The
    // local sheet pointer must not be used after that call.
    ASSERT_EQ(cart->EditProperties(), 1);
    CGeneralDialog* sheet = cart->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Pallet Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Pallet");
    ASSERT_NE(cart->GetCartonPage(), nullptr);
    EXPECT_EQ(cart->ApplyProperties(), 1);
    cart->DestroyProperties();
    EXPECT_EQ(cart->GetPropertySheet(), nullptr);
    EXPECT_EQ(cart->GetCartonPage(), nullptr);

    CPtrList list;
    cart->BuildParameterList(&list);
    for (const char* name : {"Limit", "Division", "ShiwakeCode", "CycleTime"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    // The list is filled with parameter objects for the caller, who has to delete them.
    DeleteParameterList(&list);
}

// ---- Record ---------------------------------------------------------------------------------------

TEST(PickingCartRecord, ThePalletRecordThenVersionOneAndTheEightUpperShelfValues) {
    ScratchDir dir;
    CGLPickingCart base;
    CArchive fixture;
    // The qualified call bypasses the cart's override and writes the base part alone, so the
    // cart's own fields can be appended by hand.
    base.CGLPalletOfBara::Serialize(fixture);
    // The version is written as a 32-bit integer, ahead of the eight floats.
    fixture << int32_t(1);
    // Eight different values, so two fields read in the wrong order would show up.
    const float values[8] = {0.11f, 0.12f, 0.13f, 0.14f, 0.15f, 0.16f, 0.17f, 0.18f};
    for (float f : values) fixture << f;

    CGLPickingCart cart;
    // An archive built on a buffer reads, while a default one writes; Serialize handles both
    // directions.
    CArchive in(fixture.GetBuffer());
    cart.Serialize(in);
    // The end must be reached exactly: a field too few would leave bytes over.
    EXPECT_TRUE(in.IsAtEnd());
    const CGLPickingCart::ShelfState s = cart.GetUpperShelfState();
    EXPECT_FLOAT_EQ(s.rowCursor, 0.11f);
    EXPECT_FLOAT_EQ(s.layerFloor, 0.12f);
    EXPECT_FLOAT_EQ(s.rowPosition, 0.13f);
    EXPECT_FLOAT_EQ(s.rowFreeLength, 0.14f);
    EXPECT_FLOAT_EQ(s.freeHeight, 0.15f);
    EXPECT_FLOAT_EQ(s.freeWidth, 0.16f);
    EXPECT_FLOAT_EQ(s.rowWidest, 0.17f);
    EXPECT_FLOAT_EQ(s.layerTallest, 0.18f);
    CArchive again;
    cart.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), fixture.GetBuffer());
}

TEST_F(PickingCartTest, TheAddCommandPlacesACartThatSavesAndOpensWithItsLoadsByteForByte) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    EXPECT_TRUE(commands.Update(33250).m_bEnabled);
    // The command does not finish the job: the placement click that follows completes it, and the
    // new cart is then the last in the model list.
    commands.Execute(33250);
    doc.OnPlacementClick();
    auto* placed = DynamicDownCast<CGLPickingCart>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, cart);
    // 13 is the length of the prefix; the number after it is left open.
    EXPECT_TRUE(placed->GetName().Left(13) == "PICKING_CART_") << placed->GetName().c_str();
    // The helpers load whatever cart points to, so the swap directs them to the placed cart. Both
    // carts stay in the document and are saved.
    std::swap(cart, placed);
    OfferPallets(8);
    // The small box fits at the end of the lower shelf's third row, which makes seven loads below
    // and two above.
    ASSERT_TRUE(cart->AcceptLoad(Box(0.1f, 0.1f, 0.1f)));

    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved)) << back.GetLoadError().c_str();
    auto* reopened = DynamicDownCast<CGLPickingCart>(back.FindElementByName(cart->GetName()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetLowerShelf().GetCount(), 7);
    EXPECT_EQ(reopened->GetUpperShelf().GetCount(), 2);
    ExpectState(reopened->GetUpperShelfState(), cart->GetUpperShelfState(), "upper");
    ExpectState(reopened->GetLowerShelfState(), cart->GetLowerShelfState(), "lower");
    EXPECT_EQ(reopened->HoldsContainers(), 1);  // it holds pallets
    // Saving the reopened document again must give the same bytes, which also covers fields that
    // the checks above do not read.
    EXPECT_EQ(back.SaveToBytes(), saved);
    back.OnCloseDocument();
}

TEST_F(PickingCartTest, CreateInstanceNamesTheCartFromTheSharedCounter) {
    // The counter is shared by the whole test process, so it is reset before use and again at the
    // end to keep other tests independent of this one.
    ResetElementInstanceCounter();
    // This uses up number 1, so the cart created next gets 2 in both its name and its element
    // number.
    NextElementInstanceCount();  // another class's device counts too
    // The new cart has no document or parent yet, so the caller owns it and the smart pointer
    // frees it.
    std::unique_ptr<CGLElement> made1(cart->CreateInstance());
    auto* created = dynamic_cast<CGLPickingCart*>(made1.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetName(), "PICKING_CART_00002");
    EXPECT_EQ(created->GetElementNumber(), 2);
    EXPECT_EQ(created->GetDocument(), nullptr);
    EXPECT_EQ(created->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(created->GetX(), 0.0f);
    ResetElementInstanceCounter();
}

} // namespace
