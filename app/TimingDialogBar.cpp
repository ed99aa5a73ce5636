/*
 * Builds the time bar's controls, passes its button presses to a command table and mirrors that
 * table's state back onto the controls. The fixed step and run length travel between edits and
 * members through a guarded data exchange. Around each exchange the run length's no-limit text is
 * swapped with "0", because the member behind it is an integer.
 */
#include "app/TimingDialogBar.h"

#include "fw/ui/CommandTable.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"

CTimingDialogBar::CTimingDialogBar(CDialog* parent) : CInitDialogBar(IDD, parent) {
    // Captions share id 0 since nothing addresses them later; the controls that are read or
    // updated have ids of their own.
    AddControl(0, ControlKind::Static, "现在时间");
    AddControl(IDC_WALL_CLOCK, ControlKind::Static, "00:00:00");
    AddControl(0, ControlKind::Static, "执行时间");
    AddControl(IDC_EXECUTION_TIME, ControlKind::Static);
    AddControl(0, ControlKind::Static, "模拟时间");
    AddControl(IDC_SIM_CLOCK, ControlKind::Static);
    AddControl(IDC_SIM_DATE, ControlKind::Static, "1998/01/01");
    AddControl(0, ControlKind::Static, "1Frame 时间");
    AddControl(IDC_FRAME_TIME, ControlKind::Static);
    AddControl(ID_RESET, ControlKind::Button, "重置");
    AddControl(ID_START, ControlKind::Button, "开始");
    AddControl(ID_REAL_TIME, ControlKind::Button, "现实时间");
    AddControl(ID_FIXED_INTERVAL, ControlKind::Button, "固定时间间隔");
    AddControl(IDC_FIXED_STEP, ControlKind::Edit);
    AddControl(IDC_SET_FIXED_STEP, ControlKind::Button, "设定");
    AddControl(0, ControlKind::Static, "模拟长度");
    AddControl(IDC_RUN_LENGTH, ControlKind::Edit);
    AddControl(IDC_SET_RUN_LENGTH, ControlKind::Button, "设定");
    AddControl(ID_SET_START_TIME, ControlKind::Button, "设定初始值");
    OnKillFocusId(IDC_RUN_LENGTH, [this] { OnKillFocusRunLength(); });
}

BOOL CTimingDialogBar::OnInitBar() {
    // Loads the member defaults into the edits, through the guard so that the run length gets its
    // no-limit text when it is 0.
    UpdateDataGuarded(FALSE);
    return TRUE;
}

BOOL CTimingDialogBar::OnCommand(UINT id) {
    // Every button of the bar is a command of the document.
    const DialogControl* c = GetControl(id);
    if (c && c->kind == ControlKind::Button && m_pCommands) {
        BOOL done = m_pCommands->Execute(id);
        // The command may have changed what is enabled or checked, so the whole bar is refreshed
        // at once.
        UpdateCommandUI();
        return done;
    }
    return CDialog::OnCommand(id);
}

void CTimingDialogBar::UpdateCommandUI() {
    for (const DialogControl& c : Controls()) {
        // The run length edit is passed over here, so its enabled state does not follow any
        // command.
        if (c.kind != ControlKind::Button && c.id != IDC_FIXED_STEP) continue;
        CCmdUI ui(c.id);
        if (m_pCommands) ui = m_pCommands->Update(c.id);
        else ui.Enable(FALSE);
        // Controls are touched only when their state changes: the tick asks fifty times a second.
        if (IsControlEnabled(c.id) != ui.m_bEnabled) EnableControl(c.id, ui.m_bEnabled);
        // The fixed-step edit takes only its enabled state from the command; check marks and
        // captions are for buttons.
        if (c.kind != ControlKind::Button) continue;
        if (IsDlgButtonChecked(c.id) != ui.m_nCheck) CheckDlgButton(c.id, ui.m_nCheck);
        if (ui.m_bTextSet && GetDlgItemText(c.id) != ui.m_strText) SetDlgItemText(c.id, ui.m_strText);
    }
}

void CTimingDialogBar::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FIXED_STEP, m_dFixedStep);
    DDV_MinMaxDouble(pDX, m_dFixedStep, 0.0, 10.0);
    DDX_Text(pDX, IDC_RUN_LENGTH, m_nRunLength);
    // 0 must stay inside the range because it stands for no limit.
    DDV_MinMaxInt(pDX, m_nRunLength, 0, 8640000);
}

void CTimingDialogBar::ShowZeroRunLengthAsNoLimit() {
    if (GetDlgItemText(IDC_RUN_LENGTH) == "0") SetDlgItemText(IDC_RUN_LENGTH, LoadUiString(IDS_NO_LIMIT));
}

BOOL CTimingDialogBar::ExchangeOnce(BOOL save) {
    m_bInUpdate = 1;
    // Must come before UpdateData, which reads this field as a number.
    if (save && GetDlgItemText(IDC_RUN_LENGTH) == LoadUiString(IDS_NO_LIMIT)) SetDlgItemText(IDC_RUN_LENGTH, "0");
    BOOL result = UpdateData(save);
    // Runs even when the exchange failed, so a "0" put in for saving does not stay visible.
    ShowZeroRunLengthAsNoLimit();
    m_bInUpdate = 0;
    return result;
}

BOOL CTimingDialogBar::UpdateDataGuarded(BOOL save) {
    if (m_bInUpdate) {
        // One slot is enough for the latest request: a load followed by a save during the same
        // exchange leaves just the save.
        m_bPendingUpdate = 1;
        m_bPendingSave = save;
        return 0;
    }
    BOOL result = ExchangeOnce(save);
    if (m_bPendingUpdate) {
        m_bPendingUpdate = 0;
        // The caller then receives the result of the postponed exchange, not that of its own.
        result = ExchangeOnce(m_bPendingSave);
    }
    return result;
}

void CTimingDialogBar::OnKillFocusRunLength() {
    // Only the exact text "0" counts; other entries stay in the edit until a saving exchange reads
    // them.
    if (GetDlgItemText(IDC_RUN_LENGTH) != "0") return;
    SetDlgItemText(IDC_RUN_LENGTH, LoadUiString(IDS_NO_LIMIT));
    m_nRunLength = 0;
}
