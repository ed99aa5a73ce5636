#pragma once
// CChildFrame: one MDI child window of a document, holding one 3D view. The frame's window comes
// from the host; the child owns its view.
#include <memory>

#include "fw/String.h"
#include "fw/Types.h"

class CDocumentWindows;
class CKorvexDoc;
class CKorvexView;
class CMainFrame;

class CChildFrame {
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
    CString GetDocumentTitle() const;
    // The window's caption.
    void SetWindowText(const CString& title);
    const CString& GetWindowText() const { return m_strTitle; }
    // The window placement a saved view state gives the frame (and that it writes back).
    struct Placement {
        int flags = 0, length = 44, showCmd = 1;
        int minPosition[2] = {-1, -1}, maxPosition[2] = {-1, -1};
        int normalPosition[4] = {0, 0, 0, 0};
    };
    // Keeps the placement and moves the window to it.
    void SetWindowPlacement(const Placement& placement);
    // The window's placement as it is now (the stored one where the window cannot tell).
    const Placement& GetWindowPlacement() const;
    // The placement last set or read, without asking the window.
    const Placement& GetStoredPlacement() const { return m_placement; }
    void EnterFullScreen();
    BOOL IsFullScreen() const;

private:
    CMainFrame& m_mainFrame;
    CDocumentWindows& m_document;
    std::unique_ptr<CKorvexView> m_pView;
    CString m_strTitle;
    mutable Placement m_placement;
};
