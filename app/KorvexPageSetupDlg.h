#pragma once
// CKorvexPageSetupDlg: the page set-up dialog of printing. This form holds the printer choice the
// dialog starts from and writes back (the printer's names and the host's settings record) and runs
// the host's page set-up; the placement choices of the printed image are added by the printing
// work.
#include "fw/ui/UiHost.h"

class CKorvexPageSetupDlg {
public:
    CKorvexPageSetupDlg() = default;

    // IDOK with the choice in m_printer; IDCANCEL when cancelled or when the dialog could not run
    // (GetError says why).
    int DoModal() { return GetUiHost().RunPageSetup(m_printer); }
    UINT GetError() const { return m_printer.error; }

    PageSetupRequest m_printer;
};
