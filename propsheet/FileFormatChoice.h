#pragma once
// The line format of one data-file row as the Format dialog edits it: which of up to eight items
// are offered and chosen, their names and the fixed beginning of the line; after OK also the
// format line as the dialog last showed it, edited by hand or not. The dialog itself lives
// with the communication classes; it registers how it is shown, and pages open it through here.
#include "fw/String.h"

struct FileFormatChoice {
    int available[8] = {};
    int chosen[8] = {};
    CString names[8];
    CString base;
    CString line;  // written back on OK only
};

// Shows the dialog modally over the choice: IDOK with the chosen flags and the format line written
// back, or IDCANCEL with the choice untouched.
using FileFormatDialogRunner = int (*)(FileFormatChoice& choice);

// The dialog's class registers itself at start-up.
void RegisterFileFormatDialog(FileFormatDialogRunner runner);
// IDCANCEL when no dialog is registered.
int RunFileFormatDialog(FileFormatChoice& choice);
