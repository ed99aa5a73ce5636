#include "app/ChildFrame.h"

#include <algorithm>

#include "app/DocumentWindows.h"
#include "core/doc/KorvexDoc.h"
#include "app/FrameHost.h"
#include "app/MainFrame.h"
#include "view/KorvexView.h"

CChildFrame::CChildFrame(CMainFrame& mainFrame, CDocumentWindows& doc, std::unique_ptr<CKorvexView> view)
    : m_mainFrame(mainFrame), m_document(doc), m_pView(std::move(view)) {
    m_pView->SetDocument(&doc.GetDocument());
    m_pView->SetParentFrame(this);
    // The new view takes the document's layers and light (its first update).
    m_pView->OnUpdate();
    m_document.AddView(m_pView.get());
    m_strTitle = doc.GetTitle();
    m_pView->AddViewCommands(m_viewCommands);
    m_viewCommands.SetFirst(&doc.GetCommands());
}

CChildFrame::~CChildFrame() {
    m_document.RemoveView(m_pView.get());
    m_pView->OnDestroy();
}

CKorvexDoc* CChildFrame::GetDocument() const { return &m_document.GetDocument(); }

CString CChildFrame::GetDocumentTitle() const { return m_document.GetTitle(); }

void CChildFrame::SetWindowText(const CString& title) {
    if (title == m_strTitle) return;
    m_strTitle = title;
    m_mainFrame.GetHost().SetChildTitle(*this, title);
}

void CChildFrame::EnterFullScreen() { m_mainFrame.EnterFullScreen(); }

BOOL CChildFrame::IsFullScreen() const { return m_mainFrame.IsFullScreen(); }

void CChildFrame::RefreshLocationBar() { m_mainFrame.GetLocationBar().Refresh(GetDocument()); }

void CChildFrame::ShowSelectionInBars() {
    CKorvexDoc* doc = GetDocument();
    m_mainFrame.GetLocationBar().Refresh(doc);
    m_mainFrame.GetPropertyBar().SetElementList(&doc->GetSelection(), doc);
    m_mainFrame.GetLayerBar().ShowSelection(&doc->GetSelection());
}

BOOL CChildFrame::ExecuteCommand(UINT id) { return m_mainFrame.GetModel().commands.Execute(id); }

void CChildFrame::SetWindowPlacement(const Placement& placement) {
    m_placement = placement;
    m_mainFrame.GetHost().ApplyChildPlacement(*this);
}

const CChildFrame::Placement& CChildFrame::GetWindowPlacement() const {
    int showCmd = m_placement.showCmd;
    int rect[4];
    std::copy_n(m_placement.normalPosition, 4, rect);
    if (m_mainFrame.GetHost().ReadChildPlacement(const_cast<CChildFrame&>(*this), showCmd, rect)) {
        m_placement.showCmd = showCmd;
        std::copy_n(rect, 4, m_placement.normalPosition);
    }
    return m_placement;
}
