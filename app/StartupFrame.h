#pragma once
// Command ids of the main window's exit command and its tool-bar and status-bar switches.
#include "fw/Types.h"

constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
