// The main frame's dialog bars: the initialisation step of a bar, the layer bar, and how the
// frame makes, docks and toggles its bars; document windows show the stereo view.
#include <gtest/gtest.h>

#include <memory>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/InitDialogBar.h"
#include "app/KorvexApp.h"
#include "core/doc/KorvexDoc.h"
#include "app/LayerBar.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexStereoView.h"

namespace {

// A bar with one member shown in an edit field; counts its initialisations.
class SampleBar : public CInitDialogBar {
public:
    SampleBar() { AddControl(10, ControlKind::Edit); }
    BOOL OnInitBar() override {
        ++inits;
        return CInitDialogBar::OnInitBar() && initWorks;
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 10, value); }
    int inits = 0;
    int value = 42;
    bool initWorks = true;
};

TEST(InitDialogBarTest, CreateInitialisesOnceAndTheHostDoesNotAgain) {
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    SampleBar bar;
    EXPECT_FALSE(bar.Create(nullptr, 0, CInitDialogBar::DockRight, 7));  // no template
    EXPECT_EQ(bar.inits, 0);
    ASSERT_TRUE(bar.Create(nullptr, 305, CInitDialogBar::DockRight, 106));
    EXPECT_EQ(bar.inits, 1);
    EXPECT_EQ(bar.GetDlgItemText(10), "42");
    EXPECT_EQ(bar.GetTemplateId(), 305u);
    EXPECT_EQ(bar.GetBarId(), 106u);
    EXPECT_FALSE(bar.Create(nullptr, 305, 0, 106));  // made already
    bar.value = 5;
    ASSERT_TRUE(bar.Create());  // a host opens the bar's window
    EXPECT_EQ(bar.inits, 1);
    EXPECT_EQ(bar.GetDlgItemText(10), "42");
    bar.DestroyWindow();

    // A bar whose initialisation fails is not made; one opened by a host without Create is
    // initialised when it opens.
    SampleBar failing;
    failing.initWorks = false;
    EXPECT_FALSE(failing.Create(nullptr, 305, 0, 106));
    SampleBar opened;
    ASSERT_TRUE(opened.Create());
    EXPECT_EQ(opened.inits, 1);
    opened.DestroyWindow();
}

class LayerBarTest : public ::testing::Test {
protected:
    LayerBarTest() : scope(ui) {}
    CGLElement* Element(int mask) {
        elements.push_back(std::make_unique<CGLElement>());
        elements.back()->SetLayerMask(mask);
        selection.AddTail(elements.back().get());
        return elements.back().get();
    }
    std::vector<int> Checks() {
        std::vector<int> checks;
        for (int i = 0; i < CLayerBar::kLayers; ++i) checks.push_back(bar.IsDlgButtonChecked(CLayerBar::IDC_LAYER1 + i));
        return checks;
    }

    CHeadlessUiHost ui;
    ScopedUiHost scope;
    CLayerBar bar;
    std::vector<std::unique_ptr<CGLElement>> elements;
    CObList selection{10};
};

TEST_F(LayerBarTest, ShowsWhereTheSelectionAgreesAndWhereItDiffers) {
    EXPECT_EQ(bar.ShowSelection(nullptr), 0);
    EXPECT_EQ(Checks(), std::vector<int>(8, 0));
    EXPECT_EQ(bar.ShowSelection(&selection), 1);  // empty
    EXPECT_EQ(Checks(), std::vector<int>(8, 2));
    EXPECT_EQ(bar.GetSelection(), nullptr);

    // Two masks that differ only in bit 2: layer 3 is indeterminate.
    Element(0b10000011);
    Element(0b10000111);
    ASSERT_EQ(bar.ShowSelection(&selection), 1);
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 2, 0, 0, 0, 0, 1}));
    EXPECT_EQ(bar.GetLayerState(2), CLayerBar::StateDiffer);
    EXPECT_EQ(bar.GetLayerState(0), CLayerBar::StateAgree);
    // Only a box that shows the indeterminate state offers it to the user.
    bar.UserClick(CLayerBar::IDC_LAYER1 + 2);
    EXPECT_EQ(bar.IsDlgButtonChecked(CLayerBar::IDC_LAYER1 + 2), 0);
    bar.UserClick(CLayerBar::IDC_LAYER1 + 2);
    bar.UserClick(CLayerBar::IDC_LAYER1 + 2);
    EXPECT_EQ(bar.IsDlgButtonChecked(CLayerBar::IDC_LAYER1 + 2), 2);
    bar.UserClick(CLayerBar::IDC_LAYER1);
    bar.UserClick(CLayerBar::IDC_LAYER1);
    EXPECT_EQ(bar.IsDlgButtonChecked(CLayerBar::IDC_LAYER1), 1);

    // A null entry stops the gathering.
    selection.AddTail(nullptr);
    EXPECT_EQ(bar.ShowSelection(&selection), 0);

    for (auto [layer, state] : {std::pair{-1, 1}, {8, 1}, {0, 3}, {0, -1}}) EXPECT_EQ(bar.SetCheckState(layer, state), 0);
}

TEST_F(LayerBarTest, ApplyingSetsTheDeterminateLayersAndKeepsEachElementsOwnElsewhere) {
    EXPECT_EQ(bar.ApplyToSelection(), 0);  // nothing shown yet
    CGLElement* a = Element(0b0011);
    CGLElement* b = Element(0b0110);
    ASSERT_EQ(bar.ShowSelection(&selection), 1);
    // Layer 1 and 3 differ, layer 2 agrees (on). The user turns layer 2 off and layer 4 on and
    // leaves 1 and 3 indeterminate.
    bar.UserClick(CLayerBar::IDC_LAYER1 + 1);
    bar.UserClick(CLayerBar::IDC_LAYER1 + 3);
    ASSERT_EQ(bar.ApplyToSelection(), 1);
    EXPECT_EQ(a->GetLayerMask(), 0b1001);
    EXPECT_EQ(b->GetLayerMask(), 0b1100);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(LayerBarTest, NoLayerLeftOnIsRefusedWithAMessage) {
    // Every determinate box unchecked, and the first element has none of the indeterminate
    // layers (layer 1) on.
    CGLElement* a = Element(0b0010);
    CGLElement* b = Element(0b0011);
    ASSERT_EQ(bar.ShowSelection(&selection), 1);
    bar.UserClick(CLayerBar::IDC_LAYER1 + 1);  // layer 2 off
    EXPECT_EQ(bar.ApplyToSelection(), 0);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "所有的图层属性处于关闭状态。\n设备上没有设定。");
    EXPECT_EQ(a->GetLayerMask(), 0b0010);
    EXPECT_EQ(b->GetLayerMask(), 0b0011);
}

class FrameBarsTest : public ::testing::Test {
protected:
    FrameBarsTest() : scope(ui) {}
    CMainFrame& Frame() { return *app.GetMainFrame(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(FrameBarsTest, FrameMakesItsBarsWithTheirIdsAndHidesLocationLayerAndProperty) {
    ASSERT_TRUE(app.InitInstance(host, {}));
    std::vector<UINT> ids;
    for (const auto& entry : Frame().GetDialogBars()) ids.push_back(entry.barId);
    EXPECT_EQ(ids, (std::vector<UINT>{106, 201, 121, 33275, 33283}));
    EXPECT_EQ(Frame().GetLayerBar().GetTemplateId(), 229u);
    EXPECT_EQ(Frame().GetPropertyBar().GetTemplateId(), 231u);
    EXPECT_EQ(Frame().GetLocationBar().GetTemplateId(), 201u);
    EXPECT_EQ(Frame().GetLocationBar().GetOwnerFrame(), &Frame());
    EXPECT_TRUE(Frame().GetTimeBar().IsBarCreated());
    for (UINT id : {201u, 33275u, 33283u}) EXPECT_FALSE(host.bars[id]) << id;
    for (UINT id : {106u, 121u}) EXPECT_TRUE(host.bars[id]) << id;
}

TEST_F(FrameBarsTest, ShowingTheLayerAndPropertyBarsFillsThemFromTheActiveDocument) {
    ASSERT_TRUE(app.InitInstance(host, {}));
    const CCommandTable& commands = Frame().GetModel().commands;
    // Without a window the bars only toggle.
    ASSERT_TRUE(commands.Execute(CMainFrame::ID_LAYER_BAR));
    EXPECT_TRUE(Frame().IsBarVisible(CMainFrame::ID_LAYER_BAR));
    EXPECT_EQ(commands.Update(CMainFrame::ID_LAYER_BAR).m_nCheck, 1);
    ASSERT_TRUE(commands.Execute(CMainFrame::ID_LAYER_BAR));
    EXPECT_FALSE(Frame().IsBarVisible(CMainFrame::ID_LAYER_BAR));

    CDocumentWindows* windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
    ASSERT_TRUE(windows && Frame().MDIGetActive());
    CKorvexDoc& doc = windows->GetDocument();
    auto* element = new CGLElement;
    doc.AddElement(element, TRUE);
    element->SetLayerMask(0b101);
    doc.SelectElement(element);

    commands.Execute(CMainFrame::ID_LAYER_BAR);
    EXPECT_EQ(Frame().GetLayerBar().GetSelection(), &doc.GetSelection());
    EXPECT_EQ(Frame().GetLayerBar().IsDlgButtonChecked(CLayerBar::IDC_LAYER1 + 2), 1);
    EXPECT_EQ(Frame().GetLayerBar().IsDlgButtonChecked(CLayerBar::IDC_LAYER1 + 1), 0);
    commands.Execute(CMainFrame::ID_PROPERTY_BAR);
    EXPECT_TRUE(host.bars[CMainFrame::ID_PROPERTY_BAR]);
    EXPECT_EQ(Frame().GetPropertyBar().GetElementList(), &doc.GetSelection());
    EXPECT_EQ(Frame().GetPropertyBar().GetDocument(), &doc);

    // The layer bar's button sets the layers and marks the document modified.
    doc.SetModifiedFlag(FALSE);
    Frame().GetLayerBar().UserClick(CLayerBar::IDC_LAYER1 + 1);
    Frame().GetLayerBar().UserClick(CLayerBar::ID_APPLY_LAYERS);
    EXPECT_EQ(element->GetLayerMask(), 0b111);
    EXPECT_TRUE(doc.IsModified());

    // Full screen hides both and gives them back.
    Frame().EnterFullScreen();
    EXPECT_FALSE(host.bars[CMainFrame::ID_LAYER_BAR]);
    EXPECT_FALSE(host.bars[CMainFrame::ID_PROPERTY_BAR]);
    Frame().PreTranslateKeyDown(0x1B);
    EXPECT_TRUE(host.bars[CMainFrame::ID_LAYER_BAR]);
    EXPECT_TRUE(host.bars[CMainFrame::ID_PROPERTY_BAR]);
    EXPECT_FALSE(host.bars[CMainFrame::ID_LOCATION_BAR]);
}

TEST_F(FrameBarsTest, ClosingTheDocumentEmptiesTheBarsFilledFromIt) {
    ASSERT_TRUE(app.InitInstance(host, {}));
    const CCommandTable& commands = Frame().GetModel().commands;
    CDocumentWindows* windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
    ASSERT_TRUE(windows);
    auto* element = new CGLElement;
    windows->GetDocument().AddElement(element, TRUE);
    windows->GetDocument().SelectElement(element);
    commands.Execute(CMainFrame::ID_LAYER_BAR);
    commands.Execute(CMainFrame::ID_PROPERTY_BAR);
    ASSERT_NE(Frame().GetLayerBar().GetSelection(), nullptr);

    app.CloseDocument(windows);
    EXPECT_EQ(Frame().GetLayerBar().GetSelection(), nullptr);
    EXPECT_EQ(Frame().GetPropertyBar().GetElementList(), nullptr);
    EXPECT_EQ(Frame().GetPropertyBar().GetDocument(), nullptr);
    // The bar's button no longer reaches the closed document's selection.
    Frame().GetLayerBar().UserClick(CLayerBar::ID_APPLY_LAYERS);
    EXPECT_EQ(Frame().GetLayerBar().ApplyToSelection(), 0);
}

TEST_F(FrameBarsTest, DocumentWindowsShowTheStereoView) {
    ASSERT_TRUE(app.InitInstance(host, {}));
    CDocumentWindows* windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
    ASSERT_TRUE(windows);
    ASSERT_FALSE(windows->GetViews().empty());
    EXPECT_NE(DynamicDownCast<CKorvexStereoView>(windows->GetViews().at(0)), nullptr);
}

}  // namespace
