/*
 * Builds the main window from a FrameModel and keeps it in step with the command table. Menus and
 * tool bars share one QAction per command id, held in m_actions, so a state set once shows in
 * both. Triggering an action executes its command and then refreshes every action; the refresh
 * also runs from a timer and before a menu opens. Cool bars get a further pass after the actions,
 * for states a QAction cannot show.
 */
#include "qt/QtMainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QGraphicsOpacityEffect>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <qdrawutil.h>

#include "app/CoolBar.h"
#include "app/MainFrame.h"
#include "app/StartupFrame.h"
#include "qt/QtContextMenuHost.h"

namespace {

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }

// A device button's picture: a rounded tile in a colour of its own with the first character of
// the command's text.
QIcon DeviceIcon(UINT id, const QString& text) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The id picks the hue: 100 * 47 % 360 gives 20 and 101 gives 67, so neighbouring ids get
    // clearly different colours.
    painter.setBrush(QColor::fromHsv(int(id * 47 % 360), 150, 200));
    painter.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, text.left(1));
    return QIcon(pixmap);
}

// Dynamic property on a tool button that records whether it is dimmed now, so UpdateCoolBars
// touches the effect only on a change.
const char* const kIndeterminateProperty = "korvexIndeterminate";

// The side bits are tested in the order left, right, bottom; a value with none of them docks at
// the top.
Qt::ToolBarArea ToolBarArea(DWORD side) {
    if (side & CCoolBar::DockLeft) return Qt::LeftToolBarArea;
    if (side & CCoolBar::DockRight) return Qt::RightToolBarArea;
    if (side & CCoolBar::DockBottom) return Qt::BottomToolBarArea;
    return Qt::TopToolBarArea;
}

// A cool bar's look: its double-line gripper drawn as two raised strips, none while it floats.
class CoolBarStyle : public QProxyStyle {
public:
    // QWidget::setStyle takes no ownership, so the style is parented to its tool bar and deleted
    // with it. The cool bar is held by reference and must outlive the style.
    CoolBarStyle(const CCoolBar& cool, QObject* owner) : m_cool(cool) { setParent(owner); }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorToolBarHandle) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const auto* bar = qobject_cast<const QToolBar*>(widget);
        const bool horizontal = option->state & State_Horizontal;
        const bool floating = bar && bar->isFloating();
        const QRect r = option->rect;
        // The strips are relative to the gripper's own rectangle, hence the offsets by r.x() and
        // r.y().
        for (const UiRect& s : m_cool.GetGripperStrips(r.width(), r.height(), horizontal, floating))
            qDrawShadeRect(painter, r.x() + s.left, r.y() + s.top, s.Width(), s.Height(), option->palette, false, 1);
    }

private:
    const CCoolBar& m_cool;
};

}  // namespace

QtMainWindow::QtMainWindow(FrameModel& frame, std::vector<CCoolBar*> coolBars, QWidget* parent)
    : QMainWindow(parent), m_frame(frame) {
    setWindowTitle(Q(frame.title));
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    // Menus come before the tool bars: the first ActionFor call for an id fixes its shortcut, and
    // the menu item's text may carry one while the bars pass no text.
    BuildMenus();
    for (const ToolBarModel& bar : frame.toolBars) {
        QToolBar* tools = addToolBar(Q(bar.title));
        tools->setObjectName(QString("ToolBar%1").arg(bar.barId));
        // The device bar shows pictures (the command's text is the tool tip); the others their texts.
        const bool pictures = bar.barId == CMainFrame::IDR_DEVICEBAR;
        tools->setToolButtonStyle(pictures ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
        for (UINT id : bar.buttons) {
            if (id == 0) {
                tools->addSeparator();
                continue;
            }
            QAction* action = ActionFor(id, CString());
            if (pictures) {
                action->setIcon(DeviceIcon(id, action->text()));
                // The same action may sit in a menu, where the tile is not wanted.
                action->setIconVisibleInMenu(false);
            }
            tools->addAction(action);
        }
        for (CCoolBar* cool : coolBars)
            if (cool->GetBarId() == bar.barId) ApplyCoolBar(*cool, tools);
        tools->setVisible(bar.visible);
        m_toolBars.push_back(tools);
    }
    for (const CString& pane : frame.statusPanes) statusBar()->addPermanentWidget(new QLabel(Q(pane), this));
    m_idle = new QTimer(this);
    connect(m_idle, &QTimer::timeout, this, [this] { UpdateCommands(); });
    m_idle->start(250);
    // 1024 x 768 at most, so that the window with its frame and status bar fits the screen's free
    // area (a 1024 x 768 screen has a task bar, the window a title bar and borders).
    constexpr int kFrameWidth = 16, kFrameHeight = 48;
    // On a screen with 1024 x 768 free, for example, this ends as 1008 x 720.
    QSize size(1024, 768);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight));
    resize(size);
    UpdateCommands();
}

void QtMainWindow::BuildMenus() {
    for (const MenuItem& popup : m_frame.menu.Popups()) {
        QMenu* menu = menuBar()->addMenu(Q(popup.text));
        m_menus.push_back(menu);
        AddItems(menu, popup.items);
    }
}

// The actions belong to the window, not to the menus, so they survive in m_actions and the new
// menus and the tool bars go on sharing them. The old menus are deleted later because a rebuild
// may be started by a command from one that is still closing.
void QtMainWindow::RebuildMenus() {
    menuBar()->clear();
    for (QMenu* menu : m_menus) menu->deleteLater();
    m_menus.clear();
    BuildMenus();
    UpdateCommands();
}

QAction* QtMainWindow::Action(UINT id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Returns the existing action if there is one and then ignores the text; otherwise creates it,
// taking the command table's text when none is given.
QAction* QtMainWindow::ActionFor(UINT id, const CString& text) {
    if (QAction* existing = Action(id)) return existing;
    CString label = text;
    if (label.IsEmpty())
        if (const CommandEntry* e = m_frame.commands.Find(id)) label = e->text;
    // "Text\tShortcut": the part after the tab is the key.
    QStringList parts = Q(label).split('\t');
    auto* action = new QAction(parts.value(0), this);
    if (parts.size() > 1) action->setShortcut(QKeySequence(parts[1]));
    // ApplyCoolBar reads the id back from here for the tool tips.
    action->setData(id);
    // The status bar shows the command's prompt while its item is highlighted.
    action->setStatusTip(QtContextMenuHost::Prompt(id));
    // Qt flips a checkable action before it emits triggered; the closing UpdateCommands puts the
    // check back to what the command table reports. The refresh cannot run a command by itself, as
    // setChecked does not emit triggered.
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
        // Each nested popup goes through the same call, so it also refreshes the commands before
        // it opens.
        case MenuItem::Kind::Popup: AddItems(menu->addMenu(Q(item.text)), item.items); break;
        case MenuItem::Kind::Command: {
            QAction* action = ActionFor(item.id, item.text);
            // Items of menus built at run time (library files) carry their own texts.
            if (!item.text.IsEmpty()) action->setText(Q(item.text).split('\t').value(0));
            menu->addAction(action);
            break;
        }
        }
    }
}

// Needs the bar's actions in place already, since the tool tips and button looks are set by
// walking them.
void QtMainWindow::ApplyCoolBar(CCoolBar& cool, QToolBar* tools) {
    m_coolBars.push_back({&cool, tools});
    tools->setStyle(new CoolBarStyle(cool, tools));
    QFont font(Q(cool.GetFont().face));
    font.setPointSize(cool.GetFont().pointSize);
    tools->setFont(font);
    tools->setMovable(true);
    tools->setFloatable(true);
    tools->setAllowedAreas(Qt::AllToolBarAreas);
    // The bar is already in the window, so this moves it to its initial side rather than adding a
    // second one.
    addToolBar(ToolBarArea(cool.GetInitialDockSide()), tools);
    for (QAction* action : tools->actions()) {
        if (action->isSeparator()) continue;
        action->setToolTip(Q(CCoolBar::GetToolTip(m_frame.commands, action->data().toUInt())));
        if (auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action))) button->setAutoRaise(true);
    }
}

void QtMainWindow::UpdateCoolBars() {
    for (auto& [cool, tools] : m_coolBars) {
        // A bar whose update answers false keeps its buttons as they are.
        if (!cool->OnUpdateCmdUI(m_frame.commands)) continue;
        for (const CCoolBar::ButtonState& state : cool->GetButtonStates()) {
            QAction* action = Action(state.id);
            QWidget* button = action ? tools->widgetForAction(action) : nullptr;
            if (!button) continue;
            // Check state 2: the button is drawn dimmed, as neither on nor off.
            if (state.indeterminate != button->property(kIndeterminateProperty).toBool()) {
                button->setProperty(kIndeterminateProperty, state.indeterminate);
                // Setting an effect deletes the button's previous one, and null removes it, which
                // brings back the normal look.
                button->setGraphicsEffect(state.indeterminate ? new QGraphicsOpacityEffect(button) : nullptr);
                if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect()))
                    effect->setOpacity(0.45);
            }
        }
        tools->update();
    }
}

void QtMainWindow::UpdateCommands() {
    for (auto& [id, action] : m_actions) {
        CCmdUI ui = m_frame.commands.Update(id);
        action->setEnabled(ui.m_bEnabled);
        // setChecked has no effect on an action that is not checkable, so this comes first. Once
        // checkable, an action stays so and is merely unchecked when the state returns to 0.
        if (ui.m_nCheck) action->setCheckable(true);
        if (action->isCheckable()) action->setChecked(ui.m_nCheck != 0);
        // Only the part before the tab is shown; the shortcut from the action's creation stays.
        if (ui.m_bTextSet) action->setText(Q(ui.m_strText).split('\t').value(0));
        action->setVisible(ui.m_bVisible);
    }
    UpdateCoolBars();
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    // The close box is the exit command.
    event->ignore();
    // With the event ignored, Qt leaves the window open, and whether it goes away is up to the
    // command. This path bypasses the QAction, so afterCommand is not called.
    m_frame.commands.Execute(ID_APP_EXIT);
}
