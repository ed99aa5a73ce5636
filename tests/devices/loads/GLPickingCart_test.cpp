// The picking cart: its two shelves, the routing of cartons to the containers on it, finding and
// taking loads by barcode, reset, its record and its creation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ScratchDir.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/GLBox.h"
#include "devices/loads/GLBoxOfCarton.h"
#include "devices/loads/GLPallet.h"
#include "devices/loads/GLPickingCart.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

struct Point {
    float x, z;
};

// The first check's six places on the lower shelf, then the upper shelf's first row and the start
// of its second: (x, z) with y 0.
const Point kLowerPlaces[6] = {{-0.3f, -0.35f},       {0.12f, -0.35f},       {-0.2666667f, -0.03f},
                               {0.1533333f, -0.03f}, {-0.2666667f, 0.29f}, {0.1533333f, 0.29f}};
const Point kUpperPlaces[3] = {{-0.3f, -0.35f}, {0.12f, -0.35f}, {-0.2666667f, -0.03f}};

class PickingCartTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Built after ui, which it refers to, and before doc. Members are destroyed in reverse order,
    // so doc goes while this scope is still in force.
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLPickingCart* cart = nullptr;
    // Counts pallets and boxes together: a pallet followed by a box are PALLET_00001 with number
    // 101 and BOX_00002 with number 102. Starting at 101 keeps them clear of the cart's number 1.
    int made = 0;

    void SetUp() override {
        cart = new CGLPickingCart(0, 0, 0, "PICKING_CART_00001", 1, &doc, nullptr);
        doc.AddElement(cart, TRUE);
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the sheet goes while the document
        // and the UI host still exist.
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
        auto* box = new CGLBox(0, 0, 0, FormatString("BOX_%05d", made), "", 100 + made, length, height, width, 1, 0,
                               0, nullptr);
        doc.AddElement(box, TRUE);
        return box;
    }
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
            // A refused pallet is left out of the answer but stays in the document, where Pallet()
            // entered it.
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

TEST_F(PickingCartTest, PalletsFillTheLowerShelfInThreeRowsThenTheUpperShelf) {
    const std::vector<CGLElement*> taken = OfferPallets(9);
    ASSERT_EQ(taken.size(), 9u);
    ASSERT_EQ(cart->GetLowerShelf().GetCount(), 6);
    ASSERT_EQ(cart->GetUpperShelf().GetCount(), 3);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cart->GetLowerShelf().GetAt(cart->GetLowerShelf().FindIndex(i)), taken[i]);
        ExpectAt(taken[i], kLowerPlaces[i].x, 0.0f, kLowerPlaces[i].z, "lower");
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cart->GetUpperShelf().GetAt(cart->GetUpperShelf().FindIndex(i)), taken[6 + i]);
        // The expected y is 0 up here too, so it is the list holding a load that tells its shelf,
        // not its y.
        ExpectAt(taken[6 + i], kUpperPlaces[i].x, 0.0f, kUpperPlaces[i].z, "upper");
    }
    EXPECT_EQ(cart->GetLoadCount(), 9);
    for (CGLElement* load : taken) {
        EXPECT_EQ(load->GetParent(), cart);
        EXPECT_EQ(load->IsDrawable(), 0);
    }
    EXPECT_EQ(cart->HoldsContainers(), 1);
}

TEST_F(PickingCartTest, CreateInstanceNamesTheCartFromTheSharedCounter) {
    // SetUp named its cart by hand as number 1. Starting the counter afresh makes the result
    // independent of earlier tests: the next line takes 1 and CreateInstance takes 2.
    ResetElementInstanceCounter();
    NextElementInstanceCount();  // another class's device counts too
    // The new cart has no document and no parent, so the test owns it and the unique_ptr deletes
    // it.
    std::unique_ptr<CGLElement> made1(cart->CreateInstance());
    auto* created = dynamic_cast<CGLPickingCart*>(made1.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetName(), "PICKING_CART_00002");
    EXPECT_EQ(created->GetElementNumber(), 2);
    EXPECT_EQ(created->GetDocument(), nullptr);
    EXPECT_EQ(created->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(created->GetX(), 0.0f);
    // The counter is shared beyond this fixture, so it is put back for the tests that follow.
    ResetElementInstanceCounter();
}

} // namespace
