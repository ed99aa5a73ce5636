#pragma once
// CKorvexApp: the program's application object. Start-up fixes the settings file ("Vemo.ini",
// LocateSettingsFile), the per-user "Log" folder and the help file, creates the
// main frame, opens the model the command line names (no path: no model) and arms the tick; the
// tick updates the time bar and ticks every open document. It holds the open documents (the one
// document template) and the application-wide log settings.
#include <memory>
#include <vector>

#include "core/log/LogOutputSettings.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/UiHost.h"

class CDocumentWindows;
class CFrameHost;
class CKorvexDoc;
class CKorvexPageSetupDlg;
class CMainFrame;
struct CRuntimeClass;

class CKorvexApp {
public:
    enum : UINT {
        ID_APP_ABOUT = 57664,
        ID_HELP_FINDER = 57670,
        ID_ONLINE_MANUAL = 33040,
        ID_FILE_NEW = 57600,
        ID_FILE_OPEN = 57601,
        ID_FILE_CLOSE = 57602,
        ID_FILE_SAVE = 57603,
        ID_FILE_SAVE_AS = 57604,
        ID_FILE_PRINT_SETUP = 57606,
        ID_FILE_MRU_FILE1 = 57616,
        kRecentFileCount = 4,
        ID_FILE_PRINT = 57607,
        // The active view's print preview (a command of the view).
        ID_FILE_PRINT_PREVIEW = 57609,
        ID_WINDOW_NEW = 57648,
        IDS_SOCKETS_INIT_FAILED = 104,
    };

    CKorvexApp();
    ~CKorvexApp();
    CKorvexApp(const CKorvexApp&) = delete;
    CKorvexApp& operator=(const CKorvexApp&) = delete;

    // Start-up with the command line after the program's name. FALSE ends the program.
    BOOL InitInstance(CFrameHost& host, const std::vector<CString>& args);
    // Closes every open document and frees the settings path.
    int ExitInstance();
    // The tick: time bar, every open document (while a child window is active), then the next
    // timer is armed.
    void OnTick();
    // Opens a model file in a new window; one further window per saved view record. Null when it
    // cannot be read whole: then one message names the file and the reason, and no window opens.
    CDocumentWindows* OpenDocumentFile(const CString& path);
    // Takes an open document into the application with one window; null (and the document
    // closed) when no window can be made.
    CDocumentWindows* AddDocument(std::unique_ptr<CKorvexDoc> doc, const CString& title);
    // A new window on an open document (the new-window command); null when it cannot be made.
    BOOL OpenNewWindow(CDocumentWindows& doc);
    // The view class of the document template (a CKorvexView class; CKorvexView by default).
    void SetViewClass(const CRuntimeClass* viewClass) { m_pViewClass = viewClass; }
    // Closes the document and its windows.
    void CloseDocument(CDocumentWindows* doc);
    // The settings file "Vemo.ini": beside the model the program was started on or beside the
    // program when one stands there, else in the per-user configuration folder.
    void InitSettingsPath(const CString& modelPath = CString());

    const CString& GetSettingsPath() const { return m_strSettingsPath; }
    const CString& GetHelpFilePath() const { return m_strHelpFilePath; }
    const CString& GetExecutableFolder() const { return m_strExeFolder; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    const std::vector<std::unique_ptr<CDocumentWindows>>& GetDocuments() const { return m_documents; }
    CDocumentWindows* FindDocument(const CKorvexDoc* doc) const;
    CLogOutputSettings& GetLogSettings() { return m_logSettings; }

    // ---- File commands -----------------------------------------------------------------------
    // A new, empty model in a window of its own.
    CDocumentWindows* OnFileNew();
    // Asks for a model file ("Korvex Files (*.emu)") and opens it; a model already open is only
    // brought to the front.
    void OnFileOpen();
    // The active window's document: closed (asking first when it has unsaved changes), saved
    // under its own name (or a chosen one when it has none), saved under a chosen name.
    void OnFileClose();
    BOOL OnFileSave();
    BOOL OnFileSaveAs();
    // Opens recent file number index (0 = the newest); a file that cannot be opened leaves the list.
    void OnOpenRecentFile(int index);
    // The recent files, newest first (at most four); kept in the settings file.
    const std::vector<CString>& GetRecentFiles() const { return m_recentFiles; }
    // Puts a path at the top of the recent files.
    void AddToRecentFiles(const CString& path);
    // The document of the active model window (null without one).
    CDocumentWindows* GetActiveDocument() const;

    // ---- Application commands: About box, help, on-line manual and print set-up ----
    void OnAppAbout();
    // Opens the help file with the desktop's program for it.
    void OnHelpContents();
    // Opens the manual's start page, "online-manual/vemo_manual_top.htm" in the help file's folder.
    void OnOnlineManual();
    CString GetOnlineManualPath() const;
    // The page set-up, with an active view only. A stored printer choice that no longer fits (names
    // and settings disagree, the printer is gone, another default printer) is dropped and the
    // dialog shown again; afterwards its choice becomes the application's.
    void OnFilePrintSetup();
    // The application's printer dialog routine: the page set-up dialog starts from the
    // application's printer choice (dropping a stored one that no longer fits) and its choice
    // becomes the application's. Answers the dialog's result.
    int DoPrintDialog(CKorvexPageSetupDlg& dlg);
    // The active view prints itself on one page.
    void OnFilePrint();
    BOOL HasActiveView() const;
    // The application's printer choice (empty: the host's default printer).
    const PageSetupRequest& GetPrinterSettings() const { return m_printer; }
    void SetPrinterSettings(const PageSetupRequest& printer) { m_printer = printer; }

private:
    // A tick that no timer started is not ticked again by a late one; the pump runs from here.
    void AddApplicationCommands();
    void OnChildClosed(CDocumentWindows& doc);
    void AddFileCommands();
    void ActivateDocument(CDocumentWindows& windows);
    // Writes the document to a file; with an empty path, or asking, the user chooses the file.
    BOOL SaveDocument(CDocumentWindows& windows, bool askForName);
    // Unsaved changes: asks whether to save them. FALSE when the user cancels (or the save fails).
    BOOL SaveModified(CDocumentWindows& windows);
    void LoadRecentFiles();
    void SaveRecentFiles();
    void RemoveRecentFile(const CString& path);
    // Turns the saved view records of a document just read into its views and windows.
    void RestoreSavedViews(CDocumentWindows& windows);

    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::vector<std::unique_ptr<CDocumentWindows>> m_documents;
    CLogOutputSettings m_logSettings;
    const CRuntimeClass* m_pViewClass = nullptr;
    CString m_strSettingsPath;
    CString m_strHelpFilePath;
    CString m_strExeFolder, m_strExeName, m_strExeExtension;
    // The printer choice of the print set-up.
    PageSetupRequest m_printer;
    std::vector<CString> m_recentFiles;
    int m_nUntitledCount = 0;
};

// The running application (null before start-up and after exit).
CKorvexApp* GetKorvexApp();
