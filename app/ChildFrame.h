#pragma once
// CChildFrame: one MDI child window of a document, holding one 3D view. The frame's window comes
// from the host; the child owns its view. Every child window opens maximised. The child also runs
// the device-library menu: a pop-up in the main frame's menu bar listing the ".prt" files of the
// document's device-library folder and its subfolders (items 40000 + n), so that one choice merges
// a library into the model.
#include <memory>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/CommandTable.h"
#include "view/ViewFrame.h"

class CDocumentWindows;
class CKorvexDoc;
class CKorvexView;
class CMainFrame;

struct MenuItem;

class CChildFrame : public ViewFrame {
public:
    enum : UINT {
        ID_TOGGLE_LIBRARY_MENU = 33775,   // View menu: show or hide the library pop-up
        ID_CHOOSE_LIBRARY_FOLDER = 33776, // the pop-up's first item
        ID_FIRST_LIBRARY_FILE = 40000,    // library file n is item 40000 + n
        kMaxLibraryFiles = 1000,
        // Texts of the menu and the folder picker.
        IDS_LIBRARY_MENU = 12346,
        IDS_CHOOSE_LIBRARY_FOLDER = 12347,
        IDS_LIBRARY_FOLDER_PROMPT = 12251,
    };
    // The View menu's item of command 33775.
    static constexpr const char* kToggleLibraryMenuText = "设备库文件(&F)";
    // Window styles a child window is made with.
    enum : DWORD { WS_MAXIMIZE = 0x01000000, WS_VISIBLE = 0x10000000 };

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
    // The child windows are cascaded, then this window is sized so that its view's client area is
    // exactly width x height (a movie of that size); FALSE for a size of 0 or less or when the
    // window does not take it.
    BOOL ResizeViewClient(int width, int height) override;
    // The view's and this frame's commands, asked before the document's while this window is active.
    const CCommandTable& GetCommands() const { return m_viewCommands; }

    // The styles the window is made with: visible and maximised added to the given ones.
    DWORD PreCreateWindow(DWORD style) const { return style | WS_VISIBLE | WS_MAXIMIZE; }

    // ---- Device-library menu ----------------------------------------------------------------------
    // Command 33775: takes the library pop-up off the menu bar, or puts it in at position 10 (the
    // end of a shorter bar) with its first item 33776 and fills it.
    void OnToggleLibraryMenu();
    // Checked while the pop-up is in the menu bar.
    void OnUpdateToggleLibraryMenu(CCmdUI& ui);
    // Command 33776: the folder picker, opened at the document's library folder; a chosen folder
    // becomes the document's (ending in "\"). The pop-up is filled again in every case.
    void OnChooseLibraryFolder();
    // Empties the pop-up but for its first item and the document's entry list, and lists the
    // library folder into them; a folder without library files leaves no separator.
    void RebuildLibraryMenu();
    // Lists folder (ending in "\") into menu, in the file system's name order: a subfolder enters
    // its path + "\" in the entry list and a pop-up of its name (dropped again when it lists no
    // file); a ".prt" file (any letter case), while counter is below 1000, enters its path and the
    // item 40000 + counter. Links to folders are not followed. Answers the files listed.
    int ListLibraryFiles(MenuItem& menu, const CString& folder, int& counter);
    // The library pop-up's position in the menu bar; -1 while it is not shown.
    int FindLibraryMenu() const;

private:
    void AddFrameCommands();
    void RedrawMenuBar();

    CMainFrame& m_mainFrame;
    CDocumentWindows& m_document;
    std::unique_ptr<CKorvexView> m_pView;
    CCommandTable m_viewCommands;
    CString m_strTitle;
    mutable Placement m_placement;
};
