/*
 * Lets a row's second-column text be dragged out: a press looks the text up, runs the drag and
 * clears the cell after a move. The texts live in the dialog's control, not in this object, so
 * without an attached dialog reads are empty and writes do nothing.
 */
#include "fw/ui/ZoneListCtrl.h"

#include "fw/ui/Dialog.h"
#include "fw/ui/TextDragItem.h"
#include "fw/ui/UiHost.h"

CZoneListCtrl::~CZoneListCtrl() {
    if (m_pDialog) m_pDialog->SetDragHandler(m_nId, nullptr);
}

void CZoneListCtrl::Attach(CDialog* dialog, UINT id) {
    m_pDialog = dialog;
    m_nId = id;
    if (m_pDialog) m_pDialog->SetDragHandler(id, this);
}

void CZoneListCtrl::SetSubItemText(int item, const char* text) {
    DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    if (!c || item < 0 || item >= c->ItemCount()) return;
    // itemText2 may be shorter than the item list, so it is sized to match before being indexed.
    c->itemText2.resize(size_t(c->ItemCount()));
    c->itemText2[size_t(item)] = text ? text : "";
    if (IDialogView* view = m_pDialog->GetView()) view->ControlChanged(m_nId);
}

CString CZoneListCtrl::GetSubItemText(int item) const {
    const DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    // Checked against itemText2, not the item count: a row whose second column was never set may
    // have no entry.
    if (!c || item < 0 || size_t(item) >= c->itemText2.size()) return CString();
    return c->itemText2[size_t(item)];
}

void CZoneListCtrl::OnDragButtonDown(int item, int x, int y) {
    m_nHitItem = item;
    if (!m_pDialog || item < 0 || item >= m_pDialog->GetItemCount(m_nId)) return;
    CString text = GetSubItemText(item);
    if (text.IsEmpty()) return;
    // Names the dragged row to GetDragItem while the drag runs; -1 otherwise.
    m_nDragItem = item;
    CTextDragItem dragItem(text);
    if (dragItem.DoDragDrop(*m_pDialog, x, y, DROPEFFECT_MOVE) == DROPEFFECT_MOVE) SetSubItemText(m_nDragItem, "");
    m_nDragItem = -1;
}
