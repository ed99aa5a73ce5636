// Bound controls on a dialog run headless: labels from the string table with the visible fallback,
// a radio group and an int field shown from and written back into program variables.
#include <gtest/gtest.h>

#include "fw/ui/DataExchange.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"
#include "propsheet/BoundControl.h"
#include "propsheet/BoundIntField.h"
#include "propsheet/BoundRadioGroup.h"
#include "text/DialogSupport.h"

namespace {

// The three radio ids are consecutive because the checked button is looked up by the range from
// first to last. kStrMissing is never added to the string table.
enum : UINT {
    kGroupLabel = 10, kItem1 = 11, kItem2 = 12, kItem3 = 13,
    kCountEdit = 20, kCountLabel = 21, kNote = 30,
    kStrMode = 64001, kStrFast = 64002, kStrSlow = 64003, kStrOff = 64004, kStrCount = 64005,
    kStrMissing = 64099,
};

class BoundDialog : public CDialog {
public:
    BoundDialog() {
        AddControl(kGroupLabel, ControlKind::GroupBox, "group");
        // The group style marks where a radio group begins; the next control that carries it, the
        // count label, ends the group after the third button.
        AddControl(kItem1, ControlKind::Radio, "Radio1", {}, StyleGroup);
        AddControl(kItem2, ControlKind::Radio, "Radio2");
        AddControl(kItem3, ControlKind::Radio, "Radio3");
        AddControl(kCountLabel, ControlKind::Static, "label", {}, StyleGroup);
        AddControl(kCountEdit, ControlKind::Edit);
        AddControl(kNote, ControlKind::Static, "note");
        AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault | StyleGroup);
        AddControl(IDCANCEL, ControlKind::Button, "Cancel");
        // The controls start disabled, so one that is enabled later must have been enabled by its
        // bound object.
        for (UINT id : {kGroupLabel, kItem1, kItem2, kItem3, kCountLabel, kCountEdit, kNote}) EnableControl(id, false);
    }
    // Show comes after the base class has run, when the controls exist and can take labels and
    // states.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        group.Show();
        count.Show();
        note.Show();
        return TRUE;
    }
    // The note is only a label without a value, so it takes no part in the exchange.
    void DoDataExchange(CDataExchange* pDX) override {
        group.DoDataExchange(pDX);
        count.DoDataExchange(pDX);
    }
    // Values travel in two steps: UpdateData reads the controls into the bound objects, and Apply
    // copies them to the program's variables. If reading fails, the dialog stays open and no
    // variable has changed.
    void OnOK() override {
        if (!UpdateData(TRUE)) return;
        group.Apply();
        count.Apply();
        EndDialog(IDOK);
    }
    // These members are built before the constructor body adds any control, so at that point they
    // can only keep the dialog and the ids.
    CBoundRadioGroup group{this, kGroupLabel, kItem1, kItem2, kItem3};
    CBoundIntField count{this, kCountEdit, kCountLabel};
    CBoundControl note{this, kNote};
};

class BoundControlsTest : public ::testing::Test {
protected:
    BoundControlsTest() {
        CStringTable& table = CStringTable::Instance();
        table.Add(kStrMode, "IDS_MODE", "模式");
        table.Add(kStrFast, "IDS_FAST", "快");
        table.Add(kStrSlow, "IDS_SLOW", "慢");
        table.Add(kStrOff, "IDS_OFF", "关");
        table.Add(kStrCount, "IDS_COUNT", "数量");
    }
    // The string table is shared by the whole process, so the entries are removed for the next
    // test.
    ~BoundControlsTest() override { CStringTable::Instance().Reset(); }
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

TEST_F(BoundControlsTest, RadioGroupAndIntFieldShowVariablesAndWriteThemBack) {
    int mode = 2;
    int number = 7;
    BoundDialog dlg;
    // The variables are bound by address and must outlive the dialog, since Apply writes through
    // the pointers.
    dlg.group.Setup(&mode, kStrMode, "IDS_MODE", kStrFast, "IDS_FAST", kStrSlow, "IDS_SLOW", kStrOff, "IDS_OFF");
    dlg.count.Bind(&number, kStrCount, "IDS_COUNT");
    // The script is registered before DoModal, which runs it while the dialog is open. It has to
    // end with OK or Cancel so that DoModal returns.
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(kGroupLabel), "模式");
        EXPECT_TRUE(d.IsControlEnabled(kGroupLabel));
        EXPECT_EQ(d.GetDlgItemText(kItem1), "快");
        EXPECT_EQ(d.GetDlgItemText(kItem3), "关");
        EXPECT_EQ(d.GetCheckedRadioButton(kItem1, kItem3), UINT(kItem3));  // index 2: the third
        EXPECT_EQ(d.GetDlgItemText(kCountEdit), "7");
        EXPECT_EQ(d.GetDlgItemText(kCountLabel), "数量");
        EXPECT_TRUE(d.IsControlEnabled(kCountEdit));
        EXPECT_FALSE(d.IsControlEnabled(kNote));  // never given a label
        // The second button has index 1, which is the value mode receives; until OK is pressed
        // mode is still 2.
        ASSERT_TRUE(d.UserClick(kItem2));
        ASSERT_TRUE(d.UserSetText(kCountEdit, "12"));
        d.UserClick(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(number, 12);
    EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST_F(BoundControlsTest, ItemsNeverLabelledStayDisabledAndEnableAllSwitchesTheGroup) {
    int mode = 0;
    BoundDialog dlg;
    // Only two of the three items get a label. The third loses its template text "Radio3" and
    // stays disabled.
    dlg.group.Setup(&mode, kStrMode, "IDS_MODE", kStrFast, "IDS_FAST", kStrSlow, "IDS_SLOW");
    dlg.group.SetItemLabel(5, kStrOff, "IDS_OFF");  // past the buttons: nothing
    ASSERT_EQ(dlg.group.m_items.size(), 3u);
    host.ScriptModal([&](CDialog& d) {
        EXPECT_TRUE(d.IsControlEnabled(kItem2));
        EXPECT_FALSE(d.IsControlEnabled(kItem3));
        EXPECT_EQ(d.GetDlgItemText(kItem3), "");
        EXPECT_EQ(d.GetCheckedRadioButton(kItem1, kItem3), UINT(kItem1));
        EXPECT_FALSE(d.UserClick(kItem3));  // a disabled button takes no click
        // EnableAll is followed by Show, which brings the new state to the controls.
        dlg.group.EnableAll(0);
        dlg.group.Show();
        for (UINT id : {kGroupLabel, kItem1, kItem2, kItem3}) EXPECT_FALSE(d.IsControlEnabled(id)) << id;
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Cancel does not reach Apply, so the variable keeps its value.
    EXPECT_EQ(mode, 0);
}

TEST_F(BoundControlsTest, MissingLabelShowsItsKeyOnceAndIdZeroUsesTheKey) {
    BoundDialog dlg;
    dlg.note.SetLabel(kStrMissing, "IDS_FOO");
    // The message appears when the label is set, before any dialog is open.
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Error Loading String: IDS_FOO");
    EXPECT_EQ(host.MessageBoxes()[0].type & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(dlg.note.m_strLabel, "");
    // Being given a label enables the control even if the text could not be found, so enabled does
    // not imply a text.
    EXPECT_EQ(dlg.note.m_bEnabled, 1);

    // An id of 0 means the key itself is the label: no lookup and no message.
    dlg.count.Bind(nullptr, 0, "Pieces");
    EXPECT_EQ(dlg.count.m_strLabel, "Pieces");
    EXPECT_EQ(host.MessageBoxes().size(), 1u);

    host.ScriptModal([](CDialog& d) {
        EXPECT_TRUE(d.IsControlEnabled(kNote));
        EXPECT_EQ(d.GetDlgItemText(kNote), "");  // the template text is replaced
        EXPECT_EQ(d.GetDlgItemText(kCountLabel), "Pieces");
        d.UserClick(IDCANCEL);
    });
    dlg.DoModal();

    CString text;
    EXPECT_EQ(LoadStringOrError(text, kStrCount, "IDS_COUNT"), 1);
    EXPECT_EQ(text, "数量");
    // A return of 0 does not mean an empty text, as the key has been put there.
    EXPECT_EQ(LoadStringOrError(text, 0, "IDS_LENGTH"), 0);
    EXPECT_EQ(text, "IDS_LENGTH");
    // Still one box: showing the dialog and the lookups after it have reported nothing new.
    EXPECT_EQ(host.MessageBoxes().size(), 1u);
}

}  // namespace
