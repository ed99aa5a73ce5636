#pragma once
// The Qt desktop host: dialogs and sheets as real windows, Qt's message boxes and pickers, timers
// as QTimers, posted work through the event loop. Qt's windows and timers live on the desktop
// thread: what another thread asks (a model being read) takes effect there.
#include <QPointer>
#include <QString>
#include <Qt>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "fw/ui/DialogWindowShow.h"
#include "fw/ui/UiHost.h"

class QMainWindow;
class QMimeData;
class QWidget;
class QTimer;
class QtControlPanel;
class QtDialogWindow;
class QtSheetWindow;

class QtUiHost : public UiHost, public IDialogWindowShow {
public:
    QtUiHost();
    ~QtUiHost() override;

    void SetMainWindow(QMainWindow* window) { m_main = window; }
    // The window a dialog or sheet is shown in (tests find widgets through it); null when closed.
    QtDialogWindow* WindowOf(const CDialog& dlg) const;
    QtSheetWindow* WindowOf(const CPropertySheet& sheet) const;
    // The panel showing a dialog's controls: its window's, or the panel a child dialog shown in a
    // control of its parent has there; null when closed.
    QtControlPanel* PanelOf(const CDialog& dlg) const;
    // Converts the old filter form ("Text (*.txt)|*.txt|All (*.*)|*.*||") to Qt's.
    static CString QtFilter(const CString& filter);

    // UiHost. How this host answers:
    // - printers are Qt's; without any, Qt's PDF printer stands for the default one;
    // - a preview is a window of its own with the preview bar's buttons over Qt's print preview;
    // - the focus window and its parents' kinds: a widget marked with MarkWindowKind is of that
    //   kind, a main window or MDI sub-window is a frame; edit operations act on line and text
    //   edits;
    // - private clipboard formats are MIME types of their own
    //   ("application/x-qt-windows-mime;value=\"<name>\"", the form under which Qt exchanges a
    //   registered format with Windows programs).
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
    void Post(std::function<void()> fn) override;
    void SetStatusText(const char* text) override;
    UiRect GetDesktopRect() override;
    void RequestQuit() override;
    void GetScreenDpi(int& x, int& y) override;
    UiFocusWindow GetFocusWindow() override;
    bool OpenClipboard() override { return true; }
    void CloseClipboard() override {}
    // The MIME type of a registered private format (empty for another id).
    static QString PrivateClipboardMimeType(UINT format);
    // Puts the data on the clipboard (which takes it over); false when the window system kept
    // the clipboard from this program and it still holds what it held.
    static bool TakeClipboard(QMimeData* mime);
    // Marks a widget as a dialog bar, a view or a frame for the focus answers.
    static void MarkWindowKind(QWidget* widget, UiWindowKind kind);
    // The dialog windows note the letter keys pressed and released on them.
    static void NoteLetterKey(char letter, bool down);
    // Keeps the modifiers of the input being handled as the keys held, for a scope.
    class InputModifiersScope {
    public:
        explicit InputModifiersScope(Qt::KeyboardModifiers modifiers);
        ~InputModifiersScope();
        InputModifiersScope(const InputModifiersScope&) = delete;
        InputModifiersScope& operator=(const InputModifiersScope&) = delete;

    private:
        Qt::KeyboardModifiers m_modifiers;
        const Qt::KeyboardModifiers* m_previous;
    };

private:
    QWidget* ParentWidget() const;
    // A modeless child dialog whose parent is shown and names one of its controls: the child's
    // panel is put inside that control, which grows to hold it. Null when there is no such place.
    QtControlPanel* EmbedInParent(CDialog& dlg);

    QPointer<QMainWindow> m_main;
    std::map<const CDialog*, QtDialogWindow*> m_dialogs;
    std::map<const CPropertySheet*, QtSheetWindow*> m_sheets;
    // Child dialogs shown inside a control of their parent's window.
    std::map<const CDialog*, QPointer<QtControlPanel>> m_embedded;
    // Receives the embedded panels' signals and the calls carried over from other threads; goes
    // with the host, and their connections and those calls with it.
    std::unique_ptr<QObject> m_signals;
    std::map<std::pair<const CDialog*, UINT>, QTimer*> m_timers;
    // Timers of no dialog, by id.
    std::map<UINT, QTimer*> m_plainTimers;
    UINT m_nNextTimerId = 0;
    // Timers started on another thread, not yet made on the desktop thread.
    std::set<UINT> m_waitingTimers;
    void MakePlainTimer(UINT id, UINT elapseMs, std::function<void()> fire);
    // Private types whose last copy did not reach the clipboard: what it holds of them is older
    // than that copy and no paste takes it.
    std::set<QString> m_refusedTypes;

    // ---- Hiding an open modeless dialog ----
public:
    // Hides or shows a modeless dialog's window; it stays open.
    void ShowDialogWindow(CDialog& dlg, bool show) override;
};
