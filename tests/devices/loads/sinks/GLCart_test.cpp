// The folding-container cart: which loads it takes in its three places and in what order they come
// back, its parameter list, sheet and menu, and its add command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLCart.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"

namespace {

// Drives one cart inside a live document with a headless user interface. The cart has three
// separate places for folding containers: accepted children, held containers and a single one,
// each with its own put and take calls. The first two give back the newest container first, while
// the single place refuses a second one until it is emptied. The remaining tests compare the
// cart's parameters with those of a part store, send an edit through the property sheet, and place
// a new cart by command before a save and reload.
class CartTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Must stay declared after ui: members are destroyed in reverse order, so the host outlives
    // the scope that refers to it.
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLCart* cart = nullptr;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults
        doc.SetHost(&host);
        cart = new CGLCart(1.0f, 0.0f, 2.0f, "ORICON_CART_00001", 1, &doc);
        doc.AddElement(cart, TRUE);
        // The cart above already uses number 1, so the next one placed is named ORICON_CART_00002,
        // as the last test expects.
        doc.SetRunningNumber(1);
    }
    void TearDown() override {
        // Closes a sheet that a test left open while the cart and its document still exist, as the
        // members are destroyed only after TearDown.
        if (cart->GetPropertySheet()) cart->DestroyProperties();
    }
    // A folding container of the document, carried by nothing.
    CGLOricon* NewOricon(const char* name) {
        auto* oricon = new CGLOricon(0.0f, 0.0f, 0.0f, name, 0, &doc, nullptr);
        doc.AddElement(oricon, TRUE);
        return oricon;
    }
};

TEST_F(CartTest, OnlyEmptyFoldingContainersAreHandedOver) {
    EXPECT_EQ(cart->GetX(), 1.0f);
    EXPECT_EQ(cart->GetEntrySpace(nullptr, nullptr), 10.0f);
    CGLOricon* full = NewOricon("ORICON_A");
    CGLElement* carton = doc.CreateBoxOfCarton();
    ASSERT_TRUE(full->AcceptLoad(carton));
    ASSERT_FALSE(full->IsEmpty());
    EXPECT_EQ(cart->AcceptLoad(full), 0);
    // A refusal must leave no trace: the filled container was not added before being turned down.
    EXPECT_TRUE(cart->GetChildList()->IsEmpty());
    EXPECT_EQ(cart->AcceptLoad(doc.CreateBox()), 0);
    EXPECT_EQ(cart->AcceptLoad(nullptr), 0);

    // Emptied, it is taken, and keeps its own carrier.
    full->GetChildList()->RemoveAll();
    full->GetChildList2()->RemoveAll();
    // The carton's link to its carrier is cut as well, so neither side still refers to the other.
    carton->SetParent(nullptr);
    ASSERT_TRUE(full->IsEmpty());
    EXPECT_EQ(cart->AcceptLoad(full), 1);
    EXPECT_EQ(full->GetParent(), nullptr);
    CGLOricon* second = NewOricon("ORICON_B");
    EXPECT_EQ(cart->AcceptLoad(second), 1);
    EXPECT_EQ(cart->TakeLastChildOricon(), second);
    EXPECT_EQ(cart->TakeLastChildOricon(), full);
    // Taking from an empty place gives null, so a caller can drain the cart until null comes back.
    EXPECT_EQ(cart->TakeLastChildOricon(), nullptr);
}

TEST_F(CartTest, HeldContainersComeBackLastFirstAndTheSingleOneStaysTheFirst) {
    CGLOricon* a = NewOricon("ORICON_A");
    CGLOricon* b = NewOricon("ORICON_B");
    EXPECT_EQ(cart->AddHeldOricon(a), 1);
    EXPECT_EQ(cart->AddHeldOricon(b), 1);
    EXPECT_EQ(cart->AddHeldOricon(doc.CreateBox()), 0);
    EXPECT_EQ(cart->AddHeldOricon(nullptr), 0);
    EXPECT_EQ(cart->TakeLastHeldOricon(), b);
    EXPECT_EQ(cart->TakeLastHeldOricon(), a);
    EXPECT_EQ(cart->TakeLastHeldOricon(), nullptr);

    // The place is still empty here, so the box is refused for its class and not for lack of room.
    EXPECT_EQ(cart->SetSingleOricon(doc.CreateBox()), 0);
    EXPECT_EQ(cart->SetSingleOricon(a), 1);
    // The place is occupied, so b is turned down and a stays; nothing is replaced.
    EXPECT_EQ(cart->SetSingleOricon(b), 0);
    EXPECT_EQ(cart->GetLoad(), a);
    EXPECT_EQ(cart->TakeSingleOricon(), a);
    EXPECT_EQ(cart->GetLoad(), nullptr);
    EXPECT_EQ(cart->TakeSingleOricon(), nullptr);
    // The same b that was refused above is taken now, which shows that taking a out frees the
    // place.
    EXPECT_EQ(cart->SetSingleOricon(b), 1);
    cart->TakeSingleOricon();
}

TEST_F(CartTest, TheParameterListIsTheStoresLessColourThreeAndFormPlusTheBarcode) {
    CGLPartStore store;
    std::vector<std::string> expected;
    for (void* p : *CElementParamCache::Instance().GetParameterList(&store)) {
        const std::string name = static_cast<CGLElementParamProperty*>(p)->GetName().str();
        // The filter keeps the store's order, which matters because the vectors are compared
        // position by position: a list of X, Form, Y would become X, Y and then BarCode.
        if (name != "Color3R" && name != "Color3G" && name != "Color3B" && name != "Form") expected.push_back(name);
    }
    expected.push_back("BarCode");
    std::vector<std::string> names;
    for (void* p : *CElementParamCache::Instance().GetParameterList(cart))
        names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    EXPECT_EQ(names, expected);
}

TEST_F(CartTest, TheSheetShowsTheStoresLimitCheckAndTheMenuTheCartsCommands) {
    cart->SetLimitFlag(1);
    cart->SetBarcode("CART1");
    ASSERT_EQ(cart->EditProperties(), 1);
    CGeneralDialog* sheet = cart->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Cart");
    EXPECT_TRUE(sheet->m_generalPage.m_bLimitShown);
    EXPECT_EQ(sheet->m_generalPage.m_bLimit, 1);
    EXPECT_EQ(sheet->m_generalPage.m_strCode, "CART1");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[1], "底部颜色");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[2], "框架颜色");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[2], "显示");
    // The limit was set to 1 before the sheet opened, so this click turns it to 0 on the page, and
    // OK carries that value to the cart.
    ASSERT_TRUE(sheet->m_generalPage.UserClick(CGeneralDialogPage1::IDC_LIMIT));  // the check off
    ASSERT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(cart->GetLimitFlag(), 0);

    const MenuItem popup = LoadElementPopup(66);
    EXPECT_EQ(popup.text, "ShkoKarioki");
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    // The order of the menu items counts too, not just which commands are present.
    EXPECT_EQ(ids, (std::vector<UINT>{33192, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
}

TEST_F(CartTest, TheAddCommandPlacesACartThatSavesAndOpensAsACart) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    EXPECT_TRUE(commands.Update(33191).m_bEnabled);
    commands.Execute(33191);
    doc.OnPlacementClick();
    auto* placed = DynamicDownCast<CGLCart>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    // Had nothing been placed, the tail could still be the fixture's cart and pass the class
    // check; this comparison rules that out.
    EXPECT_NE(placed, cart);
    EXPECT_EQ(placed->GetName(), CString("ORICON_CART_00002"));
    EXPECT_EQ(placed->GetEntrySpace(nullptr, nullptr), 10.0f);

    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes())) << back.GetLoadError().c_str();
    // A cart restored under the right name but as another class would fail here, since the cast
    // would give null.
    EXPECT_NE(DynamicDownCast<CGLCart>(back.FindElementByName("ORICON_CART_00002")), nullptr);
    EXPECT_NE(DynamicDownCast<CGLCart>(back.FindElementByName("ORICON_CART_00001")), nullptr);
}

} // namespace
