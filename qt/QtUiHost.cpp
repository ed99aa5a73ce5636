/*
 * Shows the framework's dialogs and sheets as Qt windows and serves its message boxes, pickers,
 * timers, clipboard, printing and edit commands through Qt. Open dialogs, embedded panels and
 * sheets are kept in maps keyed by the object's address; showing one fills the map before HostOpen
 * runs, and closing empties it before HostClosed runs, so both sides can look a window up or find
 * it gone. Requests from another thread are either refused at once or carried to the desktop
 * thread with m_signals as receiver, where those about a dialog window or a sheet look it up again
 * first. Modal windows are locals of their Run call, so destroying one merely ends its loop and
 * the Run call does the rest.
 */
#include "qt/QtUiHost.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrintDialog>
#include <QColorDialog>
#include <QDesktopServices>
#include <QCursor>
#include <QDrag>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QStringList>
#include <QUrl>

#include "fw/ui/WaitCursor.h"
#include "fw/ui/PropertySheet.h"
#include "qt/QtControlPanel.h"
#include "qt/QtDesktopThread.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtImages.h"
#include "qt/QtPagePainter.h"
#include "qt/QtPreviewWindow.h"
#include "qt/QtPrinterChoice.h"
#include "qt/QtSocketWatcher.h"
#include "qt/QtTimers.h"

namespace {

// The framework's strings are taken as UTF-8, and a null pointer becomes an empty string, so
// callers can pass optional titles and captions straight through. C goes the other way, also in
// UTF-8.
QString Q(const char* s) { return QString::fromUtf8(s ? s : ""); }
CString C(const QString& s) { return CString(s.toUtf8().toStdString()); }

// An answer outside the list, such as the 0 that MessageBox passes when it has no escape button to
// name, becomes NoButton.
QMessageBox::StandardButton ToQt(int answer) {
    switch (answer) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

}  // namespace

// Sockets served on the user-interface thread run from this host's event loop; long work shows
// Qt's wait cursor.
QtUiHost::QtUiHost() : m_signals(std::make_unique<QObject>()) {
    // Paired with the release in the destructor; the watcher is counted by its holders, so a
    // missing release would leave it installed after the host.
    HoldQtSocketWatcher();
    SetWaitCursorShower([](bool on) {
        if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    });
}

QtUiHost::~QtUiHost() {
    // The shower is taken out first, so that a wait cursor asked for later no longer reaches
    // QApplication through this host's function.
    SetWaitCursorShower({});
    ReleaseQtSocketWatcher();
    // The timers are made without a parent and the maps hold plain pointers, so nothing else would
    // free them.
    for (auto& [key, timer] : m_timers) delete timer;
    for (auto& [key, timer] : m_plainTimers) delete timer;
}

QWidget* QtUiHost::ParentWidget() const {
    // A box or picker opened while a modal dialog is up has to belong to that dialog, or it could
    // end up behind it and blocked by it. Otherwise the main window is the parent, and m_main
    // gives null once that window is gone.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return m_main.data();
}

QtDialogWindow* QtUiHost::WindowOf(const CDialog& dlg) const {
    // The search compares addresses and reads nothing of the dialog. The calls carried over from
    // other threads use this to ask whether a dialog is still shown before they act on it.
    auto it = m_dialogs.find(&dlg);
    return it == m_dialogs.end() ? nullptr : it->second;
}

QtControlPanel* QtUiHost::PanelOf(const CDialog& dlg) const {
    // The dialog's own window is asked first, then the embedded panels. An embedded entry can hold
    // a QPointer that has already gone null, and the answer is null then too.
    if (QtDialogWindow* window = WindowOf(dlg)) return window->Panel();
    auto it = m_embedded.find(&dlg);
    return it == m_embedded.end() ? nullptr : it->second.data();
}

QtSheetWindow* QtUiHost::WindowOf(const CPropertySheet& sheet) const {
    auto it = m_sheets.find(&sheet);
    return it == m_sheets.end() ? nullptr : it->second;
}

// ---- dialogs ----

// Asked on another thread (a model being read, while the desktop thread waits for it), nothing
// that needs the planner's answer can be shown: a modal dialog, picker or printing answers as
// cancelled, a modeless window is not opened, and what needs no answer (timers, a preview, the
// status text, ...) takes effect on the desktop thread once the event loop is back.

int QtUiHost::RunModal(CDialog& dlg) {
    if (!OnDesktopThread()) return IDCANCEL;
    QtDialogWindow window(dlg, ParentWidget());
    // Entered before HostOpen, so that whatever the dialog asks of the host while it starts
    // already finds its window.
    m_dialogs[&dlg] = &window;
    // When HostOpen fails, or the dialog asked to close while it was starting, the loop is not
    // entered and the result set so far is returned.
    if (dlg.HostOpen(this, window.Panel(), true) && !window.CloseRequested()) {
        window.Panel()->BuildAddedControls();
        window.ApplyModel();
        window.exec();
    }
    // Read now because HostClosed below may delete the dialog. The map entry and the panel's tie
    // to the dialog go before that call for the same reason.
    int result = dlg.GetResult();
    m_dialogs.erase(&dlg);
    window.Panel()->Detach();
    dlg.HostClosed();  // may delete the dialog
    return result;
}

QtControlPanel* QtUiHost::EmbedInParent(CDialog& dlg) {
    CDialog* parent = dlg.GetParent();
    // Each null returned here sends ShowModeless on to open a window of its own: no parent, no
    // control named in it, a parent that is not shown, or a control without a widget.
    if (!parent || !dlg.GetParentControl()) return nullptr;
    QtControlPanel* parentPanel = PanelOf(*parent);
    QWidget* place = parentPanel ? parentPanel->Widget(dlg.GetParentControl()) : nullptr;
    if (!place) return nullptr;
    auto* panel = new QtControlPanel(dlg, place);
    panel->move(0, 0);
    // The larger of minimum and hint is taken for each side, and the panel also covers the
    // control. With a minimum of 200x100 and a hint of 180x120, needed is 200x120; in a control of
    // 300x90 the panel becomes 300x120, and the control then grows to 300x120.
    const QSize needed = panel->minimumSize().expandedTo(panel->sizeHint());
    panel->resize(needed.expandedTo(place->size()));
    // The control grows to hold the page, and the parent's panel to hold the control.
    place->resize(place->size().expandedTo(needed));
    // QRect's right() is the last column inside, x + width - 1. A control at x 10 and 300 wide
    // ends at 309, so the parent's panel gets a minimum width of at least 317, leaving a small
    // margin.
    const QRect grown = place->geometry();
    parentPanel->setMinimumSize(parentPanel->minimumSize().expandedTo(QSize(grown.right() + 8, grown.bottom() + 8)));
    // A parent window that goes first takes the panel with it; the child is closed then.
    const CDialog* key = &dlg;
    // The address is captured as the key and m_signals is the receiver, so the connection ends
    // with the host.
    QObject::connect(panel, &QObject::destroyed, m_signals.get(), [this, key] {
        // DestroyDialog takes the entry out before it lets the panel go, so a panel closed that
        // way finds nothing here and HostClosed is not called a second time.
        auto it = m_embedded.find(key);
        if (it == m_embedded.end()) return;
        m_embedded.erase(it);
        const_cast<CDialog*>(key)->HostClosed();
    });
    return panel;
}

bool QtUiHost::ShowModeless(CDialog& dlg) {
    if (!OnDesktopThread()) return false;
    const CDialog* key = &dlg;
    if (QtControlPanel* panel = EmbedInParent(dlg)) {
        // Entered before the panel is shown and HostOpen runs, because the dialog may call back
        // into the host, even to close itself, during either.
        m_embedded[key] = panel;
        panel->show();
        dlg.HostOpen(this, panel, false);
        // Asked by address, since a dialog that closed itself may already be deleted; from here on
        // neither it nor its panel may be touched in that case.
        if (m_embedded.count(key) == 0) return false;  // it may have closed itself while starting
        panel->BuildAddedControls();
        return true;
    }
    // Reached when the dialog has no place inside a parent's control. The window lives on the heap
    // because it outlasts this call; DestroyDialog lets it go.
    auto* window = new QtDialogWindow(dlg, m_main.data());
    window->setModal(false);
    m_dialogs[key] = window;
    window->show();
    dlg.HostOpen(this, window->Panel(), false);
    // The window pointer is used again only after this search, as DestroyDialog may have handed it
    // to deleteLater in the meantime.
    auto it = m_dialogs.find(key);  // it may have closed itself while starting
    if (it == m_dialogs.end()) return false;
    window->Panel()->BuildAddedControls();
    window->ApplyModel();
    return true;
}

void QtUiHost::DestroyDialog(CDialog& dlg) {
    if (!OnDesktopThread()) {
        const CDialog* key = &dlg;
        LaterOnDesktopThread(m_signals.get(), [this, key] {
            // The dialog can have been closed between the request and this call, so it acts only
            // while a window or an embedded panel is still kept for that address.
            if (PanelOf(*key)) DestroyDialog(const_cast<CDialog&>(*key));
        });
        return;
    }
    // An embedded dialog has no window of its own, so it is dealt with first. Its entry goes
    // before the panel does, which keeps the panel's destroyed handler from closing the dialog
    // again.
    if (auto e = m_embedded.find(&dlg); e != m_embedded.end()) {
        QPointer<QtControlPanel> panel = e->second;
        m_embedded.erase(e);
        if (panel) {
            panel->Detach();
            panel->hide();
            // Deletion waits for the event loop, since the request may come from a handler of one
            // of the panel's own controls, which is still running.
            panel->deleteLater();
        }
        dlg.HostClosed();  // may delete the dialog
        return;
    }
    auto it = m_dialogs.find(&dlg);
    if (it == m_dialogs.end()) return;
    QtDialogWindow* window = it->second;
    // The window is a local of RunModal, so it is neither erased nor deleted here. Closing the
    // panel with the current result lets exec return, and RunModal then removes the entry and
    // calls HostClosed.
    if (dlg.IsModal()) {  // a modal dialog ends its loop
        window->Panel()->Close(dlg.GetResult());
        return;
    }
    // The order matters: without its entry the dialog can no longer be found, a detached panel no
    // longer reaches it, and HostClosed comes last because the dialog may not exist afterwards.
    m_dialogs.erase(it);
    window->Panel()->Detach();
    window->hide();
    window->deleteLater();
    dlg.HostClosed();  // may delete the dialog
}

// ---- sheets ----

int QtUiHost::RunModalSheet(CPropertySheet& sheet) {
    if (!OnDesktopThread()) return IDCANCEL;
    QtSheetWindow window(sheet, ParentWidget());
    // As with dialogs, the entry is made before the sheet starts, so that its own calls during
    // HostOpen find the window.
    m_sheets[&sheet] = &window;
    // The strip is opened before HostOpen and closed after the loop, before the window is detached
    // from the sheet. ShowModelessSheet and DestroySheet keep the same order.
    window.OpenStrip(this);
    if (sheet.HostOpen(this, window.View(), true) && !window.CloseRequested()) window.exec();
    // The result is taken before HostClosed, after which the sheet is not touched again.
    int result = sheet.GetResult();
    m_sheets.erase(&sheet);
    window.CloseStrip();
    window.Detach();
    sheet.HostClosed();
    return result;
}

bool QtUiHost::ShowModelessSheet(CPropertySheet& sheet) {
    if (!OnDesktopThread()) return false;
    const CPropertySheet* key = &sheet;
    auto* window = new QtSheetWindow(sheet, m_main.data());
    window->setModal(false);
    m_sheets[key] = window;
    window->OpenStrip(this);
    window->show();
    sheet.HostOpen(this, window->View(), false);
    // The sheet may have closed itself inside HostOpen; DestroySheet has then removed the entry,
    // and the answer is false.
    return m_sheets.count(key) != 0;
}

void QtUiHost::DestroySheet(CPropertySheet& sheet) {
    if (!OnDesktopThread()) {
        const CPropertySheet* key = &sheet;
        LaterOnDesktopThread(m_signals.get(), [this, key] {
            // A sheet closed before this call arrives is no longer in the map, and the request is
            // dropped.
            if (WindowOf(*key)) DestroySheet(const_cast<CPropertySheet&>(*key));
        });
        return;
    }
    auto it = m_sheets.find(&sheet);
    if (it == m_sheets.end()) return;
    QtSheetWindow* window = it->second;
    // Ends the loop in RunModalSheet, which owns the window and does the cleaning up, just as
    // DestroyDialog leaves it to RunModal.
    if (sheet.IsModal()) {
        window->View()->Close(sheet.GetResult());
        return;
    }
    m_sheets.erase(it);
    window->CloseStrip();
    window->Detach();
    window->hide();
    window->deleteLater();
    sheet.HostClosed();
}

void QtUiHost::ShowDialogWindow(CDialog& dlg, bool show) {
    if (!OnDesktopThread()) {
        const CDialog* key = &dlg;
        LaterOnDesktopThread(m_signals.get(), [this, key, show] {
            // Asks for a window rather than a panel, because a dialog embedded in its parent's
            // control has none and this request does nothing for it.
            if (WindowOf(*key)) ShowDialogWindow(const_cast<CDialog&>(*key), show);
        });
        return;
    }
    QtDialogWindow* window = WindowOf(dlg);
    if (!window) return;
    // The map entry stays whether the window is shown or hidden, so a hidden dialog still counts
    // as open and can be shown again.
    window->setVisible(show);
    if (show) {
        window->raise();
        window->activateWindow();
    }
}

void QtUiHost::ActivateSheet(CPropertySheet& sheet) {
    if (!OnDesktopThread()) {
        const CPropertySheet* key = &sheet;
        LaterOnDesktopThread(m_signals.get(), [this, key] {
            if (WindowOf(*key)) ActivateSheet(const_cast<CPropertySheet&>(*key));
        });
        return;
    }
    QtSheetWindow* window = WindowOf(sheet);
    if (!window) return;
    // Raising puts the window on top, activating gives it the keyboard; one does not bring the
    // other on all window systems.
    window->raise();
    window->activateWindow();
}

// ---- message boxes and pickers ----

int QtUiHost::MessageBox(const char* text, const char* caption, UINT type) {
    if (!OnDesktopThread()) {
        // Asked on the thread that reads or writes a model: the box shows once the event loop is
        // back, and the read goes on with the box's default answer, as a run without a window has
        // it.
        LaterOnDesktopThread(
            m_signals.get(),
            [this, text = CString(text ? text : ""), caption = CString(caption ? caption : ""), type] {
                // The texts were copied into the call because the caller's pointers need not
                // outlive its own. Whatever button is pressed here is dropped, the caller having
                // gone on with the default answer.
                MessageBox(text.c_str(), caption.c_str(), type);
            });
        return MessageBoxDefaultAnswer(type);
    }
    QMessageBox box(ParentWidget());
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    int buttons[3];
    // Returns how many of the three places it filled; the loops below read no further than that.
    int n = MessageBoxButtons(type, buttons);
    for (int i = 0; i < n; ++i) box.addButton(ToQt(buttons[i]));
    box.setDefaultButton(ToQt(MessageBoxDefaultAnswer(type)));
    bool hasCancel = false;
    for (int i = 0; i < n; ++i) hasCancel = hasCancel || buttons[i] == IDCANCEL;
    // Escape and the close button mean Cancel where there is one, or the single button of a box
    // that has just one. For Yes and No, hasCancel is false and n is 2, so 0 is passed and becomes
    // NoButton: no escape button is named.
    box.setEscapeButton(ToQt(hasCancel ? IDCANCEL : (n == 1 ? buttons[0] : 0)));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (int i = 0; i < n; ++i)
        if (clicked && box.standardButton(clicked) == ToQt(buttons[i])) return buttons[i];
    // Reached when the box ended without one of its listed buttons being clicked, so the caller
    // still gets an answer it can handle.
    return hasCancel ? IDCANCEL : MessageBoxDefaultAnswer(type);
}

CString QtUiHost::QtFilter(const CString& filter) {
    // The parts come in pairs of description and patterns. "Text (*.txt)|*.txt|All (*.*)|*.*||"
    // splits into six parts, the last two empty; the loop takes the pairs at 0 and 2, stops at the
    // empty description at 4, and gives "Text (*.txt);;All (*)".
    QStringList parts = Q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // In the old form "*.*" means any file, but Qt would take the dot literally and leave
            // out a name without one, such as README.
            if (p == "*.*") p = "*";
        }
        QString description = parts[i];
        description.replace("*.*", "*");
        // Qt reads the patterns from the parentheses in the description. "Logs|*.txt;*.log" has
        // none and becomes "Logs (*.txt *.log)"; a description that has them is kept, and its own
        // patterns count.
        if (!description.contains('(')) description += " (" + patterns.join(' ') + ")";
        out << description;
    }
    return C(out.join(";;"));
}

bool QtUiHost::PickFile(FileDialogRequest& request) {
    if (!OnDesktopThread()) return false;
    QFileDialog dialog(ParentWidget(), Q(request.title), Q(request.initialDir), Q(QtFilter(request.filter)));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? (request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile)
                                    : QFileDialog::AnyFile);
    if (!request.defaultExt.IsEmpty()) dialog.setDefaultSuffix(Q(request.defaultExt));
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.IsEmpty()) dialog.selectFile(Q(request.fileName));
    // The request is left as it was on cancel; its paths are cleared only once there is something
    // to put in their place.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    request.paths.clear();
    for (const QString& f : dialog.selectedFiles()) request.paths.push_back(C(f));
    // The first file chosen also goes into path, so a caller that wants a single file need not
    // look at the list.
    request.path = request.paths.front();
    return true;
}

bool QtUiHost::PickFolder(const char* title, const char* initialDir, CString& folder) {
    if (!OnDesktopThread()) return false;
    QString chosen = QFileDialog::getExistingDirectory(ParentWidget(), Q(title), Q(initialDir));
    // Qt answers a cancelled dialog with an empty string, and the caller's folder is then left
    // alone.
    if (chosen.isEmpty()) return false;
    folder = C(chosen);
    return true;
}

bool QtUiHost::PickColor(COLORREF& color) {
    if (!OnDesktopThread()) return false;
    QColor chosen = QColorDialog::getColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)), ParentWidget());
    // A cancelled dialog gives an invalid colour, which must not be written back as if it were
    // black.
    if (!chosen.isValid()) return false;
    color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

bool QtUiHost::PickFont(FontChoice& font) {
    if (!OnDesktopThread()) return false;
    QFont initial(Q(font.face), font.pointSize);
    // The weight is reduced to bold or not, with 700 as the limit, and comes back as 700 or 400. A
    // weight of 600 is shown as not bold and returns as 400 unless bold is picked.
    initial.setBold(font.weight >= 700);
    initial.setItalic(font.italic);
    initial.setUnderline(font.underline);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, initial, ParentWidget());
    if (!ok) return false;
    font.face = C(chosen.family());
    font.pointSize = chosen.pointSize();
    font.weight = chosen.bold() ? 700 : 400;
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    return true;
}

// ---- timers and posted work ----

void QtUiHost::SetTimer(CDialog& dlg, UINT id, UINT elapseMs) {
    if (!OnDesktopThread()) {
        const CDialog* key = &dlg;
        LaterOnDesktopThread(m_signals.get(), [this, key, id, elapseMs] {
            // PanelOf covers embedded dialogs as well as those with a window; a dialog closed in
            // the meantime gets no timer.
            if (PanelOf(*key)) SetTimer(const_cast<CDialog&>(*key), id, elapseMs);
        });
        return;
    }
    // The reference makes an empty entry for a new dialog and id. For a pair already kept the same
    // timer is started again with the new interval, and no second connection is made, so it does
    // not fire twice.
    QTimer*& timer = m_timers[{&dlg, id}];
    if (!timer) {
        timer = new QTimer;
        CDialog* target = &dlg;
        QObject::connect(timer, &QTimer::timeout, timer, [target, id] { target->HostTimer(id); });
    }
    timer->start(int(elapseMs));
}

void QtUiHost::KillTimer(CDialog& dlg, UINT id) {
    // The key is a copy of address and id, so the carried call can drop the timer without reading
    // the dialog, which may be gone by then.
    const std::pair<const CDialog*, UINT> key(&dlg, id);
    if (OnDesktopThread()) DropKeptTimer(m_timers, key);
    else LaterOnDesktopThread(m_signals.get(), [this, key] { DropKeptTimer(m_timers, key); });
}

UINT QtUiHost::StartTimer(UINT elapseMs, std::function<void()> fire) {
    // Raised before use, so the first id is 1 and 0 is free to mean no timer.
    UINT id = ++m_nNextTimerId;
    if (OnDesktopThread()) {
        MakePlainTimer(id, elapseMs, std::move(fire));
        return id;
    }
    // The id now, the timer on the desktop thread unless it is stopped before.
    m_waitingTimers.insert(id);
    LaterOnDesktopThread(m_signals.get(), [this, id, elapseMs, fire = std::move(fire)] {
        // The erase tells whether the id was still waiting. If StopTimer took it out first, it
        // gives 0 and the timer is not made.
        if (m_waitingTimers.erase(id)) MakePlainTimer(id, elapseMs, fire);
    });
    return id;
}

void QtUiHost::MakePlainTimer(UINT id, UINT elapseMs, std::function<void()> fire) {
    auto* timer = new QTimer;
    // The timer is also the receiver, so deleting it ends the connection and frees the function it
    // holds.
    QObject::connect(timer, &QTimer::timeout, timer, std::move(fire));
    m_plainTimers[id] = timer;
    timer->start(int(elapseMs));
}

void QtUiHost::StopTimer(UINT timerId) {
    // An id still waiting has no timer yet; removing it is enough, because the carried call from
    // StartTimer then finds nothing to make.
    if (m_waitingTimers.erase(timerId)) return;
    // The function being fired may stop its own timer, which DropKeptTimer allows for by deleting
    // it later.
    if (OnDesktopThread()) DropKeptTimer(m_plainTimers, timerId);
    else LaterOnDesktopThread(m_signals.get(), [this, timerId] { DropKeptTimer(m_plainTimers, timerId); });
}

void QtUiHost::Post(std::function<void()> fn) {
    // Queued even when called on the desktop thread, so the function runs after the current
    // handler has returned. The receiver is the application and not m_signals, so posted work is
    // not dropped with the host.
    QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
}

// ---- the machine ----

namespace {
// While a dialog's key or click is handed to the system, the keys held are those of that input
// (as the old key-state query answered while a message was handled).
const Qt::KeyboardModifiers* g_inputModifiers = nullptr;
}  // namespace

QtUiHost::InputModifiersScope::InputModifiersScope(Qt::KeyboardModifiers modifiers)
    : m_modifiers(modifiers), m_previous(g_inputModifiers) {
    // The global points into this scope object, which is why it cannot be copied. The previous
    // pointer was saved before this line, so nested scopes give the outer input's modifiers back
    // when they end.
    g_inputModifiers = &m_modifiers;
}

QtUiHost::InputModifiersScope::~InputModifiersScope() { g_inputModifiers = m_previous; }

bool QtUiHost::IsKeyHeld(UiKey key) {
    // Outside such a scope the keyboard is asked for its state at this moment, which can already
    // differ from that of the input that led here.
    Qt::KeyboardModifiers mods = g_inputModifiers ? *g_inputModifiers : QGuiApplication::queryKeyboardModifiers();
    switch (key) {
    case UiKey::Control: return mods & Qt::ControlModifier;
    case UiKey::Shift: return mods & Qt::ShiftModifier;
    case UiKey::Alt: return mods & Qt::AltModifier;
    }
    return false;
}

void QtUiHost::SetStatusText(const char* text) {
    if (!OnDesktopThread()) {
        // The text is copied, since the caller's pointer may no longer hold when the call runs; a
        // null text becomes an empty one and clears the bar.
        LaterOnDesktopThread(m_signals.get(), [this, shown = CString(text ? text : "")] { SetStatusText(shown.c_str()); });
        return;
    }
    if (m_main) m_main->statusBar()->showMessage(Q(text));
}

bool QtUiHost::GetMainWindowRect(UiRect& rect) {
    if (!m_main) return false;
    QRect r = m_main->frameGeometry();
    // The right and bottom edges lie one past the last pixel. A window at x 100 and 800 wide gives
    // 900, where QRect's own right() would give 899.
    rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

UiRect QtUiHost::GetDesktopRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The available area leaves out task bars and docks. The fixed size is used when there is no
    // screen to ask.
    QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QtUiHost::RequestQuit() {
    // Queued so that the exit is asked for from inside the running event loop; called before the
    // loop has started, exit would have no effect.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool QtUiHost::ShellOpen(const char* path) {
    if (!path || !*path) return false;
    if (!OnDesktopThread()) {
        LaterOnDesktopThread(m_signals.get(), [this, opened = CString(path)] { ShellOpen(opened.c_str()); });
        // Here true means that the request was passed on, not that anything opened; the outcome on
        // the desktop thread is not reported back.
        return true;
    }
    // Built as a local file, so characters such as # or % in the path stay part of the name
    // instead of being read as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(path)));
}

int QtUiHost::LoadPrinter(PageSetupRequest& request) { return LoadQtPrinter(request); }

bool QtUiHost::PickPrinter(PageSetupRequest& request) {
    if (!OnDesktopThread()) return false;
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty()) {
        QMessageBox::information(ParentWidget(), Q(DefaultMessageBoxCaption()), Q("没有安装打印机。"));
        return false;
    }
    bool ok = false;
    // A printer no longer installed gives -1, and the list then starts at its first name.
    int current = int(names.indexOf(Q(request.deviceName.c_str())));
    QString name = QInputDialog::getItem(ParentWidget(), Q("打印机"), Q("名称(&N):"), names, current < 0 ? 0 : current,
                                         false, &ok);
    if (!ok) return false;
    // The choice is loaded into a request of its own, and the caller's is replaced as a whole only
    // when that succeeds. Until then cancel or a failed load leaves it untouched.
    PageSetupRequest chosen;
    chosen.deviceName = C(name);
    if (LoadQtPrinter(chosen) != IDOK) return false;
    request = chosen;
    return true;
}

void QtUiHost::StorePageChoice(PageSetupRequest& request) { request.deviceMode = PageLayoutBytes(PageLayoutOf(request)); }

void QtUiHost::GetScreenDpi(int& x, int& y) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Adding 0.5 before the cut to int rounds to the nearest whole number: 95.6 becomes 96 and not
    // 95. Without a screen 96 is assumed.
    x = screen ? int(screen->logicalDotsPerInchX() + 0.5) : 96;
    y = screen ? int(screen->logicalDotsPerInchY() + 0.5) : 96;
}

bool QtUiHost::ShowPrintPreview(std::unique_ptr<CPreviewView> preview) {
    if (!preview) return false;
    if (!OnDesktopThread()) {
        // A unique_ptr captured directly would make the function impossible to copy, so it sits in
        // a shared holder. If the call is dropped, the preview is freed with the holder.
        auto held = std::make_shared<std::unique_ptr<CPreviewView>>(std::move(preview));
        LaterOnDesktopThread(m_signals.get(), [this, held] { ShowPrintPreview(std::move(*held)); });
        return true;
    }
    auto* window = new QtPreviewWindow(std::move(preview), ParentWidget());
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

UINT QtUiHost::DoTextDrag(const TextDragRequest& request) {
    if (!OnDesktopThread()) return DROPEFFECT_NONE;
    // A drag needs a source object: the widget under the mouse, or the active window when the
    // mouse is over none of the program's widgets.
    QObject* source = QApplication::widgetAt(QCursor::pos());
    if (!source) source = QApplication::activeWindow();
    if (!source || request.text.IsEmpty()) return DROPEFFECT_NONE;
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(request.text.c_str()));
    // The drag takes over the data, and Qt disposes of the drag itself once it is done, so neither
    // is deleted here.
    drag->setMimeData(data);
    drag->setHotSpot(QPoint(request.offsetX, request.offsetY));
    Qt::DropActions actions;
    if (request.allowedEffects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
    if (request.allowedEffects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
    // Returns after the drop or its cancelling. Anything but a move or a copy is reported as no
    // effect, so the caller removes text only for a real move.
    Qt::DropAction done = drag->exec(actions);
    return done == Qt::MoveAction ? DROPEFFECT_MOVE : done == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void QtUiHost::Beep() {
    if (OnDesktopThread()) QApplication::beep();
    else LaterOnDesktopThread(m_signals.get(), [] { QApplication::beep(); });
}

// ---- window images, clipboard, printing ----

namespace {
// One place for each letter from A to Z, found by its distance from 'A': 'C' is place 2.
// NoteLetterKey fills it from key input and IsLetterKeyHeld reads it.
bool g_lettersHeld[26] = {};
}  // namespace

void QtUiHost::NoteLetterKey(char letter, bool down) {
    // Takes capitals; other characters are ignored, which keeps the index within the 26 places.
    if (letter >= 'A' && letter <= 'Z') g_lettersHeld[letter - 'A'] = down;
}

bool QtUiHost::IsLetterKeyHeld(char letter) {
    // Either case may be asked for: 'c' becomes 'C' and reads place 2. A character that is no
    // letter answers false before the table is touched.
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' && g_lettersHeld[letter - 'A'];
}

bool QtUiHost::GrabWindowImage(CDialog& dlg, UiImage& image) {
    QtDialogWindow* w = OnDesktopThread() ? WindowOf(dlg) : nullptr;
    if (!w || !w->isVisible()) return false;
    // The window with its frame from the screen; where the screen cannot be read, the window's
    // own picture.
    QRect frame = w->frameGeometry();
    QPixmap picture;
    if (QScreen* screen = w->screen())
        picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    // A picture of another size than the frame counts as a failed grab, as when the screen gives
    // 800x600 device pixels for a frame of 400x300. The window's own picture, which lacks the
    // frame, is used then.
    if (picture.isNull() || picture.size() != frame.size()) picture = w->grab();
    if (picture.isNull()) return false;
    image = FromQImage(picture.toImage());
    return !image.IsEmpty();
}

bool QtUiHost::SetClipboardImage(const UiImage& image) {
    if (!OnDesktopThread()) return false;
    QImage picture = ToQImage(image);
    if (picture.isNull()) return false;
    auto* mime = new QMimeData;
    mime->setImageData(picture);
    // The data now belongs to the clipboard, so it is not deleted here, whatever the answer.
    return TakeClipboard(mime);
}

int QtUiHost::Print(const PrintRequest& job, const std::function<BOOL(UiPagePainter&)>& drawPage) {
    if (!OnDesktopThread()) return IDCANCEL;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterChoice(printer, job.printer);
    printer.setDocName(Q(job.jobName));
    QPrintDialog dialog(&printer, ParentWidget());
    // The range must hold at least one page, so a job with a maximum of 0 is offered as pages 1 to
    // 1.
    dialog.setMinMax(1, job.maxPage > 0 ? job.maxPage : 1);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    // No return may come between here and the restore below, as override cursors are stacked and a
    // missing restore would leave the wait cursor showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    // Stands for a painter that cannot start on the printer, for a missing drawPage and for one
    // that answers false; a cancelled dialog has already returned IDCANCEL.
    int result = IDABORT;
    if (painter.begin(&printer)) {
        // The printable area in pixels at the printer's own resolution, so the page painter works
        // in the units the QPainter draws in.
        QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        QtPagePainter pagePainter(painter, page.width(), page.height());
        if (drawPage && drawPage(pagePainter)) {
            result = IDOK;
            painter.end();
        } else {
            // The abort comes before the painter ends, because ending it first would finish the
            // job and send what was drawn so far.
            printer.abort();
            painter.end();
        }
    }
    QApplication::restoreOverrideCursor();
    return result;
}

// ---- Keyboard focus and edit boxes ----------------------------------------------------------------

namespace {
const char* const kWindowKindProperty = "korvexWindowKind";

UiWindowKind KindOf(const QWidget* w) {
    // A mark set by MarkWindowKind wins over the widget's class, so a main window marked as
    // something else answers with its mark.
    const QVariant kind = w->property(kWindowKindProperty);
    if (kind.isValid()) return static_cast<UiWindowKind>(kind.toInt());
    if (w->inherits("QMainWindow") || w->inherits("QMdiSubWindow")) return UiWindowKind::Frame;
    return UiWindowKind::Other;
}

// The widget a focus answer named, while it still exists.
QWidget* LiveWidget(const void* window) {
    if (!window) return nullptr;
    // The pointer is compared with the living widgets and not followed, since the widget it named
    // may have been deleted since GetFocusWindow gave it out.
    for (QWidget* w : QApplication::allWidgets())
        if (w == window) return w;
    return nullptr;
}

// Empties an edit box's undo history, keeping its text, cursor and selection.
void EmptyUndoBuffer(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // Setting the text loses the cursor and selection along with the undo history, so they are
        // read first and put back after.
        const int cursor = line->cursorPosition();
        const int start = line->selectionStart();
        const int length = int(line->selectedText().size());
        // The text is the same before and after, so those listening for changes must not be told
        // of an edit.
        const QSignalBlocker block(line);
        line->setText(line->text());  // setting the text forgets its undo history
        // A start of -1 means no selection. With 3 characters selected from 1 and the cursor at 1,
        // setSelection(4, -3) selects backwards and leaves the cursor at 1; with the cursor at 4,
        // setSelection(1, 3) leaves it there.
        if (start >= 0) {
            // The cursor stays at the end of the selection it was at.
            if (cursor == start) line->setSelection(start + length, -length);
            else line->setSelection(start, length);
        } else {
            line->setCursorPosition(cursor);
        }
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
        // The document can drop its history directly, so text, cursor and selection need no saving
        // here.
        text->document()->clearUndoRedoStacks();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->document()->clearUndoRedoStacks();
    }
}
}  // namespace

void QtUiHost::MarkWindowKind(QWidget* widget, UiWindowKind kind) {
    if (widget) widget->setProperty(kWindowKindProperty, int(kind));
}

UiFocusWindow QtUiHost::GetFocusWindow() {
    UiFocusWindow focus;
    QWidget* w = QApplication::focusWidget();
    if (!w) return focus;
    focus.window = w;
    // The kinds run from the nearest parent outwards, without the focus widget's own; a caller can
    // tell from the order what encloses what.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) focus.parents.push_back(KindOf(p));
    return focus;
}

void QtUiHost::EditCommand(const void* window, UiEditOperation op) {
    if (!OnDesktopThread()) {
        // The pointer is carried as it is and looked up when the call runs, so a widget deleted in
        // between leads to no action.
        LaterOnDesktopThread(m_signals.get(), [this, window, op] { EditCommand(window, op); });
        return;
    }
    QWidget* w = LiveWidget(window);
    if (!w) return;
    if (op == UiEditOperation::EmptyUndoBuffer) {
        EmptyUndoBuffer(w);
        return;
    }
    // The three edit classes share these method names but no base class that has them, so the
    // lambda is generic and compiled once for each.
    auto run = [op](auto* edit) {
        switch (op) {
        case UiEditOperation::Copy: edit->copy(); break;
        case UiEditOperation::Cut: edit->cut(); break;
        case UiEditOperation::Paste: edit->paste(); break;
        case UiEditOperation::Undo: edit->undo(); break;
        // Dealt with above before the lambda runs; the case is there to keep the switch complete.
        case UiEditOperation::EmptyUndoBuffer: break;
        }
    };
    if (auto* line = qobject_cast<QLineEdit*>(w)) run(line);
    else if (auto* text = qobject_cast<QTextEdit*>(w)) run(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) run(plain);
}

bool QtUiHost::EditCanUndo(const void* window) {
    // On another thread the widget is null, the casts below give null as well, and the answer is
    // false.
    QWidget* w = OnDesktopThread() ? LiveWidget(window) : nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->isUndoAvailable();
    if (auto* text = qobject_cast<QTextEdit*>(w)) return text->document()->isUndoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->document()->isUndoAvailable();
    return false;
}

bool QtUiHost::TakeClipboard(QMimeData* mime) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Ownership passes with this call, so the pointer is used afterwards for comparison alone.
    clipboard->setMimeData(mime);
    // The window system can refuse the clipboard to this program (another program's copy counts
    // as newer): the clipboard then answers with what it held, and the copy has failed.
    return clipboard->mimeData() == mime;
}

namespace {
// The names of the registered private formats; format 0xC000 + i is name i.
std::vector<QString>& PrivateFormatNames() {
    // Names are added at the end and not removed, so an id stays good for the life of the process.
    // Ids follow the order of registration and need not match between runs; the name in the MIME
    // type is what other programs see.
    static std::vector<QString> names;
    return names;
}
constexpr UINT kFirstPrivateFormat = 0xC000;
}  // namespace

QString QtUiHost::PrivateClipboardMimeType(UINT format) {
    const std::vector<QString>& names = PrivateFormatNames();
    // The lower bound is tested first, because the subtraction is unsigned and a smaller id would
    // wrap to a huge index.
    if (format < kFirstPrivateFormat || format - kFirstPrivateFormat >= names.size()) return {};
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(names[format - kFirstPrivateFormat]);
}

UINT QtUiHost::RegisterClipboardFormat(const char* name) {
    std::vector<QString>& names = PrivateFormatNames();
    const QString key = QString::fromUtf8(name ? name : "");
    // Registering a name again gives its first id. The third new name becomes 0xC002; a null name
    // is registered as the empty one.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == key) return UINT(kFirstPrivateFormat + i);
    names.push_back(key);
    return UINT(kFirstPrivateFormat + names.size() - 1);
}

bool QtUiHost::SetClipboardData(UINT format, const std::vector<BYTE>& data) {
    const QString type = PrivateClipboardMimeType(format);
    if (type.isEmpty() || !OnDesktopThread()) return false;
    auto* mime = new QMimeData;
    mime->setData(type, QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
    if (TakeClipboard(mime)) {
        // The clipboard now holds this newest copy, so an earlier refusal of the type no longer
        // applies.
        m_refusedTypes.erase(type);
        return true;
    }
    // What the clipboard holds of the type is older than the copy that failed: no paste takes it
    // until a copy of the type reaches the clipboard.
    m_refusedTypes.insert(type);
    return false;
}

bool QtUiHost::GetClipboardData(UINT format, std::vector<BYTE>& data) {
    const QString type = PrivateClipboardMimeType(format);
    if (!OnDesktopThread()) return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // A type whose last copy was refused is treated as absent although the clipboard has data for
    // it, and the caller's buffer is left unchanged.
    if (type.isEmpty() || !mime || !mime->hasFormat(type) || m_refusedTypes.count(type)) return false;
    const QByteArray bytes = mime->data(type);
    data.assign(bytes.begin(), bytes.end());
    return true;
}

bool QtUiHost::IsClipboardFormatAvailable(UINT format) {
    if (!OnDesktopThread()) return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return false;
    // Text is the one standard format answered here. Another id below 0xC000 has no MIME type and
    // is reported as not available.
    if (format == CF_TEXT) return data->hasText();
    const QString type = PrivateClipboardMimeType(format);
    // The same tests as in GetClipboardData, so a paste is not offered for a type that would then
    // be withheld.
    return !type.isEmpty() && data->hasFormat(type) && !m_refusedTypes.count(type);
}
