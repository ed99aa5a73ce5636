/*
 * Shows and edits an element's general values, with optional rows that start disabled. The owner
 * fills the public members first; OnInitDialog enables rows by their shown flags, and
 * DoDataExchange carries values and captions between members and controls. The file buttons work
 * outside that exchange: they store the chosen path in a member straight away, and those for data
 * and command files also call the owner element if there is one. A 3D model and a DXF drawing are
 * kept as two flags, and choosing one clears the other.
 */
#include "propsheet/GeneralDialogPage1.h"

#include "core/GLElement.h"
#include "fw/Path.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/PropertyPageFiles.h"

// The ids do not form one run (1669 and 1670 are followed by 1161), so button n has to be looked
// up here and not computed. Slot 0 is the unnumbered data file button.
const UINT CGeneralDialogPage1::kDataFileButtons[6] = {IDC_DATA_FILE, IDC_DATA_FILE1, IDC_DATA_FILE2,
                                                       IDC_DATA_FILE3, IDC_DATA_FILE4, IDC_DATA_FILE5};
// Slot 0 is a filler that lets the index match the button number; loops over this table start at
// 1.
const UINT CGeneralDialogPage1::kCommandFileButtons[5] = {0, IDC_COMMAND_FILE1, IDC_COMMAND_FILE2,
                                                          IDC_COMMAND_FILE3, IDC_COMMAND_FILE4};

namespace {

// Captions come in pairs, one for choosing a file and one for dropping the loaded one;
// Show3DAndDXFButtons picks between them.
constexpr UINT kStr3DFile = 724, kStrDrop3DFile = 725, kStrDXFFile = 722, kStrDropDXF = 723;
constexpr UINT kStrLoadLimit = 735;

CString StringOf(UINT id) {
    CString text;
    LoadUiString(text, id);
    return text;
}

}  // namespace

CGeneralDialogPage1::CGeneralDialogPage1() : CPropertyPage(IDD, "概要") {
    // Gives the pickers a starting name, for example ".//datafile3.dat" for button 3.
    for (int n = 1; n <= 5; ++n) m_strDataFileN[n] = FormatString(".//datafile%d.dat", n);
    // DoDataExchange writes this member over the check box's caption, so it needs a text even when
    // no device sets one.
    LoadUiString(m_strLimitLabel, kStrLoadLimit);

    // Adds a control of an optional row in the disabled state; OnInitDialog decides later whether
    // it becomes active.
    auto disabled = [this](UINT id, ControlKind kind, const char* text) {
        AddControl(id, kind, text).enabled = false;
    };
    AddControl(IDC_CLASS, ControlKind::Static, "-device class");
    AddControl(0, ControlKind::Static, "名称");
    AddControl(IDC_NAME, ControlKind::Edit);
    AddControl(IDC_STATUS, ControlKind::Static, "ＯＫ");
    disabled(IDC_SWITCH, ControlKind::Check, "开关");
    disabled(IDC_LIMIT, ControlKind::Check, "装载量限度");
    AddControl(IDC_LOCK, ControlKind::Check, "不能删除移动");
    disabled(IDC_RANDOM, ControlKind::Check, "随机");
    disabled(IDC_DOUBLE_MODE, ControlKind::Check, "双模式");
    disabled(IDC_OPTION, ControlKind::Check, "");
    disabled(IDC_CHECK5, ControlKind::Check, "Check5");
    disabled(IDC_CHECK5_LABEL, ControlKind::Static, "正规表达式 ");
    disabled(IDC_SPEED1_LABEL, ControlKind::Static, "速度");
    disabled(IDC_SPEED1, ControlKind::Edit, "");
    disabled(IDC_UNIT1, ControlKind::Static, "UNIT1");
    disabled(IDC_SPEED2_LABEL, ControlKind::Static, "速度");
    disabled(IDC_SPEED2, ControlKind::Edit, "");
    disabled(IDC_UNIT2, ControlKind::Static, "UNIT2");
    disabled(IDC_CODE_LABEL, ControlKind::GroupBox, "代码");
    disabled(IDC_CODE, ControlKind::Edit, "");
    AddControl(0, ControlKind::Static, "X坐标");
    AddControl(IDC_POS_X, ControlKind::Edit);
    AddControl(IDC_POS_X_UNIT, ControlKind::Static);
    AddControl(0, ControlKind::Static, "Y坐标");
    // The screen names the height Z while the model names it y, so the Y and Z rows are crossed: 3
    // typed beside "Z坐标" ends up in m_fPosY. The rotation rows below are crossed the same way.
    AddControl(IDC_POS_Z, ControlKind::Edit);
    AddControl(IDC_POS_Z_UNIT, ControlKind::Static);
    AddControl(0, ControlKind::Static, "Z坐标");
    AddControl(IDC_POS_Y, ControlKind::Edit);
    AddControl(IDC_POS_Y_UNIT, ControlKind::Static);
    AddControl(0, ControlKind::Static, "X轴的角度");
    AddControl(IDC_ROT_X, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "Y轴的角度");
    AddControl(IDC_ROT_Z, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "Z轴的角度");
    AddControl(IDC_ROT_Y, ControlKind::Edit);
    disabled(IDC_DATA_FILE, ControlKind::Button, "data file >>");
    for (int n = 1; n <= 5; ++n)
        disabled(kDataFileButtons[n], ControlKind::Button,
                 n < 5 ? FormatString("data file%d >>", n) : CString("data file5>>"));
    // The button table ends at 4, so the fifth id is taken from the enum directly.
    for (int n = 1; n <= 5; ++n)
        disabled(n <= 4 ? kCommandFileButtons[n] : UINT(IDC_COMMAND_FILE5), ControlKind::Button,
                 FormatString("command file%d>>", n));
    disabled(IDC_3D_FILE, ControlKind::Button, "3D file >>");
    disabled(IDC_DXF_FILE, ControlKind::Button, "read DXF file");
    disabled(IDC_DXF_WRITE, ControlKind::Button, "DXF的写入");
    disabled(IDC_DLL_EDIT, ControlKind::Button, "edit dll>>");
    disabled(IDC_GROUP_NO_LABEL, ControlKind::Static, "group");
    disabled(IDC_GROUP_NO, ControlKind::Edit, "");

    OnCommandId(IDC_DATA_FILE, [this] { OnDataFileButton(0); });
    // n is captured by value because the handler runs long after the loop has ended.
    for (int n = 1; n <= 5; ++n) OnCommandId(kDataFileButtons[n], [this, n] { OnDataFileButton(n); });
    for (int n = 1; n <= 4; ++n) OnCommandId(kCommandFileButtons[n], [this, n] { OnCommandFileButton(n); });
    OnCommandId(IDC_3D_FILE, [this] { On3DFileButton(); });
    OnCommandId(IDC_DXF_FILE, [this] { OnDXFButton(); });
    OnCommandId(IDC_DXF_WRITE, [this] {
        // Tests the same flag that enables the button, and also needs an owner, since the element
        // does the writing.
        if (m_bDXFLoaded && m_pOwner) m_pOwner->ExportDxfDrawing();
    });
}

void CGeneralDialogPage1::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_SWITCH, m_bSwitch);
    // This check box is exchanged twice: its state here and its caption further down through
    // m_strLimitLabel.
    DDX_Check(pDX, IDC_LIMIT, m_bLimit);
    DDX_Check(pDX, IDC_LOCK, m_bLocked);
    DDX_Check(pDX, IDC_RANDOM, m_bRandom);
    DDX_Check(pDX, IDC_DOUBLE_MODE, m_bDoubleMode);
    DDX_Check(pDX, IDC_CHECK5, m_bCheck5);
    DDX_Check(pDX, IDC_OPTION, m_bOption);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_CLASS, m_strClass);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_SPEED1_LABEL, m_strSpeed1Label);
    DDX_Text(pDX, IDC_SPEED2_LABEL, m_strSpeed2Label);
    DDX_Text(pDX, IDC_CODE_LABEL, m_strCodeLabel);
    DDX_Text(pDX, IDC_CODE, m_strCode);
    // Unit labels are numbered in screen order, not by member name: 1 is X, 2 stands beside
    // m_fPosZ and 3 beside m_fPosY.
    DDX_Text(pDX, IDC_POS_X_UNIT, m_strPositionUnit[1]);
    DDX_Text(pDX, IDC_POS_Z_UNIT, m_strPositionUnit[2]);
    DDX_Text(pDX, IDC_POS_Y_UNIT, m_strPositionUnit[3]);
    DDX_Text(pDX, IDC_UNIT1, m_strUnit1);
    DDX_Text(pDX, IDC_UNIT2, m_strUnit2);
    DDX_Text(pDX, IDC_LIMIT, m_strLimitLabel);
    DDX_Text(pDX, IDC_POS_X, m_fPosX);
    DDX_Text(pDX, IDC_POS_Y, m_fPosY);
    DDX_Text(pDX, IDC_POS_Z, m_fPosZ);
    DDX_Text(pDX, IDC_ROT_X, m_fRotX);
    // A range check directly follows the transfer of its own field, so it tests the value just
    // read. Angles may run a full turn either way, so -90 and 270 are both accepted.
    DDV_MinMaxFloat(pDX, m_fRotX, -360.0f, 360.0f);
    DDX_Text(pDX, IDC_ROT_Y, m_fRotY);
    DDV_MinMaxFloat(pDX, m_fRotY, -360.0f, 360.0f);
    DDX_Text(pDX, IDC_ROT_Z, m_fRotZ);
    DDV_MinMaxFloat(pDX, m_fRotZ, -360.0f, 360.0f);
    DDX_Text(pDX, IDC_SPEED1, m_fSpeed1);
    DDV_MinMaxFloat(pDX, m_fSpeed1, 0.0f, 12000.0f);
    DDX_Text(pDX, IDC_SPEED2, m_fSpeed2);
    DDV_MinMaxFloat(pDX, m_fSpeed2, 0.0f, 12000.0f);
    DDX_Text(pDX, IDC_GROUP_NO_LABEL, m_strGroupNoLabel);
    DDX_Text(pDX, IDC_GROUP_NO, m_fGroupNo);
}

// Applies the shown flags and captions, so these must be set before the page opens; changing a
// flag afterwards does not alter a row by itself.
BOOL CGeneralDialogPage1::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableControl(IDC_SWITCH, m_bSwitchShown);
    EnableControl(IDC_SPEED1_LABEL, m_bSpeed1Shown);
    EnableControl(IDC_SPEED1, m_bSpeed1Shown);
    EnableControl(IDC_UNIT1, m_bUnit1Shown);
    EnableControl(IDC_SPEED2_LABEL, m_bSpeed2Shown);
    EnableControl(IDC_SPEED2, m_bSpeed2Shown);
    EnableControl(IDC_UNIT2, m_bUnit2Shown);
    EnableControl(IDC_CODE_LABEL, m_bCodeShown);
    EnableControl(IDC_CODE, m_bCodeShown);
    EnableControl(IDC_CHECK5, m_bCheck5Shown);
    EnableControl(IDC_CHECK5_LABEL, m_bCheck5Shown);
    EnableControl(IDC_LIMIT, m_bLimitShown);
    if (m_bLimitShown) SetDlgItemText(IDC_LIMIT, m_strLimitLabel);
    EnableControl(IDC_RANDOM, m_bRandomShown);
    EnableControl(IDC_DATA_FILE, m_bDataFileShown);
    EnableControl(IDC_3D_FILE, m_b3DFileShown);
    // Two flags can enable this box, but only m_bDoubleModeCheckShown also replaces its caption
    // below.
    EnableControl(IDC_DOUBLE_MODE, m_bDoubleModeShown || m_bDoubleModeCheckShown);
    EnableControl(IDC_DXF_FILE, m_bDXFShown);
    for (int n = 1; n <= 4; ++n) EnableControl(kCommandFileButtons[n], m_bCommandFileShown[n]);
    for (int n = 1; n <= 5; ++n) EnableControl(kDataFileButtons[n], m_bDataFileNShown[n]);
    EnableControl(IDC_DLL_EDIT, m_bDllEditShown);
    EnableControl(IDC_OPTION, m_bOptionShown);
    EnableControl(IDC_POS_X_UNIT, m_bPositionUnitShown[1]);
    EnableControl(IDC_POS_Z_UNIT, m_bPositionUnitShown[2]);
    EnableControl(IDC_POS_Y_UNIT, m_bPositionUnitShown[3]);

    // Captions are set just for the rows that are shown; the others keep the text given in the
    // constructor.
    for (int n = 1; n <= 4; ++n)
        if (m_bCommandFileShown[n]) SetDlgItemText(kCommandFileButtons[n], m_strCommandFileLabel[n]);
    for (int n = 1; n <= 5; ++n)
        if (m_bDataFileNShown[n]) SetDlgItemText(kDataFileButtons[n], m_strDataFileLabel[n]);
    if (m_bOptionShown) SetDlgItemText(IDC_OPTION, m_strOptionLabel);
    if (m_bDoubleModeCheckShown) SetDlgItemText(IDC_DOUBLE_MODE, m_strDoubleModeLabel);
    // An empty label leaves the built-in caption in place.
    if (m_bCheck5Shown && !m_strCheck5Label.IsEmpty()) SetDlgItemText(IDC_CHECK5_LABEL, m_strCheck5Label);
    EnableControl(IDC_GROUP_NO_LABEL, m_bGroupNoShown != 0);
    EnableControl(IDC_GROUP_NO, m_bGroupNoShown != 0);
    Show3DAndDXFButtons();
    return TRUE;
}

// Brings both buttons and the DXF write button in line with the two loaded flags. The flag setters
// do not touch the controls, so the toggle handlers call this after changing a flag.
void CGeneralDialogPage1::Show3DAndDXFButtons() {
    SetDlgItemText(IDC_3D_FILE, StringOf(m_b3DLoaded ? kStrDrop3DFile : kStr3DFile));
    SetDlgItemText(IDC_DXF_FILE, StringOf(m_bDXFLoaded ? kStrDropDXF : kStrDXFFile));
    EnableControl(IDC_DXF_WRITE, m_bDXFLoaded != 0);
}

void CGeneralDialogPage1::OnDataFileButton(int index) {
    // "MemFree" in the extension member is a command, not a file type: button 1 then opens no
    // picker and asks the owner to release memory with index 0.
    if (index == 1 && m_strDataFileExt == "MemFree") {
        if (m_pOwner) m_pOwner->ReleaseMemory(0, &m_strDataFileN[1]);
        return;
    }
    if (m_strDataFileExt.IsEmpty()) m_strDataFileExt = "dat";
    CString ext = m_strDataFileExt;
    // A reference, so the assignment below changes the page's own member, and the owner can be
    // given that member's address.
    CString& member = index == 0 ? m_strDataFile : m_strDataFileN[index];
    CString path;
    // Cancelling leaves the path, the owner and the extension member as they are at this point.
    if (!PickDataFile(*this, ext, member, path, nullptr, m_strFileFolder)) return;
    member = path;
    if (FileExtensionOf(path) != ext) {
        // A refused file stays in the row; the element is not told of it.
        MessageBox(kInvalidFileNameText);
    } else {
        if (m_pOwner) {
            // The unnumbered button reports by the key "DataFile"; a numbered one passes its index
            // and the address of its path, so button 3 calls ReleaseMemory with 3 and
            // &m_strDataFileN[3].
            if (index == 0) m_pOwner->GetDataFileName("DataFile", member);
            else m_pOwner->ReleaseMemory(index, &member);
        }
    }
    // The extension serves one completed choice, except for button 1. With "csv" set, a choice
    // through button 2 clears it and the next press asks for "dat"; after button 1 it is still
    // "csv".
    if (index != 1) m_strDataFileExt.Empty();
}

// Takes an index from 1 to 4. In contrast to the data files, the path is stored after the
// extension has passed, so a refused file leaves the previous name in place.
void CGeneralDialogPage1::OnCommandFileButton(int index) {
    CString path;
    if (!PickDataFile(*this, "dat", m_strCommandFile[index], path, "data files (*.dat)|*.dat|All Files (*.*)|*.*||",
                      m_strFileFolder))
        return;
    CString ext = FileExtensionOf(path);
    if (ext != "dat" && ext != "DAT") {
        MessageBox(kInvalidFileNameText);
        return;
    }
    m_strCommandFile[index] = path;
    // The key carries the button number, for example "CommandFile3" for index 3.
    if (m_pOwner) m_pOwner->GetDataFileName(FormatString("CommandFile%d", index), path);
}

// The 3D model and the DXF drawing exclude each other. Neither toggle forgets the owner, so the
// file buttons keep reporting to the element.
void CGeneralDialogPage1::On3DFileButton() {
    // With a model loaded the button works as a drop button: it clears both flags without opening
    // a picker and leaves m_str3DFile unchanged.
    if (m_b3DLoaded) {
        SetDXFState(0, m_pOwner);
        Set3DFileState(0);
        Show3DAndDXFButtons();
        return;
    }
    CString path;
    if (!PickFileWithExtension(*this, "bmf", "*.bmf", "bmf files (*.bmf)|*.bmf|All Files (*.*)|*.*||", path,
                               m_strFileFolder))
        return;
    m_str3DFile = path;
    if (FileExtensionOf(path) != "bmf") {
        MessageBox(kInvalidFileNameText);
        m_str3DFile.Empty();
        // A refused file clears the path and the 3D flag but not the DXF flag, so a drawing that
        // was loaded stays loaded.
        Set3DFileState(0);
    } else {
        Set3DFileState(1);
        SetDXFState(0, m_pOwner);
    }
    Show3DAndDXFButtons();
}

// Mirrors On3DFileButton: a press drops a loaded drawing, otherwise it asks for one. The 3D flag
// is cleared only after the extension has passed, so a refused drawing does not cost the user a
// loaded model.
void CGeneralDialogPage1::OnDXFButton() {
    if (m_bDXFLoaded) {
        SetDXFState(0, m_pOwner);
        Set3DFileState(0);
        Show3DAndDXFButtons();
        return;
    }
    CString path;
    if (!PickFileWithExtension(*this, "dxf", "*.dxf", "dxf files (*.dxf)|*.dxf|All Files (*.*)|*.*||", path,
                               m_strFileFolder))
        return;
    m_strDXFFile = path;
    CString ext = FileExtensionOf(path);
    if (ext != "dxf" && ext != "DXF") {
        MessageBox(kInvalidFileNameText);
        m_strDXFFile.Empty();
        SetDXFState(0, m_pOwner);
    } else {
        Set3DFileState(0);
        SetDXFState(1, m_pOwner);
    }
    Show3DAndDXFButtons();
}
