#pragma once
// CChildFrame: one MDI child window of a document, holding one 3D view. The frame's window comes
// from the host; the child owns its view.
#include <memory>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/CommandTable.h"
#include "view/ViewFrame.h"

class CDocumentWindows;
class CKorvexDoc;
class CKorvexView;
class CMainFrame;

class CChildFrame : public ViewFrame {
public:
    CChildFrame(CMainFrame& mainFrame, CDocumentWindows& doc, std::unique_ptr<CKorvexView> view);
    ~CChildFrame();
    CChildFrame(const CChildFrame&) = delete;
    CChildFrame& operator=(const CChildFrame&) = delete;

    CKorvexView* GetActiveView() const { return m_pView.get(); }
    CKorvexDoc* GetDocument() const;
    CDocumentWindows& GetDocumentWindows() const { return m_document; }
    CMainFrame& GetMainFrame() const { return m_mainFrame; }
    // The document's title as the window shows it.
    CString GetDocumentTitle() const override;
    // The window's caption.
    void SetWindowText(const CString& title) override;
    const CString& GetWindowText() const { return m_strTitle; }
    // Keeps the placement and moves the window to it.
    void SetWindowPlacement(const Placement& placement) override;
    // The window's placement as it is now (the stored one where the window cannot tell).
    const Placement& GetWindowPlacement() const override;
    // The placement last set or read, without asking the window.
    const Placement& GetStoredPlacement() const { return m_placement; }
    void EnterFullScreen() override;
    BOOL IsFullScreen() const override;
    void RefreshLocationBar() override;
    void ShowSelectionInBars() override;
    BOOL ExecuteCommand(UINT id) override;
    // The view's commands, asked after the document's while this window is active.
    const CCommandTable& GetCommands() const { return m_viewCommands; }

private:
    CMainFrame& m_mainFrame;
    CDocumentWindows& m_document;
    std::unique_ptr<CKorvexView> m_pView;
    CCommandTable m_viewCommands;
    CString m_strTitle;
    mutable Placement m_placement;
};
