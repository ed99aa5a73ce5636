// The location bar of the main frame: the current device's position in the document's length
// unit, absolute or relative to a named device, the unit command's relabelling, and "Setup"
// moving the device as one undoable step; the environment menu's unit, light and stereo items.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/LocationBar.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/UnitSystemDlg.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"

namespace {

// Each test starts with one document holding devices A and B at known places and calls the real
// command table and bar; only the user and the window system are played by test hosts.
class LocationBarTest : public ::testing::Test {
protected:
    LocationBarTest() : scope(ui) {
        app.InitInstance(host, {});
        windows = app.AddDocument(std::make_unique<CKorvexDoc>(), "a.emu");
        doc = &windows->GetDocument();
        a = Add("A", 1, 1.25f, 0.5f, -0.0000004f);
        b = Add("B", 2, 3.25f, 1.0f, 2.0f);
    }
    CMainFrame& Frame() { return *app.GetMainFrame(); }
    CLocationBar& Bar() { return Frame().GetLocationBar(); }
    // Nothing here deletes the element once it is added, so the returned pointer is only for
    // reading and changing it while the document lives.
    CGLElement* Add(const char* name, int number, float x, float y, float z) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, y, z);
        doc->AddElement(e, TRUE);
        return e;
    }
    // Clearing first leaves exactly one device selected. The refresh is called by hand, and it is
    // also what brings a position changed in the model, such as by SetX, to the fields.
    void Select(CGLElement* e) {
        doc->ClearSelection();
        doc->SelectElement(e);
        Frame().MDIGetActive()->RefreshLocationBar();
    }
    // The fields after "X", "Y" (the model's z) and "Z" (the height).
    std::vector<CString> Fields() {
        return {Bar().GetDlgItemText(CLocationBar::IDC_X), Bar().GetDlgItemText(CLocationBar::IDC_Y),
                Bar().GetDlgItemText(CLocationBar::IDC_Z)};
    }
    bool Execute(UINT id) { return Frame().GetModel().commands.Execute(id); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Built from ui, so it must be declared after it; members are destroyed in reverse order.
    ScopedUiHost scope;
    TestFrameHost host;
    // Declared last so that it is destroyed first, while the host it was started with and the UI
    // host still exist.
    CKorvexApp app;
    CDocumentWindows* windows = nullptr;
    CKorvexDoc* doc = nullptr;
    CGLElement* a = nullptr;
    CGLElement* b = nullptr;
};

TEST_F(LocationBarTest, StartsAbsoluteInMillimetresWithTheNameFieldDisabled) {
    EXPECT_EQ(Bar().IsDlgButtonChecked(CLocationBar::IDC_ABSOLUTE), 1);
    EXPECT_EQ(Bar().IsDlgButtonChecked(CLocationBar::IDC_RELATIVE), 0);
    EXPECT_FALSE(Bar().IsControlEnabled(CLocationBar::IDC_REFERENCE_NAME));
    EXPECT_FALSE(Bar().IsControlEnabled(CLocationBar::IDC_REFERENCE_LABEL));
    for (UINT id : {UINT(CLocationBar::IDC_UNIT_X), UINT(CLocationBar::IDC_UNIT_Y), UINT(CLocationBar::IDC_UNIT_Z)})
        EXPECT_EQ(Bar().GetDlgItemText(id), "mm");
    EXPECT_EQ(Fields(), (std::vector<CString>{"0.000", "0.000", "0.000"}));
    // Nothing selected: the fields stay as they are.
    Frame().MDIGetActive()->RefreshLocationBar();
    EXPECT_EQ(Fields(), (std::vector<CString>{"0.000", "0.000", "0.000"}));
}

TEST_F(LocationBarTest, ShowsTheDeviceWithYAndZSwappedAndRelabelsAfterTheUnitCommand) {
    Select(a);
    // x 1250, z -0.0004 shown as "0.000" (no minus zero) after "Y", the height after "Z".
    EXPECT_EQ(Fields(), (std::vector<CString>{"1250.000", "0.000", "500.000"}));
    EXPECT_EQ(Bar().GetDlgItemText(CLocationBar::IDC_REFERENCE_NAME), "A");

    // The script is set before the command runs, because the dialog opens and closes inside
    // Execute.
    ui.ScriptModal([](CDialog& d) {
        d.UserSelect(CUnitSystemDlg::IDC_LENGTH_UNIT, 2);
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(Execute(CKorvexDoc::ID_UNITS));
    for (UINT id : {UINT(CLocationBar::IDC_UNIT_X), UINT(CLocationBar::IDC_UNIT_Y), UINT(CLocationBar::IDC_UNIT_Z)})
        EXPECT_EQ(Bar().GetDlgItemText(id), "m");
    // No new Select is made here: the command itself redraws the fields, 1250.000 mm becoming
    // 1.250 m.
    EXPECT_EQ(Fields(), (std::vector<CString>{"1.250", "0.000", "0.500"}));

    // Cancel relabels nothing.
    ui.ScriptModal([](CDialog& d) {
        d.UserSelect(CUnitSystemDlg::IDC_LENGTH_UNIT, 1);
        d.UserClick(IDCANCEL);
    });
    // Execute succeeds although the dialog was cancelled; its result does not tell whether the
    // unit changed.
    ASSERT_TRUE(Execute(CKorvexDoc::ID_UNITS));
    EXPECT_EQ(Bar().GetDlgItemText(CLocationBar::IDC_UNIT_X), "m");
}

TEST_F(LocationBarTest, RelativeModeShowsDifferencesToTheNamedDevice) {
    Select(a);
    ASSERT_TRUE(Bar().UserClick(CLocationBar::IDC_RELATIVE));
    EXPECT_EQ(Bar().m_bAbsolute, 0);
    EXPECT_TRUE(Bar().IsControlEnabled(CLocationBar::IDC_REFERENCE_NAME));
    EXPECT_TRUE(Bar().IsControlEnabled(CLocationBar::IDC_REFERENCE_LABEL));
    // Selecting A earlier put its name in the reference field, so A is now measured against itself
    // and each difference is zero.
    EXPECT_EQ(Fields(), (std::vector<CString>{"0.000", "0.000", "0.000"}));

    Select(b);
    // B minus A in millimetres: x 3.25 - 1.25 gives 2000, the model's z 2.0 - (-0.0000004) rounds
    // to 2000, and the height 1.0 - 0.5 gives 500.
    EXPECT_EQ(Fields(), (std::vector<CString>{"2000.000", "2000.000", "500.000"}));
    // In relative mode a new selection leaves the reference name alone, whereas in absolute mode
    // it replaces it.
    EXPECT_EQ(Bar().GetDlgItemText(CLocationBar::IDC_REFERENCE_NAME), "A");

    // A name that names no device keeps what the fields show.
    ASSERT_TRUE(Bar().UserSetText(CLocationBar::IDC_REFERENCE_NAME, "NOBODY"));
    EXPECT_EQ(Bar().m_strReferenceName, "NOBODY");
    // A is moved so that a fresh calculation would give other numbers; unchanged fields then prove
    // that nothing was computed.
    a->SetX(0.0f);
    Select(a);
    EXPECT_EQ(Fields(), (std::vector<CString>{"2000.000", "2000.000", "500.000"}));

    // B relative to itself, named by typing.
    ASSERT_TRUE(Bar().UserSetText(CLocationBar::IDC_REFERENCE_NAME, "B"));
    Select(a);
    // A is the selected device and B the reference: x 0 - 3.25 gives -3250, z about 0 - 2 gives
    // -2000, and the height 0.5 - 1.0 gives -500.
    EXPECT_EQ(Fields(), (std::vector<CString>{"-3250.000", "-2000.000", "-500.000"}));

    ASSERT_TRUE(Bar().UserClick(CLocationBar::IDC_ABSOLUTE));
    EXPECT_FALSE(Bar().IsControlEnabled(CLocationBar::IDC_REFERENCE_NAME));
}

TEST_F(LocationBarTest, AGroupedDeviceShowsItsGroupUnlessTheDocumentEditsInsideGroups) {
    doc->ClearSelection();
    doc->SelectElement(a);
    // Both devices are selected directly, since Select would clear the first one and the group
    // command needs the pair.
    doc->SelectElement(b);
    ASSERT_TRUE(Execute(CMainFrame::ID_EDIT_GROUP));
    ASSERT_TRUE(a->IsGrouped());
    CGLElement* group = a->GetGroup();
    ASSERT_NE(group, nullptr);
    // A position that neither member has, so the fields tell whether the group or a member is
    // shown.
    group->SetPosition(4.0f, 0.25f, 6.0f);
    // Select all puts the group after its members.
    ASSERT_TRUE(Execute(CMainFrame::ID_EDIT_SELECT_ALL));
    // Refreshed directly, because Select would replace the selection of group and members.
    Frame().MDIGetActive()->RefreshLocationBar();
    EXPECT_EQ(Bar().GetDlgItemText(CLocationBar::IDC_REFERENCE_NAME), group->GetName());
    EXPECT_EQ(Fields(), (std::vector<CString>{"4000.000", "6000.000", "250.000"}));
    // Editing inside groups the member shows its own place in the group.
    doc->SetEditInsideGroup(TRUE);
    Select(a);
    EXPECT_EQ(Bar().GetDlgItemText(CLocationBar::IDC_REFERENCE_NAME), "A");
    doc->SetEditInsideGroup(FALSE);
}

TEST_F(LocationBarTest, SetupMovesTheDeviceAsOneUndoStep) {
    Select(a);
    ASSERT_TRUE(Bar().UserSetText(CLocationBar::IDC_X, "2500"));
    // Leaving the field moves the typed text into m_fX, still in the display unit: 2500 and not
    // 2.5.
    ASSERT_TRUE(Bar().UserLeaveControl(CLocationBar::IDC_X));
    EXPECT_FLOAT_EQ(Bar().m_fX, 2500.0f);
    const int undoBefore = doc->CanUndo();
    // Adding the two devices left no undo step, so the checks below see only the move.
    EXPECT_FALSE(undoBefore);
    ASSERT_TRUE(Bar().UserClick(CLocationBar::IDC_SETUP));
    EXPECT_FLOAT_EQ(a->GetX(), 2.5f);
    EXPECT_FLOAT_EQ(a->GetY(), 0.5f);
    // Setup writes all three fields, not just the edited one: z comes back from the text "0.000",
    // so the tiny negative value becomes a true zero. The float comparison is tight enough to tell
    // the two apart.
    EXPECT_FLOAT_EQ(a->GetZ(), 0.0f);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->CanUndo());
    doc->Undo();
    EXPECT_FLOAT_EQ(a->GetX(), 1.25f);
    EXPECT_FLOAT_EQ(a->GetY(), 0.5f);
    // Undo restores the stored position rather than the rounded text, so the tiny z returns.
    EXPECT_FLOAT_EQ(a->GetZ(), -0.0000004f);
    // A single Undo empties the history, which shows that x, y and z were changed in one step.
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(LocationBarTest, RelativeSetupAddsToTheReferenceAndAnUnknownNameMovesNothing) {
    Select(a);
    Bar().UserClick(CLocationBar::IDC_RELATIVE);
    Select(b);
    // B one metre beside A in x, on A's height, 0.25 m further in z.
    Bar().UserSetText(CLocationBar::IDC_X, "1000");
    Bar().UserSetText(CLocationBar::IDC_Z, "0");
    Bar().UserSetText(CLocationBar::IDC_Y, "250");
    ASSERT_TRUE(Bar().UserClick(CLocationBar::IDC_SETUP));
    // The typed values are added to A's position: x 1.25 + 1.0 gives 2.25 and the height 0.5 + 0
    // gives 0.5.
    EXPECT_FLOAT_EQ(b->GetX(), 2.25f);
    EXPECT_FLOAT_EQ(b->GetY(), 0.5f);
    // A's z of -0.0000004 is part of the sum, so the result is not exactly 0.25 and needs the
    // wider tolerance.
    EXPECT_NEAR(b->GetZ(), 0.25f, 1e-6);

    Bar().UserSetText(CLocationBar::IDC_REFERENCE_NAME, "NOBODY");
    // With A still as reference this would put B at x 1.25, so an unmoved 2.25 shows that the
    // unknown name stopped Setup.
    Bar().UserSetText(CLocationBar::IDC_X, "0");
    ASSERT_TRUE(Bar().UserClick(CLocationBar::IDC_SETUP));
    EXPECT_FLOAT_EQ(b->GetX(), 2.25f);

    // A field that is no number is refused with its message and moves nothing.
    Bar().UserSetText(CLocationBar::IDC_REFERENCE_NAME, "A");
    Bar().UserSetText(CLocationBar::IDC_X, "abc");
    // Only the growth of the count is checked, so boxes shown earlier in the test do not matter.
    const size_t boxes = ui.MessageBoxes().size();
    Bar().UserClick(CLocationBar::IDC_SETUP);
    EXPECT_EQ(ui.MessageBoxes().size(), boxes + 1);
    EXPECT_FLOAT_EQ(b->GetX(), 2.25f);
}

TEST_F(LocationBarTest, EnvironmentMenuOffersUnitsLightAndStereoPresets) {
    const MenuItem* environment = nullptr;
    for (const MenuItem& popup : Frame().GetModel().menu.Popups())
        if (popup.text == "环境(&R)") environment = &popup;
    ASSERT_NE(environment, nullptr);
    std::vector<UINT> ids;
    for (const MenuItem& item : environment->items) ids.push_back(item.id);
    // The ids come from two classes; the casts give the braced list one element type.
    for (UINT id : {UINT(CKorvexDoc::ID_UNITS), UINT(CKorvexView::ID_LIGHT_SETTINGS), UINT(CKorvexView::ID_STEREO_PRESETS)}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        EXPECT_TRUE(Frame().GetModel().commands.Update(id).m_bEnabled) << id;
    }
}

}  // namespace
