#pragma once
// Which plug-in class a plug-in device is to load: the user picks it in the application shell's
// dialog of the available plug-ins. The dialog lives with the shell; it registers how it is shown,
// and the plug-in device asks through here.
#include "fw/String.h"

// Shows the dialog modally: IDOK with the chosen class name (or "NONE" when no line was
// selected), or IDCANCEL.
using DevicePluginChooser = int (*)(CString& className);

// The shell's dialog registers itself at start-up.
void RegisterDevicePluginChooser(DevicePluginChooser chooser);
// IDCANCEL when no dialog is registered.
int ChooseDevicePluginClass(CString& className);
