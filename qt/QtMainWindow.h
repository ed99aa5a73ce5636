#pragma once
// The main window: an MDI area with the menu bar, tool bars and status bar of a frame model.
// Commands run through the model's command table; their states are refreshed when a menu opens
// and while the program is idle.
#include <QMainWindow>
#include <functional>
#include <map>

#include "fw/ui/CommandTable.h"

class CCoolBar;

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

class QtMainWindow : public QMainWindow {
public:
    // The tool bars are the frame's cool bars (a model's tool bar without one is a plain tool bar).
    explicit QtMainWindow(FrameModel& frame, std::vector<CCoolBar*> coolBars = {}, QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return m_mdi; }
    QAction* Action(UINT id) const;
    const std::vector<QToolBar*>& ToolBars() const { return m_toolBars; }
    // Runs every update handler and shows the answers.
    void UpdateCommands();
    // Builds the menu bar again from the frame's menus (they changed).
    void RebuildMenus();
    // Called after every command (the host shows the bars the commands switched).
    std::function<void()> afterCommand;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void ApplyCoolBar(CCoolBar& cool, QToolBar* tools);
    void UpdateCoolBars();
    void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
    QAction* ActionFor(UINT id, const CString& text);

    FrameModel& m_frame;
    QMdiArea* m_mdi;
    std::map<UINT, QAction*> m_actions;
    std::vector<QToolBar*> m_toolBars;
    std::vector<std::pair<CCoolBar*, QToolBar*>> m_coolBars;
    std::vector<QMenu*> m_menus;
    QTimer* m_idle;
};
