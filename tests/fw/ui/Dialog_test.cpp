#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fw/ui/DataExchange.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr UINT IDC_SPEED = 1001;
constexpr UINT IDC_COUNT = 1002;
constexpr UINT IDC_NAME = 1003;
constexpr UINT IDC_VISIBLE = 1004;
constexpr UINT IDC_MODE_A = 1005;
constexpr UINT IDC_MODE_B = 1006;
constexpr UINT IDC_MODE_C = 1007;
constexpr UINT IDC_UNIT = 1008;
constexpr UINT IDC_APPLY_NOW = 1009;
constexpr UINT IDC_OTHER_GROUP = 1010;

// A dialog with one control of each exchanged kind.
class SpeedDialog : public CDialog {
public:
    SpeedDialog() : CDialog(500) {
        AddControl(IDC_SPEED, ControlKind::Edit);
        AddControl(IDC_COUNT, ControlKind::Edit);
        AddControl(IDC_NAME, ControlKind::Edit);
        AddControl(IDC_VISIBLE, ControlKind::Check, "Visible");
        AddControl(IDC_MODE_A, ControlKind::Radio, "A", {}, StyleGroup);
        AddControl(IDC_MODE_B, ControlKind::Radio, "B");
        AddControl(IDC_MODE_C, ControlKind::Radio, "C");
        AddControl(IDC_OTHER_GROUP, ControlKind::Radio, "other", {}, StyleGroup);
        AddControl(IDC_UNIT, ControlKind::Combo, "", {}, StyleDropList);
        AddControl(IDC_APPLY_NOW, ControlKind::Button, "Apply now");
        AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
        AddControl(IDCANCEL, ControlKind::Button, "Cancel");
        OnCommandId(IDC_APPLY_NOW, [this] { ++m_applied; });
        OnChangeId(IDC_UNIT, [this] { m_unitSeen = GetCurSel(IDC_UNIT); });
    }

    BOOL OnInitDialog() override {
        AddItem(IDC_UNIT, "mm");
        AddItem(IDC_UNIT, "m");
        return CDialog::OnInitDialog();
    }

    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_SPEED, m_fSpeed);
        DDV_MinMaxFloat(pDX, m_fSpeed, 0.0f, 12000.0f);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Check(pDX, IDC_VISIBLE, m_bVisible);
        DDX_Radio(pDX, IDC_MODE_A, m_nMode);
        DDX_CBIndex(pDX, IDC_UNIT, m_nUnit);
    }

    float m_fSpeed = 1.5f;
    int m_nCount = 3;
    CString m_strName = "CONVEYER_00001";
    int m_bVisible = 1;
    int m_nMode = 2;
    int m_nUnit = 1;
    int m_applied = 0;
    int m_unitSeen = -1;
};

class DialogTest : public ::testing::Test {
protected:
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

TEST_F(DialogTest, FloatOutOfRangeKeepsDialogOpenWithRangeMessage) {
    SpeedDialog dlg;
    bool stillOpenAfterFirstOK = false;
    host.ScriptModal([&](CDialog& d) {
        d.UserSetText(IDC_SPEED, "12001");
        d.UserClick(IDOK);
        stillOpenAfterFirstOK = d.GetResult() == 0;  // EndDialog not called
        EXPECT_EQ(d.GetFocusId(), IDC_SPEED);
        d.UserSetText(IDC_SPEED, "12000");
        d.UserClick(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(stillOpenAfterFirstOK);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Please enter a number between 0 and 12000.");
    EXPECT_FLOAT_EQ(dlg.m_fSpeed, 12000.0f);
}

TEST_F(DialogTest, InitialExchangeShowsMembersAndOkReadsThemBack) {
    SpeedDialog dlg;
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SPEED), "1.5");
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT), "3");
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "CONVEYER_00001");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_VISIBLE), 1);
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_MODE_A, IDC_MODE_C), IDC_MODE_C);
        EXPECT_EQ(d.GetDlgItemText(IDC_UNIT), "m");

        d.UserSetText(IDC_COUNT, " 42 ");
        d.UserSetText(IDC_NAME, "传送带");
        d.UserClick(IDC_VISIBLE);
        d.UserClick(IDC_MODE_A);
        d.UserClick(IDC_OTHER_GROUP);  // another group: mode A stays checked
        d.UserSelect(IDC_UNIT, 0);
        d.UserClick(IDC_APPLY_NOW);
        d.UserClick(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 42);
    EXPECT_EQ(dlg.m_strName, "传送带");
    EXPECT_EQ(dlg.m_bVisible, 0);
    EXPECT_EQ(dlg.m_nMode, 0);
    EXPECT_EQ(dlg.m_nUnit, 0);
    EXPECT_EQ(dlg.m_unitSeen, 0);
    EXPECT_EQ(dlg.m_applied, 1);
}

TEST_F(DialogTest, CancelWritesNothing) {
    SpeedDialog dlg;
    host.ScriptModal([](CDialog& d) {
        d.UserSetText(IDC_SPEED, "7");
        d.UserClose();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FLOAT_EQ(dlg.m_fSpeed, 1.5f);
}

TEST_F(DialogTest, TextsThatDoNotParseAreRefusedWithTheirMessage) {
    struct Case {
        UINT id;
        const char* text;
        const char* message;  // null: accepted
    } cases[] = {
        {IDC_COUNT, "12abc", "Please enter an integer."},
        {IDC_COUNT, "", "Please enter an integer."},
        {IDC_COUNT, "99999999999", "Please enter an integer."},
        {IDC_COUNT, "-7", nullptr},
        {IDC_SPEED, "1e3", nullptr},
        {IDC_SPEED, "abc", "Please enter a number."},
        {IDC_SPEED, "1.5.2", "Please enter a number."},
        {IDC_SPEED, "-0.001", "Please enter a number between 0 and 12000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CHeadlessUiHost local;
        ScopedUiHost localScope(local);
        SpeedDialog dlg;
        local.ScriptModal([&](CDialog& d) {
            d.UserSetText(c.id, c.text);
            d.UserClick(IDOK);
        });
        int result = dlg.DoModal();
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL);  // the script left it open
            ASSERT_EQ(local.MessageBoxes().size(), 1u);
            EXPECT_EQ(local.MessageBoxes()[0].text, c.message);
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(local.MessageBoxes().empty());
        }
    }
}

TEST_F(DialogTest, DisabledOrHiddenControlsRefuseInput) {
    SpeedDialog dlg;
    host.ScriptModal([](CDialog& d) {
        d.EnableControl(IDC_COUNT, false);
        EXPECT_FALSE(d.UserSetText(IDC_COUNT, "9"));
        d.ShowControl(IDC_VISIBLE, false);
        EXPECT_FALSE(d.UserClick(IDC_VISIBLE));
        EXPECT_FALSE(d.UserSetText(IDC_UNIT, "km"));  // drop-down list takes no typing
        EXPECT_FALSE(d.UserClick(9999));
        d.UserClick(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 3);
    EXPECT_EQ(dlg.m_bVisible, 1);
}

TEST(DialogRadioGroups, ControlsBetweenRadiosDoNotEndTheGroup) {
    // Folder choices with their edits and buttons between them, then a check box and a second
    // group that starts with StyleGroup.
    CDialog dlg;
    dlg.AddControl(1, ControlKind::Radio, "a", {}, StyleGroup);
    dlg.AddControl(2, ControlKind::Radio, "b");
    dlg.AddControl(0, ControlKind::Static, "label");
    dlg.AddControl(3, ControlKind::Edit);
    dlg.AddControl(4, ControlKind::Button, "...");
    dlg.AddControl(5, ControlKind::Radio, "c");
    dlg.AddControl(6, ControlKind::Check, "switch");
    dlg.AddControl(7, ControlKind::Radio, "x", {}, StyleGroup);
    dlg.AddControl(8, ControlKind::Radio, "y");
    EXPECT_EQ(dlg.RadioGroupOf(5), (std::vector<UINT>{1, 2, 5}));
    EXPECT_EQ(dlg.RadioGroupOf(1), (std::vector<UINT>{1, 2, 5}));
    EXPECT_EQ(dlg.RadioGroupOf(8), (std::vector<UINT>{7, 8}));
    EXPECT_TRUE(dlg.RadioGroupOf(6).empty());
    dlg.CheckDlgButton(1, 1);
    dlg.CheckDlgButton(7, 1);
    dlg.UserClick(5);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1), 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(5), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(7), 1);
}

TEST_F(DialogTest, UnscriptedModalIsConfirmedWithItsDefaultButtonAndLogged) {
    SpeedDialog dlg;
    dlg.m_fSpeed = 20000.0f;  // refuses OK: the host cancels it
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_GE(host.Log().size(), 3u);
    EXPECT_NE(host.Log()[0].Find("default button 1"), -1);
    EXPECT_NE(host.Log()[1].Find("MessageBox"), -1);
    EXPECT_NE(host.Log()[2].Find("cancelled"), -1);

    SpeedDialog good;
    EXPECT_EQ(good.DoModal(), IDOK);
}

TEST_F(DialogTest, ExchangeOfAMissingControlIsAProgrammingError) {
    class Broken : public CDialog {
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 77, m_n); }
        int m_n = 0;
    } dlg;
    EXPECT_THROW(dlg.UpdateData(FALSE), std::logic_error);
}

TEST_F(DialogTest, ValidateOnlyKeepsMembers) {
    SpeedDialog dlg;
    host.ScriptModal([&](CDialog& d) {
        d.UserSetText(IDC_SPEED, "99");
        d.UserSetText(IDC_NAME, "X");
        EXPECT_TRUE(d.ValidateData());
        EXPECT_FLOAT_EQ(dlg.m_fSpeed, 1.5f);
        EXPECT_EQ(dlg.m_strName, "CONVEYER_00001");
        d.UserClose();
    });
    dlg.DoModal();
}

// A modeless box that closes itself after a timer or on a click and deletes itself.
class SelfClosingBox : public CDialog {
public:
    explicit SelfClosingBox(int* destroyed) : CDialog(184), m_destroyed(destroyed) {}
    BOOL OnInitDialog() override {
        SetTimer(100, 3000);
        return TRUE;
    }
    void OnTimer(UINT id) override {
        if (id == 100) {
            KillTimer(100);
            DestroyWindow();
        }
    }
    void OnLButtonDown(int, int) override { DestroyWindow(); }
    void PostNcDestroy() override {
        ++*m_destroyed;
        delete this;
    }

private:
    int* m_destroyed;
};

TEST_F(DialogTest, ModelessTimerClosesAndDeletesTheDialog) {
    int destroyed = 0;
    auto* box = new SelfClosingBox(&destroyed);
    ASSERT_TRUE(box->Create());
    EXPECT_EQ(host.OpenDialogs().size(), 1u);
    host.AdvanceTime(2999);
    EXPECT_EQ(destroyed, 0);
    host.AdvanceTime(1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(host.OpenDialogs().empty());
    host.AdvanceTime(10000);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DialogTest, ClickBeforeTheTimerClosesAndTheTimerNeverFires) {
    int destroyed = 0;
    auto* box = new SelfClosingBox(&destroyed);
    box->Create();
    box->OnLButtonDown(1, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(host.OpenDialogs().empty());
    host.AdvanceTime(5000);  // a fired timer would touch the deleted box (sanitizers catch it)
    EXPECT_EQ(destroyed, 1);
}

TEST(DialogNumbers, FloatsShowSixSignificantDigits) {
    EXPECT_EQ(FormatDialogFloat(12000.0f), "12000");
    EXPECT_EQ(FormatDialogFloat(0.1f), "0.1");
    EXPECT_EQ(FormatDialogFloat(1234567.0f), "1.23457e+06");
    EXPECT_EQ(FormatDialogDouble(0.1), "0.1");
}

TEST_F(DialogTest, LeavingAControlRunsItsFocusHandlerAndADisabledOneRefuses) {
    CDialog dlg;
    dlg.AddControl(10, ControlKind::Edit);
    dlg.AddControl(11, ControlKind::Edit);
    std::vector<UINT> left;
    dlg.OnKillFocusId(10, [&] { left.push_back(10); });
    EXPECT_TRUE(dlg.UserLeaveControl(10));
    EXPECT_TRUE(dlg.UserLeaveControl(11));  // no handler: nothing runs
    dlg.EnableControl(10, false);
    EXPECT_FALSE(dlg.UserLeaveControl(10));
    EXPECT_FALSE(dlg.UserLeaveControl(99));
    EXPECT_EQ(left, (std::vector<UINT>{10}));
}

// A check list reports each tick box click with the item's index; choosing items ticks nothing,
// and the ticks stay with their items when items are inserted or deleted.
class TickLog : public CDialog {
public:
    std::vector<std::pair<int, int>> ticks;  // index, tick after the click
    int changes = 0;
    BOOL OnCheckChange(UINT id, int index) override {
        ticks.push_back({index, GetItemCheck(id, index)});
        return TRUE;
    }
    BOOL OnChange(UINT) override {
        ++changes;
        return TRUE;
    }
};

TEST(DialogCheckList, TickBoxesToggleAloneAndFollowTheirItems) {
    TickLog dlg;
    dlg.AddControl(20, ControlKind::List, "", {}, StyleCheckList);
    dlg.AddControl(21, ControlKind::List);
    for (const char* t : {"A", "B", "C"}) {
        dlg.AddItem(20, t);
        dlg.AddItem(21, t);
    }
    dlg.SetItemCheck(20, 2, 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dlg.UserSelect(20, i));
    EXPECT_EQ(dlg.changes, 3);
    EXPECT_EQ((std::vector<int>{dlg.GetItemCheck(20, 0), dlg.GetItemCheck(20, 1), dlg.GetItemCheck(20, 2)}),
              (std::vector<int>{0, 0, 1}));

    EXPECT_TRUE(dlg.UserToggleCheck(20, 0));
    EXPECT_TRUE(dlg.UserToggleCheck(20, 2));
    EXPECT_EQ(dlg.ticks, (std::vector<std::pair<int, int>>{{0, 1}, {2, 0}}));
    EXPECT_EQ(dlg.changes, 3) << "a tick is no selection change";

    dlg.InsertItem(20, 0, "Z");
    EXPECT_EQ(dlg.GetItemCheck(20, 0), 0);
    EXPECT_EQ(dlg.GetItemCheck(20, 1), 1) << "A keeps its tick";
    dlg.DeleteItem(20, 0);
    EXPECT_EQ(dlg.GetItemCheck(20, 0), 1);

    // A plain list, an index beyond the items and a disabled list take no tick.
    EXPECT_FALSE(dlg.UserToggleCheck(21, 0));
    dlg.SetItemCheck(21, 0, 1);
    EXPECT_EQ(dlg.GetItemCheck(21, 0), 0);
    EXPECT_FALSE(dlg.UserToggleCheck(20, 3));
    EXPECT_FALSE(dlg.UserToggleCheck(20, -1));
    dlg.EnableControl(20, false);
    EXPECT_FALSE(dlg.UserToggleCheck(20, 1));
    EXPECT_EQ(dlg.ticks.size(), 2u);

    dlg.ResetContent(20);
    dlg.AddItem(20, "A");
    EXPECT_EQ(dlg.GetItemCheck(20, 0), 0) << "emptying the list drops its ticks";
}

}  // namespace
