/*
 * Keeps the selection of a radio group as a copy of an int variable: Bind reads it, the data
 * exchange moves it to and from the buttons, and Apply writes it back. Labels and enabled flags
 * are collected per button and reach the dialog only through Show.
 */
#include "propsheet/BoundRadioGroup.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/Dialog.h"
#include "text/DialogSupport.h"

CBoundRadioGroup::CBoundRadioGroup(CDialog* dialog, UINT labelId, UINT item1Id, UINT item2Id, UINT item3Id)
    : CBoundControl(dialog, labelId) {
    AddItem(item1Id);
    AddItem(item2Id);
    if (item3Id) AddItem(item3Id);
}

void CBoundRadioGroup::AddItem(UINT controlId) { m_items.push_back(Item{controlId, 0, CString()}); }

void CBoundRadioGroup::Bind(int* variable, UINT labelId, const char* labelKey) {
    SetLabel(labelId, labelKey);
    m_pVariable = variable;
    m_bBound = variable != nullptr;
    if (variable) m_nSelected = *variable;
}

void CBoundRadioGroup::SetItemLabel(int index, UINT stringId, const char* key) {
    // This also covers a third label given to a group of two buttons: index 2 is then ignored.
    if (index < 0 || size_t(index) >= m_items.size()) return;
    Item& item = m_items[size_t(index)];
    item.m_bEnabled = 1;
    LoadStringOrError(item.m_strLabel, stringId, key);
}

void CBoundRadioGroup::Setup(int* variable, UINT labelId, const char* labelKey, UINT item1Id, const char* item1Key,
                             UINT item2Id, const char* item2Key, UINT item3Id, const char* item3Key) {
    Bind(variable, labelId, labelKey);
    SetItemLabel(0, item1Id, item1Key);
    SetItemLabel(1, item2Id, item2Key);
    if (item3Id || item3Key) SetItemLabel(2, item3Id, item3Key);
}

// Call this after the labels are set, since SetLabel and SetItemLabel turn the flags on again.
void CBoundRadioGroup::EnableAll(int flag) {
    for (Item& item : m_items) item.m_bEnabled = flag;
    m_bEnabled = flag;
}

void CBoundRadioGroup::Show() {
    CBoundControl::Show();
    for (const Item& item : m_items) {
        m_pDialog->EnableControl(item.m_nControlId, item.m_bEnabled != 0);
        m_pDialog->SetDlgItemText(item.m_nControlId, item.m_strLabel);
    }
}

void CBoundRadioGroup::DoDataExchange(CDataExchange* pDX) {
    // Only the first button's id is passed on, so the selected index counts from there and m_items
    // has to follow the order of the buttons in the dialog.
    if (!m_items.empty()) DDX_Radio(pDX, m_items.front().m_nControlId, m_nSelected);
}

int CBoundRadioGroup::Apply() {
    if (!m_bBound) return 0;
    *m_pVariable = m_nSelected;
    return 1;
}
