/*
 * Runs a four-page dialog that collects a rack block's layout, cell sizes, level heights and
 * identifiers. The controls are made once, and a page change only shows and hides them; OnNext
 * checks the current page before it enters the next. Counts and sizes stay in their edit fields,
 * where later pages read them again, while heights and identifiers live in arrays seen through a
 * scrolling window of fields. The fields must therefore be stored before a window's offset moves
 * or its array is checked. A parameter file can fill this state from page 1 or be written from
 * page 4.
 */
#include "devices/storage/racks/RackCreationWizard.h"

#include <algorithm>
#include <cstdlib>

#include "core/doc/ModelFolder.h"
#include "devices/storage/racks/RackWizardPictures.h"
#include "devices/storage/racks/RackXMLReader.h"
#include "devices/storage/racks/RackXMLWriter.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/ParameterFileWizard.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

const StringTableEntry kRackWizardStrings[] = {
#include "devices/storage/racks/RackWizardStrings.inc"
};
// Both objects stand at namespace scope in one source file, so the table is initialized before the
// registrar that receives it, and no call from the wizard is needed.
const StringTableRegistrar kRegisterRackWizardStrings(kRackWizardStrings, std::size(kRackWizardStrings));

const char kFileFilter[] = "xml(*.xml)|*.xml|All Files(*.*)|*.*|";

constexpr auto Px = &DialogPixelRect;

// A label line's height (pixels): the labels hold their text at the desktop's dialog font, taller
// than the font the places were first drawn for. The across-spacing labels stand below their
// fields instead of touching them, and the two long labels take two lines.
constexpr int kLineHeight = 18;

// The page-1 fields' places by layout type (pixels): field, then label.
struct FieldPlace {
    int fx, fy, lx, ly;
};
struct TypePlaces {
    FieldPlace xspace, yspace, between;
};
// Indexed by type - 1, with each place read as field x, field y, label x, label y: type 3 puts the
// IDC_YSPACE field at 303, 149 and its label at 250, 145. The first row repeats the places given
// in AddControls, so the two should be changed together.
const TypePlaces kTypePlaces[3] = {
    {{116, 342, 60, 364}, {283, 150, 230, 148}, {288, 230, 250, 247}},
    {{116, 342, 60, 364}, {261, 148, 210, 145}, {288, 230, 250, 247}},
    {{156, 342, 120, 364}, {303, 149, 250, 145}, {354, 231, 280, 252}},
};

constexpr float kDefaultHeight = 1.1f;

// Reads an element by value and gives 0 for an index outside the array. ReadParameterFile relies
// on this when a file lists fewer identifiers or heights than its counts call for. The return type
// drops the reference that indexing yields, so the 0 can be returned as an int or a float alike.
template <class Array>
auto At(const Array& array, int k) -> std::remove_cvref_t<decltype(array[0])> {
    return k >= 0 && k < array.GetSize() ? array[k] : 0;
}

CString Number(int value) { return FormatString("%d", value); }

// A page check's message with its bound, after the earlier ones and a comma and line feed.
void AddPageError(CString& errors, UINT stringId, int bound) {
    if (!errors.IsEmpty()) errors += ",\n";
    errors += FormatString(LoadUiString(stringId).c_str(), bound);
}

}  // namespace

RackCreationWizard::RackCreationWizard(const CKorvexDoc* document) : CDialog(IDD), m_strFileFolder(ModelFolder(document)) {
    SetWindowText("制作货架向导");
    AddControls();
    OnCommandId(IDC_TYPE1, [this] { SetType(1); });
    OnCommandId(IDC_TYPE2, [this] { SetType(2); });
    OnCommandId(IDC_TYPE3, [this] { SetType(3); });
    // Besides setting the order, this raises m_nRenumber, which makes the next EnterPage4 generate
    // the identifiers anew and drop those typed before. The type, turn and count controls raise it
    // too.
    OnCommandId(IDC_ORDER_ROWS, [this] { m_nOrder = 1, m_nRenumber = 1; });
    OnCommandId(IDC_ORDER_COLUMNS, [this] { m_nOrder = 0, m_nRenumber = 1; });
    OnCommandId(IDC_RACKTURN, [this] { m_nRackTurn = m_nRackTurn ? 0 : 1, m_nRenumber = 1; });
    OnChangeId(IDC_XCOUNT, [this] { m_nRenumber = 1; });
    OnChangeId(IDC_YCOUNT, [this] { m_nRenumber = 1; });
    OnCommandId(IDC_NEXT, [this] { OnNext(); });
    OnCommandId(IDC_BACK, [this] { OnBack(); });
    OnCommandId(IDC_READ, [this] { OnReadParameters(); });
    OnCommandId(IDC_SAVE, [this] { OnSaveParameters(); });
    OnCommandId(IDC_HEIGHT_UP, [this] { ScrollHeights(1); });
    OnCommandId(IDC_HEIGHT_DOWN, [this] { ScrollHeights(-1); });
    OnCommandId(IDC_GRID_DOWN, [this] { ScrollGrid(1, 0); });
    OnCommandId(IDC_GRID_UP, [this] { ScrollGrid(-1, 0); });
    OnCommandId(IDC_GRID_RIGHT, [this] { ScrollGrid(0, 1); });
    OnCommandId(IDC_GRID_LEFT, [this] { ScrollGrid(0, -1); });
}

// Two kinds of rectangle are mixed here. Bare braces give left, top, right, bottom, so type 1
// spans x 12 to 52 and type 2 starts at 55; Px takes x, y, width, height in pixels. Copying
// numbers from one form to the other would misplace the control.
void RackCreationWizard::AddControls() {
    // Page 1: the picture first, so that the fields stand on it.
    AddControl(IDC_PICTURE1, ControlKind::Static, "", Px(10, 58, 400, 320));
    AddControl(IDC_TYPE_GROUP, ControlKind::GroupBox, "类型", {7, 7, 140, 32});
    // StyleGroup opens a radio group that, as in Windows dialogs, runs up to the next control with
    // that style. The IDC_XCOUNT field carries it and so ends the group of three types.
    AddControl(IDC_TYPE1, ControlKind::Radio, "类型1", {12, 18, 52, 28}, StyleGroup);
    AddControl(IDC_TYPE2, ControlKind::Radio, "类型2", {55, 18, 95, 28});
    AddControl(IDC_TYPE3, ControlKind::Radio, "类型3", {98, 18, 138, 28});
    AddControl(IDC_XCOUNT_LABEL, ControlKind::Static, "排数", Px(180, 60, 25, kLineHeight));
    AddControl(IDC_XCOUNT, ControlKind::Edit, "", Px(206, 56, 32, 20), StyleGroup);
    AddControl(IDC_YCOUNT_LABEL, ControlKind::Static, "列数", Px(20, 153 - kLineHeight, 25, kLineHeight));
    AddControl(IDC_YCOUNT, ControlKind::Edit, "", Px(20, 153, 32, 20));
    AddControl(IDC_XSPACE_LABEL, ControlKind::Static, "排方向货架间隔", Px(60, 364, 97, kLineHeight));
    AddControl(IDC_XSPACE, ControlKind::Edit, "", Px(116, 342, 32, 20));
    AddControl(IDC_YSPACE_LABEL, ControlKind::Static, "列方向货架间隔", Px(230, 148, 51, 2 * kLineHeight));
    AddControl(IDC_YSPACE, ControlKind::Edit, "", Px(283, 150, 32, 20));
    AddControl(IDC_BETWEEN_LABEL, ControlKind::Static, "背靠背货架间隔", Px(250, 247, 120, kLineHeight));
    AddControl(IDC_BETWEEN, ControlKind::Edit, "", Px(288, 230, 32, 20));
    AddControl(IDC_EDGE_LABEL, ControlKind::Static, "货架与外框的间隔", Px(325, 345, 50, 2 * kLineHeight));
    AddControl(IDC_EDGE, ControlKind::Edit, "", Px(375, 349, 32, 20));
    AddControl(IDC_ORDER_GROUP, ControlKind::GroupBox, "货架制作顺序", {7, 257, 161, 284});
    AddControl(IDC_ORDER_ROWS, ControlKind::Radio, "排→列的顺序", {12, 268, 82, 278}, StyleGroup);
    AddControl(IDC_ORDER_COLUMNS, ControlKind::Radio, "列→排的顺序", {88, 268, 158, 278});
    AddControl(IDC_RACKTURN, ControlKind::Check, "顺时针90度旋转货架", {7, 289, 120, 299}, StyleGroup);
    AddControl(IDC_READ, ControlKind::Button, "读取参数", {7, 304, 87, 318});

    // Page 2.
    AddControl(IDC_PICTURE2, ControlKind::Static, "", Px(10, 10, 400, 320));
    AddControl(IDC_CELLWIDTH_LABEL, ControlKind::Static, "深度", Px(35, 250, 40, 14));
    AddControl(IDC_CELLWIDTH, ControlKind::Edit, "", Px(35, 265, 40, 20));
    AddControl(IDC_CELLLENGTH_LABEL, ControlKind::Static, "宽度", Px(60, 22, 40, 14));
    AddControl(IDC_CELLLENGTH, ControlKind::Edit, "", Px(60, 37, 40, 20));
    AddControl(IDC_BAYNUM_LABEL, ControlKind::Static, "货架列数", Px(297, 272, 60, 14));
    AddControl(IDC_BAYNUM, ControlKind::Edit, "", Px(297, 287, 40, 20));
    AddControl(IDC_LEVELNUM_LABEL, ControlKind::Static, "货架层数", Px(365, 160, 60, 14));
    AddControl(IDC_LEVELNUM, ControlKind::Edit, "", Px(365, 175, 40, 20));
    AddControl(IDC_HEIGHT_LABEL, ControlKind::Static, "高度", Px(20, 200, 30, 14));
    AddControl(IDC_NOTE1, ControlKind::Static, "请在下一页输入货架的高度。", Px(50, 360, 300, 15));
    AddControl(IDC_NOTE2, ControlKind::Static, "放置位置是(层数-1)。", Px(50, 380, 300, 15));

    // Page 3.
    AddControl(IDC_PICTURE3, ControlKind::Static, "", Px(10, 10, 170, 360));
    AddControl(IDC_LEVEL1_LABEL, ControlKind::Static, "第1层高度", Px(97, 297, 75, 15));
    AddControl(IDC_LEVEL2_LABEL, ControlKind::Static, "第2层高度", Px(97, 252, 75, 15));
    AddControl(IDC_LEVELN_LABEL, ControlKind::Static, "(层-1)的高度", Px(97, 116, 75, 15));
    // Rows are stacked upwards, 65 pixels apart: row 0 has its label at y 300 and row 1 at 235, so
    // a higher level stands higher on the page. The labels stay empty until FillHeights names the
    // level each row currently shows.
    for (int i = 0; i < kHeightRows; ++i) {
        AddControl(IDC_HEIGHT_ROW_LABEL + i, ControlKind::Static, "", Px(240, 300 - 65 * i, 70, 15));
        AddControl(IDC_HEIGHT_ROW_FIELD + i, ControlKind::Edit, "", Px(320, 298 - 65 * i, 70, 20));
    }
    AddControl(IDC_HEIGHT_UP, ControlKind::Button, "↑", Px(280, 360, 20, 20));
    AddControl(IDC_HEIGHT_DOWN, ControlKind::Button, "↓", Px(320, 360, 20, 20));

    // Page 4.
    for (int i = 0; i < kWindowRows; ++i) {
        for (int j = 0; j < kWindowColumns; ++j) {
            // The cell number is added to each of the five base ids, so every base needs
            // kWindowRows * kWindowColumns consecutive ids of its own. ShowGrid, FillGrid and
            // StoreGrid compute the number the same way. Cells step by 133 pixels across and 105
            // down: the second one in the first row starts at x 143.
            const int cell = i * kWindowColumns + j, x = 10 + 133 * j, y = 15 + 105 * i;
            AddControl(IDC_CELL_TITLE + cell, ControlKind::Static, "", Px(x, y, 70, 20));
            AddControl(IDC_CELL_BANK_LABEL + cell, ControlKind::Static, "排ID", Px(x + 10, y + 30, 62, 15));
            AddControl(IDC_CELL_BANK + cell, ControlKind::Edit, "", Px(x + 75, y + 25, 40, 20));
            AddControl(IDC_CELL_BAY_LABEL + cell, ControlKind::Static, "列的开始数", Px(x + 10, y + 60, 62, 15));
            AddControl(IDC_CELL_BAY + cell, ControlKind::Edit, "", Px(x + 75, y + 55, 40, 20));
        }
    }
    AddControl(IDC_GRID_UP, ControlKind::Button, "↑", Px(400, 10, 20, 20));
    AddControl(IDC_GRID_DOWN, ControlKind::Button, "↓", Px(400, 385, 20, 20));
    AddControl(IDC_GRID_RIGHT, ControlKind::Button, "→", Px(370, 417, 20, 20));
    AddControl(IDC_GRID_LEFT, ControlKind::Button, "←", Px(10, 417, 20, 20));
    AddControl(IDC_SAVE, ControlKind::Button, "保存参数", Px(30, 457, 130, 22));

    // Navigation; the resource's OK and Cancel stay hidden.
    AddControl(IDC_BACK, ControlKind::Button, "返回", {124, 304, 174, 318});
    AddControl(IDC_NEXT, ControlKind::Button, "下一个", {179, 304, 229, 318});
    AddControl(IDOK, ControlKind::Button, "OK", {235, 304, 285, 318}).visible = false;
    AddControl(IDCANCEL, ControlKind::Button, "Cancel", {235, 304, 285, 318}).visible = false;
}

// The state is set before the controls are touched, because PlaceTypeFields reads m_nPage,
// ShowPage1 reads m_nType and ShowPage3 reads the height count. A raised m_nRenumber and a cleared
// m_bHeightsMade make the first visits to pages 4 and 3 fill in the default numbering and heights.
BOOL RackCreationWizard::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nType = 1;
    m_nOrder = 1;
    m_nRackTurn = 0;
    m_nPage = 1;
    m_nRenumber = 1;
    m_nWindowRows = kWindowRows;
    m_nWindowColumns = kWindowColumns;
    m_nColumnOffset = m_nRowOffset = m_nHeightOffset = 0;
    for (CIntArray* array : {&m_anGridBankIds, &m_anGridStartBays, &m_anBankIds, &m_anStartBays}) {
        array->RemoveAll();
        array->SetSize(1);
    }
    m_afHeights.RemoveAll();
    m_afHeights.SetSize(1);
    m_bHeightsMade = false;
    PlaceTypeFields(1);
    CheckDlgButton(IDC_TYPE1, 1);
    CheckDlgButton(IDC_TYPE2, 0);
    CheckDlgButton(IDC_TYPE3, 0);
    CheckDlgButton(IDC_ORDER_ROWS, 1);
    CheckDlgButton(IDC_ORDER_COLUMNS, 0);
    CheckDlgButton(IDC_RACKTURN, 0);
    ShowPage2(false);
    ShowPage3(false);
    ShowGrid(false);
    ShowPage1(true);
    EnableControl(IDC_BACK, false);
    SetDlgItemText(IDC_NEXT, LoadUiString(IDS_NEXT));
    return TRUE;
}

// Runs at the end of each successful page check, through ReportPageErrors. Its bounds differ from
// the page checks: a count of 0 in IDC_XCOUNT passes CheckPage1's own test but is refused here.
// Bays and levels may be 0, so that page 1 can be left while page 2 still holds zeros; CheckPage2
// then asks for at least 1.
void RackCreationWizard::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_XCOUNT, m_nXCount);
    DDV_MinMaxInt(pDX, m_nXCount, 1, 30000);
    DDX_Text(pDX, IDC_YCOUNT, m_nYCount);
    DDV_MinMaxInt(pDX, m_nYCount, 1, 30000);
    DDX_Text(pDX, IDC_XSPACE, m_fXSpace);
    DDX_Text(pDX, IDC_YSPACE, m_fYSpace);
    DDX_Text(pDX, IDC_BETWEEN, m_fBetween);
    DDX_Text(pDX, IDC_CELLLENGTH, m_fCellLength);
    DDX_Text(pDX, IDC_LEVELNUM, m_nLevelNum);
    DDV_MinMaxInt(pDX, m_nLevelNum, 0, 30000);
    DDX_Text(pDX, IDC_CELLWIDTH, m_fCellWidth);
    DDX_Text(pDX, IDC_BAYNUM, m_nBayNum);
    DDV_MinMaxInt(pDX, m_nBayNum, 0, 30000);
    DDX_Text(pDX, IDC_EDGE, m_fEdge);
}

// Only redraws, so the hidden OK button does not close the dialog. The way out with a result is
// OnNext on page 4, which calls the base class's OnOK directly.
void RackCreationWizard::OnOK() { Invalidate(); }

BOOL RackCreationWizard::DrawControl(UINT id, int, int, ControlPicture& picture) const {
    switch (id) {
    case IDC_PICTURE1: {
        const UINT bitmaps[] = {IDB_TYPE1, IDB_TYPE2, IDB_TYPE3};
        // A type outside 1 to 3 would index past the array, so nothing is drawn for it, yet the
        // control still counts as handled.
        if (m_nType >= 1 && m_nType <= 3) DrawRackWizardPicture(bitmaps[m_nType - 1], picture);
        return TRUE;
    }
    case IDC_PICTURE2: return DrawRackWizardPicture(IDB_RACK, picture);
    case IDC_PICTURE3: return DrawRackWizardPicture(IDB_LEVELS, picture);
    default: return FALSE;
    }
}

// ---- pages ---------------------------------------------------------------------------------------

void RackCreationWizard::SetType(int type) {
    m_nType = type;
    PlaceTypeFields(type);
    m_nRenumber = 1;
    Changed(IDC_PICTURE1);
    Invalidate();
}

// Moves the three spacing fields and their labels to where the picture of the given type needs
// them. A type outside 1 to 3 changes nothing. SetType and ReadParameterFile set m_nType first, so
// the picture and the places agree.
void RackCreationWizard::PlaceTypeFields(int type) {
    if (type < 1 || type > 3) return;
    const TypePlaces& places = kTypePlaces[type - 1];
    auto place = [this](UINT field, UINT label, const FieldPlace& at, int labelWidth, int labelHeight) {
        GetControl(field)->rect = Px(at.fx, at.fy, 32, 20);
        GetControl(label)->rect = Px(at.lx, at.ly, labelWidth, labelHeight);
        Changed(field);
        Changed(label);
    };
    place(IDC_XSPACE, IDC_XSPACE_LABEL, places.xspace, 97, kLineHeight);
    place(IDC_YSPACE, IDC_YSPACE_LABEL, places.yspace, 51, 2 * kLineHeight);
    place(IDC_BETWEEN, IDC_BETWEEN_LABEL, places.between, 120, kLineHeight);
    // The same condition as in ShowPage1, with the current page in place of its argument; if one
    // changes, the other must follow, or the field would appear or vanish depending on which ran
    // last.
    const bool between = m_nPage == 1 && type != 1;
    ShowControl(IDC_BETWEEN, between);
    ShowControl(IDC_BETWEEN_LABEL, between);
}

void RackCreationWizard::ShowPage1(bool show) {
    for (UINT id : {IDC_PICTURE1, IDC_TYPE_GROUP, IDC_TYPE1, IDC_TYPE2, IDC_TYPE3, IDC_XCOUNT_LABEL, IDC_XCOUNT,
                    IDC_YCOUNT_LABEL, IDC_YCOUNT, IDC_XSPACE_LABEL, IDC_XSPACE, IDC_YSPACE_LABEL, IDC_YSPACE,
                    IDC_EDGE_LABEL, IDC_EDGE, IDC_ORDER_GROUP, IDC_ORDER_ROWS, IDC_ORDER_COLUMNS, IDC_RACKTURN,
                    IDC_READ})
        ShowControl(id, show);
    const bool between = show && (m_nType == 2 || m_nType == 3);
    ShowControl(IDC_BETWEEN, between);
    ShowControl(IDC_BETWEEN_LABEL, between);
}

void RackCreationWizard::ShowPage2(bool show) {
    for (UINT id : {IDC_PICTURE2, IDC_CELLWIDTH_LABEL, IDC_CELLWIDTH, IDC_CELLLENGTH_LABEL, IDC_CELLLENGTH,
                    IDC_BAYNUM_LABEL, IDC_BAYNUM, IDC_LEVELNUM_LABEL, IDC_LEVELNUM, IDC_HEIGHT_LABEL, IDC_NOTE1,
                    IDC_NOTE2})
        ShowControl(id, show);
}

// There is one height fewer than there are levels, so a low rack leaves some of the rows unused,
// and these stay hidden.
int RackCreationWizard::VisibleHeightRows() const { return std::min(kHeightRows, HeightCount()); }

// The array must already have its final size when this is called with true, since both the visible
// rows and the state of the scroll buttons follow from it. EnterPage3 resizes the array first for
// that reason.
void RackCreationWizard::ShowPage3(bool show) {
    for (int i = 0; i < kHeightRows; ++i) {
        ShowControl(IDC_HEIGHT_ROW_LABEL + i, show && i < VisibleHeightRows());
        ShowControl(IDC_HEIGHT_ROW_FIELD + i, show && i < VisibleHeightRows());
    }
    for (UINT id : {IDC_HEIGHT_UP, IDC_HEIGHT_DOWN}) {
        ShowControl(id, show);
        EnableControl(id, HeightCount() > kHeightRows);
    }
    for (UINT id : {IDC_PICTURE3, IDC_LEVEL1_LABEL, IDC_LEVEL2_LABEL, IDC_LEVELN_LABEL}) ShowControl(id, show);
}

void RackCreationWizard::ShowGrid(bool show) {
    for (int i = 0; i < kWindowRows; ++i) {
        for (int j = 0; j < kWindowColumns; ++j) {
            const int cell = i * kWindowColumns + j;
            // Limited by both the window and the grid: a grid smaller than the window leaves the
            // surplus cells hidden. m_nGridX counts columns and m_nGridY rows.
            const bool shown = show && i < std::min(m_nWindowRows, m_nGridY) && j < std::min(m_nWindowColumns, m_nGridX);
            for (UINT base : {IDC_CELL_TITLE, IDC_CELL_BANK_LABEL, IDC_CELL_BANK, IDC_CELL_BAY_LABEL, IDC_CELL_BAY})
                ShowControl(base + cell, shown);
        }
    }
    for (UINT id : {IDC_GRID_UP, IDC_GRID_DOWN, IDC_GRID_LEFT, IDC_GRID_RIGHT, IDC_SAVE}) ShowControl(id, show);
}

// A failed check breaks out of the switch with m_nPage unchanged, so the user stays on the page
// and it is redrawn. Only the successful end of page 4 returns early, after closing the dialog.
void RackCreationWizard::OnNext() {
    switch (m_nPage) {
    case 1:
        if (!CheckPage1()) break;
        ShowPage1(false);
        EnableControl(IDC_BACK, true);
        ShowPage2(true);
        m_nPage = 2;
        break;
    case 2:
        if (!CheckPage2()) break;
        EnterPage3();
        m_nPage = 3;
        break;
    case 3:
        // CheckHeights looks at the array, not at the fields, so the visible rows have to be
        // stored first or the last edits would go unchecked.
        StoreHeights();
        if (!CheckHeights()) break;
        EnterPage4();
        m_nPage = 4;
        break;
    case 4:
        // BuildCreationOrder and CheckGrid both read the grid arrays, so the visible cells are
        // stored before either runs. When the check fails, the order arrays are simply rebuilt on
        // the next attempt.
        StoreGrid();
        BuildCreationOrder();
        if (!CheckGrid()) break;
        CDialog::OnOK();
        return;
    default: break;
    }
    Invalidate();
}

void RackCreationWizard::OnBack() {
    switch (m_nPage) {
    case 2:
        m_nPage = 1;
        ShowPage1(true);
        EnableControl(IDC_BACK, false);
        ShowPage2(false);
        break;
    case 3:
        m_nPage = 2;
        ShowPage2(true);
        ShowPage3(false);
        break;
    case 4:
        // What was typed into the grid is kept for the next visit.
        StoreGrid();
        m_nPage = 3;
        ShowGrid(false);
        // EnterPage4 had changed this button's text to the finishing one.
        SetDlgItemText(IDC_NEXT, LoadUiString(IDS_NEXT));
        ShowPage3(true);
        break;
    default: break;
    }
    Invalidate();
}

// Text that does not start with a number, or an empty field, reads as 0. An empty cell depth
// therefore fails CheckPage2, which asks for more than 0, whereas an empty spacing passes the
// range test of CheckPage1.
float RackCreationWizard::FieldReal(UINT id) const { return float(std::atof(GetDlgItemText(id).c_str())); }

BOOL RackCreationWizard::ReportPageErrors(const CString& errors) {
    // Without messages, the fields are copied into the members, and the limits in DoDataExchange
    // can still refuse the page. With messages, the members keep their earlier values.
    if (errors.IsEmpty()) return UpdateData(TRUE);
    MessageBox(errors + LoadUiString(IDS_CHECK_HINT), "ERROR", MB_OK);
    return FALSE;
}

BOOL RackCreationWizard::CheckPage1() {
    const int x = GetDlgItemInt(IDC_XCOUNT), y = GetDlgItemInt(IDC_YCOUNT);
    const float lengths[4] = {FieldReal(IDC_XSPACE), FieldReal(IDC_YSPACE), FieldReal(IDC_BETWEEN), FieldReal(IDC_EDGE)};
    CString errors;
    auto fail = [&](UINT stringId, int bound) { AddPageError(errors, stringId, bound); };
    if (x < 0 || x > 256) fail(IDS_CHECK_XCOUNT, 256);
    if (y < 0 || y > 256) fail(IDS_CHECK_XCOUNT + 1, 256);
    // The message ids must be consecutive from IDS_CHECK_XCOUNT: the two counts use +0 and +1, the
    // four lengths +2 to +5 in the order of the array, so the edge spacing at i = 3 takes +5.
    for (int i = 0; i < 4; ++i)
        if (lengths[i] < 0.0f || lengths[i] > 100.0f) fail(IDS_CHECK_XCOUNT + 2 + UINT(i), 100);
    return ReportPageErrors(errors);
}

// Unlike the spacings of page 1, the cell sizes may not be 0. A single level is accepted; page 3
// then has no heights to ask for. All failures are gathered, so the user sees them in one message.
BOOL RackCreationWizard::CheckPage2() {
    const float depth = FieldReal(IDC_CELLWIDTH), bay = FieldReal(IDC_CELLLENGTH);
    const int bays = GetDlgItemInt(IDC_BAYNUM), levels = GetDlgItemInt(IDC_LEVELNUM);
    CString errors;
    auto fail = [&](UINT stringId, int bound) { AddPageError(errors, stringId, bound); };
    if (depth <= 0.0f || depth > 100.0f) fail(IDS_CHECK_CELLWIDTH, 100);
    if (bay <= 0.0f || bay > 100.0f) fail(IDS_CHECK_CELLWIDTH + 1, 100);
    if (bays < 1 || bays > 256) fail(IDS_CHECK_CELLWIDTH + 2, 256);
    if (levels < 1 || levels > 256) fail(IDS_CHECK_CELLWIDTH + 3, 256);
    return ReportPageErrors(errors);
}

BOOL RackCreationWizard::CheckHeights() {
    CString errors;
    // Written as a negation so that a NaN, which atof can return for the text "nan", is refused as
    // well. The k + 1 in the message matches the level number FillHeights shows.
    for (int k = 0; k < HeightCount(); ++k)
        if (!(m_afHeights[k] > 0.0f)) errors += Number(k + 1) + LoadUiString(IDS_CHECK_HEIGHT);
    return ReportPageErrors(errors);
}

// ---- page 3: the level heights -------------------------------------------------------------------

void RackCreationWizard::EnterPage3() {
    ShowPage2(false);
    // The top level needs no height, so 4 levels give 3 heights. An empty field counts as one
    // level and gives none.
    const int n = std::max(GetDlgItemInt(IDC_LEVELNUM), 1) - 1;
    // Heights typed earlier or read from a file stay while the level count does.
    if (!m_bHeightsMade || HeightCount() != n) {
        m_afHeights.RemoveAll();
        m_afHeights.SetSize(n);
        for (int k = 0; k < n; ++k) m_afHeights[k] = kDefaultHeight;
        m_nHeightOffset = 0;
        m_bHeightsMade = true;
    }
    // The inner max keeps the upper bound from going below 0 when all heights fit in the rows;
    // std::clamp is undefined when its upper bound is less than its lower one.
    m_nHeightOffset = std::clamp(m_nHeightOffset, 0, std::max(0, n - kHeightRows));
    ShowPage3(true);
    FillHeights();
}

void RackCreationWizard::FillHeights() {
    for (int i = 0; i < VisibleHeightRows(); ++i) {
        const int level = m_nHeightOffset + i;
        SetDlgItemText(IDC_HEIGHT_ROW_LABEL + i, Number(level + 1) + LoadUiString(IDS_LEVEL_HEIGHT));
        // Six decimals are shown, so the default 1.1f appears as 1.100000. StoreHeights reads this
        // text back, which means that even an untouched height is rounded to six decimals.
        SetDlgItemText(IDC_HEIGHT_ROW_FIELD + i, FormatString("%f", double(At(m_afHeights, level))));
    }
}

void RackCreationWizard::StoreHeights() {
    for (int i = 0; i < VisibleHeightRows(); ++i) {
        const int level = m_nHeightOffset + i;
        if (level < HeightCount()) m_afHeights[level] = FieldReal(IDC_HEIGHT_ROW_FIELD + i);
    }
}

void RackCreationWizard::ScrollHeights(int step) {
    // Stops at both ends. With one height more than there are rows, the offset can go from 0 to 1
    // and no further, since 1 + kHeightRows equals the count.
    if (step > 0 ? m_nHeightOffset + kHeightRows >= HeightCount() : m_nHeightOffset <= 0) return;
    // The fields still belong to the levels of the old offset; stored after the step, each value
    // would land one level off.
    StoreHeights();
    m_nHeightOffset += step;
    FillHeights();
}

// ---- page 4: the grid of identifiers -------------------------------------------------------------

void RackCreationWizard::EnterPage4() {
    ShowPage3(false);
    // The grid takes its size from the fields once, on entry. The other grid methods use these
    // members, and the arrays hold m_nGridX * m_nGridY cells, row after row.
    m_nGridX = std::max(GetDlgItemInt(IDC_XCOUNT), 0);
    m_nGridY = std::max(GetDlgItemInt(IDC_YCOUNT), 0);
    m_nColumnOffset = m_nRowOffset = 0;
    // Identifiers typed earlier or read from a file stay until a control that changes the
    // numbering is touched.
    if (m_nRenumber || m_anGridBankIds.GetSize() != m_nGridX * m_nGridY ||
        m_anGridStartBays.GetSize() != m_nGridX * m_nGridY)
        Renumber();
    // Lowered only after the numbering is settled, so going back and returning keeps typed
    // identifiers as long as the size is the same.
    m_nRenumber = 0;
    ShowGrid(true);
    EnableControl(IDC_GRID_RIGHT, m_nGridX > kWindowColumns);
    EnableControl(IDC_GRID_LEFT, m_nGridX > kWindowColumns);
    EnableControl(IDC_GRID_DOWN, m_nGridY > kWindowRows);
    EnableControl(IDC_GRID_UP, m_nGridY > kWindowRows);
    FillGrid();
    SetDlgItemText(IDC_NEXT, LoadUiString(IDS_FINISH));
}

void RackCreationWizard::Renumber() {
    const int x = m_nGridX, y = m_nGridY;
    for (CIntArray* array : {&m_anGridBankIds, &m_anGridStartBays, &m_anBankIds, &m_anStartBays}) {
        array->RemoveAll();
        array->SetSize(x * y);
    }
    for (int r = 0; r < y; ++r) {
        for (int c = 0; c < x; ++c) {
            // The cells are stored by rows in either order; only the number put in differs. For 3
            // columns and 2 rows, order 1 gives 1 2 3 over 4 5 6, and otherwise 1 3 5 over 2 4 6:
            // the cell r = 1, c = 0 gets 1 * 3 + 0 + 1 = 4 or 0 * 2 + 1 + 1 = 2.
            m_anGridBankIds[r * x + c] = m_nOrder == 1 ? r * x + c + 1 : c * y + r + 1;
            m_anGridStartBays[r * x + c] = 1;
        }
    }
}

void RackCreationWizard::FillGrid() {
    for (int i = 0; i < kWindowRows; ++i) {
        for (int j = 0; j < kWindowColumns; ++j) {
            const int cell = i * kWindowColumns + j, r = i + m_nRowOffset, c = j + m_nColumnOffset;
            SetDlgItemText(IDC_CELL_TITLE + cell,
                           Number(r + 1) + LoadUiString(IDS_ROW) + Number(c + 1) + LoadUiString(IDS_COLUMN));
            // Comparing the window position is enough, because an offset above 0 occurs only when
            // the grid is larger than the window. The title set above does no harm for a surplus
            // cell, as ShowGrid hides it.
            if (i >= m_nGridY || j >= m_nGridX) continue;
            SetDlgItemInt(IDC_CELL_BANK + cell, At(m_anGridBankIds, r * m_nGridX + c));
            SetDlgItemInt(IDC_CELL_BAY + cell, At(m_anGridStartBays, r * m_nGridX + c));
        }
    }
}

void RackCreationWizard::StoreGrid() {
    for (int i = 0; i < std::min(kWindowRows, m_nGridY); ++i) {
        for (int j = 0; j < std::min(kWindowColumns, m_nGridX); ++j) {
            const int cell = i * kWindowColumns + j;
            // With 5 columns, a row offset of 1 and a column offset of 2, the window cell i = 0, j
            // = 1 is stored at 1 * 5 + 1 + 2 = 8, the second row's fourth column.
            const int k = (i + m_nRowOffset) * m_nGridX + j + m_nColumnOffset;
            if (k < m_anGridBankIds.GetSize()) m_anGridBankIds[k] = GetDlgItemInt(IDC_CELL_BANK + cell);
            if (k < m_anGridStartBays.GetSize()) m_anGridStartBays[k] = GetDlgItemInt(IDC_CELL_BAY + cell);
        }
    }
}

void RackCreationWizard::ScrollGrid(int rows, int columns) {
    const int row = m_nRowOffset + rows, column = m_nColumnOffset + columns;
    if (row < 0 || row > m_nGridY - kWindowRows || column < 0 || column > m_nGridX - kWindowColumns) return;
    // Must come before the offsets change, because StoreGrid uses them to find the cells that the
    // fields belong to.
    StoreGrid();
    m_nRowOffset = row;
    m_nColumnOffset = column;
    FillGrid();
}

// Copies the identifiers from grid order into the order in which the racks are made, leaving the
// grid arrays as they are, so it can be repeated after any edit.
void RackCreationWizard::BuildCreationOrder() {
    const int x = m_nGridX, y = m_nGridY;
    m_anBankIds.RemoveAll();
    m_anStartBays.RemoveAll();
    m_anBankIds.SetSize(x * y);
    m_anStartBays.SetSize(x * y);
    for (int r = 0; r < y; ++r) {
        for (int c = 0; c < x; ++c) {
            // For 3 columns and 2 rows made by columns, the cell r = 0, c = 1 goes to 1 * 2 + 0 =
            // 2. This matches the formula in Renumber less 1, so an unedited numbering comes out
            // as 1, 2, 3 and so on in both orders.
            const int to = m_nOrder == 1 ? r * x + c : c * y + r;
            m_anBankIds[to] = At(m_anGridBankIds, r * x + c);
            m_anStartBays[to] = At(m_anGridStartBays, r * x + c);
        }
    }
}

// Refuses negative identifiers, and racks of one bank whose bays overlap. It stops at the first
// problem and names the cells by their grid position, which each entry carries along through the
// sort.
BOOL RackCreationWizard::CheckGrid() {
    std::vector<RackGridEntry> entries;
    for (int r = 0; r < m_nGridY; ++r)
        for (int c = 0; c < m_nGridX; ++c)
            entries.push_back({At(m_anGridBankIds, r * m_nGridX + c), At(m_anGridStartBays, r * m_nGridX + c), c + 1,
                               r + 1});
    // Sorted by bank and first bay; equal entries keep the grid order.
    std::stable_sort(entries.begin(), entries.end(), [](const RackGridEntry& a, const RackGridEntry& b) {
        return a.bankId != b.bankId ? a.bankId < b.bankId : a.startBay < b.startBay;
    });
    const int bays = GetDlgItemInt(IDC_BAYNUM);
    const CString row = LoadUiString(IDS_ROW);
    auto cell = [&](const RackGridEntry& e) { return Number(e.row) + row + Number(e.column); };
    auto negative = [&](const RackGridEntry& e) {
        if (e.bankId < 0) {
            MessageBox(cell(e) + LoadUiString(IDS_NEGATIVE_ID), "Error Message", MB_OK);
            return true;
        }
        if (e.startBay < 0) {
            MessageBox(cell(e) + LoadUiString(IDS_NEGATIVE_BAY), "Error Message", MB_OK);
            return true;
        }
        return false;
    };
    for (size_t k = 0; k < entries.size(); ++k) {
        const RackGridEntry& e = entries[k];
        if (negative(e)) return FALSE;
        // The last entry has no neighbour to compare with, but its own values have been checked by
        // now.
        if (k + 1 == entries.size()) break;
        const RackGridEntry& next = entries[k + 1];
        // Sorting puts racks of one bank side by side by first bay, so comparing neighbours finds
        // any overlap. With 5 bays, starts 1 and 5 differ by 4 and are refused, while 1 and 6
        // pass. Two cells left at 0 by a short file share bank 0 with a difference of 0, so they
        // are refused too.
        if (next.bankId == e.bankId && next.startBay - e.startBay < bays) {
            MessageBox(cell(e) + LoadUiString(IDS_CELL_AND) + cell(next) + LoadUiString(IDS_BAY_DIFFERENCE) +
                           Number(bays) + LoadUiString(IDS_ENTER_VALUES),
                       "ErrorMessage", MB_OK);
            return FALSE;
        }
    }
    return TRUE;
}

// ---- the rack-combination file -------------------------------------------------------------------

void RackCreationWizard::OnReadParameters() {
    FileDialogRequest request = ParameterFileRequest(true, kFileFilter, false, m_strFileFolder);
    if (!GetHost()->PickFile(request)) return;
    ReadParameterFile(request.path);
}

void RackCreationWizard::ReadParameterFile(const CString& path) {
    if (!HasXmlFileName(path)) {
        UiMessageBox(IDS_BAD_FILE_NAME);
        return;
    }
    // Writes the members back into the fields before the file is read. If loading fails, the page
    // therefore shows the values of the last exchange.
    UpdateData(FALSE);
    RackXMLReader reader(path);
    reader.Read();
    if (!reader.IsLoaded()) {
        Invalidate();
        return;
    }
    // Only the three layouts can be built: a file of another type leaves the chosen one.
    if (reader.GetType() >= 1 && reader.GetType() <= 3) m_nType = reader.GetType();
    m_nOrder = reader.GetOrder();
    m_nRackTurn = reader.GetRackTurn();
    const int x = reader.GetXCount(), y = reader.GetYCount();
    for (CIntArray* array : {&m_anGridBankIds, &m_anGridStartBays, &m_anBankIds, &m_anStartBays}) {
        array->RemoveAll();
        array->SetSize(x * y);
    }
    // A file with fewer racks than its grid leaves the other cells 0.
    for (int k = 0; k < x * y; ++k) {
        m_anGridBankIds[k] = At(reader.GetBankIds(), k);
        m_anGridStartBays[k] = At(reader.GetStartBays(), k);
    }
    // The same count that EnterPage3 works out, so together with m_bHeightsMade the file's heights
    // survive until the level count is changed. A height absent from the file becomes 0, which
    // CheckHeights then refuses.
    const int heights = std::max(reader.GetLevelNum() - 1, 0);
    m_afHeights.RemoveAll();
    m_afHeights.SetSize(heights);
    for (int k = 0; k < heights; ++k) m_afHeights[k] = At(reader.GetHeights(), k);
    m_bHeightsMade = true;
    m_nHeightOffset = 0;

    // Follows m_nType, not the file, so a rejected type leaves the former button checked. The
    // three ids must be consecutive.
    for (int t = 1; t <= 3; ++t) CheckDlgButton(IDC_TYPE1 + UINT(t - 1), t == m_nType ? 1 : 0);
    PlaceTypeFields(m_nType);
    SetDlgItemInt(IDC_XCOUNT, x);
    SetDlgItemInt(IDC_YCOUNT, y);
    SetDlgItemInt(IDC_BAYNUM, reader.GetBayNum());
    SetDlgItemInt(IDC_LEVELNUM, reader.GetLevelNum());
    const std::pair<UINT, float> lengths[] = {
        {IDC_XSPACE, reader.GetXSpace()},       {IDC_YSPACE, reader.GetYSpace()},
        {IDC_BETWEEN, reader.GetBetween()},     {IDC_EDGE, reader.GetEdge()},
        {IDC_CELLWIDTH, reader.GetCellWidth()}, {IDC_CELLLENGTH, reader.GetCellLength()},
    };
    for (const auto& [id, value] : lengths) SetDlgItemText(id, FormatString("%f", double(value)));
    CheckDlgButton(IDC_ORDER_ROWS, m_nOrder == 1 ? 1 : 0);
    CheckDlgButton(IDC_ORDER_COLUMNS, m_nOrder == 1 ? 0 : 1);
    CheckDlgButton(IDC_RACKTURN, m_nRackTurn);
    // Lowered after the counts are written, as their change handlers raise it. Left raised, it
    // would make EnterPage4 overwrite the identifiers just read.
    m_nRenumber = 0;
    Changed(IDC_PICTURE1);
    Invalidate();
}

void RackCreationWizard::OnSaveParameters() {
    StoreGrid();
    BuildCreationOrder();
    // A grid with negative or overlapping identifiers is not saved, and the user is told so before
    // being asked for a file name.
    if (!CheckGrid()) return;
    FileDialogRequest request = ParameterFileRequest(false, kFileFilter, true, m_strFileFolder);
    if (!GetHost()->PickFile(request)) return;
    UpdateData(TRUE);
    RackXMLWriter writer(request.path);
    // The identifiers go out in grid order along with m_nOrder, which is how ReadParameterFile
    // takes them in; the creation order is derived again from the two. Counts and lengths come
    // straight from the fields, which keep their text while their pages are hidden.
    writer.Write(m_nType, GetDlgItemInt(IDC_XCOUNT), GetDlgItemInt(IDC_YCOUNT), FieldReal(IDC_XSPACE),
                 FieldReal(IDC_YSPACE), FieldReal(IDC_BETWEEN), FieldReal(IDC_EDGE), m_nOrder, m_nRackTurn,
                 m_anGridBankIds, m_anGridStartBays, GetDlgItemInt(IDC_BAYNUM), GetDlgItemInt(IDC_LEVELNUM),
                 FieldReal(IDC_CELLWIDTH), FieldReal(IDC_CELLLENGTH), m_afHeights);
    Invalidate();
}
