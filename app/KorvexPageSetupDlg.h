#pragma once
// CKorvexPageSetupDlg: the page set-up dialog of printing. This form holds the printer choice the
// dialog starts from and writes back (the printer's names and the host's settings record) and runs
// the host's page set-up. The placement of the printed 3D view (resolution mode, alignments, fit to
// page, scale) is the program's one set of page settings, read here.
#include "fw/ui/UiHost.h"
#include "view/PageSettings.h"

class CKorvexPageSetupDlg {
public:
    CKorvexPageSetupDlg() = default;

    // IDOK with the choice in m_printer; IDCANCEL when cancelled or when the dialog could not run
    // (GetError says why).
    int DoModal() { return GetUiHost().RunPageSetup(m_printer); }
    UINT GetError() const { return m_printer.error; }

    static int GetResolutionMode() { return GetPageSettings().resolutionMode; }
    static int GetHorizontalAlign() { return GetPageSettings().horizontalAlign; }
    static int GetVerticalAlign() { return GetPageSettings().verticalAlign; }
    static int GetFitToPage() { return GetPageSettings().fitToPage; }
    static int GetScalePercent() { return GetPageSettings().scalePercent; }

    PageSetupRequest m_printer;
};
