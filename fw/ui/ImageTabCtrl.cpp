#include "fw/ui/ImageTabCtrl.h"

#include "fw/ui/Dialog.h"

void CImageTabCtrl::Attach(CDialog* dialog, UINT id) {
    m_pDialog = dialog;
    m_nId = id;
    m_nPrevious = GetCurSel() < 0 ? 0 : GetCurSel();
    if (m_pDialog) m_pDialog->OnChangeId(id, [this] { OnSelChange(); });
}

int CImageTabCtrl::AddTab(UINT pageId, const char* text, int image) {
    if (!m_pDialog || !m_pDialog->GetControl(m_nId)) return -1;
    int index = m_pDialog->AddItem(m_nId, text);
    if (index < 0) return -1;
    DialogControl* tab = m_pDialog->GetControl(m_nId);
    tab->itemImage.resize(size_t(tab->ItemCount()), -1);
    tab->itemEnabled.resize(size_t(tab->ItemCount()), 1);
    tab->itemImage[size_t(index)] = image;
    tab->itemEnabled[size_t(index)] = 1;
    m_pDialog->SetItemData(m_nId, index, intptr_t(pageId));
    if (index == 0 && tab->selection < 0) m_pDialog->SetCurSel(m_nId, 0);
    if (DialogControl* page = m_pDialog->GetControl(pageId)) {
        UiRect r = page->rect;
        int width = r.right - r.left, height = r.bottom - r.top;
        page->rect.left = tab->rect.left + kPageLeft;
        page->rect.top = tab->rect.top + kPageTop;
        page->rect.right = page->rect.left + width;
        page->rect.bottom = page->rect.top + height;
        m_pDialog->ShowControl(pageId, index == 0);
    }
    return index;
}

void CImageTabCtrl::EnableTab(int index, bool enable) {
    DialogControl* tab = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    if (!tab || index < 0 || index >= tab->ItemCount()) return;
    if (tab->itemEnabled.size() < size_t(tab->ItemCount())) tab->itemEnabled.resize(size_t(tab->ItemCount()), 1);
    int flag = enable ? 1 : 0;
    if (tab->itemEnabled[size_t(index)] == flag) return;
    tab->itemEnabled[size_t(index)] = flag;
    if (IDialogView* view = m_pDialog->GetView()) view->ControlChanged(m_nId);
}

bool CImageTabCtrl::IsTabEnabled(int index) const {
    const DialogControl* tab = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    if (!tab || index < 0 || index >= tab->ItemCount()) return false;
    return size_t(index) >= tab->itemEnabled.size() || tab->itemEnabled[size_t(index)] != 0;
}

BOOL CImageTabCtrl::SelectTab(int index, bool force) {
    if (!m_pDialog) return FALSE;
    if (!force && index == GetCurSel()) return TRUE;
    if (!IsTabEnabled(index)) return FALSE;
    ShowPages(index);
    m_pDialog->SetCurSel(m_nId, index);
    m_nPrevious = index;
    return TRUE;
}

int CImageTabCtrl::GetCurSel() const { return m_pDialog ? m_pDialog->GetCurSel(m_nId) : -1; }
int CImageTabCtrl::GetTabCount() const { return m_pDialog ? m_pDialog->GetItemCount(m_nId) : 0; }
UINT CImageTabCtrl::GetPage(int index) const {
    return m_pDialog ? UINT(m_pDialog->GetItemData(m_nId, index)) : 0;
}

int CImageTabCtrl::GetImage(int index) const {
    const DialogControl* tab = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    if (!tab || index < 0 || size_t(index) >= tab->itemImage.size()) return -1;
    return tab->itemImage[size_t(index)];
}

void CImageTabCtrl::OnSelChange() {
    int current = GetCurSel();
    if (current == m_nPrevious) return;
    if (IsTabEnabled(current)) {
        // Every other page is hidden, not only the previous one: the selection may also have been
        // set without SelectTab.
        ShowPages(current);
        m_nPrevious = current;
    } else {
        m_pDialog->SetCurSel(m_nId, m_nPrevious);
    }
}

void CImageTabCtrl::ShowPages(int current) {
    for (int i = 0; i < GetTabCount(); ++i)
        if (UINT page = GetPage(i)) m_pDialog->ShowControl(page, i == current);
}
