/*
 * Shows an element's dimensions in sixteen uniform rows, each driven by one index into the id
 * tables and the member arrays. The members must be filled before the page opens, because
 * OnInitDialog reads the shown flags once to enable the rows.
 */
#include "propsheet/GeneralDialogPage2.h"

#include "fw/ui/DataExchange.h"

// Slot 0 is unused so that the index equals the row number. Some ids, such as 1107 and 1108, also
// occur on the general page, so a control must be looked up on its own page.
const UINT CGeneralDialogPage2::kLabelIds[kRows + 1] = {0,    1085, 1102, 1101, 1103, 1104, 1105, 1106, 1107,
                                                        1115, 1117, 1119, 1121, 1123, 1125, 1127, 1129};
const UINT CGeneralDialogPage2::kEditIds[kRows + 1] = {0,    1081, 1108, 1109, 1110, 1111, 1112, 1113, 1114,
                                                       1116, 1118, 1120, 1122, 1124, 1126, 1128, 1130};
// The run skips 1318: row 13 has 1317 and row 14 has 1319.
const UINT CGeneralDialogPage2::kUnitIds[kRows + 1] = {0,    1305, 1306, 1307, 1308, 1309, 1310, 1311, 1312,
                                                       1313, 1314, 1315, 1316, 1317, 1319, 1320, 1321};

CGeneralDialogPage2::CGeneralDialogPage2() : CPropertyPage(IDD, "尺寸") {
    AddControl(0, ControlKind::Static, "设备的尺寸");
    for (int n = 1; n <= kRows; ++n) {
        AddControl(kLabelIds[n], ControlKind::Static, FormatString("dimension%d", n)).enabled = false;
        AddControl(kEditIds[n], ControlKind::Edit).enabled = false;
        AddControl(kUnitIds[n], ControlKind::Static, FormatString("UNIT%d", n)).enabled = false;
    }
}

void CGeneralDialogPage2::DoDataExchange(CDataExchange* pDX) {
    // Disabled rows are exchanged too, and no range is checked here.
    for (int n = 1; n <= kRows; ++n) {
        DDX_Text(pDX, kLabelIds[n], m_strDimLabel[n]);
        DDX_Text(pDX, kEditIds[n], m_fDimension[n]);
        DDX_Text(pDX, kUnitIds[n], m_strDimUnit[n]);
    }
}

BOOL CGeneralDialogPage2::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int n = 1; n <= kRows; ++n) {
        EnableControl(kLabelIds[n], m_bDimShown[n] != 0);
        EnableControl(kEditIds[n], m_bDimShown[n] != 0);
        // Units have their own flag, so a row can show a number without a unit.
        EnableControl(kUnitIds[n], m_bDimUnitShown[n] != 0);
    }
    return TRUE;
}
