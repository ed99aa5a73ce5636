// The light dialog of the views (command 33774) and the stereo preset dialog (33278), run from the
// main frame's menu commands on a document with two windows.
#include <gtest/gtest.h>

#include <memory>

#include "TestFrameHost.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/ChangeVariableDialog.h"
#include "view/KorvexStereoView.h"
#include "view/LightDialog.h"
#include "view/StereoPresetDialog.h"
#include "view/ViewHost.h"

namespace {

// One document is shown in two views, so a test can tell what reaches the active view from what
// reaches the document. viewA is active when a test starts.
class ViewDialogsTest : public ::testing::Test {
protected:
    ViewDialogsTest() : scope(ui) {
        app.InitInstance(host, {});
        windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
        doc = &windows->GetDocument();
        app.OpenNewWindow(*windows);
        viewA = windows->GetViews().at(0);
        viewB = windows->GetViews().at(1);
        Activate(viewA);
    }
    CMainFrame& Frame() { return *app.GetMainFrame(); }
    void Activate(CKorvexView* view) {
        // Activation goes through the child frame that holds the view, as the main frame tracks
        // frames and not views. A view without a frame changes nothing.
        for (const auto& child : Frame().GetChildren())
            if (child->GetActiveView() == view) Frame().OnChildActivated(child.get());
    }
    bool Execute(UINT id) { return Frame().GetModel().commands.Execute(id); }
    // Light dialogs the host shows.
    int OpenLightDialogs() {
        int n = 0;
        // The host lists open dialogs of any kind; the cast counts only the light dialogs among
        // them.
        for (CDialog* d : ui.OpenDialogs()) n += dynamic_cast<CLightDialog*>(d) ? 1 : 0;
        return n;
    }
    CLightDialog* OpenLightDialog() {
        EXPECT_TRUE(Execute(CKorvexView::ID_LIGHT_SETTINGS));
        // The document knows the dialog only as a settings source, so the cast back to the dialog
        // is checked at run time. The result may be null, and callers test it before use.
        auto* dialog = dynamic_cast<CLightDialog*>(static_cast<CLightSettingsSource*>(doc->GetLightDialog()));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
    CDocumentWindows* windows = nullptr;
    CKorvexDoc* doc = nullptr;
    CKorvexView* viewA = nullptr;
    CKorvexView* viewB = nullptr;
};

TEST_F(ViewDialogsTest, LightDialogOpensWithTheActiveViewsLightAndClampsWhatIsTyped) {
    // These values are set before the dialog opens, because it takes its fields, sliders and
    // shading choice from the active view at that moment.
    viewA->m_fAmbient[0] = 0.3f;
    viewA->m_fSpecular[2] = 0.75f;
    viewA->m_bSmoothShading = 0;
    CLightDialog* dialog = OpenLightDialog();
    ASSERT_TRUE(dialog && dialog->IsOpen());
    EXPECT_EQ(dialog->GetOwnerView(), viewA);
    EXPECT_EQ(dialog->GetTemplateId(), 361u);
    EXPECT_EQ(dialog->GetWindowText(), "光源设置");
    EXPECT_EQ(dialog->GetDlgItemText(CLightDialog::IDC_AMBIENT_RED), "0.3");
    // The slider runs from 0 to 100 for values from 0 to 1, so 0.3 stands at 30 and 0.75 at 75.
    EXPECT_EQ(dialog->GetPos(CLightDialog::IDC_AMBIENT_RED_SLIDER), 30);
    EXPECT_EQ(dialog->GetPos(CLightDialog::IDC_SPECULAR_BLUE_SLIDER), 75);
    EXPECT_EQ(dialog->IsDlgButtonChecked(CLightDialog::IDC_FLAT), 1);

    struct Case {
        const char* typed;
        float stored;
        int slider;
        const char* shown;
    };
    // The first two texts lie outside 0 to 1 and end at the nearer limit: "1.5" is stored as 1,
    // moves the slider to 100 and is rewritten as "1". The third is inside the range and stays as
    // typed.
    for (const Case& c : {Case{"1.5", 1.0f, 100, "1"}, Case{"-0.2", 0.0f, 0, "0"}, Case{"0.25", 0.25f, 25, "0.25"}}) {
        ASSERT_TRUE(dialog->UserSetText(CLightDialog::IDC_AMBIENT_RED, c.typed));
        // The typed text is checked after the field is left, so this call has to come before the
        // value, slider and field are compared.
        ASSERT_TRUE(dialog->UserLeaveControl(CLightDialog::IDC_AMBIENT_RED));
        EXPECT_FLOAT_EQ(dialog->m_fValues[0], c.stored) << c.typed;
        EXPECT_EQ(dialog->GetPos(CLightDialog::IDC_AMBIENT_RED_SLIDER), c.slider) << c.typed;
        EXPECT_EQ(dialog->GetDlgItemText(CLightDialog::IDC_AMBIENT_RED), c.shown) << c.typed;
    }
    // A slider moved: its position as a part of its range, shown in its field.
    ASSERT_TRUE(dialog->UserSetPos(CLightDialog::IDC_DIFFUSE_GREEN_SLIDER, 40));
    // Index 0 is the red of the ambient light and index 4 the green of the diffuse light, three
    // colour parts to a light.
    EXPECT_FLOAT_EQ(dialog->m_fValues[4], 0.4f);
    EXPECT_EQ(dialog->GetDlgItemText(CLightDialog::IDC_DIFFUSE_GREEN), "0.4");
    // Nothing reached a view before the values are applied.
    EXPECT_FLOAT_EQ(viewA->m_fAmbient[0], 0.3f);
    dialog->UserClick(IDCANCEL);
}

TEST_F(ViewDialogsTest, ApplyGoesToTheActiveViewAndTheLightRecordCancelAppliesNothing) {
    CLightDialog* dialog = OpenLightDialog();
    ASSERT_TRUE(dialog);
    dialog->UserSetText(CLightDialog::IDC_AMBIENT_RED, "0.6");
    dialog->UserClick(CLightDialog::IDC_SMOOTH);
    // The dialog was opened from viewA, but Apply looks up the view that is active when it is
    // clicked, so the values must land in viewB and leave viewA as it was.
    Activate(viewB);
    const float aRed = viewA->m_fAmbient[0];
    ASSERT_TRUE(dialog->UserClick(CLightDialog::ID_APPLY));
    EXPECT_FLOAT_EQ(viewB->m_fAmbient[0], 0.6f);
    EXPECT_FLOAT_EQ(viewA->m_fAmbient[0], aRed);
    EXPECT_FLOAT_EQ(viewB->m_fAmbient[3], 1.0f);  // alpha untouched
    EXPECT_EQ(viewB->m_bSmoothShading, 1);
    EXPECT_FLOAT_EQ(doc->GetLightRecord().ambient[0], 0.6f);
    // The record keeps the shading choice as a number, 1 for smooth.
    EXPECT_FLOAT_EQ(doc->GetLightRecord().shading, 1.0f);
    EXPECT_TRUE(dialog->IsOpen());

    // Cancel: the window goes, nothing is applied, and the document forgets the dialog.
    dialog->UserSetText(CLightDialog::IDC_AMBIENT_RED, "0.9");
    dialog->UserClick(IDCANCEL);
    EXPECT_EQ(OpenLightDialogs(), 0);
    EXPECT_FLOAT_EQ(viewB->m_fAmbient[0], 0.6f);
    EXPECT_EQ(doc->GetLightDialog(), nullptr);
    // With no dialog registered there is nothing to take values from, and the call returns null.
    EXPECT_EQ(doc->ApplyLightSettings(), nullptr);  // no freed dialog is read

    // OK applies and closes; a later view update takes the document's record.
    dialog = OpenLightDialog();
    ASSERT_TRUE(dialog);
    dialog->UserSetText(CLightDialog::IDC_SPECULAR_RED, "0.1");
    ASSERT_TRUE(dialog->UserClick(IDOK));
    EXPECT_EQ(OpenLightDialogs(), 0);
    EXPECT_EQ(doc->GetLightDialog(), nullptr);
    EXPECT_FLOAT_EQ(viewB->m_fSpecular[0], 0.1f);
    viewA->OnUpdate();
    EXPECT_FLOAT_EQ(viewA->m_fSpecular[0], 0.1f);
    // The 0.6 applied earlier is still there and the cancelled 0.9 is not: the second dialog
    // opened with viewB's light, and OK changed only the specular red.
    EXPECT_FLOAT_EQ(viewA->m_fAmbient[0], 0.6f);
    // So does a window opened afterwards.
    ASSERT_TRUE(app.OpenNewWindow(*windows));
    EXPECT_FLOAT_EQ(windows->GetViews().back()->m_fAmbient[0], 0.6f);
    EXPECT_EQ(windows->GetViews().back()->m_bSmoothShading, 1);
}

TEST_F(ViewDialogsTest, ClosingTheOwnerViewClosesItsLightDialog) {
    CLightDialog* dialog = OpenLightDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(OpenLightDialogs(), 1);
    for (const auto& child : Frame().GetChildren())
        if (child->GetActiveView() == viewA) {
            Frame().DestroyChild(child.get());
            // DestroyChild changes the list this loop runs over, so the loop must end at once and
            // not touch child again.
            break;
        }
    EXPECT_EQ(OpenLightDialogs(), 0);
    EXPECT_EQ(doc->GetLightDialog(), nullptr);
    Activate(viewB);
    // The command works again from the other view, which shows that closing the owner left no
    // stale dialog registered in the document.
    EXPECT_TRUE(Execute(CKorvexView::ID_LIGHT_SETTINGS));
    EXPECT_EQ(OpenLightDialogs(), 1);
}

TEST_F(ViewDialogsTest, StereoPresetKOfEveryRowBecomesDocumentPresetK) {
    // The script is set before the command because the modal dialog runs inside Execute and
    // returns only when the script has clicked a button.
    ui.ScriptModal([](CDialog& d) {
        for (int k = 0; k < 10; ++k) {
            // The ten fields of a row have consecutive ids, so adding k reaches column k. Each row
            // gets its own range of values, 0.5 to 9.5, 10 to 19, 20 to 29 and 30 to 39, so a
            // swapped row or column shows up.
            d.UserSetText(CStereoPresetDialog::IDC_EYE_SEPARATION + k, FormatString("%d.5", k));
            d.UserSetText(CStereoPresetDialog::IDC_SCREEN_DISTANCE + k, FormatString("%d", 10 + k));
            d.UserSetText(CStereoPresetDialog::IDC_MODEL_EYE_SEPARATION + k, FormatString("%d", 20 + k));
            d.UserSetText(CStereoPresetDialog::IDC_ANGLE_OF_VIEW + k, FormatString("%d", 30 + k));
        }
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(Execute(CKorvexView::ID_STEREO_PRESETS));
    for (int k = 0; k < 10; ++k) {
        const float* preset = doc->GetStereoPreset(k);
        // The four rows go to places 0, 1, 3 and 4 of a preset; place 2 is not set by this dialog.
        EXPECT_FLOAT_EQ(preset[0], k + 0.5f) << k;
        EXPECT_FLOAT_EQ(preset[1], 10.0f + k) << k;
        EXPECT_FLOAT_EQ(preset[3], 20.0f + k) << k;
        EXPECT_FLOAT_EQ(preset[4], 30.0f + k) << k;
    }
    // Numpad k applies preset k to the view.
    auto* stereo = dynamic_cast<CKorvexStereoView*>(viewA);
    ASSERT_NE(stereo, nullptr);
    // The first and last presets and one between them are tried; for 7 the view must get 7.5, 17,
    // 27 and 37.
    for (int k : {0, 7, 9}) {
        viewA->OnKeyDown(VK_NUMPAD0 + UINT(k));
        EXPECT_FLOAT_EQ(stereo->m_fEyeSeparation, k + 0.5f);
        EXPECT_FLOAT_EQ(stereo->m_fFocalLength, 10.0f + k);
        EXPECT_FLOAT_EQ(stereo->m_fEyeShift, 20.0f + k);
        EXPECT_FLOAT_EQ(stereo->m_fStereoFovy, 30.0f + k);
    }

    // The dialog opens with the stored presets; Cancel keeps them.
    ui.ScriptModal([](CDialog& d) {
        // 39 is the 30 + 9 stored by the first run. After Cancel the typed 1 must not replace it.
        EXPECT_EQ(d.GetDlgItemText(CStereoPresetDialog::IDC_ANGLE_OF_VIEW + 9), "39");
        d.UserSetText(CStereoPresetDialog::IDC_ANGLE_OF_VIEW + 9, "1");
        d.UserClick(IDCANCEL);
    });
    ASSERT_TRUE(Execute(CKorvexView::ID_STEREO_PRESETS));
    EXPECT_FLOAT_EQ(doc->GetStereoPreset(9)[4], 39.0f);
}

// No application is started here; the dialog needs only a headless interface in scope to run its
// modal loop.
TEST(ChangeVariableDialogTest, ShowsTheLabelAndGivesBackTheValueOnOk) {
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    CChangeVariableDialog dialog;
    dialog.m_strLabel = "传送带速度";
    dialog.m_fValue = 1.5f;
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CChangeVariableDialog::IDC_LABEL), "传送带速度");
        EXPECT_EQ(d.GetDlgItemText(CChangeVariableDialog::IDC_VALUE), "1.5");
        // m_fValue is compared after DoModal returns, when the text typed here has been turned
        // back into a number by OK.
        d.UserSetText(CChangeVariableDialog::IDC_VALUE, "2.25");
        d.UserClick(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FLOAT_EQ(dialog.m_fValue, 2.25f);
    EXPECT_EQ(dialog.GetTemplateId(), 189u);
}

}  // namespace
