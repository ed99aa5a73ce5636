/*
 * Shows and edits the numbers of one model entry in a modal dialog. The constructor builds the
 * rows, OnInitDialog writes the unit texts and greys what does not fit the entry's kind, and
 * DoDataExchange moves the numbers between the edit fields and the public members. The kind, the
 * unit and the members therefore have to be set before the dialog opens, and the members hold the
 * planner's input after it closes with OK.
 */
#include "logic/rules/ThreeDDetailDlg.h"

#include "fw/ui/DataExchange.h"

// These ids tie the constructor, which creates the unit texts empty, to OnInitDialog, which fills
// them. Each array follows the order of its rows: length, height, width or X, Y, Z.
const UINT CThreeDDetailDlg::kSizeUnitIds[3] = {2074, 2075, 2076};
const UINT CThreeDDetailDlg::kOffsetUnitIds[3] = {2065, 2066, 2067};
const UINT CThreeDDetailDlg::kDxfUnitIds[3] = {2068, 2069, 2070};

namespace {

// Labels of the rows that the greying names: the drawing-size rows (2071 to 2073), the size rows
// (2089 to 2091) and the scale rows (2092 to 2094).
constexpr UINT kDxfLabelIds[3] = {2071, 2072, 2073};
// Only labels with an id of their own can be greyed; the offset and rotation labels are created
// with 0.
constexpr UINT kSizeLabelIds[3] = {2089, 2090, 2091};
constexpr UINT kScaleLabelIds[3] = {2092, 2093, 2094};

}  // namespace

CThreeDDetailDlg::CThreeDDetailDlg() : CDialog(IDD) {
    SetWindowText("详细设定");
    // One row: label, field, unit text (0 for none).
    auto row = [this](UINT label, const char* caption, UINT field, UINT unit) {
        AddControl(label, ControlKind::Static, caption);
        AddControl(field, ControlKind::Edit);
        if (unit) AddControl(unit, ControlKind::Static);
    };
    AddControl(0, ControlKind::GroupBox, "尺寸");
    row(kSizeLabelIds[0], "长度", IDC_MODEL_LENGTH, kSizeUnitIds[0]);
    row(kSizeLabelIds[1], "高度", IDC_MODEL_HEIGHT, kSizeUnitIds[1]);
    row(kSizeLabelIds[2], "宽度", IDC_MODEL_WIDTH, kSizeUnitIds[2]);
    AddControl(0, ControlKind::GroupBox, "偏移量");
    row(0, "X", IDC_OFFSET1, kOffsetUnitIds[0]);
    row(0, "Y", IDC_OFFSET2, kOffsetUnitIds[1]);
    row(0, "Z", IDC_OFFSET3, kOffsetUnitIds[2]);
    AddControl(0, ControlKind::GroupBox, "旋转");
    // Rotations, like the scales below, are not lengths, so these rows get no unit text and no
    // conversion by the page.
    row(0, "X", IDC_ROTATION1, 0);
    row(0, "Y", IDC_ROTATION2, 0);
    row(0, "Z", IDC_ROTATION3, 0);
    AddControl(0, ControlKind::GroupBox, "DXF尺寸");
    row(kDxfLabelIds[0], "长度", IDC_DXF_LENGTH, kDxfUnitIds[0]);
    row(kDxfLabelIds[1], "高度", IDC_DXF_HEIGHT, kDxfUnitIds[1]);
    row(kDxfLabelIds[2], "宽度", IDC_DXF_WIDTH, kDxfUnitIds[2]);
    AddControl(0, ControlKind::GroupBox, "尺度比例");
    row(kScaleLabelIds[0], "X", IDC_SCALE1, 0);
    row(kScaleLabelIds[1], "Y", IDC_SCALE2, 0);
    row(kScaleLabelIds[2], "Z", IDC_SCALE3, 0);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

BOOL CThreeDDetailDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const UINT* ids : {kSizeUnitIds, kOffsetUnitIds, kDxfUnitIds})
        for (int i = 0; i < 3; ++i) SetDlgItemText(ids[i], m_strUnit);
    // A drawing has no size or scale of its own to set; a 3DS model no drawing size.
    const UINT dxfGreyed[] = {IDC_MODEL_LENGTH, IDC_MODEL_HEIGHT, IDC_MODEL_WIDTH, IDC_SCALE1, IDC_SCALE2, IDC_SCALE3,
                              2065, 2066, 2067, 2089, 2090, 2091, 2092, 2093, 2094};
    // The literal numbers repeat the label and unit ids defined at the top, so a renumbering has
    // to be made in both places. The offset and rotation fields are in neither array and stay
    // editable for both kinds.
    const UINT modelGreyed[] = {IDC_DXF_LENGTH, IDC_DXF_HEIGHT, IDC_DXF_WIDTH, 2068, 2069, 2070, 2071, 2072, 2073};
    if (m_bDXF)
        for (UINT id : dxfGreyed) EnableControl(id, false);
    else
        for (UINT id : modelGreyed) EnableControl(id, false);
    return TRUE;
}

// The exchange object decides the direction, so one list of calls both fills the fields and reads
// them back. Greyed rows take part as well; the page decides which members it takes over.
void CThreeDDetailDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MODEL_LENGTH, m_fModelLength);
    DDX_Text(pDX, IDC_MODEL_HEIGHT, m_fModelHeight);
    DDX_Text(pDX, IDC_MODEL_WIDTH, m_fModelWidth);
    DDX_Text(pDX, IDC_OFFSET1, m_fOffset1);
    DDX_Text(pDX, IDC_OFFSET2, m_fOffset2);
    DDX_Text(pDX, IDC_OFFSET3, m_fOffset3);
    DDX_Text(pDX, IDC_ROTATION1, m_fRotation1);
    DDX_Text(pDX, IDC_ROTATION2, m_fRotation2);
    DDX_Text(pDX, IDC_ROTATION3, m_fRotation3);
    DDX_Text(pDX, IDC_DXF_LENGTH, m_fDXFLength);
    DDX_Text(pDX, IDC_DXF_HEIGHT, m_fDXFHeight);
    DDX_Text(pDX, IDC_DXF_WIDTH, m_fDXFWidth);
    DDX_Text(pDX, IDC_SCALE1, m_fScale1);
    DDX_Text(pDX, IDC_SCALE2, m_fScale2);
    DDX_Text(pDX, IDC_SCALE3, m_fScale3);
}
