// A shipping controller linked to a real stacker crane with the link command's two calls (the
// controller's first link list names the crane, the crane's second list the controller): the crane
// keeps the controller out of its rack sides, counts its stored pallets as its loads, keeps the
// link through a save and a reopening and takes it back when it leaves the model; the controller's
// retrieval to any exit carries a stored pallet to the crane's output I/O section. A file whose crane
// lists the linking controller in its second link list opens with the controller in the model.
#include <gtest/gtest.h>

#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/GLShippingController.h"

namespace {

struct ShippingControllerCraneTest : ::testing::Test {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLCrane* crane = nullptr;
    CGLShippingController* controller = nullptr;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        crane = Add(new CGLCrane, "CRANE_00001");
        crane->UpdateRackLayout();
        controller = Add(new CGLShippingController, "SHIPPING_CONTROLLER_00002");
        // What the controller's link command does when the crane is clicked.
        controller->AddToLinkList1(crane);
        crane->AddToLinkList2(controller);
    }
    void TearDown() override { doc.OnCloseDocument(); }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(doc.GetModelList().GetCount() + 1);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    CGLPallet* Store(const char* name, int bank, int bay, int level) {
        auto* pallet = Add(new CGLPallet, name);
        pallet->SetBankBayLevel(bank, bay, level);
        EXPECT_TRUE(bank == 1 ? crane->AddPalletToRack1(pallet) : crane->AddPalletToRack2(pallet));
        return pallet;
    }
    void Tick(float seconds, float dt = 0.0625f) {
        if (!doc.IsRunning()) {
            doc.OnFixedInterval();
            doc.SetFixedStep(dt);
            doc.OnStartStop();
        }
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) doc.Tick(0.0);
    }
};

}  // namespace

TEST_F(ShippingControllerCraneTest, TheLinkedControllerIsNoStoredPalletAndOutlivesReopeningButNotTheCrane) {
    Store("PALLET_A", 1, 2, 1);
    Store("PALLET_B", 2, 3, 1);
    EXPECT_EQ(crane->GetStoredLoadCount(1), 1);
    EXPECT_EQ(crane->GetStoredLoadCount(2), 1);
    EXPECT_EQ(crane->GetLoadCount(), 2);
    EXPECT_TRUE(controller->GetLinkList1().Find(crane));

    // Reopened, the crane's racks are laid out again from its rack sides: the controller stays in
    // the model and linked.
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(doc.SaveToBytes())) << reopened.GetLoadError().c_str();
    auto* crane2 = DynamicDownCast<CGLCrane>(reopened.FindElementByName("CRANE_00001"));
    auto* controller2 = DynamicDownCast<CGLShippingController>(reopened.FindElementByName("SHIPPING_CONTROLLER_00002"));
    ASSERT_TRUE(crane2 && controller2);
    EXPECT_EQ(crane2->GetLoadCount(), 2);
    EXPECT_EQ(controller2->GetLinkList1().GetCount(), 1);
    EXPECT_TRUE(controller2->GetLinkList1().Find(crane2));
    reopened.OnCloseDocument();

    // The crane leaves the model: the controller no longer names it and steps on.
    doc.RemoveElement(crane, 1);
    crane = nullptr;
    EXPECT_TRUE(controller->GetLinkList1().IsEmpty());
    Tick(30.0f);
    EXPECT_EQ(doc.FindElementByName("SHIPPING_CONTROLLER_00002"), controller);
}

TEST_F(ShippingControllerCraneTest, ARetrievalToAnyExitCarriesAStoredPalletToTheOutputSection) {
    auto* output = new CGLIOSection2;
    output->SetMode(1);
    Add(output, "IOSECTION_00003");
    ASSERT_TRUE(crane->AddIOSection(output));
    CGLPallet* pallet = Store("PALLET_A", 1, 3, 2);
    // The first job leaves after the controller's interval of 10 s.
    Tick(90.0f);
    EXPECT_EQ(pallet->GetParent(), output);
    EXPECT_EQ(crane->GetLoadCount(), 0);
    EXPECT_EQ(crane->GetJobState(), 0);
}

TEST_F(ShippingControllerCraneTest, AControllerListedInTheCranesSecondLinkListStaysInTheModelWhenOpened) {
    Store("PALLET_A", 2, 3, 1);
    // The element base's own list, as the link command leaves it on an element without rack sides.
    crane->CGLElement::AddToLinkList2(controller);
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(doc.SaveToBytes())) << reopened.GetLoadError().c_str();
    auto* crane2 = DynamicDownCast<CGLCrane>(reopened.FindElementByName("CRANE_00001"));
    CGLElement* controller2 = reopened.FindElementByName("SHIPPING_CONTROLLER_00002");
    ASSERT_TRUE(crane2 && controller2);
    EXPECT_TRUE(reopened.IsInModel(controller2));
    EXPECT_EQ(crane2->GetStoredLoadCount(2), 1);
    EXPECT_FALSE(crane2->GetRackSide(2).Find(controller2));
    EXPECT_EQ(crane2->GetCellLoad(2, 3, 1), reopened.FindElementByName("PALLET_A"));
    EXPECT_TRUE(controller2->GetLinkList1().Find(crane2));
    reopened.OnCloseDocument();
}

// The controller names the crane in its own link list, the crane not the controller: deleting the
// crane makes the controller forget it, and undoing the deletion gives the link back. The same holds
// for a pallet the crane holds in a rack side when the pallet alone is deleted and brought back.
TEST_F(ShippingControllerCraneTest, UndoingADeletionGivesBackTheLinksOthersHeldToTheDeletedElement) {
    CGLPallet* pallet = Store("PALLET_A", 1, 2, 1);
    doc.SelectElement(pallet);
    doc.OnDelete();
    ASSERT_EQ(doc.FindElementByName("PALLET_A"), nullptr);
    EXPECT_EQ(crane->GetStoredLoadCount(1), 0);
    doc.Undo();
    ASSERT_EQ(doc.FindElementByName("PALLET_A"), pallet);
    EXPECT_EQ(crane->GetStoredLoadCount(1), 1);

    doc.SelectElement(crane);
    doc.OnDelete();
    ASSERT_EQ(doc.FindElementByName("CRANE_00001"), nullptr);
    EXPECT_FALSE(controller->GetLinkList1().Find(crane));
    doc.Undo();
    ASSERT_EQ(doc.FindElementByName("CRANE_00001"), crane);
    EXPECT_TRUE(controller->GetLinkList1().Find(crane));
    EXPECT_EQ(crane->GetStoredLoadCount(1), 1);
    EXPECT_EQ(doc.FindElementByName("PALLET_A"), pallet);

    // The link comes back whole: saved and reopened, the controller still names the crane.
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(doc.SaveToBytes())) << reopened.GetLoadError().c_str();
    auto* again = DynamicDownCast<CGLShippingController>(reopened.FindElementByName("SHIPPING_CONTROLLER_00002"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetLinkList1().Find(reopened.FindElementByName("CRANE_00001")));
    reopened.OnCloseDocument();
}
