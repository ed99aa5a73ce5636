/*
 * Collects the layout of a sorter's outputs and has the sorter build them. The constructor creates
 * the controls, OnInitDialog sets the starting values, and the side and generate handlers read the
 * controls back into the members before acting. Lengths stay in the document's display unit until
 * OnGenerate converts them for BuildOutputs. The document is reached through m_pSorter, so the
 * dialog ends itself at the start when either is missing.
 */
#include "devices/conveyors/sorters/SorterOutputDlg.h"

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"

namespace {
// The fields that describe the outputs: usable once a side is chosen.
const UINT kOutputFields[] = {CSorterOutputDlg::IDC_ANGLE, CSorterOutputDlg::IDC_COUNT, CSorterOutputDlg::IDC_SIZE,
                              CSorterOutputDlg::IDC_DEPTH, CSorterOutputDlg::IDC_GAP,   CSorterOutputDlg::IDC_OFFSET,
                              CSorterOutputDlg::IDC_GROUP};
}  // namespace

CSorterOutputDlg::CSorterOutputDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("自动生成输出部件");
    AddControl(IDC_SIDE1, ControlKind::Check, "侧面1");
    AddControl(IDC_SIDE2, ControlKind::Check, "侧面2");
    // Labels that no code addresses share the id 0.
    AddControl(0, ControlKind::Static, "个数");
    AddControl(IDC_COUNT, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "偏移");
    AddControl(IDC_OFFSET, ControlKind::Edit);
    AddControl(IDC_UNIT3, ControlKind::Static);
    AddControl(0, ControlKind::Static, "尺寸");
    AddControl(IDC_SIZE, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "深度");
    AddControl(IDC_DEPTH, ControlKind::Edit);
    AddControl(IDC_UNIT1, ControlKind::Static);
    AddControl(0, ControlKind::Static, "间隔");
    AddControl(IDC_GAP, ControlKind::Edit);
    AddControl(IDC_UNIT2, ControlKind::Static);
    AddControl(0, ControlKind::Static, "角度");
    AddControl(IDC_ANGLE, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "度");
    AddControl(IDC_GROUP, ControlKind::Check, "分组");
    AddControl(IDC_GROUP_SIZE, ControlKind::Edit);
    AddControl(IDC_GENERATE, ControlKind::Button, "生成");
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    OnCommandId(IDC_SIDE1, [this] { OnSideClicked(); });
    OnCommandId(IDC_SIDE2, [this] { OnSideClicked(); });
    // Reads the check box directly instead of through UpdateData, so half-typed numbers elsewhere
    // raise no message.
    OnCommandId(IDC_GROUP, [this] { EnableControl(IDC_GROUP_SIZE, IsDlgButtonChecked(IDC_GROUP) != 0); });
    OnCommandId(IDC_GENERATE, [this] { OnGenerate(); });
}

void CSorterOutputDlg::DoDataExchange(CDataExchange* pDX) {
    // A field that does not read ends the exchange, so the members listed after it keep their old
    // values.
    DDX_Check(pDX, IDC_SIDE1, m_bSide1);
    DDX_Check(pDX, IDC_SIDE2, m_bSide2);
    DDX_Text(pDX, IDC_UNIT1, m_strUnit1);
    DDX_Text(pDX, IDC_UNIT2, m_strUnit2);
    DDX_Text(pDX, IDC_GAP, m_fGap);
    DDX_Text(pDX, IDC_DEPTH, m_dDepth);
    DDX_Text(pDX, IDC_SIZE, m_dSize);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    DDX_Text(pDX, IDC_GROUP_SIZE, m_nGroupSize);
    DDX_Check(pDX, IDC_GROUP, m_bGroup);
    DDX_Text(pDX, IDC_OFFSET, m_fOffset);
    DDX_Text(pDX, IDC_UNIT3, m_strUnit3);
    DDX_Text(pDX, IDC_ANGLE, m_fAngle);
}

CKorvexDoc* CSorterOutputDlg::Document() const { return m_pSorter ? m_pSorter->GetDocument() : nullptr; }

BOOL CSorterOutputDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CKorvexDoc* doc = Document();
    if (!doc) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    m_strUnit1 = m_strUnit2 = m_strUnit3 = doc->GetLengthUnitName();
    m_bSide1 = m_bSide2 = 0;
    m_fGap = m_fOffset = m_fAngle = 0.0f;
    // Depth and size start at 0, which OnGenerate refuses, so the planner has to enter both; gap,
    // offset and angle may stay 0.
    m_dDepth = m_dSize = 0.0;
    m_nCount = 10;
    m_nGroupSize = 0;
    m_bGroup = 0;
    UpdateData(FALSE);
    // Goes by the members, not the controls: with both sides off, every field in kOutputFields
    // starts disabled.
    EnableOutputFields();
    EnableControl(IDC_GROUP_SIZE, false);
    return TRUE;
}

void CSorterOutputDlg::EnableOutputFields() {
    const bool anySide = m_bSide1 || m_bSide2;
    // IDC_GROUP_SIZE is not in the list because it follows the group check instead of the sides.
    for (UINT id : kOutputFields) EnableControl(id, anySide);
}

void CSorterOutputDlg::OnSideClicked() {
    if (UpdateData(TRUE)) {
        EnableOutputFields();
        // Writes the values back, so the fields show the numbers as they were read.
        UpdateData(FALSE);
        return;
    }
    // A field that does not read (its message told the planner so) stops the read there: the
    // fields still follow the sides, and every field keeps the text typed in it.
    m_bSide1 = IsDlgButtonChecked(IDC_SIDE1);
    m_bSide2 = IsDlgButtonChecked(IDC_SIDE2);
    EnableOutputFields();
}

void CSorterOutputDlg::OnGenerate() {
    if (!UpdateData(TRUE)) return;
    // Testing for good values and negating the whole also refuses a NaN, which fails every
    // comparison. The group size counts only while grouping is on: a size of 0 passes with the
    // check off and is refused with it on.
    if (!(m_fGap >= 0.0f && m_dDepth > 0.0 && m_dSize > 0.0 && m_nCount > 0 && (m_bSide1 || m_bSide2) &&
          (!m_bGroup || m_nGroupSize >= 1))) {
        MessageBox(LoadUiString(IDS_INPUT_INCOMPLETE));
        return;
    }
    CKorvexDoc* doc = Document();
    // The four lengths are converted from the display unit; the angle and the two counts go
    // through as typed. Size and depth are doubles and are narrowed to float for the conversion.
    const int built = m_pSorter->BuildOutputs(
        m_bSide1, m_bSide2, float(doc->LengthFromDisplayUnit(m_fOffset)), float(doc->LengthFromDisplayUnit(m_fGap)),
        doc->LengthFromDisplayUnit(float(m_dSize)), doc->LengthFromDisplayUnit(float(m_dDepth)), m_fAngle, m_bGroup,
        m_nCount, m_nGroupSize);
    // A result of zero means failure. The dialog stays open either way, so the planner can change
    // the values and generate again.
    if (!built) MessageBox(LoadUiString(IDS_OUTPUTS_FAILED));
}
