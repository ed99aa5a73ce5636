/*
 * Reads and writes a dialog control's text as an integer, addressing the control by its id.
 */
#include "fw/ui/WindowText.h"

#include <cstdlib>

#include "fw/String.h"
#include "fw/ui/Dialog.h"

int GetWindowTextAsLong(const CDialog& dialog, UINT id, long& value) {
    value = std::atol(dialog.GetDlgItemText(id).c_str());
    // Text without a number gives the same answer; the caller sees only the value 0.
    return 1;
}

int GetWindowTextAsInt(const CDialog& dialog, UINT id, int& value) {
    value = std::atoi(dialog.GetDlgItemText(id).c_str());
    return 1;
}

int SetWindowTextAsLong(CDialog& dialog, UINT id, long value) {
    dialog.SetDlgItemText(id, FormatString("%ld", value));
    return 1;
}
