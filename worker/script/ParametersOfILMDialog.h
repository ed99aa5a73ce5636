#pragma once
// CParametersOfILMDialog: the modeless window (dialog 220, "Parameters of InstructionListMan") in
// which a worker's "TRACE" instruction lists its variables as they stood at that instruction. One
// list box and an OK button; the window is not updated afterwards, OK closes it and the dialog
// deletes itself when its window is gone. The worker keeps no reference to it.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CParametersOfILMDialog : public CDialog {
public:
    enum : UINT { IDD = 220, IDC_LIST = 1454 };

    explicit CParametersOfILMDialog(const CStringList& lines);

    // Opens the window; FALSE when it could not be shown (the caller then deletes the dialog).
    BOOL Create();
    BOOL OnInitDialog() override;
    void PostNcDestroy() override { delete this; }

private:
    CStringList m_lines{10};
};
