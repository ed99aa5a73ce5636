#pragma once
// The main window's menus, tool bars and status panes before a model is open.
#include "fw/ui/CommandTable.h"

constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;

// Fills the frame model. The exit command asks the current host to quit; the two view commands
// toggle the flags they are given (the host shows the bars by them).
void BuildStartupFrame(FrameModel& frame, bool* toolBarsVisible, bool* statusBarVisible);
