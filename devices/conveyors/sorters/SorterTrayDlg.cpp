/*
 * Turns a tray size, a pitch, two speeds and a side into trays on the sorter. OnInitDialog fills
 * the lists and takes the side and speeds from the sorter; choosing a size or pitch then rewrites
 * just the fields concerned. OnGenerate reads everything, checks it, and only then changes the
 * sorter and has it lay the trays. The members hold lengths and speeds in the document's display
 * units, so values are converted on their way from and to the sorter.
 */
#include "devices/conveyors/sorters/SorterTrayDlg.h"

#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"

namespace {
// CSorterOutputDlg loads its messages from this table too: it uses both entries, this dialog only
// 432.
const StringTableEntry kSorterDialogStrings[] = {
    {432, nullptr, "输入不完整。!!"},
    {433, nullptr, "制作输出口失败。"},
};
const StringTableRegistrar kRegisterSorterDialogStrings(kSorterDialogStrings,
                                                        sizeof(kSorterDialogStrings) / sizeof(kSorterDialogStrings[0]));

struct TraySize {
    const char* text;
    float width, length;  // metres
};
// The order matters: OnTraySizeChosen takes the index selected in the list as the row here.
const TraySize kTraySizes[2] = {{"A4 Size (W332xL192) [mm]", 0.332f, 0.192f},
                                {"A3 Size (W432xL292) [mm]", 0.432f, 0.292f}};
const int kPitches[3] = {320, 420, 640};  // millimetres
}  // namespace

CSorterTrayDlg::CSorterTrayDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("自动生成货盘");
    AddControl(0, ControlKind::Static, "货盘尺寸");
    AddControl(IDC_TRAY_SIZES, ControlKind::List);
    AddControl(0, ControlKind::Static, "宽");
    AddControl(IDC_TRAY_WIDTH, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "长");
    AddControl(IDC_TRAY_LENGTH, ControlKind::Edit);
    AddControl(IDC_UNIT1, ControlKind::Static);
    AddControl(0, ControlKind::Static, "间距");
    AddControl(IDC_PITCHES, ControlKind::Combo);
    AddControl(IDC_PITCH, ControlKind::Edit);
    AddControl(IDC_UNIT2, ControlKind::Static);
    AddControl(0, ControlKind::Static, "转盘皮带速度");
    AddControl(IDC_SECOND_SPEED, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "转盘移动速度");
    AddControl(IDC_SPEED, ControlKind::Edit);
    AddControl(0, ControlKind::GroupBox, "货盘位置");
    // The four ids must stay consecutive and in this order, since m_nMode is the index of the
    // checked button. StyleGroup opens the group here, and on the generate button it closes it.
    AddControl(IDC_MODE, ControlKind::Radio, "-1", {}, StyleGroup);
    AddControl(IDC_MODE + 1, ControlKind::Radio, "0");
    AddControl(IDC_MODE + 2, ControlKind::Radio, "1");
    AddControl(IDC_MODE + 3, ControlKind::Radio, "不变");
    AddControl(IDC_GENERATE, ControlKind::Button, "生成", {}, StyleGroup);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    // The list model knows no double click: choosing a tray size is the double click on it.
    OnChangeId(IDC_TRAY_SIZES, [this] { OnTraySizeChosen(); });
    OnChangeId(IDC_PITCHES, [this] { OnPitchChosen(); });
    OnCommandId(IDC_GENERATE, [this] { OnGenerate(); });
}

void CSorterTrayDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TRAY_WIDTH, m_fTrayWidth);
    DDX_Text(pDX, IDC_UNIT1, m_strUnit1);
    DDX_Text(pDX, IDC_TRAY_LENGTH, m_fTrayLength);
    DDX_Text(pDX, IDC_PITCH, m_fPitch);
    DDX_Text(pDX, IDC_UNIT2, m_strUnit2);
    DDX_Text(pDX, IDC_SECOND_SPEED, m_dSecondSpeed);
    DDX_Text(pDX, IDC_SPEED, m_dSpeed);
    DDX_Radio(pDX, IDC_MODE, m_nMode);
}

CKorvexDoc* CSorterTrayDlg::Document() const { return m_pSorter ? m_pSorter->GetDocument() : nullptr; }

BOOL CSorterTrayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CKorvexDoc* doc = Document();
    if (!doc) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    for (const TraySize& size : kTraySizes) AddItem(IDC_TRAY_SIZES, size.text);
    for (int i = 0; i < 3; ++i) {
        // The pitch is kept twice: OnPitchChosen takes the number from the item data, while
        // OnGenerate reads the text and knows a list entry by its '['.
        AddItem(IDC_PITCHES, FormatString("%d [mm]", kPitches[i]));
        SetItemData(IDC_PITCHES, i, kPitches[i]);
    }
    m_fPitch = 0.0f;
    RefreshUnits();
    SetTraySize(kTraySizes[0].width, kTraySizes[0].length);
    // Sides -1, 0 and 1 become buttons 0, 1 and 2; OnGenerate takes the 1 off again.
    m_nMode = m_pSorter->GetAttachSide() + 1;
    m_dSecondSpeed = doc->SpeedToDisplayUnit(float(m_pSorter->GetPuttingSpeed()));
    m_dSpeed = doc->SpeedToDisplayUnit(m_pSorter->GetSpeed());
    UpdateData(FALSE);
    return TRUE;
}

void CSorterTrayDlg::SetTraySize(float widthMetres, float lengthMetres) {
    m_fTrayWidth = float(Document()->LengthToDisplayUnit(widthMetres));
    m_fTrayLength = float(Document()->LengthToDisplayUnit(lengthMetres));
}

void CSorterTrayDlg::RefreshUnits() {
    m_strUnit1 = m_strUnit2 = Document()->GetLengthUnitName();
}

float CSorterTrayDlg::PitchFromMillimetres(double millimetres) const {
    // The document converts from metres: 320 mm goes in as 0.32.
    return float(Document()->LengthToDisplayUnit(float(millimetres * 0.001)));
}

// A choice shows again only the fields it changed and the unit names: what the planner typed into
// the other fields, and has not confirmed yet, stays as typed.
void CSorterTrayDlg::OnTraySizeChosen() {
    // Anything but the second entry, no selection included, gives the A4 row.
    const TraySize& size = kTraySizes[GetCurSel(IDC_TRAY_SIZES) == 1 ? 1 : 0];
    SetTraySize(size.width, size.length);
    CDataExchange dx(this, FALSE);
    DDX_Text(&dx, IDC_TRAY_WIDTH, m_fTrayWidth);
    DDX_Text(&dx, IDC_TRAY_LENGTH, m_fTrayLength);
    ShowUnits(dx);
}

void CSorterTrayDlg::OnPitchChosen() {
    const int sel = GetCurSel(IDC_PITCHES);
    if (sel < 0) return;  // typed text: read when the trays are generated
    m_fPitch = PitchFromMillimetres(double(GetItemData(IDC_PITCHES, sel)));
    CDataExchange dx(this, FALSE);
    DDX_Text(&dx, IDC_PITCH, m_fPitch);
    ShowUnits(dx);
}

void CSorterTrayDlg::ShowUnits(CDataExchange& dx) {
    // The names are fetched again first, so the unit shown beside a new value is the document's
    // present one.
    RefreshUnits();
    DDX_Text(&dx, IDC_UNIT1, m_strUnit1);
    DDX_Text(&dx, IDC_UNIT2, m_strUnit2);
}

void CSorterTrayDlg::OnGenerate() {
    if (!UpdateData(TRUE)) return;
    CKorvexDoc* doc = Document();
    const CString pitchText = GetDlgItemText(IDC_PITCHES);
    // Text in the pitch list takes precedence over the pitch field; with an empty list text the
    // field's own value stands. For "420 [mm]" atof stops at the blank and returns 420, which
    // becomes 0.42 m in the display unit.
    if (!pitchText.IsEmpty())
        m_fPitch = pitchText.Find('[') >= 0 ? PitchFromMillimetres(std::atof(pitchText)) : 0.0f;
    // The pitch is spread so that a whole number of trays fills the track; a pitch longer than the
    // track leaves no tray and is refused like a missing one.
    const float track = float(doc->LengthToDisplayUnit(m_pSorter->GetLoopLength()));
    // The cast drops the fraction: a track of 10 with a pitch of 0.42 gives 23.8, so 23 trays.
    // Testing the pitch first avoids a division by zero.
    const int count = m_fPitch > 0.0f ? int(track / m_fPitch) : 0;
    // The message names the fields to fill in, each on a line of its own, under its own text.
    CString missing;
    // Written as a negated test so that a NaN counts as missing too.
    if (!(m_fTrayWidth > 0.0f)) missing += "\n宽";
    if (!(m_fTrayLength > 0.0f)) missing += "\n长";
    if (count <= 0) missing += "\n间距";
    if (!missing.IsEmpty()) {
        MessageBox(LoadUiString(IDS_INPUT_INCOMPLETE) + missing);
        return;
    }
    // The sorter is changed only from here on, so refused input leaves its side, speeds and trays
    // as they were. Mode 3 keeps the present side and also passes align as false to GenerateTrays.
    const BOOL align = m_nMode != 3;
    if (align) m_pSorter->SetAttachSide(m_nMode - 1);
    m_pSorter->SetPuttingSpeed(float(doc->SpeedFromDisplayUnit(float(m_dSecondSpeed))));
    m_pSorter->SetSpeed(float(doc->SpeedFromDisplayUnit(float(m_dSpeed))));
    // Since count was rounded down, the spread pitch is never smaller than the one asked for: 10 /
    // 23 gives about 0.435 instead of 0.42. The count is at least 1 here.
    m_fPitch = track / float(count);
    m_pSorter->GenerateTrays(align, m_pSorter, 0.0f, float(doc->LengthFromDisplayUnit(m_fPitch)),
                             float(doc->LengthFromDisplayUnit(m_fTrayWidth)),
                             float(doc->LengthFromDisplayUnit(m_fTrayLength)));
    // Shows the spread pitch in its field in place of the one entered.
    UpdateData(FALSE);
}
