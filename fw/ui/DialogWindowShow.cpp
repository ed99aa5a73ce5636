/*
 * Passes the request on only if the open dialog's host also implements IDialogWindowShow.
 */
#include "fw/ui/DialogWindowShow.h"

#include "fw/ui/Dialog.h"
#include "fw/ui/UiHost.h"

void ShowDialogWindow(CDialog& dlg, bool show) {
    if (!dlg.IsOpen()) return;
    if (auto* host = dynamic_cast<IDialogWindowShow*>(dlg.GetHost())) host->ShowDialogWindow(dlg, show);
}
