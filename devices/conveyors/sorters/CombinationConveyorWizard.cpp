/*
 * Runs the dialog that collects the sorting line's values, redraws its preview as the choices
 * change and exchanges the values with a parameter file. The radio buttons write the branch type
 * and connection count straight into members, while the numbers live in the edit texts and reach
 * their members through the data exchange. Validation and saving read the edit texts directly, and
 * reading a file fills the edit texts. A change of type or count ends in the layout routine, which
 * shows, hides and moves the fields so that they line up with the preview's arrows.
 */
#include "devices/conveyors/sorters/CombinationConveyorWizard.h"

#include <cstdlib>
#include <iterator>

#include "core/doc/ModelFolder.h"
#include "devices/conveyors/sorters/CombinationConveyerXmlReader.h"
#include "devices/conveyors/sorters/CombinationConveyerXmlWriter.h"
#include "devices/conveyors/sorters/CombinationConveyorPictures.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/ParameterFileWizard.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

const StringTableEntry kCombinationConveyorStrings[] = {
#include "devices/conveyors/sorters/CombinationConveyorStrings.inc"
};
// Registers the texts during static initialisation, before a dialog can ask for one.
const StringTableRegistrar kRegisterCombinationConveyorStrings(kCombinationConveyorStrings,
                                                               std::size(kCombinationConveyorStrings));

// Pairs of a description and a pattern, each part closed by a bar.
const char kFileFilter[] = "xml(*.xml)|*.xml|全て(*.*)|*.*|";

using W = CombinationConveyorWizard;

constexpr auto Px = &DialogPixelRect;

// A control id with its rectangle in dialog pixels.
struct Place {
    UINT id;
    int x, y, w, h;
};

// The controls set once when the dialog opens.
const Place kFixedPlaces[] = {
    {W::IDC_FIRST_LENGTH_LABEL, 20, 93, 44, 25},    {W::IDC_FIRST_LENGTH, 40, 119, 30, 16},
    {W::IDC_LAST_LENGTH_LABEL, 285, 93, 45, 25},    {W::IDC_LAST_LENGTH, 295, 119, 30, 16},
    {W::IDC_BRANCH_PART_LABEL, 25, 380, 38, 12},    {W::IDC_PART1_LABEL, 63, 403, 45, 12},
    {W::IDC_PART2_LABEL, 110, 427, 45, 12},         {W::IDC_PART3_LABEL, 144, 444, 45, 12},
    {W::IDC_FIRST_SEGMENT_ANGLE_LABEL, 134, 350, 100, 12},
    {W::IDC_SECOND_SEGMENT_ANGLE_LABEL, 210, 395, 100, 12},
    {W::IDC_THIRD_SEGMENT_ANGLE_LABEL, 250, 413, 100, 12},
    {W::IDC_FIRST_SEGMENT_ANGLE, 237, 348, 30, 16}, {W::IDC_SECOND_SEGMENT_ANGLE, 313, 393, 30, 16},
    {W::IDC_THIRD_SEGMENT_ANGLE, 320, 427, 30, 16}, {W::IDC_SPEED_LABEL, 40, 470, 60, 12},
    {W::IDC_SPEED, 103, 468, 30, 16},               {W::IDC_SIDE_VIEW_LABEL, 14, 312, 70, 12},
};

// The branch-side fields: beside the left branches' arrows (types 1 and 2) or the right ones (3).
const UINT kBranchLabels[4] = {W::IDC_BRANCH_LENGTH_LABEL, W::IDC_FIRST_SEGMENT_LENGTH_LABEL,
                               W::IDC_SECOND_SEGMENT_LENGTH_LABEL, W::IDC_THIRD_SEGMENT_LENGTH_LABEL};
// Same order as the labels: index k picks a label, its edit field and their y values in the tables
// below.
const UINT kBranchEdits[4] = {W::IDC_BRANCH_LENGTH, W::IDC_FIRST_SEGMENT_LENGTH, W::IDC_SECOND_SEGMENT_LENGTH,
                              W::IDC_THIRD_SEGMENT_LENGTH};
// Row 0 climbs by 17 pixels per field and row 1 descends by 17, the length of one branch segment
// in the preview. A change to the segment size in the picture needs the same change here.
const int kBranchLabelY[2][4] = {{131, 114, 97, 80}, {174, 191, 208, 225}};
// Each edit sits two pixels above its label's y, which lines up the 16 pixel field with the 12
// pixel text.
const int kBranchEditY[2][4] = {{129, 112, 95, 78}, {172, 189, 206, 223}};

// The main-line fields: below the line (types 1 and 3) or above it (type 2).
const Place kLineLabels[3] = {{W::IDC_WIDTH_LABEL, 78, 0, 30, 12},
                              {W::IDC_BRANCH_INTERVAL_LABEL, 180, 0, 90, 12},
                              {W::IDC_BRANCH_COUNT_LABEL, 150, 0, 62, 12}};
// The y values stay 0 here; ApplyLayout takes them from the row tables.
const Place kLineEdits[3] = {{W::IDC_WIDTH, 111, 0, 30, 16},
                             {W::IDC_BRANCH_INTERVAL, 273, 0, 30, 16},
                             {W::IDC_BRANCH_COUNT, 215, 0, 30, 16}};
// Row 0 serves types 1 and 3, row 1 serves type 2, whose free space under the line lets the fields
// move up.
const int kLineLabelY[2][3] = {{268, 268, 301}, {195, 195, 230}};
const int kLineEditY[2][3] = {{266, 266, 299}, {193, 193, 228}};

}  // namespace

// The controls must exist before the handlers are of use, so they are added first. The handlers
// capture this and therefore depend on the dialog object staying where it is.
CombinationConveyorWizard::CombinationConveyorWizard(const CKorvexDoc* document) : CDialog(IDD), m_strFileFolder(ModelFolder(document)) {
    SetWindowText("多个传送带");
    AddControls();
    OnCommandId(IDC_BOTH_SIDES, [this] { SetBranchType(1); });
    OnCommandId(IDC_LEFT_SIDE, [this] { SetBranchType(2); });
    OnCommandId(IDC_RIGHT_SIDE, [this] { SetBranchType(3); });
    OnCommandId(IDC_ONE_SEGMENT, [this] { SetConnectionCount(1); });
    OnCommandId(IDC_TWO_SEGMENTS, [this] { SetConnectionCount(2); });
    OnCommandId(IDC_THREE_SEGMENTS, [this] { SetConnectionCount(3); });
    OnCommandId(IDC_READ, [this] { OnReadParameters(); });
    OnCommandId(IDC_SAVE, [this] { OnSaveParameters(); });
}

// Creates the controls in order, many of them without a rectangle, and places them at the end from
// the fixed table and from ApplyLayout. A new field needs an entry in one of the place tables, or
// it keeps its empty rectangle.
void CombinationConveyorWizard::AddControls() {
    // The preview first, so that the fields stand on it.
    AddControl(IDC_PREVIEW, ControlKind::Static, "", Px(0, 0, 350, 460));
    AddControl(IDC_SPEED_LABEL, ControlKind::Static, "速度(m/s)");
    AddControl(IDC_SPEED, ControlKind::Edit, "", {}, StyleGroup);
    AddControl(IDC_WIDTH_LABEL, ControlKind::Static, "幅(m)");
    AddControl(IDC_WIDTH, ControlKind::Edit);
    AddControl(IDC_BRANCH_COUNT_LABEL, ControlKind::Static, "分流部分的数");
    AddControl(IDC_BRANCH_COUNT, ControlKind::Edit);
    AddControl(IDC_BRANCH_INTERVAL_LABEL, ControlKind::Static, "分流部分的间隔(m)");
    AddControl(IDC_BRANCH_INTERVAL, ControlKind::Edit);
    AddControl(IDC_BRANCH_LENGTH_LABEL, ControlKind::Static, "分流部分的长度(m)");
    AddControl(IDC_BRANCH_LENGTH, ControlKind::Edit);
    AddControl(IDC_FIRST_LENGTH_LABEL, ControlKind::Static, "最初的\n 长度(m)");
    AddControl(IDC_FIRST_LENGTH, ControlKind::Edit);
    AddControl(IDC_LAST_LENGTH_LABEL, ControlKind::Static, "最后的\n 长度(m)");
    AddControl(IDC_LAST_LENGTH, ControlKind::Edit);
    AddControl(IDC_FIRST_SEGMENT_LENGTH_LABEL, ControlKind::Static, "第1部分的长度(m)");
    AddControl(IDC_FIRST_SEGMENT_LENGTH, ControlKind::Edit);
    AddControl(IDC_FIRST_SEGMENT_ANGLE_LABEL, ControlKind::Static, "第1部分的角度");
    AddControl(IDC_FIRST_SEGMENT_ANGLE, ControlKind::Edit);
    AddControl(IDC_SECOND_SEGMENT_LENGTH_LABEL, ControlKind::Static, "第2部分的长度(m)");
    AddControl(IDC_SECOND_SEGMENT_LENGTH, ControlKind::Edit);
    AddControl(IDC_SECOND_SEGMENT_ANGLE_LABEL, ControlKind::Static, "第2部分的角度");
    AddControl(IDC_SECOND_SEGMENT_ANGLE, ControlKind::Edit);
    AddControl(IDC_THIRD_SEGMENT_LENGTH_LABEL, ControlKind::Static, "第3部分的长度(m)");
    AddControl(IDC_THIRD_SEGMENT_LENGTH, ControlKind::Edit);
    AddControl(IDC_THIRD_SEGMENT_ANGLE_LABEL, ControlKind::Static, "第3部分的长度");
    AddControl(IDC_THIRD_SEGMENT_ANGLE, ControlKind::Edit);
    AddControl(IDC_BRANCH_PART_LABEL, ControlKind::Static, "分流部分");
    AddControl(IDC_PART1_LABEL, ControlKind::Static, "第1部分");
    AddControl(IDC_PART2_LABEL, ControlKind::Static, "第2部分");
    AddControl(IDC_PART3_LABEL, ControlKind::Static, "第3部分");
    AddControl(IDC_SIDE_VIEW_LABEL, ControlKind::Static, "侧面图");
    AddControl(IDC_TYPE_GROUP, ControlKind::GroupBox, "分流类型", Px(365, 10, 110, 95));
    // The group style starts a new radio group. The next one stands on the segment group box, so
    // the three side buttons and the three count buttons exclude each other separately.
    AddControl(IDC_BOTH_SIDES, ControlKind::Radio, "两侧", Px(375, 30, 90, 18), StyleGroup);
    AddControl(IDC_LEFT_SIDE, ControlKind::Radio, "左侧", Px(375, 55, 90, 18));
    AddControl(IDC_RIGHT_SIDE, ControlKind::Radio, "右侧", Px(375, 80, 90, 18));
    AddControl(IDC_SEGMENT_GROUP, ControlKind::GroupBox, "连接数", Px(365, 115, 110, 95), StyleGroup);
    AddControl(IDC_THREE_SEGMENTS, ControlKind::Radio, "3", Px(375, 135, 90, 18), StyleGroup);
    AddControl(IDC_TWO_SEGMENTS, ControlKind::Radio, "2", Px(375, 160, 90, 18));
    AddControl(IDC_ONE_SEGMENT, ControlKind::Radio, "1", Px(375, 185, 90, 18));
    AddControl(IDC_SAVE, ControlKind::Button, "保存参数", Px(365, 330, 110, 24), StyleGroup);
    AddControl(IDC_READ, ControlKind::Button, "读取参数", Px(365, 360, 110, 24));
    AddControl(IDOK, ControlKind::Button, "OK", Px(365, 400, 110, 24));
    AddControl(IDCANCEL, ControlKind::Button, "取消", Px(365, 430, 110, 24));
    // Every field has a place from the start; the layout moves some of them.
    for (const Place& p : kFixedPlaces) GetControl(p.id)->rect = Px(p.x, p.y, p.w, p.h);
    // Uses the members' initial values, type 1 and count 3. It has to follow the creation of the
    // controls, because the layout dereferences what GetControl returns.
    ApplyLayout(m_nBranchType, m_nConnectionCount);
}

// Starts the dialog with both sides and three segments, whatever the members held before; the
// numeric members are not reset here. Buttons, positions and preview are then brought in line with
// those two choices.
BOOL CombinationConveyorWizard::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nBranchType = 1;
    m_nConnectionCount = 3;
    CheckTypeButtons(1);
    CheckCountButtons(3);
    for (const Place& p : kFixedPlaces) {
        GetControl(p.id)->rect = Px(p.x, p.y, p.w, p.h);
        Changed(p.id);
    }
    ApplyLayout(1, 3);
    Invalidate();
    return TRUE;
}

// Moves the thirteen numbers between edit fields and members, in the direction set by pDX. Branch
// type and connection count are missing on purpose of the design: their handlers keep the members
// current.
void CombinationConveyorWizard::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_SPEED, m_dSpeed);
    DDX_Text(pDX, IDC_WIDTH, m_dWidth);
    DDX_Text(pDX, IDC_BRANCH_COUNT, m_nBranchCount);
    DDX_Text(pDX, IDC_BRANCH_INTERVAL, m_dBranchInterval);
    DDX_Text(pDX, IDC_BRANCH_LENGTH, m_dBranchLength);
    DDX_Text(pDX, IDC_FIRST_SEGMENT_ANGLE, m_dFirstBranchAngle);
    // Each angle check follows the transfer of its own field, so it tests the value just
    // exchanged.
    DDV_MinMaxDouble(pDX, m_dFirstBranchAngle, 0.0, 90.0);
    DDX_Text(pDX, IDC_FIRST_SEGMENT_LENGTH, m_dFirstBranchLength);
    DDX_Text(pDX, IDC_FIRST_LENGTH, m_dFirstLength);
    DDX_Text(pDX, IDC_LAST_LENGTH, m_dLastLength);
    DDX_Text(pDX, IDC_SECOND_SEGMENT_ANGLE, m_dSecondBranchAngle);
    DDV_MinMaxDouble(pDX, m_dSecondBranchAngle, 0.0, 90.0);
    DDX_Text(pDX, IDC_SECOND_SEGMENT_LENGTH, m_dSecondBranchLength);
    DDX_Text(pDX, IDC_THIRD_SEGMENT_ANGLE, m_dThirdBranchAngle);
    DDV_MinMaxDouble(pDX, m_dThirdBranchAngle, 0.0, 90.0);
    DDX_Text(pDX, IDC_THIRD_SEGMENT_LENGTH, m_dThirdBranchLength);
}

void CombinationConveyorWizard::OnOK() {
    // An invalid field skips the base call, so the dialog stays open with the texts as typed.
    if (ValidateFields()) CDialog::OnOK();
}

UINT CombinationConveyorWizard::PreviewBitmap(int branchType, int connectionCount) {
    return GetCombinationConveyorPictureId(branchType, connectionCount);
}

BOOL CombinationConveyorWizard::DrawControl(UINT id, int, int, ControlPicture& picture) const {
    // Other controls are declined, which leaves their drawing to the caller.
    if (id != IDC_PREVIEW) return FALSE;
    if (const UINT bitmap = PreviewBitmap(m_nBranchType, m_nConnectionCount))
        DrawCombinationConveyorPicture(bitmap, picture);
    // The preview counts as handled even when the id is 0 and nothing was added to the picture.
    return TRUE;
}

void CombinationConveyorWizard::ApplyLayout(int branchType, int connectionCount) {
    // The second segment's fields are shown for counts 2 and 3, the third's for 3 only. Hidden
    // fields keep their text and still take part in ValidateFields.
    for (UINT id : {IDC_SECOND_SEGMENT_LENGTH_LABEL, IDC_SECOND_SEGMENT_ANGLE_LABEL, IDC_PART2_LABEL,
                    IDC_SECOND_SEGMENT_LENGTH, IDC_SECOND_SEGMENT_ANGLE})
        ShowControl(id, connectionCount == 2 || connectionCount == 3);
    for (UINT id : {IDC_THIRD_SEGMENT_LENGTH_LABEL, IDC_THIRD_SEGMENT_ANGLE_LABEL, IDC_PART3_LABEL,
                    IDC_THIRD_SEGMENT_LENGTH, IDC_THIRD_SEGMENT_ANGLE})
        ShowControl(id, connectionCount == 3);
    // Every move is reported through Changed, since the rectangle is assigned directly.
    auto move = [this](UINT id, const UiRect& rect) {
        GetControl(id)->rect = rect;
        Changed(id);
    };
    // Type 3 has no left branches, so its fields go below the line. The branch length label, for
    // example, has y 131 for types 1 and 2 and y 174 for type 3.
    const int branchRow = branchType == 3 ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        move(kBranchLabels[k], Px(120, kBranchLabelY[branchRow][k], k == 0 ? 86 : 94, 12));
        move(kBranchEdits[k], Px(219, kBranchEditY[branchRow][k], 30, 16));
    }
    const int lineRow = branchType == 2 ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
        move(kLineLabels[k].id, Px(kLineLabels[k].x, kLineLabelY[lineRow][k], kLineLabels[k].w, kLineLabels[k].h));
        move(kLineEdits[k].id, Px(kLineEdits[k].x, kLineEditY[lineRow][k], kLineEdits[k].w, kLineEdits[k].h));
    }
    // The picture depends on the same two choices, so it is marked along with the moved fields.
    Changed(IDC_PREVIEW);
}

// Sets all three buttons explicitly, which clears the old choice; a type outside 1 to 3 would
// leave them all clear.
void CombinationConveyorWizard::CheckTypeButtons(int type) {
    CheckDlgButton(IDC_BOTH_SIDES, type == 1);
    CheckDlgButton(IDC_LEFT_SIDE, type == 2);
    CheckDlgButton(IDC_RIGHT_SIDE, type == 3);
}

void CombinationConveyorWizard::CheckCountButtons(int count) {
    CheckDlgButton(IDC_ONE_SEGMENT, count == 1);
    CheckDlgButton(IDC_TWO_SEGMENTS, count == 2);
    CheckDlgButton(IDC_THREE_SEGMENTS, count == 3);
}

// Stores the new type before the layout and the repaint, because DrawControl reads the member when
// the preview is drawn.
void CombinationConveyorWizard::SetBranchType(int type) {
    CheckTypeButtons(type);
    m_nBranchType = type;
    ApplyLayout(m_nBranchType, m_nConnectionCount);
    Invalidate();
}

// Works like SetBranchType for the number of segments; the type stays as it is.
void CombinationConveyorWizard::SetConnectionCount(int count) {
    CheckCountButtons(count);
    m_nConnectionCount = count;
    ApplyLayout(m_nBranchType, m_nConnectionCount);
    Invalidate();
}

// Text without a leading number gives 0, which fails the positive check but is a valid angle. Text
// after the number is ignored.
double CombinationConveyorWizard::FieldReal(UINT id) const { return std::atof(GetDlgItemText(id).c_str()); }

// Reading stops at the first character that is not a digit, so 2.5 counts as 2.
int CombinationConveyorWizard::FieldInt(UINT id) const { return std::atoi(GetDlgItemText(id).c_str()); }

// Works on the edit texts alone and leaves the members unchanged, so it can run before any data
// exchange. All thirteen checks are made before the message appears, so the user sees every wrong
// field at once.
BOOL CombinationConveyorWizard::ValidateFields() {
    // Zero is refused and 1000 is allowed. A NaN fails both comparisons and so counts as invalid.
    auto positive = [](double v) { return v > 0.0 && v <= 1000.0; };
    auto angle = [](double v) { return v >= 0.0 && v <= 90.0; };
    const int count = FieldInt(IDC_BRANCH_COUNT);
    // The position in this array selects the text below, so the two arrays must change together.
    // Index 7, the first segment's angle, gives text 629, and index 8, its length, gives 628.
    const bool valid[13] = {
        positive(FieldReal(IDC_WIDTH)),
        positive(FieldReal(IDC_SPEED)),
        positive(FieldReal(IDC_FIRST_LENGTH)),
        positive(FieldReal(IDC_LAST_LENGTH)),
        positive(FieldReal(IDC_BRANCH_INTERVAL)),
        count >= 1 && count <= 1000,
        positive(FieldReal(IDC_BRANCH_LENGTH)),
        angle(FieldReal(IDC_FIRST_SEGMENT_ANGLE)),
        positive(FieldReal(IDC_FIRST_SEGMENT_LENGTH)),
        angle(FieldReal(IDC_SECOND_SEGMENT_ANGLE)),
        positive(FieldReal(IDC_SECOND_SEGMENT_LENGTH)),
        angle(FieldReal(IDC_THIRD_SEGMENT_ANGLE)),
        positive(FieldReal(IDC_THIRD_SEGMENT_LENGTH)),
    };
    // The texts of the checks in their order (the first segment's angle before its length).
    const UINT texts[13] = {621, 622, 623, 624, 625, 626, 627, 629, 628, 630, 631, 632, 633};
    CString message;
    for (int i = 0; i < 13; ++i)
        if (!valid[i]) message += LoadUiString(texts[i]);
    if (message.IsEmpty()) return TRUE;
    // The closing request is added once, after the texts of the failed checks.
    message += LoadUiString(IDS_PLEASE_ENTER);
    MessageBox(message.c_str(), "ERROR", MB_OK);
    return FALSE;
}

void CombinationConveyorWizard::OnReadParameters() {
    FileDialogRequest request = ParameterFileRequest(true, kFileFilter, true, m_strFileFolder);
    // A cancelled file dialog changes no value and only repaints.
    if (!GetHost()->PickFile(request)) {
        Invalidate();
        return;
    }
    ReadParameterFile(request.path);
}

void CombinationConveyorWizard::ReadParameterFile(const CString& path) {
    // Only a name that ends in ".xml" exactly is read.
    if (!HasXmlFileName(path)) {
        Invalidate();
        return;
    }
    // Puts the member values back into the fields before the file is parsed, so after a failed
    // read the fields show the members and not what was typed since the last exchange.
    UpdateData(FALSE);
    CCombinationConveyerXmlReader reader(path);
    reader.Read();
    // Tested before the first field is filled, so a failed read never leaves a mix of old and new
    // values.
    if (!reader.IsSuccess()) {
        Invalidate();
        return;
    }
    // The file's numbers go into the edit texts only; the members receive them at the next
    // exchange from the fields.
    auto real = [this](UINT id, double value) { SetDlgItemText(id, FormatString("%f", value).c_str()); };
    real(IDC_WIDTH, reader.GetAllWidth());
    real(IDC_SPEED, reader.GetAllSpeed());
    real(IDC_FIRST_LENGTH, reader.GetFirstLength());
    real(IDC_LAST_LENGTH, reader.GetLastLength());
    real(IDC_BRANCH_INTERVAL, reader.GetBranchInterval());
    SetDlgItemText(IDC_BRANCH_COUNT, FormatString("%d", reader.GetBranchCount()).c_str());
    real(IDC_BRANCH_LENGTH, reader.GetBranchLength());
    real(IDC_FIRST_SEGMENT_ANGLE, reader.GetFirstBranchAngle());
    real(IDC_FIRST_SEGMENT_LENGTH, reader.GetFirstBranchLength());
    real(IDC_SECOND_SEGMENT_ANGLE, reader.GetSecondBranchAngle());
    real(IDC_SECOND_SEGMENT_LENGTH, reader.GetSecondBranchLength());
    real(IDC_THIRD_SEGMENT_ANGLE, reader.GetThirdBranchAngle());
    real(IDC_THIRD_SEGMENT_LENGTH, reader.GetThirdBranchLength());
    // These two have no edit field, so they go straight into the members.
    m_nBranchType = reader.GetType();
    m_nConnectionCount = reader.GetBranchNum();
    if (m_nBranchType >= 1 && m_nBranchType <= 3) CheckTypeButtons(m_nBranchType);
    // The layout is redone only for a count it has fields for; the type merely picks a row there,
    // and any value other than 2 or 3 uses the first rows.
    if (m_nConnectionCount >= 1 && m_nConnectionCount <= 3) {
        CheckCountButtons(m_nConnectionCount);
        ApplyLayout(m_nBranchType, m_nConnectionCount);
    }
    Changed(IDC_PREVIEW);
    Invalidate();
}

void CombinationConveyorWizard::OnSaveParameters() {
    // Checked before the file dialog opens, so the user is not asked for a name that would go
    // unused.
    if (!ValidateFields()) {
        Invalidate();
        return;
    }
    FileDialogRequest request = ParameterFileRequest(false, kFileFilter, true, m_strFileFolder);
    if (!GetHost()->PickFile(request)) return;
    SaveParameterFile(request.path);
}

void CombinationConveyorWizard::SaveParameterFile(const CString& path) {
    // Brings the members up to date; the values written below are still taken from the edit texts.
    UpdateData(TRUE);
    // The values go through single precision on their way into the file.
    auto real = [this](UINT id) { return double(float(FieldReal(id))); };
    CCombinationConveyerXmlWriter writer(path);
    // Thirteen texts and two members are passed by position, mostly as doubles, so a swapped pair
    // would compile unnoticed. Each angle comes before its length. Through single precision a
    // typed 123.456789 is written as 123.456787.
    writer.Write(real(IDC_WIDTH), real(IDC_SPEED), real(IDC_FIRST_LENGTH), real(IDC_LAST_LENGTH),
                 real(IDC_BRANCH_INTERVAL), FieldInt(IDC_BRANCH_COUNT), real(IDC_BRANCH_LENGTH),
                 real(IDC_FIRST_SEGMENT_ANGLE), real(IDC_FIRST_SEGMENT_LENGTH), real(IDC_SECOND_SEGMENT_ANGLE),
                 real(IDC_SECOND_SEGMENT_LENGTH), real(IDC_THIRD_SEGMENT_ANGLE), real(IDC_THIRD_SEGMENT_LENGTH),
                 m_nBranchType, m_nConnectionCount);
    Invalidate();
}
