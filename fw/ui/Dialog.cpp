#include "fw/ui/Dialog.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "fw/ui/DataExchange.h"
#include "fw/ui/DateTimePicker.h"
#include "fw/ui/UiHost.h"

namespace {

bool HasItems(ControlKind k) {
    return k == ControlKind::Combo || k == ControlKind::List || k == ControlKind::Tab ||
           k == ControlKind::Tree;
}

bool HasPos(ControlKind k) {
    return k == ControlKind::Slider || k == ControlKind::Spin || k == ControlKind::Progress;
}

bool IsCheckable(ControlKind k) { return k == ControlKind::Check || k == ControlKind::Radio; }

}  // namespace

CDialog::CDialog(UINT templateId, CDialog* parent) : m_nTemplateId(templateId), m_pParent(parent) {}

CDialog::~CDialog() {
    // A dialog deleted while its window is open takes the window with it.
    if (m_bOpen && m_pHost) {
        IDialogView* view = m_pView;
        m_bOpen = false;
        for (UINT id : m_timers) m_pHost->KillTimer(*this, id);
        m_timers.clear();
        m_pView = nullptr;
        if (view) view->Close(m_nResult);
    }
}

// ---- the control table ----

DialogControl& CDialog::AddControl(UINT id, ControlKind kind, const char* text, UiRect rect, DWORD style) {
    DialogControl c;
    c.id = id;
    c.kind = kind;
    c.text = text ? text : "";
    c.rect = rect;
    c.style = style;
    auto it = m_index.find(id);
    if (id != 0 && it != m_index.end()) {
        m_controls[it->second] = c;
        return m_controls[it->second];
    }
    m_controls.push_back(c);
    if (id != 0) m_index[id] = m_controls.size() - 1;
    return m_controls.back();
}

DialogControl* CDialog::GetControl(UINT id) {
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_controls[it->second];
}

const DialogControl* CDialog::GetControl(UINT id) const {
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_controls[it->second];
}

std::vector<UINT> CDialog::RadioGroupOf(UINT id) const {
    std::vector<UINT> group;
    auto it = m_index.find(id);
    if (it == m_index.end() || m_controls[it->second].kind != ControlKind::Radio) return group;
    // The group runs from the control with StyleGroup at or before this one (or the first control)
    // to the next control with StyleGroup; labels, edits and buttons between its radio buttons
    // do not end it.
    size_t first = it->second;
    while (first > 0 && !m_controls[first].Has(StyleGroup)) --first;
    for (size_t i = first; i < m_controls.size(); ++i) {
        const DialogControl& c = m_controls[i];
        if (i != first && c.Has(StyleGroup)) break;
        if (c.kind == ControlKind::Radio) group.push_back(c.id);
    }
    return group;
}

void CDialog::Changed(UINT id) {
    if (m_pView) m_pView->ControlChanged(id);
}

void CDialog::Invalidate() {
    if (m_pView) m_pView->Invalidated();
}

// ---- control access ----

void CDialog::SetFills(UINT id, std::vector<ControlFill> fills) {
    DialogControl* c = GetControl(id);
    if (!c || c->fills == fills) return;
    c->fills = std::move(fills);
    Changed(id);
}

void CDialog::SetDlgItemText(UINT id, const char* text) {
    DialogControl* c = GetControl(id);
    if (!c) return;
    c->text = text ? text : "";
    if (c->kind == ControlKind::Combo) {
        int found = FindItemExact(id, c->text);
        if (c->Has(StyleDropList)) {
            c->selection = found;
            c->text = found >= 0 ? c->items[size_t(found)] : CString();
        } else if (found != c->selection) {
            c->selection = -1;
        }
    }
    Changed(id);
}

CString CDialog::GetDlgItemText(UINT id) const {
    const DialogControl* c = GetControl(id);
    if (!c) return CString();
    if ((c->kind == ControlKind::List || c->kind == ControlKind::Tab || c->kind == ControlKind::Tree)) {
        return (c->selection >= 0 && c->selection < c->ItemCount()) ? c->items[size_t(c->selection)] : CString();
    }
    return c->text;
}

void CDialog::SetDlgItemInt(UINT id, int value) { SetDlgItemText(id, FormatString("%d", value)); }

int CDialog::GetDlgItemInt(UINT id, BOOL* ok) const {
    int value = 0;
    BOOL good = ParseDialogInt(GetDlgItemText(id), value);
    if (ok) *ok = good;
    return good ? value : 0;
}

void CDialog::CheckDlgButton(UINT id, int state) {
    DialogControl* c = GetControl(id);
    // A push button shows a checked command as pressed.
    if (!c || !(IsCheckable(c->kind) || c->kind == ControlKind::Button)) return;
    c->check = state;
    Changed(id);
}

int CDialog::IsDlgButtonChecked(UINT id) const {
    const DialogControl* c = GetControl(id);
    return c ? c->check : 0;
}

void CDialog::CheckRadioButton(UINT first, UINT last, UINT checked) {
    for (DialogControl& c : m_controls) {
        if (c.id < first || c.id > last || !IsCheckable(c.kind)) continue;
        int state = c.id == checked ? 1 : 0;
        if (c.check != state) {
            c.check = state;
            Changed(c.id);
        }
    }
}

UINT CDialog::GetCheckedRadioButton(UINT first, UINT last) const {
    for (const DialogControl& c : m_controls)
        if (c.id >= first && c.id <= last && IsCheckable(c.kind) && c.check) return c.id;
    return 0;
}

void CDialog::EnableControl(UINT id, bool enable) {
    DialogControl* c = GetControl(id);
    if (!c || c->enabled == enable) return;
    c->enabled = enable;
    Changed(id);
}

void CDialog::ShowControl(UINT id, bool show) {
    DialogControl* c = GetControl(id);
    if (!c || c->visible == show) return;
    c->visible = show;
    Changed(id);
}

bool CDialog::IsControlEnabled(UINT id) const {
    const DialogControl* c = GetControl(id);
    return c && c->enabled;
}

bool CDialog::IsControlVisible(UINT id) const {
    const DialogControl* c = GetControl(id);
    return c && c->visible;
}

namespace {

// Keeps the optional per-item columns in step with the items they describe (a column that is
// shorter than the items is left short: its missing entries have their default).
void SyncItemColumns(DialogControl& c, int index, bool insert) {
    auto step = [&](auto& column, auto value) {
        if (size_t(index) > column.size() || (!insert && size_t(index) >= column.size())) return;
        if (insert) column.insert(column.begin() + index, value);
        else column.erase(column.begin() + index);
    };
    step(c.itemImage, -1);
    step(c.itemEnabled, 1);
    step(c.itemSelectedImage, -1);
    step(c.itemText2, CString());
    step(c.itemCheck, 0);
}

}  // namespace

int CDialog::AddItem(UINT id, const char* text, int level) {
    DialogControl* c = GetControl(id);
    return c ? InsertItem(id, c->ItemCount(), text, level) : -1;
}

int CDialog::InsertItem(UINT id, int index, const char* text, int level) {
    DialogControl* c = GetControl(id);
    if (!c || !HasItems(c->kind)) return -1;
    if (index < 0 || index > c->ItemCount()) index = c->ItemCount();
    c->items.insert(c->items.begin() + index, CString(text ? text : ""));
    c->itemData.insert(c->itemData.begin() + index, 0);
    c->itemLevel.insert(c->itemLevel.begin() + index, level);
    SyncItemColumns(*c, index, true);
    if (c->selection >= index) ++c->selection;
    Changed(id);
    return index;
}

void CDialog::DeleteItem(UINT id, int index) {
    DialogControl* c = GetControl(id);
    if (!c || index < 0 || index >= c->ItemCount()) return;
    c->items.erase(c->items.begin() + index);
    c->itemData.erase(c->itemData.begin() + index);
    c->itemLevel.erase(c->itemLevel.begin() + index);
    SyncItemColumns(*c, index, false);
    if (c->selection == index) c->selection = -1;
    else if (c->selection > index) --c->selection;
    Changed(id);
}

void CDialog::ResetContent(UINT id) {
    DialogControl* c = GetControl(id);
    if (!c || !HasItems(c->kind)) return;
    c->items.clear();
    c->itemData.clear();
    c->itemLevel.clear();
    c->itemImage.clear();
    c->itemEnabled.clear();
    c->itemSelectedImage.clear();
    c->itemText2.clear();
    c->itemCheck.clear();
    c->selection = -1;
    if (c->kind == ControlKind::Combo) c->text.Empty();
    Changed(id);
}

int CDialog::GetItemCount(UINT id) const {
    const DialogControl* c = GetControl(id);
    return c ? c->ItemCount() : 0;
}

CString CDialog::GetItemText(UINT id, int index) const {
    const DialogControl* c = GetControl(id);
    return (c && index >= 0 && index < c->ItemCount()) ? c->items[size_t(index)] : CString();
}

void CDialog::SetItemData(UINT id, int index, intptr_t data) {
    DialogControl* c = GetControl(id);
    if (c && index >= 0 && index < c->ItemCount()) c->itemData[size_t(index)] = data;
}

intptr_t CDialog::GetItemData(UINT id, int index) const {
    const DialogControl* c = GetControl(id);
    return (c && index >= 0 && index < c->ItemCount()) ? c->itemData[size_t(index)] : 0;
}

void CDialog::SetItemCheck(UINT id, int index, int check) {
    DialogControl* c = GetControl(id);
    if (!c || !c->Has(StyleCheckList) || index < 0 || index >= c->ItemCount()) return;
    if (c->itemCheck.size() < c->items.size()) c->itemCheck.resize(c->items.size(), 0);
    c->itemCheck[size_t(index)] = check ? 1 : 0;
    Changed(id);
}

int CDialog::GetItemCheck(UINT id, int index) const {
    const DialogControl* c = GetControl(id);
    if (!c || index < 0 || size_t(index) >= c->itemCheck.size() || index >= c->ItemCount()) return 0;
    return c->itemCheck[size_t(index)];
}

int CDialog::FindItemExact(UINT id, const char* text) const {
    const DialogControl* c = GetControl(id);
    if (!c) return -1;
    for (int i = 0; i < c->ItemCount(); ++i)
        if (c->items[size_t(i)] == text) return i;
    return -1;
}

int CDialog::FindItemPrefix(UINT id, const char* text) const {
    const DialogControl* c = GetControl(id);
    if (!c) return -1;
    CString prefix(text ? text : "");
    for (int i = 0; i < c->ItemCount(); ++i)
        if (c->items[size_t(i)].Left(prefix.GetLength()).CompareNoCase(prefix) == 0) return i;
    return -1;
}

void CDialog::SetCurSel(UINT id, int index) {
    DialogControl* c = GetControl(id);
    if (!c || !HasItems(c->kind)) return;
    c->selection = (index >= 0 && index < c->ItemCount()) ? index : -1;
    if (c->kind == ControlKind::Combo)
        c->text = c->selection >= 0 ? c->items[size_t(c->selection)] : CString();
    Changed(id);
}

int CDialog::GetCurSel(UINT id) const {
    const DialogControl* c = GetControl(id);
    return c ? c->selection : -1;
}

void CDialog::SetPos(UINT id, int pos) {
    DialogControl* c = GetControl(id);
    if (!c || !HasPos(c->kind)) return;
    c->pos = std::clamp(pos, std::min(c->rangeMin, c->rangeMax), std::max(c->rangeMin, c->rangeMax));
    Changed(id);
}

int CDialog::GetPos(UINT id) const {
    const DialogControl* c = GetControl(id);
    return c ? c->pos : 0;
}

void CDialog::SetRange(UINT id, int minimum, int maximum) {
    DialogControl* c = GetControl(id);
    if (!c || !HasPos(c->kind)) return;
    c->rangeMin = minimum;
    c->rangeMax = maximum;
    SetPos(id, c->pos);
}

void CDialog::SetWindowText(const char* title) {
    m_strTitle = title ? title : "";
    if (m_pView) m_pView->TitleChanged();
}

void CDialog::MoveWindow(const UiRect& rect) {
    m_rectWindow = rect;
    if (m_pView) m_pView->WindowRectChanged();
}

void CDialog::SetTopMost(bool topMost) {
    if (m_bTopMost == topMost) return;
    m_bTopMost = topMost;
    if (m_pView) m_pView->WindowRectChanged();
}

void CDialog::GotoDlgCtrl(UINT id) {
    m_nFocusId = id;
    if (m_pView) m_pView->FocusControl(id);
}

// ---- data exchange ----

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::RunExchange(BOOL save, bool validateOnly) {
    CDataExchange dx(this, save, validateOnly);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure& failure) {
        dx.RestoreMembers();
        MessageBox(failure.message, nullptr, MB_OK | MB_ICONEXCLAMATION);
        if (failure.controlId) GotoDlgCtrl(failure.controlId);
        return FALSE;
    }
    dx.RestoreMembers();
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) { return RunExchange(bSaveAndValidate, false); }

BOOL CDialog::ValidateData() { return RunExchange(TRUE, true); }

// ---- running ----

int CDialog::DoModal() { return GetUiHost().RunModal(*this); }

BOOL CDialog::Create(UINT templateId, CDialog* parent) {
    if (templateId) m_nTemplateId = templateId;
    if (parent) m_pParent = parent;
    return GetUiHost().ShowModeless(*this) ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) {
    m_nResult = result;
    if (!m_bOpen) return;
    if (m_bModal) {
        if (m_pView) m_pView->Close(result);
    } else {
        DestroyWindow();
    }
}

BOOL CDialog::DestroyWindow() {
    if (!m_bOpen || !m_pHost) return FALSE;
    m_pHost->DestroyDialog(*this);
    return TRUE;
}

UINT CDialog::SetTimer(UINT id, UINT elapseMs) {
    if (!m_bOpen || !m_pHost) return 0;
    if (std::find(m_timers.begin(), m_timers.end(), id) == m_timers.end()) m_timers.push_back(id);
    m_pHost->SetTimer(*this, id, elapseMs);
    return id;
}

BOOL CDialog::KillTimer(UINT id) {
    auto it = std::find(m_timers.begin(), m_timers.end(), id);
    if (it == m_timers.end()) return FALSE;
    m_timers.erase(it);
    if (m_pHost) m_pHost->KillTimer(*this, id);
    return TRUE;
}

int CDialog::MessageBox(const char* text, const char* caption, UINT type) {
    return GetHost()->MessageBox(text, caption ? caption : DefaultMessageBoxCaption(), type);
}

UiHost* CDialog::GetHost() const { return m_pHost ? m_pHost : &GetUiHost(); }

// ---- handlers ----

void CDialog::OnCommandId(UINT id, std::function<void()> handler) { m_commandMap[id] = std::move(handler); }

void CDialog::OnChangeId(UINT id, std::function<void()> handler) { m_changeMap[id] = std::move(handler); }

void CDialog::OnKillFocusId(UINT id, std::function<void()> handler) { m_killFocusMap[id] = std::move(handler); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(UINT id) {
    auto it = m_commandMap.find(id);
    if (it != m_commandMap.end()) {
        it->second();
        return TRUE;
    }
    if (id == UINT(IDOK)) {
        OnOK();
        return TRUE;
    }
    if (id == UINT(IDCANCEL)) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnChange(UINT id) {
    auto it = m_changeMap.find(id);
    if (it == m_changeMap.end()) return FALSE;
    it->second();
    return TRUE;
}

BOOL CDialog::OnKillFocus(UINT id) {
    auto it = m_killFocusMap.find(id);
    if (it == m_killFocusMap.end()) return FALSE;
    it->second();
    return TRUE;
}

// ---- hosts ----

bool CDialog::HostOpen(UiHost* host, IDialogView* view, bool modal) {
    m_pHost = host;
    m_pView = view;
    m_bModal = modal;
    m_bOpen = true;
    m_nResult = 0;
    m_nFocusId = 0;
    OnInitDialog();
    return m_bOpen;
}

void CDialog::HostClosed() {
    if (!m_bOpen) return;
    m_bOpen = false;
    for (UINT id : m_timers)
        if (m_pHost) m_pHost->KillTimer(*this, id);
    m_timers.clear();
    m_pView = nullptr;
    OnDestroy();
    PostNcDestroy();  // may delete this
}

BOOL CDialog::UserSetText(UINT id, const char* text) {
    DialogControl* c = GetControl(id);
    if (!Accepts(c) || !(c->kind == ControlKind::Edit || c->kind == ControlKind::Combo)) return FALSE;
    if (c->Has(StyleReadOnly) || (c->kind == ControlKind::Combo && c->Has(StyleDropList))) return FALSE;
    COleDateTime picked;
    if (IsDateTimePicker(*c) && !ParseDateTimePickerText(CString(text ? text : ""), picked)) return FALSE;
    c->text = text ? text : "";
    if (c->kind == ControlKind::Combo) c->selection = FindItemExact(id, c->text);
    Changed(id);
    OnUserInput(id);
    OnChange(id);
    return TRUE;
}

BOOL CDialog::UserInput(const DialogInput& input) {
    if (PreTranslateMessage(input)) return TRUE;
    switch (input.kind) {
    case DialogInput::KeyDown: return OnKeyDown(input.key);
    case DialogInput::LeftButtonDown:
    case DialogInput::LeftButtonDblClk: OnLButtonDown(input.x, input.y); return FALSE;
    default: return FALSE;
    }
}

BOOL CDialog::UserClick(UINT id) {
    DialogControl* c = GetControl(id);
    if (!Accepts(c)) return FALSE;
    if (c->kind == ControlKind::Check) {
        c->check = c->Has(StyleThreeState) ? (c->check + 1) % 3 : (c->check ? 0 : 1);
        Changed(id);
        OnUserInput(id);
    } else if (c->kind == ControlKind::Radio) {
        for (UINT other : RadioGroupOf(id)) {
            DialogControl* o = GetControl(other);
            int state = other == id ? 1 : 0;
            if (o->check != state) {
                o->check = state;
                Changed(other);
            }
        }
        OnUserInput(id);
    } else if (c->kind != ControlKind::Button) {
        return FALSE;
    }
    OnCommand(id);
    return TRUE;
}

BOOL CDialog::UserSelect(UINT id, int index) {
    DialogControl* c = GetControl(id);
    if (!Accepts(c) || !HasItems(c->kind) || index < -1 || index >= c->ItemCount()) return FALSE;
    c->selection = index;
    if (c->kind == ControlKind::Combo) c->text = index >= 0 ? c->items[size_t(index)] : CString();
    Changed(id);
    OnUserInput(id);
    OnChange(id);
    return TRUE;
}

BOOL CDialog::UserToggleCheck(UINT id, int index) {
    DialogControl* c = GetControl(id);
    if (!Accepts(c) || !c->Has(StyleCheckList) || index < 0 || index >= c->ItemCount()) return FALSE;
    SetItemCheck(id, index, !GetItemCheck(id, index));
    OnUserInput(id);
    OnCheckChange(id, index);
    return TRUE;
}

BOOL CDialog::UserSetPos(UINT id, int pos) {
    DialogControl* c = GetControl(id);
    // A progress bar only shows its position.
    if (!Accepts(c) || !HasPos(c->kind) || c->kind == ControlKind::Progress) return FALSE;
    c->pos = std::clamp(pos, std::min(c->rangeMin, c->rangeMax), std::max(c->rangeMin, c->rangeMax));
    Changed(id);
    OnUserInput(id);
    OnChange(id);
    return TRUE;
}

BOOL CDialog::UserVScroll(UINT id, int code, int thumbPos) {
    const DialogControl* c = GetControl(id);
    if (!Accepts(c) || !c->Has(StyleVScroll)) return FALSE;
    OnVScroll(id, code, thumbPos);
    return TRUE;
}

BOOL CDialog::UserLeaveControl(UINT id) {
    if (!Accepts(GetControl(id))) return FALSE;
    OnKillFocus(id);
    return TRUE;
}

void CDialog::UserClose() { OnCommand(IDCANCEL); }

void CDialog::SetDragHandler(UINT id, IControlDragHandler* handler) {
    if (handler) m_dragHandlers[id] = handler;
    else m_dragHandlers.erase(id);
}

IControlDragHandler* CDialog::GetDragHandler(UINT id) const {
    auto it = m_dragHandlers.find(id);
    return it == m_dragHandlers.end() ? nullptr : it->second;
}
