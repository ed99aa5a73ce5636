/*
 * Registers itself with a dialog as the drag handler of one control id, and turns a button press
 * on an item into a copy drag of that item's text.
 */
#include "fw/ui/TextDragListCtrl.h"

#include "fw/ui/Dialog.h"
#include "fw/ui/TextDragItem.h"
#include "fw/ui/UiHost.h"

CTextDragListCtrl::~CTextDragListCtrl() {
    if (m_pDialog) m_pDialog->SetDragHandler(m_nId, nullptr);
}

void CTextDragListCtrl::Attach(CDialog* dialog, UINT id) {
    m_pDialog = dialog;
    m_nId = id;
    if (m_pDialog) m_pDialog->SetDragHandler(id, this);
}

void CTextDragListCtrl::OnDragButtonDown(int item, int x, int y) {
    // Stored before the range check, so GetHitItem also reports a press beside the items.
    m_nHitItem = item;
    if (!m_pDialog || item < 0 || item >= m_pDialog->GetItemCount(m_nId)) return;
    CTextDragItem dragItem(m_pDialog->GetItemText(m_nId, item));
    dragItem.DoDragDrop(*m_pDialog, x, y, DROPEFFECT_COPY);
}
