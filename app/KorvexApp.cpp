#include "app/KorvexApp.h"

#include <algorithm>
#include <thread>

#include "app/AboutDlg.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/ExternalControlServer.h"
#include "app/FrameHost.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelOpenFailure.h"
#include "core/ProfileDefaults.h"
#include "core/SettingsFileLocation.h"
#include "core/log/EventLog.h"
#include "app/KorvexPageSetupDlg.h"
#include "app/LogOptionsDlg.h"
#include "app/MainFrame.h"
#include "app/UiLogFolderPrompts.h"
#include "app/OwnerNotifyDlg.h"
#include "fw/DateTime.h"
#include "fw/Path.h"
#include "fw/ProfileFile.h"
#include "fw/ui/UiHost.h"
#include "view/KorvexStereoView.h"
#include "view/KorvexView.h"
#include "core/doc/ViewPoint.h"
#include "core/doc/ViewStateRecord.h"

namespace {

CKorvexApp* g_pApp = nullptr;

// The host of a document whose model is being read, before its windows exist: what it logs goes to
// the main frame's message window as it will once the windows are there, and a log folder that
// cannot be written offers the log options.
class CReadingDocumentHost : public CDocumentHost {
public:
    explicit CReadingDocumentHost(CMainFrame& frame) : m_frame(frame) {}
    void AppendMessageText(const CString& text) override { m_frame.AppendMessageText(text); }
    bool ShowsMessages() const override { return true; }
    bool EditLogOptions(CLogOutputSettings& settings) override { return CUiLogFolderPrompts().EditLogOptions(settings); }

private:
    CMainFrame& m_frame;
};

// Framework switches of the command line; anything else is the file to open.
bool IsShellSwitch(const CString& arg) {
    for (const char* s : {"/p", "/pt", "/dde", "/Automation", "/Embedding", "-p"})
        if (arg.CompareNoCase(s) == 0) return true;
    return false;
}

// A log that cannot be opened says so in a message box. The communication classes open their daily
// logs on their own threads: their texts are handed to the user-interface thread's event loop.
void ShowLogMessagesInMessageBoxes() {
    const std::thread::id uiThread = std::this_thread::get_id();
    UiHost* ui = &GetUiHost();
    CEventLog::SetMessageHandler([uiThread, ui](const CString& text) {
        if (std::this_thread::get_id() == uiThread) UiMessageBox(text, MB_OK);
        else ui->Post([text] { UiMessageBox(text, MB_OK); });
    });
}

}  // namespace

CKorvexApp* GetKorvexApp() { return g_pApp; }

CKorvexApp::CKorvexApp() = default;

CKorvexApp::~CKorvexApp() {
    ExitInstance();
    if (g_pApp == this) g_pApp = nullptr;
}

BOOL CKorvexApp::InitInstance(CFrameHost& host, const std::vector<CString>& args) {
    g_pApp = this;
    // The socket, OLE and component layers need no start-up here.
    ShowLogMessagesInMessageBoxes();

    // Log folder choice 0, no custom folders, every message and event switch on.
    m_logSettings = CLogOutputSettings();

    m_pMainFrame = std::make_unique<CMainFrame>(host, [this] { OnTick(); });
    m_pMainFrame->onChildClosed = [this](CDocumentWindows& doc) { OnChildClosed(doc); };
    // A changed model's last window asks before its close box closes it, as File > Close does.
    m_pMainFrame->onQueryCloseDocument = [this](CDocumentWindows& doc) { return SaveModified(doc) != FALSE; };
    // Unsaved changes are offered for saving before the program quits.
    m_pMainFrame->onQueryClose = [this] {
        for (const auto& doc : m_documents)
            if (!SaveModified(*doc)) return false;
        return true;
    };
    // The external control system's open command: every document closes without a question (no
    // one at the far end could answer it), then the model opens and the frame is maximised.
    m_pMainFrame->GetControlServer().openModel = [this](const CString& path) {
        while (!m_documents.empty()) CloseDocument(m_documents.back().get());
        if (!OpenDocumentFile(path)) return false;
        if (m_pMainFrame) m_pMainFrame->GetHost().MaximizeFrameWindow();
        return true;
    };
    AddApplicationCommands();
    if (m_pMainFrame->OnCreate() != 0) {
        m_pMainFrame.reset();
        return FALSE;
    }

    // No start-up picture is shown: the program has none to show, and an empty window before the
    // main window only hides the desktop.

    CString exe = fw::GetExecutablePath();
    m_strExeFolder = fw::GetPathFolder(exe);
    m_strExeName = fw::GetPathTitle(exe);
    m_strExeExtension = fw::GetPathExtension(exe);

    CString fileToOpen;
    for (const CString& arg : args) {
        if (IsShellSwitch(arg) || arg.IsEmpty()) continue;
        if (fileToOpen.IsEmpty()) fileToOpen = arg;
    }
    InitSettingsPath(fileToOpen);
    LoadRecentFiles();
    m_logSettings.InitExecutableLogFolder();
    // A plain start opens no model.
    if (!fileToOpen.IsEmpty() && !OpenDocumentFile(fileToOpen)) return FALSE;

    m_strHelpFilePath = fw::JoinPath(fw::JoinPath(m_strExeFolder, "HELP"), "KORVEX_HELP.HLP");
    host.ShowFrameWindow();
    m_pMainFrame->ArmTickTimer();
    return TRUE;
}

int CKorvexApp::ExitInstance() {
    if (g_pApp == this) CEventLog::SetMessageHandler(nullptr);
    while (!m_documents.empty()) CloseDocument(m_documents.back().get());
    m_pMainFrame.reset();
    m_strSettingsPath.Empty();
    ResetDefaultParametersPath();
    return 0;
}

void CKorvexApp::InitSettingsPath(const CString& modelPath) {
    m_strSettingsPath = LocateSettingsFile(modelPath);
    // The devices keep their defaults there, wherever the current directory goes later.
    SetDefaultParametersPath(m_strSettingsPath);
}

void CKorvexApp::AddApplicationCommands() {
    CCommandTable& c = m_pMainFrame->GetModel().commands;
    c.Add(ID_WINDOW_NEW, "新建窗口(&N)",
          [this] {
              if (CChildFrame* active = m_pMainFrame->MDIGetActive()) OpenNewWindow(active->GetDocumentWindows());
          },
          [this](CCmdUI& ui) { ui.Enable(m_pMainFrame->MDIGetActive() != nullptr); });
    c.Add(ID_APP_ABOUT, "关于 Korvex(&A)...", [this] { OnAppAbout(); });
    c.Add(ID_HELP_FINDER, "帮助主题(&H)", [this] { OnHelpContents(); });
    c.Add(ID_ONLINE_MANUAL, "在线手册(&M)", [this] { OnOnlineManual(); });
    c.Add(ID_FILE_PRINT_SETUP, "打印设置(&R)...", [this] { OnFilePrintSetup(); },
          [this](CCmdUI& ui) { ui.Enable(HasActiveView() != FALSE); });
    c.Add(ID_FILE_PRINT, "打印(&P)...\tCtrl+P", [this] { OnFilePrint(); },
          [this](CCmdUI& ui) { ui.Enable(HasActiveView() != FALSE); });
    // The preview is the active view's command; without a view the menu item stays disabled.
    c.Add(ID_FILE_PRINT_PREVIEW, "打印预览(&V)", {});
    // The log options: the next model created or opened writes its logs as they now say.
    c.Add(CLogOptionsDlg::ID_LOG_OPTIONS, "设置日志选项", [this] {
         CLogOptionsDlg dlg(m_logSettings);
         dlg.DoModal();
     }).toolTip = "日志选项";
    AddFileCommands();
    std::vector<UINT> recent;
    for (UINT i = 0; i < kRecentFileCount; ++i) recent.push_back(ID_FILE_MRU_FILE1 + i);
    m_pMainFrame->AddApplicationMenus(
        {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, 0, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0, ID_FILE_PRINT,
         ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP},
        {ID_HELP_FINDER, ID_ONLINE_MANUAL, ID_APP_ABOUT}, recent, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE});
}

// ---- File commands ------------------------------------------------------------------------------

namespace {
const char* const kModelFilter = "Korvex Files (*.emu)|*.emu|All Files (*.*)|*.*||";
const char* const kRecentSection = "Recent File List";
}  // namespace

void CKorvexApp::AddFileCommands() {
    CCommandTable& c = m_pMainFrame->GetModel().commands;
    auto needsDocument = [this](CCmdUI& ui) { ui.Enable(GetActiveDocument() != nullptr); };
    c.Add(ID_FILE_NEW, "新建(&N)\tCtrl+N", [this] { OnFileNew(); }).toolTip = "新建";
    c.Add(ID_FILE_OPEN, "打开(&O)...\tCtrl+O", [this] { OnFileOpen(); }).toolTip = "打开";
    c.Add(ID_FILE_CLOSE, "关闭(&C)", [this] { OnFileClose(); }, needsDocument);
    c.Add(ID_FILE_SAVE, "保存(&S)\tCtrl+S", [this] { OnFileSave(); }, needsDocument).toolTip = "保存";
    c.Add(ID_FILE_SAVE_AS, "另存为(&A)...", [this] { OnFileSaveAs(); }, needsDocument);
    for (int i = 0; i < int(kRecentFileCount); ++i) {
        c.Add(ID_FILE_MRU_FILE1 + i, "", [this, i] { OnOpenRecentFile(i); }, [this, i](CCmdUI& ui) {
            // The list shows the entries it has; an empty list shows one disabled line.
            if (i < int(m_recentFiles.size())) {
                ui.SetText(FormatString("&%d %s", i + 1, m_recentFiles[size_t(i)].c_str()));
            } else {
                ui.Enable(FALSE);
                ui.SetText(i == 0 ? "最近的文件" : "");
                ui.Show(i == 0 && m_recentFiles.empty());
            }
        });
    }
}

CDocumentWindows* CKorvexApp::GetActiveDocument() const {
    CChildFrame* active = m_pMainFrame ? m_pMainFrame->MDIGetActive() : nullptr;
    return active ? &active->GetDocumentWindows() : nullptr;
}

CDocumentWindows* CKorvexApp::OnFileNew() {
    if (!m_pMainFrame) return nullptr;
    CReadingDocumentHost reading(*m_pMainFrame);  // outlives the document when no window opens
    auto doc = std::make_unique<CKorvexDoc>();
    doc->SetLogSettings(&m_logSettings);
    doc->SetHost(&reading);
    const CString title = FormatString("Korvex%d", ++m_nUntitledCount);
    doc->SetTitle(title);
    if (!doc->OnNewDocument()) return nullptr;
    CDocumentWindows* windows = AddDocument(std::move(doc), title);
    if (windows) ActivateDocument(*windows);
    return windows;
}

void CKorvexApp::ActivateDocument(CDocumentWindows& windows) {
    // The document's newest window comes to the front.
    const auto& children = m_pMainFrame->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (&(*it)->GetDocumentWindows() != &windows) continue;
        m_pMainFrame->GetHost().ActivateChild(**it);
        m_pMainFrame->OnChildActivated(it->get());
        return;
    }
}

// The folder Open and Save As start in: the model's own, else that of the file opened or saved
// last (the newest recent file).
static CString FileDialogFolder(const CString& modelPath, const std::vector<CString>& recentFiles) {
    if (!modelPath.IsEmpty()) return fw::GetPathFolder(modelPath);
    return recentFiles.empty() ? CString() : fw::GetPathFolder(recentFiles.front());
}

void CKorvexApp::OnFileOpen() {
    FileDialogRequest request;
    const CDocumentWindows* active = GetActiveDocument();
    request.initialDir = FileDialogFolder(active ? active->GetDocument().GetPathName() : CString(), m_recentFiles);
    request.open = true;
    request.defaultExt = "emu";
    request.filter = kModelFilter;
    if (!GetUiHost().PickFile(request)) return;
    OpenDocumentFile(request.path);
}

void CKorvexApp::OnFileClose() {
    CDocumentWindows* windows = GetActiveDocument();
    if (!windows || !SaveModified(*windows)) return;
    CloseDocument(windows);
}

BOOL CKorvexApp::OnFileSave() {
    CDocumentWindows* windows = GetActiveDocument();
    return windows ? SaveDocument(*windows, false) : FALSE;
}

BOOL CKorvexApp::OnFileSaveAs() {
    CDocumentWindows* windows = GetActiveDocument();
    return windows ? SaveDocument(*windows, true) : FALSE;
}

BOOL CKorvexApp::SaveDocument(CDocumentWindows& windows, bool askForName) {
    CKorvexDoc& doc = windows.GetDocument();
    CString path = doc.GetPathName();
    if (askForName || path.IsEmpty()) {
        FileDialogRequest request;
        request.open = false;
        request.defaultExt = "emu";
        request.filter = kModelFilter;
        request.overwritePrompt = true;
        request.fileName = path.IsEmpty() ? windows.GetTitle() + ".emu" : fw::GetPathFileName(path);
        request.initialDir = FileDialogFolder(path, m_recentFiles);
        if (!GetUiHost().PickFile(request)) return FALSE;
        path = request.path;
    }
    // The document reports a file it cannot write.
    if (!doc.OnSaveDocument(path)) return FALSE;
    const CString title = fw::GetPathFileName(doc.GetPathName());
    doc.SetTitle(fw::GetPathTitle(doc.GetPathName()));
    windows.SetTitle(title);
    for (CKorvexView* view : windows.GetViews())
        if (ViewFrame* frame = view->GetParentFrame()) frame->SetWindowText(view->MakeTitle(title));
    AddToRecentFiles(doc.GetPathName());
    return TRUE;
}

BOOL CKorvexApp::SaveModified(CDocumentWindows& windows) {
    if (!windows.GetDocument().IsModified()) return TRUE;
    const CString text = FormatString("是否保存对 %s 的更改?", windows.GetTitle().c_str());
    switch (UiMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDNO: return TRUE;
    default: return SaveDocument(windows, false);
    }
}

void CKorvexApp::OnOpenRecentFile(int index) {
    if (index < 0 || index >= int(m_recentFiles.size())) return;
    const CString path = m_recentFiles[size_t(index)];
    if (!OpenDocumentFile(path)) RemoveRecentFile(path);
}

void CKorvexApp::AddToRecentFiles(const CString& path) {
    if (path.IsEmpty()) return;
    std::erase(m_recentFiles, path);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > kRecentFileCount) m_recentFiles.resize(kRecentFileCount);
    SaveRecentFiles();
}

void CKorvexApp::RemoveRecentFile(const CString& path) {
    std::erase(m_recentFiles, path);
    SaveRecentFiles();
}

void CKorvexApp::LoadRecentFiles() {
    m_recentFiles.clear();
    for (int i = 0; i < int(kRecentFileCount); ++i) {
        CString path = fw::ReadProfileString(m_strSettingsPath, kRecentSection, FormatString("File%d", i + 1), "");
        if (!path.IsEmpty()) m_recentFiles.push_back(path);
    }
}

void CKorvexApp::SaveRecentFiles() {
    if (m_strSettingsPath.IsEmpty()) return;
    fw::WriteProfileString(m_strSettingsPath, kRecentSection, nullptr, nullptr);
    for (size_t i = 0; i < m_recentFiles.size(); ++i)
        fw::WriteProfileString(m_strSettingsPath, kRecentSection, FormatString("File%d", int(i) + 1),
                           m_recentFiles[i]);
}

// ---- Application commands -----------------------------------------------------------------------

void CKorvexApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

namespace {
// Without the file the shell would open nothing and say nothing: the planner is told.
void OpenHelpFile(const CString& name) {
    const CString path = fw::ResolvePath(name);
    if (!fw::FileExists(path)) {
        UiMessageBox(FormatString("找不到帮助文件 %s。", path.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    GetUiHost().ShellOpen(path);
}
}  // namespace

void CKorvexApp::OnHelpContents() { OpenHelpFile(m_strHelpFilePath); }

CString CKorvexApp::GetOnlineManualPath() const {
    CString folder = fw::GetPathFolder(m_strHelpFilePath);
    return fw::JoinPath(fw::JoinPath(folder, "online-manual"), "vemo_manual_top.htm");
}

void CKorvexApp::OnOnlineManual() { OpenHelpFile(GetOnlineManualPath()); }

BOOL CKorvexApp::HasActiveView() const {
    CChildFrame* active = m_pMainFrame ? m_pMainFrame->MDIGetActive() : nullptr;
    return active && active->GetActiveView() ? TRUE : FALSE;
}

void CKorvexApp::OnFilePrint() {
    CChildFrame* active = m_pMainFrame ? m_pMainFrame->MDIGetActive() : nullptr;
    if (CKorvexView* view = active ? active->GetActiveView() : nullptr) view->OnFilePrint(&m_printer);
}

void CKorvexApp::OnFilePrintSetup() {
    if (!HasActiveView()) return;
    CKorvexPageSetupDlg dlg;
    DoPrintDialog(dlg);
}

int CKorvexApp::DoPrintDialog(CKorvexPageSetupDlg& dlg) {
    dlg.m_printer = m_printer;
    dlg.m_printer.error = 0;
    int result = dlg.DoModal();
    bool retried = false;
    while (result != IDOK) {
        UINT error = dlg.GetError();
        if (error != PageSetupRequest::PDERR_DNDMMISMATCH && error != PageSetupRequest::PDERR_PRINTERNOTFOUND &&
            error != PageSetupRequest::PDERR_DEFAULTDIFFERENT) {
            // Cancelled: the choice stays; any other failure leaves it as it was.
            if (error != 0) return result;
            break;
        }
        // Without any stored choice the same failure means no printer at all: nothing changes.
        if (retried) return result;
        retried = true;
        // The stored choice no longer fits: start again from the default printer.
        m_printer = PageSetupRequest();
        dlg.m_printer = PageSetupRequest();
        result = dlg.DoModal();
    }
    m_printer = dlg.m_printer;
    m_printer.error = 0;
    return result;
}

// ---- Documents ----------------------------------------------------------------------------------

CDocumentWindows* CKorvexApp::FindDocument(const CKorvexDoc* doc) const {
    for (const auto& d : m_documents)
        if (&d->GetDocument() == doc) return d.get();
    return nullptr;
}

BOOL CKorvexApp::OpenNewWindow(CDocumentWindows& doc) {
    // Every window shows a stereo view; with stereo off it draws as the plain view.
    const CRuntimeClass* cls = m_pViewClass ? m_pViewClass : RUNTIME_CLASS(CKorvexStereoView);
    std::unique_ptr<CObject> object(cls->CreateObject());
    if (!DynamicDownCast<CKorvexView>(object.get())) return FALSE;
    std::unique_ptr<CKorvexView> view(static_cast<CKorvexView*>(object.release()));
    // Each view keeps one notification box that reports its OK and Cancel to the view.
    view->SetModelessDialog(std::make_unique<COwnerNotifyDlg>(view.get()));
    return m_pMainFrame->CreateChild(doc, std::move(view)) != nullptr;
}

void CKorvexApp::CloseDocument(CDocumentWindows* doc) {
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [doc](auto& d) { return d.get() == doc; });
    if (it == m_documents.end()) return;
    std::unique_ptr<CDocumentWindows> owned = std::move(*it);
    m_documents.erase(it);
    if (m_pMainFrame) {
        m_pMainFrame->ForgetDocument(owned->GetDocument());
        std::vector<CChildFrame*> windows;
        for (const auto& child : m_pMainFrame->GetChildren())
            if (&child->GetDocumentWindows() == owned.get()) windows.push_back(child.get());
        for (CChildFrame* child : windows) m_pMainFrame->DestroyChild(child);
    }
}

void CKorvexApp::OnChildClosed(CDocumentWindows& doc) {
    // The document goes with its last window.
    if (doc.GetViews().empty() && FindDocument(&doc.GetDocument())) CloseDocument(&doc);
}

// ---- The tick -----------------------------------------------------------------------------------

void CKorvexApp::OnTick() {
    CMainFrame* frame = m_pMainFrame.get();
    if (!frame) return;
    frame->SetClockText(COleDateTime::GetCurrentTime().Format("%H:%M:%S"));
    CChildFrame* active = frame->MDIGetActive();
    if (active && active->GetDocument()) {
        CKorvexDoc* doc = active->GetDocument();
        int t = doc->GetTickMilliseconds();
        int s = doc->GetSubStepMilliseconds();
        int n = doc->GetSubStepCount();
        CString frameTime;
        if (n >= 2 && t > s) frameTime.Format("%d/%d", t, s);
        else frameTime.Format("%d", s);
        frame->SetFrameTimeText(frameTime);
        frame->SetSimTimeText(doc->GetTimeText());
        frame->SetSimDateText(doc->GetDateText());
        frame->SetRunTimeText(doc->GetElapsedText());
        // Every open document runs, not only the active one. A document may close itself during
        // its tick, so the list is walked by a copy.
        std::vector<CKorvexDoc*> docs;
        for (const auto& d : m_documents) docs.push_back(&d->GetDocument());
        for (CKorvexDoc* d : docs)
            if (FindDocument(d)) d->Tick(double(0.01f));
    } else if (!active) {
        frame->SetSimTimeText("");
        frame->SetSimDateText("");
        frame->SetRunTimeText("");
    }
    // The bar's buttons follow the active document's state (running, time mode).
    if (m_pMainFrame) m_pMainFrame->GetTimeBar().UpdateCommandUI();
    if (m_pMainFrame) m_pMainFrame->ArmTickTimer();
}

CDocumentWindows* CKorvexApp::OpenDocumentFile(const CString& path) {
    if (!m_pMainFrame) return nullptr;
    // A model that is open already is brought to the front instead of being read twice.
    const CString resolved = fw::ResolvePath(path);
    for (const auto& open : m_documents) {
        if (open->GetDocument().GetPathName() != resolved) continue;
        ActivateDocument(*open);
        return open.get();
    }
    CReadingDocumentHost reading(*m_pMainFrame);  // outlives the document when no window opens
    auto doc = std::make_unique<CKorvexDoc>();
    doc->SetLogSettings(&m_logSettings);
    doc->SetHost(&reading);
    // A file that cannot be read, or holds nothing of a model, has been reported by the document
    // (naming the file and the reason); no window opens and the recent files stay as they were. A
    // model read only in part opens with what was read, and its first save over the file asks.
    if (!doc->OnOpenDocument(path) || IsNoModelFile(*doc)) return nullptr;
    CKorvexDoc& opened = *doc;
    CDocumentWindows* windows = AddDocument(std::move(doc), fw::GetPathFileName(opened.GetPathName()));
    if (!windows) return nullptr;
    AddToRecentFiles(windows->GetDocument().GetPathName());
    ActivateDocument(*windows);
    RestoreSavedViews(*windows);
    return windows;
}

void CKorvexApp::RestoreSavedViews(CDocumentWindows& windows) {
    CKorvexDoc& doc = windows.GetDocument();
    // Older files keep the viewpoints in the document: the first view takes them.
    if (!windows.GetViews().empty()) {
        CListT<CViewPoint*> viewpoints(10), path(10);
        doc.TakeLegacyViewpoints(viewpoints, path);
        windows.GetViews().front()->AppendViewpointLists(viewpoints, path);
    }
    // The first record goes to the first view, each further record to a new window.
    auto& records = doc.GetSavedViews();
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0 && !OpenNewWindow(windows)) break;
        windows.GetViews().back()->RestoreViewState(*records[i]);
    }
    records.clear();
}

CDocumentWindows* CKorvexApp::AddDocument(std::unique_ptr<CKorvexDoc> doc, const CString& title) {
    if (!m_pMainFrame) return nullptr;
    auto windows = std::make_unique<CDocumentWindows>(*m_pMainFrame, std::move(doc));
    windows->SetTitle(title);
    CDocumentWindows* opened = windows.get();
    m_documents.push_back(std::move(windows));
    if (!OpenNewWindow(*opened)) {
        CloseDocument(opened);
        return nullptr;
    }
    return opened;
}
