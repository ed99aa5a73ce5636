#pragma once
// The headless host: dialogs run without a window. A test queues what the user does — a script
// for the next modal dialog or sheet, answers for message boxes and pickers — and reads back what
// the dialog wrote. Nothing ever waits for a person: an unanswered message box takes its default
// button, an unscripted modal dialog is confirmed with its default button (cancelled when it
// refuses), an unanswered picker is cancelled, and each of these is written to the log.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "fw/ui/UiHost.h"

class CHeadlessUiHost : public UiHost {
public:
    CHeadlessUiHost();
    ~CHeadlessUiHost() override;

    // ---- scripting ----
    using DialogScript = std::function<void(CDialog&)>;
    using SheetScript = std::function<void(CPropertySheet&)>;
    void ScriptModal(DialogScript script) { m_dialogScripts.push_back(std::move(script)); }
    void ScriptModalSheet(SheetScript script) { m_sheetScripts.push_back(std::move(script)); }
    void AnswerMessageBox(int answer) { m_boxAnswers.push_back(answer); }
    void AnswerFile(std::optional<CString> path) { m_fileAnswers.push_back(std::move(path)); }
    void AnswerFolder(std::optional<CString> folder) { m_folderAnswers.push_back(std::move(folder)); }
    void AnswerColor(std::optional<COLORREF> color) { m_colorAnswers.push_back(color); }
    void AnswerFont(std::optional<FontChoice> font) { m_fontAnswers.push_back(std::move(font)); }
    // The effect of the next text drag (none when no answer is queued).
    void AnswerDrag(UINT effect) { m_dragAnswers.push_back(effect); }

    // The next print dialog's answer (OK when none is queued) and the page size it gives.
    void AnswerPrint(bool ok) { m_printAnswers.push_back(ok); }
    void SetPrintPage(int width, int height) { m_pageWidth = width, m_pageHeight = height; }

    // Printers of the machine, the first the default one (none by default): each with its
    // papers, sources, abilities and the page it starts with.
    void AddPrinter(const PageSetupRequest& printer) { m_printers.push_back(printer); }
    // The next printer choice: the named printer, or cancelled (nullopt; also when none is queued).
    void AnswerPrinter(std::optional<CString> name) { m_printerAnswers.push_back(std::move(name)); }

    // ---- what happened ----
    // Images drawn on printed pages, in order, with their job's name.
    struct PrintedImage {
        CString job;
        int pageWidth, pageHeight;
        int imageWidth, imageHeight;
        UiRect target;
        UiImage image;
    };
    const std::vector<PrintedImage>& PrintedImages() const { return m_printed; }
    // The open print previews, oldest first, and how often a preview page was drawn.
    std::vector<CPreviewView*> OpenPreviews() const;
    int PreviewDrawCount() const { return m_nPreviewDraws; }
    // The image last put on the clipboard (empty when none).
    const UiImage& ClipboardImage() const { return m_clipboard; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_boxes; }
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    // Folder pickers shown: their titles and the folders they opened at.
    struct FolderRequest {
        CString title;
        CString initialDir;
    };
    const std::vector<FolderRequest>& FolderRequests() const { return m_folderRequests; }
    const std::vector<CString>& Log() const { return m_log; }
    // Every log line also goes to the sink (the batch runner's log).
    void SetLogSink(std::function<void(const CString&)> sink) { m_sink = std::move(sink); }
    // Whether what happened is kept for reading back (on by default): the message boxes, file and
    // folder requests, log lines, printed images, text drags and edit operations. A host that only
    // logs to its sink through a long run keeps none of them, so they do not pile up.
    void SetKeepRecords(bool keep) { m_bKeepRecords = keep; }
    std::vector<CDialog*> OpenDialogs() const { return m_modeless; }
    std::vector<CPropertySheet*> OpenSheets() const { return m_modelessSheets; }
    CString StatusText() const { return m_status; }
    bool QuitRequested() const { return m_quit; }
    const std::vector<TextDragRequest>& DragRequests() const { return m_drags; }
    int BeepCount() const { return m_nBeeps; }

    // ---- time and events ----
    // Moves the host's clock on and fires the timers due, in time order; posted work runs first.
    void AdvanceTime(unsigned ms);
    unsigned long long Now() const { return m_now; }
    bool HasTimer(const CDialog& dlg, UINT id) const;
    // Whether any timer, of a dialog or of none, is running.
    bool HasTimers() const { return !m_timers.empty(); }
    void RunPosted();

    // ---- the machine ----
    void SetKeyHeld(UiKey key, bool held);
    void SetLetterKeyHeld(char letter, bool held);
    void SetMainWindowRect(std::optional<UiRect> rect) { m_mainRect = rect; }
    // The window with the keyboard focus and its parents (none by default).
    void SetFocusWindow(const UiFocusWindow& focus) { m_focus = focus; }
    // Whether an edit box has something to undo (an undo or emptying its undo buffer ends it).
    void SetEditCanUndo(const void* window, bool canUndo);
    // The formats the clipboard holds (it holds no bytes of a private format then).
    void SetClipboardFormats(std::vector<UINT> formats) {
        m_clipboardFormats = std::move(formats);
        m_clipboardData.clear();
    }
    // Another program holds the clipboard: it cannot be opened.
    void SetClipboardHeldElsewhere(bool held) { m_bClipboardHeld = held; }
    bool IsClipboardOpen() const { return m_bClipboardOpen; }
    // Edit box operations in the order they were asked for.
    struct EditRecord {
        const void* window;
        UiEditOperation op;
    };
    const std::vector<EditRecord>& EditOperations() const { return m_editOperations; }
    void SetDesktopRect(const UiRect& rect) { m_desktop = rect; }

    // UiHost. How this host answers:
    // - timers of no dialog run on the host's clock (AdvanceTime) like the dialogs' timers;
    // - shell opens are logged; nothing opens;
    // - the printers are those added with AddPrinter; a printer's settings record is its page as
    //   text;
    // - the preview's page is drawn into the printed images at once and on every redraw; a closed
    //   preview is deleted by the next RunPosted;
    // - a dialog's window image is its window rectangle's size (320 x 240 without one), white; only
    //   an open dialog has one;
    // - a memory clipboard: private formats are numbered from 0xC000 in the order of their names;
    // - printing is logged; the page is drawn into a record of its images (PrintedImages).
    int RunModal(CDialog& dlg) override;
    bool ShowModeless(CDialog& dlg) override;
    void DestroyDialog(CDialog& dlg) override;
    int RunModalSheet(CPropertySheet& sheet) override;
    bool ShowModelessSheet(CPropertySheet& sheet) override;
    void DestroySheet(CPropertySheet& sheet) override;
    void ActivateSheet(CPropertySheet& sheet) override;
    int MessageBox(const char* text, const char* caption, UINT type) override;
    bool PickFile(FileDialogRequest& request) override;
    bool PickFolder(const char* title, const char* initialDir, CString& folder) override;
    bool PickColor(COLORREF& color) override;
    bool PickFont(FontChoice& font) override;
    void SetTimer(CDialog& dlg, UINT id, UINT elapseMs) override;
    void KillTimer(CDialog& dlg, UINT id) override;
    UINT StartTimer(UINT elapseMs, std::function<void()> fire) override;
    void StopTimer(UINT timerId) override;
    bool IsKeyHeld(UiKey key) override;
    bool GetMainWindowRect(UiRect& rect) override;
    bool ShellOpen(const char* path) override;
    int LoadPrinter(PageSetupRequest& request) override;
    bool PickPrinter(PageSetupRequest& request) override;
    void StorePageChoice(PageSetupRequest& request) override;
    bool ShowPrintPreview(std::unique_ptr<CPreviewView> preview) override;
    UINT DoTextDrag(const TextDragRequest& request) override;
    void Beep() override;
    bool IsLetterKeyHeld(char letter) override;
    bool GrabWindowImage(CDialog& dlg, UiImage& image) override;
    bool SetClipboardImage(const UiImage& image) override;
    bool IsClipboardFormatAvailable(UINT format) override;
    UINT RegisterClipboardFormat(const char* name) override;
    bool SetClipboardData(UINT format, const std::vector<BYTE>& data) override;
    bool GetClipboardData(UINT format, std::vector<BYTE>& data) override;
    void EditCommand(const void* window, UiEditOperation op) override;
    bool EditCanUndo(const void* window) override;
    int Print(const PrintRequest& job, const std::function<BOOL(UiPagePainter&)>& drawPage) override;
    bool HasTimer(UINT timerId) const;
    void Post(std::function<void()> fn) override { m_posted.push_back(std::move(fn)); }
    void SetStatusText(const char* text) override { m_status = text ? text : ""; }
    UiRect GetDesktopRect() override { return m_desktop; }
    void RequestQuit() override { m_quit = true; }
    bool OpenClipboard() override;
    void CloseClipboard() override;
    UiFocusWindow GetFocusWindow() override { return m_focus; }

    void WriteLog(const CString& line);

private:
    struct Timer {
        CDialog* dlg;
        UINT id;
        UINT period;
        unsigned long long due;
        std::function<void()> fire;  // a timer of no dialog (dlg null)
    };
    class View;
    class SheetView;
    class PreviewWindow;
    void DrawPreview(CPreviewView& preview);
    void ClosePreview(PreviewWindow* window);

    std::deque<DialogScript> m_dialogScripts;
    std::deque<SheetScript> m_sheetScripts;
    std::deque<int> m_boxAnswers;
    std::deque<std::optional<CString>> m_fileAnswers;
    std::deque<std::optional<CString>> m_folderAnswers;
    std::deque<std::optional<COLORREF>> m_colorAnswers;
    std::deque<std::optional<FontChoice>> m_fontAnswers;
    std::vector<MessageBoxRecord> m_boxes;
    std::vector<FileDialogRequest> m_fileRequests;
    std::vector<FolderRequest> m_folderRequests;
    std::vector<CString> m_log;
    std::function<void(const CString&)> m_sink;
    bool m_bKeepRecords = true;
    std::vector<CDialog*> m_modeless;
    std::vector<CPropertySheet*> m_modelessSheets;
    std::vector<View*> m_views;
    std::vector<SheetView*> m_sheetViews;
    std::vector<Timer> m_timers;
    std::deque<std::function<void()>> m_posted;
    unsigned long long m_now = 0;
    UINT m_nNextTimerId = 0;
    bool m_keys[3] = {false, false, false};
    bool m_letters[26] = {};
    std::deque<bool> m_printAnswers;
    int m_pageWidth = 4800, m_pageHeight = 6400;
    std::vector<PrintedImage> m_printed;
    UiImage m_clipboard;
    std::optional<UiRect> m_mainRect;
    UiRect m_desktop{0, 0, 1280, 1024};
    CString m_status;
    bool m_quit = false;
    std::deque<UINT> m_dragAnswers;
    std::vector<TextDragRequest> m_drags;
    int m_nBeeps = 0;
    UiFocusWindow m_focus;
    std::vector<const void*> m_undoableEdits;
    std::vector<UINT> m_clipboardFormats;
    std::map<UINT, std::vector<BYTE>> m_clipboardData;
    std::vector<CString> m_privateFormats;
    bool m_bClipboardHeld = false;
    bool m_bClipboardOpen = false;
    std::vector<EditRecord> m_editOperations;
    std::vector<PageSetupRequest> m_printers;
    std::deque<std::optional<CString>> m_printerAnswers;
    std::vector<std::unique_ptr<PreviewWindow>> m_previews;
    int m_nPreviewDraws = 0;
};
