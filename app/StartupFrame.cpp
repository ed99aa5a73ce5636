/*
 * Fills a frame model with its title, commands, menus, one tool bar and the status panes. The
 * commands go into the table first; the menus and the tool bar then refer to them by id alone.
 */
#include "app/StartupFrame.h"

#include "fw/ui/UiHost.h"

void BuildStartupFrame(FrameModel& frame, bool* toolBarsVisible, bool* statusBarVisible) {
    frame.title = "Korvex";
    CCommandTable& commands = frame.commands;
    commands.Add(ID_APP_EXIT, "退出(&X)", [] { GetUiHost().RequestQuit(); });
    // The handlers keep the caller's pointer, not the flag's value, so both flags must outlive the
    // command table.
    commands.Add(ID_VIEW_TOOLBAR, "工具栏(&T)", [toolBarsVisible] { *toolBarsVisible = !*toolBarsVisible; },
                 [toolBarsVisible](CCmdUI& ui) { ui.SetCheck(*toolBarsVisible ? 1 : 0); });
    commands.Add(ID_VIEW_STATUS_BAR, "状态栏(&S)", [statusBarVisible] { *statusBarVisible = !*statusBarVisible; },
                 [statusBarVisible](CCmdUI& ui) { ui.SetCheck(*statusBarVisible ? 1 : 0); });

    MenuItem& file = frame.menu.AddPopup("文件(&F)");
    CMenuModel::AddCommand(file, ID_APP_EXIT);
    MenuItem& view = frame.menu.AddPopup("表示(&V)");
    CMenuModel::AddCommand(view, ID_VIEW_TOOLBAR);
    CMenuModel::AddCommand(view, ID_VIEW_STATUS_BAR);

    ToolBarModel standard;
    standard.barId = 128;
    standard.title = "Standard";
    standard.buttons = {ID_APP_EXIT};
    // The bar is appended while the panes are replaced, so a second call on the same model would
    // add another bar 128.
    frame.toolBars.push_back(standard);
    frame.statusPanes = {"CAP", "NUM", "SCRL"};
}
