#pragma once
// The log folder prompts of the running program: the message box and the log options dialog go
// through the current UiHost (a batch run answers them with their default buttons).
#include "core/log/LogFolderPrompts.h"

class CUiLogFolderPrompts : public LogFolderPrompts {
public:
    void ShowMessage(const CString& text) override;
    bool EditLogOptions(CLogOutputSettings& settings) override;
};
