/*
 * Builds a property page out of numbered rows, where one index joins a row's label, edit, box,
 * flag and member across parallel id tables. The constructor creates the controls and wires the
 * commands; once the members are filled, OnInitDialog places the rows and sets their state from
 * the flags. After that, a click on a check box or an accepted Format dialog rewrites the row's
 * linked flags, and UpdateControls brings the controls into line. Linked flags and guards are held
 * as plain pointers that the page does not own, so their targets must stay alive while it is in
 * use.
 */
#include "propsheet/GeneralDialogPage4.h"

#include <filesystem>
#include <system_error>

#include "fw/ui/DataExchange.h"
#include "propsheet/FileFormatChoice.h"
#include "propsheet/PropertyPageFiles.h"

// Entry 0 is a filler, so row numbers from 1 index the tables directly. Label and edit ids have no
// fixed distance (row 1 pairs 1087 with 1086, row 2 pairs 1088 with 1089), so an id has to be
// looked up, not computed.
const UINT CGeneralDialogPage4::kParamLabelIds[19] = {0,    1087, 1088, 1090, 1092, 1094, 1096, 1098, 1100, 1102,
                                                      1104, 1106, 1108, 1110, 1112, 1114, 1116, 1118, 1120};
const UINT CGeneralDialogPage4::kParamEditIds[19] = {0,    1086, 1089, 1091, 1093, 1095, 1097, 1099, 1101, 1103,
                                                     1105, 1107, 1109, 1111, 1113, 1115, 1117, 1119, 1121};
// Units 1 to 8 go with parameter rows 1 to 8 and units 9 to 11 with check rows 1 to 3, hence the
// index 8 + k below.
const UINT CGeneralDialogPage4::kUnitIds[12] = {0, 1297, 1298, 1299, 1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307};
const UINT CGeneralDialogPage4::kCheckLabelIds[7] = {0, 1241, 1244, 1246, 1274, 1276, 1281};
const UINT CGeneralDialogPage4::kCheckBoxIds[7] = {0, 1242, 1243, 1245, 1280, 1278, 1279};
const UINT CGeneralDialogPage4::kCheckEditIds[7] = {0, 1268, 1269, 1270, 1275, 1277, 1282};
const UINT CGeneralDialogPage4::kRefButtonIds[7] = {0, 0, 0, 0, 1826, 1827, 1828};
const UINT CGeneralDialogPage4::kFormatButtonIds[7] = {0, 0, 0, 0, 1829, 1830, 1831};
const UINT CGeneralDialogPage4::kGroupBoxIds[4] = {0, 1261, 1262, 1263};
// Listed by choice number, not by id: choice 2 is 1249 and choice 3 is 1248. The order must agree
// with kChoiceLabelIds, or a button gets another choice's label.
const UINT CGeneralDialogPage4::kRadioIds[12] = {0, 1247, 1249, 1248, 1250, 1251, 1252, 1253, 1254, 1264, 1271, 1273};
const UINT CGeneralDialogPage4::kChoiceLabelIds[12] = {0,    1255, 1256, 1257, 1258, 1259,
                                                       1260, 1265, 1266, 1267, 1272, 1283};

namespace {
const int kGuardPassA = 0;  // guard A passes when it reads 0
const int kGuardPassB = 1;  // guard B passes when it reads non-zero
const int kGroupFirst[4] = {0, 1, 4, 7};
const int kGroupLast[4] = {0, 3, 6, 11};

// The page's grid in dialog units. Rows run down a column, each label with its control and unit
// beside it; a column that is full goes on in the next one. A radio group is one block: its frame
// with each button and the button's label beside it.
constexpr int kLeft = 7, kTop = 18, kRowPitch = 14, kColumnPitch = 200, kColumnHeight = 24 * kRowPitch;
// Offsets from the column's left edge: the label ends at 88, the edit spans 92 to 152 and the unit
// 155 to 193, which stays inside the column pitch of 200.
constexpr int kLabelWidth = 88, kValueLeft = 92, kValueWidth = 60, kUnitLeft = 155, kUnitWidth = 38;
constexpr int kChoicePitch = 12, kGroupHead = 12, kGroupFoot = 6, kGroupWidth = 190;

UiRect At(int x, int y, int width, int height) { return UiRect{x, y, x + width, y + height}; }
}  // namespace

CGeneralDialogPage4::CGeneralDialogPage4() : CPropertyPage(IDD, "要素/控制") {
    for (int k = 0; k <= 6; ++k) {
        // The guards are dereferenced without a null test, so each needs a target from the start.
        // These defaults let both guards pass, which leaves the tick alone to decide.
        m_pLinkGuardA[k] = &kGuardPassA;
        m_pLinkGuardB[k] = &kGuardPassB;
    }
    AddControl(0, ControlKind::Static, "设备的要素", At(kLeft, 4, 2 * kColumnPitch, 10));
    for (int r = 1; r <= 18; ++r) {
        AddControl(kParamLabelIds[r], ControlKind::Static, FormatString("parameter %d", r)).enabled = false;
        AddControl(kParamEditIds[r], ControlKind::Edit).enabled = false;
        if (r <= 8) AddControl(kUnitIds[r], ControlKind::Static, FormatString("UNIT%d", r));
    }
    for (int k = 1; k <= 6; ++k) {
        AddControl(kCheckLabelIds[k], ControlKind::Static, FormatString("check%d", k)).enabled = false;
        AddControl(kCheckBoxIds[k], ControlKind::Check).enabled = false;
        AddControl(kCheckEditIds[k], ControlKind::Edit).enabled = false;
        if (k <= 3) AddControl(kUnitIds[8 + k], ControlKind::Static, FormatString("UNIT%d", 8 + k));
        else {
            AddControl(kRefButtonIds[k], ControlKind::Button, "Ref").enabled = false;
            AddControl(kFormatButtonIds[k], ControlKind::Button, "Format").enabled = false;
            // The row number is captured by value because k goes on changing after the handler is
            // stored.
            OnCommandId(kRefButtonIds[k], [this, k] { OnRefFile(k); });
            OnCommandId(kFormatButtonIds[k], [this, k] { OnFileFormat(k); });
        }
        OnCommandId(kCheckBoxIds[k], [this, k] { OnCheckRow(k); });
    }
    for (int g = 1; g <= 3; ++g) {
        AddControl(kGroupBoxIds[g], ControlKind::GroupBox, FormatString("select%d", g)).enabled = false;
        // The buttons of a group stand together; their labels follow them.
        for (int i = kGroupFirst[g]; i <= kGroupLast[g]; ++i)
            AddControl(kRadioIds[i], ControlKind::Radio, "", {}, i == kGroupFirst[g] ? StyleGroup : 0).enabled = false;
        for (int i = kGroupFirst[g]; i <= kGroupLast[g]; ++i)
            AddControl(kChoiceLabelIds[i], ControlKind::Static, FormatString("choice%d", i)).enabled = false;
    }
    // The row controls were added without rectangles; this call gives them their first positions.
    LayOutRows(false);
}

// Either sign is enough: a row whose in-use flag is cleared still counts as filled while it has a
// label, so it keeps its place and is merely greyed.
bool CGeneralDialogPage4::IsRowFilled(int row) const { return m_bParamShown[row] || !m_strParamLabel[row].IsEmpty(); }
bool CGeneralDialogPage4::IsCheckRowFilled(int row) const {
    return m_bCheckShown[row] || !m_strCheckLabel[row].IsEmpty();
}
bool CGeneralDialogPage4::IsUnitFilled(int unit) const { return m_bUnitShown[unit] || !m_strUnit[unit].IsEmpty(); }
bool CGeneralDialogPage4::IsGroupFilled(int group) const {
    return m_bSelectShown[group] || !m_strSelectTitle[group].IsEmpty();
}
bool CGeneralDialogPage4::IsChoiceFilled(int choice) const {
    return m_bChoiceShown[choice] || !m_strChoiceLabel[choice].IsEmpty();
}

void CGeneralDialogPage4::LayOutRows(bool onlyFilled) {
    int column = 0, y = kTop;
    // The next block of the given height: below the last one, or at the top of the next column.
    auto place = [&](int height) {
        // A block that ends exactly at the column's foot still fits. With every row placed, the
        // 24th starts at 340 and ends at 354, the limit; group 1 then needs 58 more and opens
        // column 1 at 18. The test y > kTop keeps an oversized block from leaving an empty column
        // behind.
        if (y > kTop && y + height > kTop + kColumnHeight) ++column, y = kTop;
        const int top = y;
        y += height;
        return top;
    };
    auto put = [this](UINT id, bool shown, const UiRect& rect) {
        DialogControl* c = GetControl(id);
        // A hidden control keeps its old rectangle, and Changed is called only for a real move, so
        // laying out again with the same rows reports no moves.
        if (shown && c->rect != rect) {
            c->rect = rect;
            Changed(id);
        }
        ShowControl(id, shown);
    };
    for (int r = 1; r <= 18; ++r) {
        const bool shown = !onlyFilled || IsRowFilled(r);
        // A hidden row does not call place, so it takes no height and the next shown row moves up
        // into its slot.
        const int top = shown ? place(kRowPitch) : 0;
        // Must be read after place, which may just have advanced the column; computed earlier, the
        // first row of a new column would land in the old one.
        const int x = kLeft + column * kColumnPitch;
        put(kParamLabelIds[r], shown, At(x, top + 2, kLabelWidth, 10));
        put(kParamEditIds[r], shown, At(x + kValueLeft, top, kValueWidth, 12));
        if (r <= 8) put(kUnitIds[r], shown && (!onlyFilled || IsUnitFilled(r)), At(x + kUnitLeft, top + 2, kUnitWidth, 10));
    }
    for (int k = 1; k <= 6; ++k) {
        const bool shown = !onlyFilled || IsCheckRowFilled(k);
        const int top = shown ? place(kRowPitch) : 0;
        const int x = kLeft + column * kColumnPitch;
        put(kCheckBoxIds[k], shown, At(x, top + 1, 10, 10));
        put(kCheckLabelIds[k], shown, At(x + 12, top + 2, kLabelWidth - 12, 10));
        if (k <= 3) {
            put(kCheckEditIds[k], shown && !m_bCheckValueHidden[k], At(x + kValueLeft, top, kValueWidth, 12));
            put(kUnitIds[8 + k], shown && (!onlyFilled || IsUnitFilled(8 + k)),
                At(x + kUnitLeft, top + 2, kUnitWidth, 10));
        } else {
            // A file row: the name, then its two buttons.
            put(kCheckEditIds[k], shown, At(x + kValueLeft, top, 46, 12));
            // File rows have no unit, so the buttons use that space: the name spans 92 to 138, Ref
            // 140 to 164 and Format 166 to 194 from the column's left edge.
            put(kRefButtonIds[k], shown, At(x + kValueLeft + 48, top, 24, 12));
            put(kFormatButtonIds[k], shown, At(x + kValueLeft + 74, top, 28, 12));
        }
    }
    for (int g = 1; g <= 3; ++g) {
        const bool shown = !onlyFilled || IsGroupFilled(g);
        int choices = 0;
        // The frame's height depends on the choices, so they are counted before it is placed.
        // Group 3 with all five gives 12 + 5 * 12 + 6 = 78, and place is asked for 82 to leave a
        // gap of 4 below.
        for (int i = kGroupFirst[g]; i <= kGroupLast[g]; ++i) choices += (!onlyFilled || IsChoiceFilled(i)) ? 1 : 0;
        const int height = kGroupHead + choices * kChoicePitch + kGroupFoot;
        const int top = shown ? place(height + 4) : 0;
        const int x = kLeft + column * kColumnPitch;
        put(kGroupBoxIds[g], shown, At(x, top, kGroupWidth, height));
        int row = 0;
        for (int i = kGroupFirst[g]; i <= kGroupLast[g]; ++i) {
            const bool choiceShown = shown && (!onlyFilled || IsChoiceFilled(i));
            // The row counter advances just for shown choices, so a hidden one leaves no hole
            // among the buttons.
            const int choiceTop = top + kGroupHead + row * kChoicePitch;
            if (choiceShown) ++row;
            put(kRadioIds[i], choiceShown, At(x + 8, choiceTop, 10, 10));
            put(kChoiceLabelIds[i], choiceShown, At(x + 20, choiceTop, kGroupWidth - 28, 10));
        }
    }
}

void CGeneralDialogPage4::DoDataExchange(CDataExchange* pDX) {
    for (int r = 1; r <= 18; ++r) {
        DDX_Text(pDX, kParamLabelIds[r], m_strParamLabel[r]);
        // The row number picks the member array: 1 to 4 integers, 5 to 8 floats, 9 to 18 texts.
        // Indices are not rebased, so row 5 is m_fParam[5] and the lower entries of that array
        // stay unused.
        if (r <= 4) DDX_Text(pDX, kParamEditIds[r], m_nParam[r]);
        else if (r <= 8) DDX_Text(pDX, kParamEditIds[r], m_fParam[r]);
        else DDX_Text(pDX, kParamEditIds[r], m_strParam[r]);
    }
    for (int i = 1; i <= 11; ++i) DDX_Text(pDX, kUnitIds[i], m_strUnit[i]);
    for (int k = 1; k <= 6; ++k) {
        DDX_Check(pDX, kCheckBoxIds[k], m_bCheck[k]);
        DDX_Text(pDX, kCheckLabelIds[k], m_strCheckLabel[k]);
    }
    // Written out instead of looped because m_fCheckValue ends at index 2; the third row's value
    // is an integer in its own member.
    DDX_Text(pDX, kCheckEditIds[1], m_fCheckValue[1]);
    DDX_Text(pDX, kCheckEditIds[2], m_fCheckValue[2]);
    DDX_Text(pDX, kCheckEditIds[3], m_nCheckValue3);
    for (int k = 4; k <= 6; ++k) DDX_Text(pDX, kCheckEditIds[k], m_strCheckText[k]);
    for (int g = 1; g <= 3; ++g) {
        // The exchange is given the group's first button, and the member holds a position counted
        // from 0: m_nSelect[3] == 2 means choice 7 + 2 = 9, and -1 means none.
        DDX_Radio(pDX, kRadioIds[kGroupFirst[g]], m_nSelect[g]);
    }
    for (int i = 1; i <= 11; ++i) DDX_Text(pDX, kChoiceLabelIds[i], m_strChoiceLabel[i]);
}

BOOL CGeneralDialogPage4::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Every row keeps its place; the rows the device left unfilled are greyed.
    LayOutRows(false);
    UpdateControls();
    return TRUE;
}

void CGeneralDialogPage4::ApplyLinkedRows(int row) {
    // Writes both ways: a ticked row with guard A at 0 and guard B at 1 sets its flags to 0, while
    // clearing the tick or failing either guard sets them back to 1.
    int value = (m_bCheck[row] && *m_pLinkGuardA[row] == 0 && *m_pLinkGuardB[row] != 0) ? 0 : 1;
    for (int* flag : m_linkedFlags[row]) *flag = value;
}

void CGeneralDialogPage4::UpdateControls() {
    // Runs before the enabling below, which may read the very flags cleared here. Unlike
    // ApplyLinkedRows it writes no 1, so a flag shared by two rows stays 0 while either shown,
    // ticked row with passing guards claims it.
    for (int k = 1; k <= 6; ++k)
        if (m_bCheckShown[k] && m_bCheck[k] && *m_pLinkGuardA[k] == 0 && *m_pLinkGuardB[k] != 0)
            for (int* flag : m_linkedFlags[k]) *flag = 0;
    for (int r = 1; r <= 18; ++r) {
        EnableControl(kParamLabelIds[r], m_bParamShown[r] != 0);
        EnableControl(kParamEditIds[r], m_bParamShown[r] != 0);
    }
    for (int i = 1; i <= 11; ++i) EnableControl(kUnitIds[i], m_bUnitShown[i] != 0);
    for (int k = 1; k <= 6; ++k) {
        EnableControl(kCheckLabelIds[k], m_bCheckShown[k] != 0);
        EnableControl(kCheckBoxIds[k], m_bCheckShown[k] != 0);
    }
    for (int k = 1; k <= 3; ++k) {
        // This only hides. If m_bCheckValueHidden is cleared later, LayOutRows has to run to show
        // the edit again.
        if (m_bCheckValueHidden[k]) ShowControl(kCheckEditIds[k], false);
        EnableControl(kCheckEditIds[k], IsValueInUse(k));
    }
    for (int k = 4; k <= 6; ++k) {
        EnableControl(kCheckEditIds[k], IsValueInUse(k));
        if (m_bCheckShown[k]) SetDlgItemText(kRefButtonIds[k], m_strRefCaption[k]);
        EnableControl(kRefButtonIds[k], IsValueInUse(k));
        EnableControl(kFormatButtonIds[k], IsValueInUse(k));
    }
    for (int i = 1; i <= 11; ++i) {
        EnableControl(kRadioIds[i], m_bChoiceShown[i] != 0);
        EnableControl(kChoiceLabelIds[i], m_bChoiceShown[i] != 0);
    }
    for (int g = 1; g <= 3; ++g) {
        EnableControl(kGroupBoxIds[g], m_bSelectShown[g] != 0);
        if (m_bSelectShown[g]) SetDlgItemText(kGroupBoxIds[g], m_strSelectTitle[g]);
    }
}

void CGeneralDialogPage4::OnCheckRow(int row) {
    // The automatic box has changed already; the member follows it without an exchange.
    m_bCheck[row] = !m_bCheck[row];
    if (row <= 3) {
        if (!m_bCheckValueHidden[row]) EnableControl(kCheckEditIds[row], IsValueInUse(row));
    } else {
        EnableControl(kCheckEditIds[row], IsValueInUse(row));
        EnableControl(kRefButtonIds[row], IsValueInUse(row));
    }
    // This has to come first: it can set flags back to 1, and UpdateControls then clears those
    // another ticked row still holds at 0 and refreshes the controls.
    ApplyLinkedRows(row);
    UpdateControls();
}

void CGeneralDialogPage4::OnRefFile(int row) {
    if (m_strFileExtension.IsEmpty()) m_strFileExtension = "dat";
    CString ext = m_strFileExtension;
    std::error_code ec;
    // The error_code overloads report failure without throwing. If the folder cannot be read here,
    // ec stays set and the restore below is skipped.
    std::filesystem::path folder = std::filesystem::current_path(ec);
    CString path;
    bool chosen = PickDataFile(*this, ext, m_strCheckText[row], path, nullptr, m_strFileFolder);
    // The picker may have moved the current directory; it is put back either way.
    if (!ec) std::filesystem::current_path(folder, ec);
    if (!chosen) return;
    // Compared with ext as it stands after the picker call. On a mismatch the row keeps its former
    // path.
    if (FileExtensionOf(path) != ext) {
        MessageBox(kInvalidFileNameText);
        return;
    }
    // Only the row's own edit shows the new path: refreshing every control from the members would
    // throw away what the user has typed elsewhere on the page.
    m_strCheckText[row] = path;
    SetDlgItemText(kCheckEditIds[row], path);
    EnableControl(kCheckEditIds[row], IsValueInUse(row));
}

void CGeneralDialogPage4::OnFileFormat(int row) {
    FileFormatChoice choice;
    for (int i = 0; i < 8; ++i) {
        choice.available[i] = m_bFormatItemAvailable[row][i];
        choice.chosen[i] = m_bFormatItemChosen[row][i];
        choice.names[i] = m_strFormatItemName[row][i];
    }
    choice.base = m_strFormatBase[row];
    // The dialog works on a copy, so leaving it without OK changes nothing on the page. After OK
    // just the chosen flags are copied back; availability, names and base stay as they were.
    if (RunFileFormatDialog(choice) != IDOK) return;
    for (int i = 0; i < 8; ++i) m_bFormatItemChosen[row][i] = choice.chosen[i];
    // A guard may watch one of the chosen items.
    ApplyLinkedRows(row);
    UpdateControls();
}
