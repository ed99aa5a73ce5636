#pragma once
// CGeneralDialogPage9: the section-control page (dialog 288 "Section 控制") of a conveyor section
// with three branches: per branch a barcode and a destination (each plain text or a regular
// expression) and a station number, and three rules chosen by radio groups. The section creates
// the page, fills the members, sets which controls are usable (m_bControlEnabled) and reads the
// members back itself.
//
// A radio selection is the index of the chosen button in its group's tab order, which is not the
// order on screen (none, 1, 2, 3): branch 2's button comes before branch 1's. -1 selects none.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGeneralDialogPage9 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CGeneralDialogPage9)
public:
    enum : UINT { IDD = 288 };
    enum { kControlCount = 39 };
    // Per branch [1..3].
    static const UINT kBarcodeIds[4];
    static const UINT kBarcodeRegexIds[4];
    static const UINT kDestinationIds[4];
    static const UINT kDestinationRegexIds[4];
    static const UINT kStationIds[4];
    // The first button of each radio group, in tab order: priority, end evaluation, avoid wait.
    enum : UINT { IDC_PRIORITY = 1814, IDC_END_EVALUATION = 1254, IDC_AVOID_WAIT = 1258 };
    // The controls that m_bControlEnabled[1..39] enable, in that order.
    static const UINT kEnabledControlIds[kControlCount + 1];

    CGeneralDialogPage9();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Takes the controls into the members first (a station number that is no integer is refused
    // with the framework's message), then enables the controls.
    BOOL OnSetActive() override;
    void EnableControls();

    CString m_strBranchBarcode[4];
    int m_bBarcodeRegex[4] = {};
    CString m_strBranchDestination[4];
    int m_bDestinationRegex[4] = {};
    int m_nBranchStation[4] = {};
    int m_nPriority = -1;
    int m_nEndEvaluation = -1;
    int m_nAvoidWait = -1;
    int m_bControlEnabled[kControlCount + 1] = {};
};
