#include "qt/QtMainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/StartupFrame.h"

namespace {

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }

}  // namespace

QtMainWindow::QtMainWindow(FrameModel& frame, QWidget* parent) : QMainWindow(parent), m_frame(frame) {
    setWindowTitle(Q(frame.title));
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    for (const MenuItem& popup : frame.menu.Popups()) {
        QMenu* menu = menuBar()->addMenu(Q(popup.text));
        AddItems(menu, popup.items);
    }
    for (const ToolBarModel& bar : frame.toolBars) {
        QToolBar* tools = addToolBar(Q(bar.title));
        tools->setObjectName(QString("ToolBar%1").arg(bar.barId));
        tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (UINT id : bar.buttons) {
            if (id == 0) tools->addSeparator();
            else tools->addAction(ActionFor(id, CString()));
        }
        tools->setVisible(bar.visible);
        m_toolBars.push_back(tools);
    }
    for (const CString& pane : frame.statusPanes) statusBar()->addPermanentWidget(new QLabel(Q(pane), this));
    m_idle = new QTimer(this);
    connect(m_idle, &QTimer::timeout, this, [this] { UpdateCommands(); });
    m_idle->start(250);
    resize(1024, 768);
    UpdateCommands();
}

QAction* QtMainWindow::Action(UINT id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* QtMainWindow::ActionFor(UINT id, const CString& text) {
    if (QAction* existing = Action(id)) return existing;
    CString label = text;
    if (label.IsEmpty())
        if (const CommandEntry* e = m_frame.commands.Find(id)) label = e->text;
    // "Text\tShortcut": the part after the tab is the key.
    QStringList parts = Q(label).split('\t');
    auto* action = new QAction(parts.value(0), this);
    if (parts.size() > 1) action->setShortcut(QKeySequence(parts[1]));
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] {
        m_frame.commands.Execute(id);
        if (afterCommand) afterCommand();
        UpdateCommands();
    });
    m_actions[id] = action;
    return action;
}

void QtMainWindow::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator: menu->addSeparator(); break;
        case MenuItem::Kind::Popup: AddItems(menu->addMenu(Q(item.text)), item.items); break;
        case MenuItem::Kind::Command: menu->addAction(ActionFor(item.id, item.text)); break;
        }
    }
}

void QtMainWindow::UpdateCommands() {
    for (auto& [id, action] : m_actions) {
        CCmdUI ui = m_frame.commands.Update(id);
        action->setEnabled(ui.m_bEnabled);
        if (ui.m_nCheck) action->setCheckable(true);
        if (action->isCheckable()) action->setChecked(ui.m_nCheck != 0);
        if (ui.m_bTextSet) action->setText(Q(ui.m_strText).split('\t').value(0));
        action->setVisible(ui.m_bVisible);
    }
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    // The close box is the exit command.
    event->ignore();
    m_frame.commands.Execute(ID_APP_EXIT);
}
