#pragma once
// What the choice of a log folder asks of the user: a message box and the log options dialog.
// The application answers through its host; tests answer with a script of their own.
#include "fw/String.h"

class CLogOutputSettings;

class LogFolderPrompts {
public:
    virtual ~LogFolderPrompts() = default;
    // A message box with one OK button.
    virtual void ShowMessage(const CString& text) = 0;
    // Opens the log options dialog on the settings; true when the user confirmed them (OK),
    // false on Cancel (the settings are then as before).
    virtual bool EditLogOptions(CLogOutputSettings& settings) = 0;
};
