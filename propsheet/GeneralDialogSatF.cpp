/*
 * Builds a form from a table of rows and exchanges each edit with a member of its own. A new value
 * needs a table row for its controls and a matching line in DoDataExchange, since the two are not
 * linked.
 */
#include "propsheet/GeneralDialogSatF.h"

#include "fw/ui/DataExchange.h"

KX_IMPLEMENT_DYNCREATE(CGeneralDialogSatF, CObject)

namespace {

// One row: label, edit, unit (id 0: a plain static; null text: no unit).
struct SatFRow {
    const char* label;
    UINT edit;
    UINT unit;
    const char* unitText;
};
// An empty unit text still creates a static, which the exchange fills with the unit name; the
// fixed units 度 and 个 are not exchanged, and a null text creates no control.
const SatFRow kRows[] = {
    {"滑移式货架的第一层的长度", CGeneralDialogSatF::IDC_FIRST_LEVEL_LENGTH, CGeneralDialogSatF::IDC_LENGTH_UNIT1, ""},
    {"滑移式货架最上层的长度", CGeneralDialogSatF::IDC_TOP_LEVEL_LENGTH, CGeneralDialogSatF::IDC_LENGTH_UNIT2, ""},
    {"滑移式货架的倾斜", CGeneralDialogSatF::IDC_INCLINE, 1801, "度"},
    {"滑移式货架的层", CGeneralDialogSatF::IDC_LEVEL_COUNT, 0, nullptr},
    {"滑移式货架第一层最多货箱数", CGeneralDialogSatF::IDC_FIRST_LEVEL_MAX_COUNT, 1803, "个"},
    {"滑移式货架下滑速度", CGeneralDialogSatF::IDC_SLIDE_SPEED, CGeneralDialogSatF::IDC_SPEED_UNIT, ""},
};

}  // namespace

CGeneralDialogSatF::CGeneralDialogSatF() : CPropertyPage(IDD, "滑移式货架") {
    AddControl(0, ControlKind::GroupBox, "SAT-F 参数", {7, 7, 260, 130});
    AddControl(IDC_USE_SLIDE_RACK, ControlKind::Check, "使用滑移式货架", {14, 19, 150, 29});
    // Rows start at 34 and step by 15, so the sixth sits at 109 and its edit ends at 121, inside
    // the frame that ends at 130. A seventh would end at 136 and need a taller frame.
    int y = 34;
    for (const SatFRow& row : kRows) {
        AddControl(0, ControlKind::Static, row.label, {14, y + 2, 150, y + 10});
        AddControl(row.edit, ControlKind::Edit, "", {155, y, 215, y + 12});
        if (row.unitText) AddControl(row.unit, ControlKind::Static, row.unitText, {220, y + 2, 255, y + 10});
        y += 15;
    }
}

void CGeneralDialogSatF::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_USE_SLIDE_RACK, m_bUseSlideRack);
    DDX_Text(pDX, IDC_FIRST_LEVEL_LENGTH, m_fFirstLevelLength);
    DDX_Text(pDX, IDC_LENGTH_UNIT1, m_strLengthUnit1);
    DDX_Text(pDX, IDC_TOP_LEVEL_LENGTH, m_fTopLevelLength);
    DDX_Text(pDX, IDC_LENGTH_UNIT2, m_strLengthUnit2);
    DDX_Text(pDX, IDC_INCLINE, m_fIncline);
    DDX_Text(pDX, IDC_LEVEL_COUNT, m_nLevelCount);
    DDX_Text(pDX, IDC_FIRST_LEVEL_MAX_COUNT, m_nFirstLevelMaxCount);
    DDX_Text(pDX, IDC_SLIDE_SPEED, m_fSlideSpeed);
    DDX_Text(pDX, IDC_SPEED_UNIT, m_strSpeedUnit);
}
