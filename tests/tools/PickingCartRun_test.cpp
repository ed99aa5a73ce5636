// A picking cart at the end of a line, run by the headless host: pallets from a pallet source ride
// a conveyor onto the cart's shelves, and the saved model holds them where the cart put them.
#include <gtest/gtest.h>

#include <string>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Pallet source (a pallet 0.4 x 0.3 x 0.2 every 10 s) -> 2 m conveyor at 0.5 m/s -> picking cart.
void BuildCartModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    ScopedUiHost scoped(ui);
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-3.0f, 0.0f, 0.0f);
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    source->SetWidth(0.3f);
    source->SetHeight(0.2f);
    doc.AddElement(source, TRUE);
    auto* conveyor = new CGLConveyer(-2.0f, 0.0f, 0.0f, "STRAIGHT_CONVEYER_00002", 2, &doc);
    conveyor->SetLength(2.0f);
    conveyor->SetSpeed(0.5f);
    doc.AddElement(conveyor, TRUE);
    auto* cart = new CGLPickingCart(0.5f, 0.0f, 0.0f, "PICKING_CART_00003", 3, &doc, nullptr);
    doc.AddElement(cart, TRUE);
    ConnectElements(source, conveyor, 0, 0, 0);
    ConnectElements(conveyor, cart, 0, 0, 0);
    // Three is the highest element number set by hand above, so the document's running number
    // agrees with it.
    doc.SetRunningNumber(3);
}

}  // namespace

TEST(PickingCartRun, NinePalletsRideOntoTheCartsShelvesAndAreSavedThere) {
    ScratchDir dir;
    {
        // This document is closed and destroyed before the host program starts, so the checks
        // further down rest only on what went through the two model files.
        CKorvexDoc doc;
        BuildCartModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("cart.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    // A step of 0.0625 s is 1/16 and exact in binary, so 160 steps make one source interval of 10
    // s without rounding. The ride takes about 4 s (2 m at 0.5 m/s), which leaves a pallet made at
    // 90 s time to reach the cart before the run ends at 100 s.
    const std::string out = RunHostProgram(
        dir, dir.file("cart.emu") + " --step 0.0625 --seconds 100 --quiet --save " + dir.file("saved.emu"), status);
    ASSERT_EQ(status, 0) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes)) << doc.GetLoadError().c_str();
    auto* cart = DynamicDownCast<CGLPickingCart>(doc.FindElementByName("PICKING_CART_00003"));
    ASSERT_NE(cart, nullptr);
    // The counts must hold before expectShelf runs, because it indexes the place tables by list
    // position and a seventh lower or fourth upper pallet would read past the array.
    ASSERT_EQ(cart->GetLowerShelf().GetCount(), 6) << out;
    ASSERT_EQ(cart->GetUpperShelf().GetCount(), 3) << out;
    EXPECT_EQ(cart->GetLoadCount(), 9);
    EXPECT_EQ(cart->HoldsContainers(), 1);
    // Pairs of x and z in list order. Neighbours lie 0.42 apart in x (length 0.4 plus 0.02) and
    // rows 0.32 apart in z (width 0.3 plus 0.02), as in -0.3 + 0.42 = 0.12 and -0.35 + 0.32 =
    // -0.03. The upper shelf repeats the first three places.
    const float lower[6][2] = {{-0.3f, -0.35f},       {0.12f, -0.35f},       {-0.2666667f, -0.03f},
                               {0.1533333f, -0.03f}, {-0.2666667f, 0.29f}, {0.1533333f, 0.29f}};
    const float upper[3][2] = {{-0.3f, -0.35f}, {0.12f, -0.35f}, {-0.2666667f, -0.03f}};
    auto expectShelf = [cart](CObList& shelf, const float (*places)[2], const char* what) {
        int i = 0;
        for (CObject* o : shelf) {
            auto* pallet = DynamicDownCast<CGLPallet>(static_cast<CGLElement*>(o));
            ASSERT_NE(pallet, nullptr) << what << i;
            EXPECT_EQ(pallet->GetParent(), cart) << what << i;
            EXPECT_NEAR(pallet->GetX(), places[i][0], 1e-5) << what << i;
            // The expected y is 0 on both shelves, so the height does not tell them apart; only
            // the list a pallet is in does.
            EXPECT_NEAR(pallet->GetY(), 0.0f, 1e-5) << what << i;
            EXPECT_NEAR(pallet->GetZ(), places[i][1], 1e-5) << what << i;
            ++i;
        }
    };
    expectShelf(cart->GetLowerShelf(), lower, "lower ");
    expectShelf(cart->GetUpperShelf(), upper, "upper ");
    doc.OnCloseDocument();
}
