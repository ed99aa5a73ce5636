#pragma once
// UiHost: what the system asks of the program around it — dialogs (modal and modeless), property
// sheets, message boxes, file, folder, colour and font pickers, timers, keyboard state, status text.
// The Qt host shows real windows; the headless host answers from a script or with defaults and
// never blocks. The current host is process-wide (SetUiHost); without one, a headless host that
// writes its log to standard error serves.
#include <functional>
#include <memory>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/UiTypes.h"

class CDialog;
class CPropertySheet;

// A file dialog. The filter is the old form: pairs "description|patterns" separated by "|",
// ending with "||" ("Model (*.emu)|*.emu|All (*.*)|*.*||"); patterns separated by ";".
struct FileDialogRequest {
    bool open = true;          // open (TRUE) or save as
    CString title;
    CString defaultExt;        // without the dot; added to a typed name without extension
    CString fileName;          // initial name
    CString filter;
    CString initialDir;
    bool multiSelect = false;
    bool overwritePrompt = true;
    // answer
    CString path;
    std::vector<CString> paths;
};

struct FontChoice {
    CString face;
    int pointSize = 10;
    int weight = 400;          // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    COLORREF color = 0;
};

struct MessageBoxRecord {
    CString text;
    CString caption;
    UINT type = MB_OK;
    int answer = IDOK;
};

enum class UiKey { Control, Shift, Alt };

// A window's image as a host grabs it (the screen's own bitmap): rows top first, each `stride`
// bytes; 32 bits per pixel as blue, green, red, unused; 24 as blue, green, red; 16 as 5-5-5 (blue
// in bits 0-4). Empty when there is no image.
struct UiImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    int stride = 0;
    std::vector<BYTE> bits;
    bool IsEmpty() const { return width <= 0 || height <= 0 || bits.empty(); }
};

// One printed page, as the host's print job gives it: its size in printer pixels and the image
// drawing the system's page code uses. The print preview draws through the same painter.
class UiPagePainter {
public:
    virtual ~UiPagePainter() = default;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // TRUE when the page is the print preview's.
    virtual bool IsPreview() const { return false; }
    // Draws the whole image onto the target rectangle (page pixels): 1:1 when the sizes agree,
    // otherwise stretched (colour on colour). FALSE when the drawing failed.
    virtual BOOL DrawImage(const UiImage& image, const UiRect& target) = 0;
};

// A paper size a printer offers, upright, in thousandths of an inch.
struct PrinterPaper {
    CString name;
    int width = 0;
    int height = 0;
};

// The printer and page choice that the page set-up dialog shows and writes back: the printer's
// names and the host's own settings record for it (opaque to the system). Empty: the host's
// default printer. LoadPrinter fills in what the printer offers and the page its settings record
// keeps; StorePageChoice writes the page back into the record.
struct PageSetupRequest {
    CString deviceName, driverName, portName;
    std::vector<BYTE> deviceMode;
    // Why the printer could not be used (0 when it could): one of the page set-up errors below.
    UINT error = 0;

    // What the printer offers.
    std::vector<PrinterPaper> papers;
    std::vector<CString> sources;
    bool canSetPaper = true;
    bool canSetOrientation = true;
    // The page: paper (index into papers, -1 none), source (index into sources), orientation and
    // margins (thousandths of an inch: left, top, right, bottom).
    int paper = -1;
    int source = 0;
    int orientation = DMORIENT_PORTRAIT;
    UiRect margins;

    // The paper as it lies for printing (landscape turns it), thousandths of an inch; 0 without
    // a paper.
    int PaperWidth() const;
    int PaperHeight() const;

    static constexpr int DMORIENT_PORTRAIT = 1;
    static constexpr int DMORIENT_LANDSCAPE = 2;
    // No printer at all; the stored device names do not match the stored settings; the printer
    // is not there; the stored settings are of another printer than the default one.
    static constexpr UINT PDERR_NODEFAULTPRN = 0x1008;
    static constexpr UINT PDERR_DNDMMISMATCH = 0x1009;
    static constexpr UINT PDERR_PRINTERNOTFOUND = 0x100B;
    static constexpr UINT PDERR_DEFAULTDIFFERENT = 0x100C;
};

// A print job: its name, number of pages (one for every job the system prints) and the printer
// choice it prints with (empty: the host's default printer and page).
struct PrintRequest {
    CString jobName;
    int maxPage = 1;
    PageSetupRequest printer;
};

class CPreviewView;

// Drop effects of a drag and drop: what the source allows and what the drop did.
constexpr UINT DROPEFFECT_NONE = 0;
constexpr UINT DROPEFFECT_COPY = 1;
constexpr UINT DROPEFFECT_MOVE = 2;

// A drag of a text to other windows, as plain text (the text and its terminating NUL).
struct TextDragRequest {
    CString text;
    UINT allowedEffects = DROPEFFECT_COPY;
    UiRect rect;          // the text's extent at the click, in screen pixels
    int offsetX = 0;      // the click inside the rectangle
    int offsetY = 0;
};

// Clipboard formats the system asks about.
constexpr UINT CF_TEXT = 1;

// Kinds of windows the keyboard focus can sit in, as the edit commands tell them apart: a dialog
// bar of a frame, a model view, a frame window, or anything else.
enum class UiWindowKind { Other, DialogBar, View, Frame };

// The window with the keyboard focus: the host's handle for it (null when no window of the program
// has the focus) and the kinds of its parents, nearest first, up to its top-level window.
struct UiFocusWindow {
    const void* window = nullptr;
    std::vector<UiWindowKind> parents;
};

// Operations of a standard edit box.
enum class UiEditOperation { Copy, Cut, Paste, Undo, EmptyUndoBuffer };

class UiHost {
public:
    virtual ~UiHost() = default;

    // Dialogs and sheets. RunModal returns the dialog's result.
    virtual int RunModal(CDialog& dlg) = 0;
    virtual bool ShowModeless(CDialog& dlg) = 0;
    virtual void DestroyDialog(CDialog& dlg) = 0;
    virtual int RunModalSheet(CPropertySheet& sheet) = 0;
    virtual bool ShowModelessSheet(CPropertySheet& sheet) = 0;
    virtual void DestroySheet(CPropertySheet& sheet) = 0;
    // Brings an open modeless sheet's window to the front as the active window.
    virtual void ActivateSheet(CPropertySheet& sheet) {}

    // Message box: one of IDOK, IDCANCEL, IDYES, IDNO, ...
    virtual int MessageBox(const char* text, const char* caption, UINT type) = 0;

    // Pickers: TRUE with the answer filled in, FALSE when cancelled.
    virtual bool PickFile(FileDialogRequest& request) = 0;
    virtual bool PickFolder(const char* title, const char* initialDir, CString& folder) = 0;
    virtual bool PickColor(COLORREF& color) = 0;
    virtual bool PickFont(FontChoice& font) = 0;

    // Timers of a dialog (id per dialog); OnTimer(id) is called every period until killed.
    virtual void SetTimer(CDialog& dlg, UINT id, UINT elapseMs) = 0;
    virtual void KillTimer(CDialog& dlg, UINT id) = 0;
    // A timer that belongs to no dialog (a label window over a view): fire runs every period from
    // the host's event loop until the timer is stopped. Answers the timer's id, 0 when the host
    // has no timers.
    virtual UINT StartTimer(UINT /*elapseMs*/, std::function<void()> /*fire*/) { return 0; }
    virtual void StopTimer(UINT /*timerId*/) {}
    // Runs fn later, from the host's event loop (a posted message).
    virtual void Post(std::function<void()> fn) = 0;

    virtual bool IsKeyHeld(UiKey key) = 0;
    bool IsCtrlHeld() { return IsKeyHeld(UiKey::Control); }

    virtual void SetStatusText(const char* text) = 0;
    // Screen rectangles in pixels: the main window (FALSE when there is none) and the desktop.
    virtual bool GetMainWindowRect(UiRect& rect) = 0;
    virtual UiRect GetDesktopRect() = 0;
    // Ends the program's event loop (the quit command).
    virtual void RequestQuit() = 0;

    // ---- Desktop shell and printer set-up (the application's help and print commands) ----
    // Opens a file with the desktop's program for it; FALSE when nothing could open it.
    virtual bool ShellOpen(const char* /*path*/) { return false; }
    // ---- Printers (the page set-up dialog) ----
    // Fills the request with the printer it names (the default printer when it names none): what
    // the printer offers and the page its settings record keeps. IDOK, or IDCANCEL with
    // request.error telling why the printer cannot be used.
    virtual int LoadPrinter(PageSetupRequest& request) {
        request.error = PageSetupRequest::PDERR_NODEFAULTPRN;
        return IDCANCEL;
    }
    // The printer choice: TRUE with another printer loaded into the request (as LoadPrinter
    // does), FALSE when cancelled.
    virtual bool PickPrinter(PageSetupRequest& /*request*/) { return false; }
    // Writes the request's page (paper, source, orientation, margins) into its settings record.
    virtual void StorePageChoice(PageSetupRequest& /*request*/) {}
    // Pixels per logical inch of the screen, horizontally and vertically.
    virtual void GetScreenDpi(int& x, int& y) { x = y = 96; }
    // Opens the print preview window on the preview (which the host then owns and deletes once
    // its window has closed); FALSE (and the preview deleted) when the host has no preview.
    virtual bool ShowPrintPreview(std::unique_ptr<CPreviewView> preview);

    // ---- Drag and drop, warning sound ----
    // Runs a text drag until it is dropped or given up; answers the drop's effect.
    virtual UINT DoTextDrag(const TextDragRequest& /*request*/) { return DROPEFFECT_NONE; }
    // The system's warning sound (a refused input).
    virtual void Beep() {}
    // ---- Window images, clipboard and printing (the window capture and the view's printing) ----
    // TRUE when the letter key ('A'..'Z') is held down.
    virtual bool IsLetterKeyHeld(char /*letter*/) { return false; }
    // The image of a dialog's window with its frame; FALSE when it has no window to grab.
    virtual bool GrabWindowImage(CDialog& /*dlg*/, UiImage& /*image*/) { return false; }
    // Puts an image on the clipboard (kept there after the program ends when the desktop allows).
    virtual bool SetClipboardImage(const UiImage& /*image*/) { return false; }
    // TRUE when the clipboard holds data of the format.
    virtual bool IsClipboardFormatAvailable(UINT /*format*/) { return false; }

    // ---- Keyboard focus and edit boxes (edit commands that act on a bar's edit box) ----
    virtual UiFocusWindow GetFocusWindow() { return {}; }
    // An edit box's operation on the window GetFocusWindow named; a window that is gone or no
    // edit box is left alone.
    virtual void EditCommand(const void* /*window*/, UiEditOperation /*op*/) {}
    // TRUE when the edit box has something to undo.
    virtual bool EditCanUndo(const void* /*window*/) { return false; }
    // The print dialog for a job; on OK the host begins the job and calls drawPage for each page
    // with the page's painter. IDOK when the page was printed, IDCANCEL when the dialog was
    // cancelled, IDABORT when drawPage answered FALSE or the printer failed (the job is aborted).
    virtual int Print(const PrintRequest& /*job*/, const std::function<BOOL(UiPagePainter&)>& /*drawPage*/) {
        return IDCANCEL;
    }
};

UiHost& GetUiHost();
// Makes host the current one (null: back to the default headless host). Answers the previous.
UiHost* SetUiHost(UiHost* host);

// Keeps a host current for a scope.
class ScopedUiHost {
public:
    explicit ScopedUiHost(UiHost& host) : m_previous(SetUiHost(&host)) {}
    ~ScopedUiHost() { SetUiHost(m_previous); }
    ScopedUiHost(const ScopedUiHost&) = delete;
    ScopedUiHost& operator=(const ScopedUiHost&) = delete;

private:
    UiHost* m_previous;
};

// A message box of the current host.
int UiMessageBox(const char* text, UINT type = MB_OK, const char* caption = nullptr);
// A message box whose text is string-table entry id (or its fallback text).
int UiMessageBox(UINT stringId, UINT type = MB_OK, const char* caption = nullptr);
// The caption message boxes get when none is given.
const char* DefaultMessageBoxCaption();
