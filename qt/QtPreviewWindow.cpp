/*
 * Shows a preview model in a top-level window and carries calls both ways between them. A click on
 * a bar button executes the model's command and then refreshes the buttons, while the model calls
 * back through Redraw and Close. Painting starts in Qt's preview widget, which asks for a page
 * that the model draws through a QtPagePainter. m_bClosed ends the exchange, so HostClosed is
 * called once, from Close or from the destructor.
 */
#include "qt/QtPreviewWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "qt/QtPagePainter.h"
#include "qt/QtPrinterChoice.h"

namespace {
QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }
}  // namespace

QtPreviewWindow::QtPreviewWindow(std::unique_ptr<CPreviewView> preview, QWidget* parent)
    : QWidget(parent, Qt::Window), m_preview(std::move(preview)), m_printer(QPrinter::HighResolution) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName("PrintPreview");
    ApplyPrinterChoice(m_printer, m_preview->GetJob().printer);
    m_printer.setDocName(Q(m_preview->GetJob().jobName));
    setWindowTitle(Q(m_preview->GetJob().jobName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QToolBar(this);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_bar);
    const CCommandTable& commands = m_preview->GetCommands();
    // Id 0 stands for a separator. An id the command table does not know still gets a button, with
    // empty text.
    for (UINT id : m_preview->GetBarButtons()) {
        if (id == 0) {
            m_bar->addSeparator();
            continue;
        }
        const CommandEntry* entry = commands.Find(id);
        QAction* action = m_bar->addAction(Q(entry ? entry->text : CString()));
        action->setObjectName(QString("ID_%1").arg(id));
        m_actions[id] = action;
        connect(action, &QAction::triggered, this, [this, id] {
            if (m_bClosed) return;
            m_preview->GetCommands().Execute(id);
            // The command may have closed the window, so the flag is tested again. The object
            // still exists here because Close only schedules its deletion.
            if (!m_bClosed) UpdateButtons();
        });
    }
    m_page = new QPrintPreviewWidget(&m_printer, this);
    layout->addWidget(m_page, 1);
    connect(m_page, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter;
        if (!painter.begin(printer)) return;
        // The model gets the printable area in device pixels: 7 by 10 inches at 600 dpi make a
        // page of 4200 by 6000.
        QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
        QtPagePainter pagePainter(painter, page.width(), page.height(), true);
        ++m_nDraws;
        m_preview->DrawPage(pagePainter);
        painter.end();
    });
    resize(800, 700);
    UpdateButtons();
    // Comes last, since the model can call Redraw from here on and that needs m_page.
    m_preview->HostOpened(this);
}

QtPreviewWindow::~QtPreviewWindow() {
    // Gone with its parent window without being closed: the model is told all the same.
    if (!m_bClosed) m_preview->HostClosed();
}

QAction* QtPreviewWindow::ActionOf(UINT id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void QtPreviewWindow::UpdateButtons() {
    for (auto& [id, action] : m_actions) {
        CCmdUI ui = m_preview->GetCommands().Update(id);
        action->setEnabled(ui.m_bEnabled);
        // Without a text from the handler the button keeps the one it has.
        if (ui.m_bTextSet) action->setText(Q(ui.m_strText));
    }
}

void QtPreviewWindow::Redraw() {
    if (m_bClosed) return;
    // Zoom 0 fits the page to the window; 1 gives a factor of 1.5 and 2 gives 2.0.
    if (m_preview->GetZoom() == 0) m_page->fitInView();
    else m_page->setZoomFactor(1.0 + 0.5 * m_preview->GetZoom());
    m_page->setViewMode(m_preview->IsTwoPage() ? QPrintPreviewWidget::FacingPagesView
                                               : QPrintPreviewWidget::SinglePageView);
    m_page->updatePreview();
}

void QtPreviewWindow::Close() {
    if (m_bClosed) return;
    // Set before the model is told, so a Close or Redraw it makes from HostClosed returns at once.
    m_bClosed = true;
    m_preview->HostClosed();
    hide();
    // The model may be running one of its commands: both go once the event loop is back.
    deleteLater();
}

void QtPreviewWindow::closeEvent(QCloseEvent* event) {
    // Ignored so that Qt does not close the widget itself; Close hides it and schedules the
    // deletion.
    event->ignore();
    Close();
}
