/*
 * Shows log folder messages in a message box and edits the log settings in a modal dialog,
 * reporting true only for OK.
 */
#include "app/UiLogFolderPrompts.h"

#include "app/LogOptionsDlg.h"
#include "fw/ui/UiHost.h"

void CUiLogFolderPrompts::ShowMessage(const CString& text) { UiMessageBox(text, MB_OK); }

bool CUiLogFolderPrompts::EditLogOptions(CLogOutputSettings& settings) {
    CLogOptionsDlg dlg(settings);
    return dlg.DoModal() == IDOK;
}
