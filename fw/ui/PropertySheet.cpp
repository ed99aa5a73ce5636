#include "fw/ui/PropertySheet.h"

#include <algorithm>

#include "fw/ui/UiHost.h"

CPropertySheet::CPropertySheet(const char* caption, CDialog* parent, int selectPage)
    : m_strTitle(caption ? caption : ""), m_pParent(parent), m_nActive(selectPage) {}

CPropertySheet::~CPropertySheet() {
    for (CPropertyPage* page : m_pages)
        if (page->GetSheet() == this) page->AttachToSheet(nullptr);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page) return;
    page->AttachToSheet(this);
    m_pages.push_back(page);
    if (m_bOpen && m_pView) m_pView->PageAdded(GetPageCount() - 1);
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it == m_pages.end()) return;
    if (page->IsOpen()) page->HostClosed();
    page->MarkInitialised(false);
    page->AttachToSheet(nullptr);
    int index = int(it - m_pages.begin());
    m_pages.erase(it);
    if (m_nActive >= index && m_nActive > 0) --m_nActive;
    if (!m_bOpen || !m_pView) return;
    m_pView->PageRemoved(index);
    // The page now in front is shown.
    if (CPropertyPage* active = GetActivePage(); active && !active->IsInitialised()) {
        OpenPage(m_nActive);
        active->OnSetActive();
    }
    m_pView->ActivePageChanged(m_nActive);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return (index >= 0 && index < GetPageCount()) ? m_pages[size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

void CPropertySheet::OpenPage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page || page->IsInitialised()) return;
    page->MarkInitialised(true);
    page->HostOpen(m_pHost, m_pView ? m_pView->PageView(index) : nullptr, false);
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index)) return FALSE;
    if (!m_bOpen) {
        m_nActive = index;
        return TRUE;
    }
    if (index == m_nActive) return TRUE;
    CPropertyPage* current = GetActivePage();
    // A page that was never shown has nothing to check.
    if (current && current->IsInitialised() && !current->OnKillActive()) return FALSE;
    m_nActive = index;
    OpenPage(index);
    GetPage(index)->OnSetActive();
    if (m_pView) m_pView->ActivePageChanged(index);
    return TRUE;
}

void CPropertySheet::SetTitle(const char* title) {
    m_strTitle = title ? title : "";
    if (m_pView) m_pView->TitleChanged();
}

bool CPropertySheet::IsApplyEnabled() const {
    return std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
}

void CPropertySheet::PageModified() {
    if (m_pView) m_pView->ApplyEnabledChanged(IsApplyEnabled());
}

BOOL CPropertySheet::ApplyPages() {
    CPropertyPage* current = GetActivePage();
    if (current && !current->OnKillActive()) return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[size_t(i)];
        if (!page->IsInitialised()) continue;
        if (!page->UpdateData(TRUE)) {
            SetActivePage(i);
            return FALSE;
        }
    }
    for (CPropertyPage* page : m_pages) {
        if (page->IsInitialised() && !page->OnApply()) return FALSE;
        page->SetModified(FALSE);
    }
    return TRUE;
}

BOOL CPropertySheet::PressApply() {
    if (!IsApplyEnabled()) return TRUE;  // nothing changed: the button is inactive
    return ApplyPages();
}

BOOL CPropertySheet::PressOK() {
    if (!ApplyPages()) return FALSE;
    EndDialog(IDOK);
    return TRUE;
}

void CPropertySheet::PressCancel() {
    for (CPropertyPage* page : m_pages)
        if (page->IsInitialised()) page->OnCancel();
    EndDialog(IDCANCEL);
}

int CPropertySheet::DoModal() { return GetUiHost().RunModalSheet(*this); }

BOOL CPropertySheet::Create(CDialog* parent) {
    if (parent) m_pParent = parent;
    return GetUiHost().ShowModelessSheet(*this) ? TRUE : FALSE;
}

BOOL CPropertySheet::DestroyWindow() {
    if (!m_bOpen || !m_pHost) return FALSE;
    m_pHost->DestroySheet(*this);
    return TRUE;
}

void CPropertySheet::EndDialog(int result) {
    m_nResult = result;
    if (!m_bOpen) return;
    if (m_bModal) {
        if (m_pView) m_pView->Close(result);
    } else {
        DestroyWindow();
    }
}

UiHost* CPropertySheet::GetHost() const { return m_pHost ? m_pHost : &GetUiHost(); }

bool CPropertySheet::HostOpen(UiHost* host, ISheetView* view, bool modal) {
    m_pHost = host;
    m_pView = view;
    m_bModal = modal;
    m_bOpen = true;
    m_nResult = 0;
    for (CPropertyPage* page : m_pages) {
        page->MarkInitialised(false);
        page->SetModified(FALSE);
    }
    if (!GetPage(m_nActive)) m_nActive = 0;
    OnInitSheet();
    if (m_bOpen && GetPage(m_nActive)) {
        OpenPage(m_nActive);
        GetActivePage()->OnSetActive();
        if (m_pView) m_pView->ActivePageChanged(m_nActive);
    }
    return m_bOpen;
}

void CPropertySheet::HostClosed() {
    if (!m_bOpen) return;
    m_bOpen = false;
    for (CPropertyPage* page : m_pages) {
        if (page->IsOpen()) page->HostClosed();
        page->MarkInitialised(false);
    }
    m_pView = nullptr;
    PostNcDestroy();  // may delete this
}

void CPropertySheet::SetPageCaption(int index, const char* caption) {
    CPropertyPage* page = GetPage(index);
    if (!page) return;
    page->SetCaption(caption);
    if (m_pView) m_pView->PageCaptionChanged(index);
}

int RemovePageOfClass(const CRuntimeClass* pageClass, CPropertySheet* sheet) {
    if (!sheet) return 0;
    int count = sheet->GetPageCount();
    for (int i = 0; i < count; ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        auto* object = dynamic_cast<CObject*>(page);
        if (!object || !pageClass || !object->IsKindOf(pageClass)) continue;
        sheet->RemovePage(page);
        delete page;
        break;
    }
    return count;
}
