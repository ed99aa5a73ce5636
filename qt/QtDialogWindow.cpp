/*
 * Connects dialog and sheet models to Qt windows in both directions. User input such as keys,
 * clicks, the close box, buttons and tab changes is passed to the model, and the model answers
 * through callbacks that change the window. Cancelling or closing by the user therefore never ends
 * a window directly; only the model's close callback reaches QDialog::done. The model pointer can
 * be cleared while the window still exists, so handlers test it before use.
 */
#include "qt/QtDialogWindow.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "fw/ui/PropertySheet.h"
#include "fw/ui/SheetStrip.h"
#include "qt/QtUiHost.h"

QtDialogWindow::QtDialogWindow(CDialog& dlg, QWidget* parent) : QDialog(parent) {
    m_panel = new QtControlPanel(dlg, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_panel);
    m_panel->onTitle = [this] { ApplyModel(); };
    m_panel->onRect = [this] { ApplyModel(); };
    // Calls QDialog::done directly, because going through reject() would hand the close back to
    // the model. The flag is set first, so code that runs as the dialog finishes already sees the
    // close as requested.
    m_panel->onClose = [this](int result) {
        m_closeRequested = true;
        QDialog::done(result);
    };
    ApplyModel();
}


void QtDialogWindow::ApplyModel() {
    CDialog* dlg = m_panel->Dialog();
    if (!dlg) return;
    setWindowTitle(QString::fromUtf8(dlg->GetWindowText().c_str()));
    UiRect r = dlg->GetWindowRect();
    // An empty rectangle means the model gives no geometry, so size and position stay with Qt.
    if (!r.IsEmpty()) setGeometry(r.left, r.top, r.Width(), r.Height());
    bool topMost = dlg->IsTopMost();
    // Changing the flag hides the window, so it is touched only when the model's value differs; a
    // mere title change then causes no flicker. Visibility has to be read before the change, since
    // afterwards it would be false.
    if (topMost != windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, topMost);  // hides the window
        if (shown) show();
    }
}

// Only asks the model to close. The window stays open until the model calls onClose, and once the
// panel is detached this does nothing.
void QtDialogWindow::reject() {
    if (CDialog* dlg = m_panel->Dialog()) dlg->UserClose();
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
    // The event is refused so that Qt does not close the window itself; the model may keep it
    // open.
    event->ignore();
    reject();
}

// Keys and clicks that the controls pass on (and those on the window itself) go to the dialog:
// first its PreTranslateMessage (the window capture), then its own handlers. The keys held are
// those of the input.
void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    // Letters are noted before the dialog sees the key, whether or not it then takes it. Key_C,
    // for example, gives 'A' + 2 = 'C'.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z && !event->isAutoRepeat())
        QtUiHost::NoteLetterKey(char('A' + (event->key() - Qt::Key_A)), true);
    CDialog* dlg = m_panel->Dialog();
    QtUiHost::InputModifiersScope held(event->modifiers());
    if (dlg && dlg->UserInput({DialogInput::KeyDown, UINT(event->key())})) return;
    QDialog::keyPressEvent(event);
}

void QtDialogWindow::keyReleaseEvent(QKeyEvent* event) {
    // A held key can produce auto-repeat releases; counting those would mark the letter as up
    // while it is still down.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z && !event->isAutoRepeat())
        QtUiHost::NoteLetterKey(char('A' + (event->key() - Qt::Key_A)), false);
    QDialog::keyReleaseEvent(event);
}

void QtDialogWindow::mousePressEvent(QMouseEvent* event) { OfferClick(event, false); }

void QtDialogWindow::mouseDoubleClickEvent(QMouseEvent* event) { OfferClick(event, true); }

// A right double click is offered as another RightButtonDown, since only the left button has a
// double-click kind. Other buttons, and clicks without a model, go to QDialog.
void QtDialogWindow::OfferClick(QMouseEvent* event, bool doubleClick) {
    CDialog* dlg = m_panel->Dialog();
    DialogInput input;
    if (event->button() == Qt::LeftButton)
        input.kind = doubleClick ? DialogInput::LeftButtonDblClk : DialogInput::LeftButtonDown;
    else if (event->button() == Qt::RightButton)
        input.kind = DialogInput::RightButtonDown;
    if (!dlg || input.kind == DialogInput::Other) {
        QDialog::mousePressEvent(event);
        return;
    }
    QPoint p = event->position().toPoint();
    input.x = p.x();
    input.y = p.y();
    QtUiHost::InputModifiersScope held(event->modifiers());
    dlg->UserInput(input);
}

// ---- sheets ----

namespace {

// A page that scrolls when the sheet is smaller than the page; it asks for the page's whole size,
// so a sheet that fits the screen shows every page without scroll bars.
class PageScroller : public QScrollArea {
public:
    PageScroller(QWidget* page, QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(page);
    }
    // Asks for the page's size hint or its minimum size, whichever is larger in each direction,
    // plus the frame on both sides. A hint of 300x200 with a minimum of 320x150 gives 320x200
    // before the frame.
    QSize sizeHint() const override {
        const QWidget* page = widget();
        const QSize pageSize = page->sizeHint().expandedTo(page->minimumSize());
        return pageSize + QSize(2 * frameWidth(), 2 * frameWidth());
    }
};

// Room left around a window for its frame and title bar.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

}  // namespace

class QtSheetWindow::SheetView : public ISheetView {
public:
    explicit SheetView(QtSheetWindow& w) : m_w(w) {}
    void ActivePageChanged(int index) override {
        // Without the blocker, setting the tab would emit currentChanged and send the model its
        // own page change back through SetActivePage.
        QSignalBlocker block(m_w.m_tabs);
        m_w.m_tabs->setCurrentIndex(index);
    }
    void ApplyEnabledChanged(bool enabled) override { m_w.m_apply->setEnabled(enabled); }
    void TitleChanged() override {
        if (m_w.m_sheet) m_w.setWindowTitle(QString::fromUtf8(m_w.m_sheet->GetTitle().c_str()));
    }
    void PageCaptionChanged(int index) override {
        if (m_w.m_sheet && index >= 0 && index < m_w.m_tabs->count())
            m_w.m_tabs->setTabText(index, QString::fromUtf8(m_w.m_sheet->GetPage(index)->GetCaption().c_str()));
    }
    IDialogView* PageView(int index) override {
        return (index >= 0 && size_t(index) < m_w.m_panels.size()) ? m_w.m_panels[size_t(index)] : nullptr;
    }
    void PageAdded(int index) override {
        // An index equal to the panel count is valid and appends: with three panels, 3 adds at the
        // end and 4 is ignored. Panels and tabs must keep the same order, because one index
        // addresses both.
        if (!m_w.m_sheet || index < 0 || size_t(index) > m_w.m_panels.size()) return;
        CPropertyPage* page = m_w.m_sheet->GetPage(index);
        if (!page) return;
        QSignalBlocker block(m_w.m_tabs);
        m_w.m_panels.insert(m_w.m_panels.begin() + index, m_w.AddPagePanel(*page, index));
    }
    void PageRemoved(int index) override {
        if (index < 0 || size_t(index) >= m_w.m_panels.size()) return;
        QSignalBlocker block(m_w.m_tabs);
        QtControlPanel* panel = m_w.m_panels[size_t(index)];
        // The panel is detached and taken out of the list before its widget is deleted, so
        // PageView cannot return a dead panel. removeTab does not delete the page widget, so the
        // pointer is fetched first and deleted afterwards.
        panel->Detach();
        m_w.m_panels.erase(m_w.m_panels.begin() + index);
        QWidget* tab = m_w.m_tabs->widget(index);
        m_w.m_tabs->removeTab(index);
        delete tab;  // the scroller with its panel
    }
    void Close(int result) override {
        m_w.m_closeRequested = true;
        m_w.QDialog::done(result);
    }

private:
    QtSheetWindow& m_w;
};

QtSheetWindow::QtSheetWindow(CPropertySheet& sheet, QWidget* parent) : QDialog(parent), m_sheet(&sheet) {
    m_view = new SheetView(*this);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    // The tabs are filled before currentChanged is connected, so building them does not activate
    // pages in the model.
    for (int i = 0; i < sheet.GetPageCount(); ++i) m_panels.push_back(AddPagePanel(*sheet.GetPage(i), i));
    if (CDialog* strip = FindSheetStrip(sheet)) {
        // The sheet's own controls stand in a strip of their own width right of the pages.
        auto* row = new QHBoxLayout;
        row->addWidget(m_tabs, 1);
        m_strip = new QtControlPanel(*strip, this);
        m_strip->setObjectName("SheetStrip");
        // The reference cast throws std::bad_cast if a sheet that has a strip does not implement
        // ISheetStripOwner.
        m_strip->setFixedWidth(dynamic_cast<ISheetStripOwner&>(sheet).GetSheetStripWidth());
        row->addWidget(m_strip, 0, Qt::AlignTop);
        layout->addLayout(row);
    } else {
        layout->addWidget(m_tabs);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_apply = buttons->addButton(QDialogButtonBox::Apply);
    m_apply->setEnabled(false);
    m_apply->setVisible(sheet.HasApplyButton());
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { if (m_sheet) m_sheet->PressOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { if (m_sheet) m_sheet->PressCancel(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { if (m_sheet) m_sheet->PressApply(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The model may refuse to leave a page. The tab bar has already switched by then, so it is
        // set back to the model's active page, with signals blocked to keep this handler from
        // running again.
        if (!m_sheet || m_sheet->SetActivePage(index)) return;
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_sheet->GetActiveIndex());
    });
    m_view->TitleChanged();
}

QtSheetWindow::~QtSheetWindow() { delete m_view; }

QtControlPanel* QtSheetWindow::AddPagePanel(CPropertyPage& page, int index) {
    auto* panel = new QtControlPanel(page, m_tabs);
    // The scroller takes ownership of the panel through setWidget, so deleting the tab's widget
    // deletes the panel too.
    m_tabs->insertTab(index, new PageScroller(panel, m_tabs), QString::fromUtf8(page.GetCaption().c_str()));
    return panel;
}

void QtSheetWindow::setVisible(bool visible) {
    // Fitting happens on the first show only, so a size the user gives the window survives hiding
    // and showing it again.
    if (visible && !m_fitted) {
        m_fitted = true;
        FitToScreen();
    }
    QDialog::setVisible(visible);
}

void QtSheetWindow::FitToScreen() {
    // The whole sheet when the screen holds it; otherwise as much as the screen's free area holds,
    // its pages scrolling and its buttons always in view. The dialog places itself within that
    // area when it shows.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // An available area of 1920x1040 leaves 1904x992 for the window's contents.
    const QSize room = screen->availableGeometry().size() - QSize(kFrameAllowanceWidth, kFrameAllowanceHeight);
    adjustSize();
    resize(size().boundedTo(room));
}

ISheetView* QtSheetWindow::View() const { return m_view; }

void QtSheetWindow::OpenStrip(UiHost* host) {
    if (m_strip && m_strip->Dialog()) m_strip->Dialog()->HostOpen(host, m_strip, false);
}

void QtSheetWindow::CloseStrip() {
    if (!m_strip || !m_strip->Dialog()) return;
    CDialog* strip = m_strip->Dialog();
    // Detached before HostClosed, so the panel forwards nothing to the strip while it closes. The
    // pointer is saved first because Detach clears it.
    m_strip->Detach();
    if (strip->IsOpen()) strip->HostClosed();
}

// Call CloseStrip before this if the strip is open: once its panel is detached, CloseStrip finds
// no dialog and HostClosed is not called.
void QtSheetWindow::Detach() {
    m_sheet = nullptr;
    for (QtControlPanel* panel : m_panels) panel->Detach();
    if (m_strip) m_strip->Detach();
}

void QtSheetWindow::reject() {
    if (m_sheet) m_sheet->PressCancel();
}

void QtSheetWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}
