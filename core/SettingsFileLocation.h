#pragma once
// Where the settings file "Vemo.ini" (the devices' default parameters, the recent files) is for a
// program started on a model.
#include "fw/String.h"

// modelPath is the model named at start-up (empty: none). Beside that model when a "Vemo.ini"
// stands there, else beside the program when one stands there, else in the per-user
// configuration folder ($XDG_CONFIG_HOME/korvex/Vemo.ini).
CString LocateSettingsFile(const CString& modelPath);
