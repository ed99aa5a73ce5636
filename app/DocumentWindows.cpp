#include "app/DocumentWindows.h"

#include <algorithm>

#include "app/KorvexDoc.h"
#include "app/MainFrame.h"
#include "fw/Archive.h"
#include "view/KorvexView.h"

CDocumentWindows::CDocumentWindows(CMainFrame& frame, std::unique_ptr<CKorvexDoc> doc)
    : m_frame(frame), m_pDocument(std::move(doc)) {
    m_pDocument->SetHost(this);
}

CDocumentWindows::~CDocumentWindows() { m_pDocument->SetHost(nullptr); }

CString CDocumentWindows::GetTitle() const { return m_strTitle; }

void CDocumentWindows::RemoveView(CKorvexView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocumentWindows::AppendMessageText(const CString& text) { m_frame.AppendMessageText(text); }

void CDocumentWindows::RenderViews(int force) {
    for (CKorvexView* view : m_views) view->Render(force);
}

bool CDocumentWindows::ReadTimingBar(double& fixedStep, int& runLength) {
    CTimingDialogBar& bar = m_frame.GetTimeBar();
    bar.UpdateDataGuarded(TRUE);
    fixedStep = bar.m_dFixedStep;
    runLength = bar.m_nRunLength;
    return true;
}

void CDocumentWindows::ShowTiming(double fixedStep, int runLength) {
    CTimingDialogBar& bar = m_frame.GetTimeBar();
    bar.m_dFixedStep = fixedStep;
    bar.m_nRunLength = runLength;
    bar.UpdateDataGuarded(FALSE);
}

bool CDocumentWindows::WriteViewStates(CArchive& ar) {
    if (m_views.empty()) return false;
    ar << int32_t(m_views.size());
    for (CKorvexView* view : m_views) view->SerializeViewState(ar);
    return true;
}
