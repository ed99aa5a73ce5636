/*
 * Builds a device's property page from a control table, moves its values between controls and
 * members, and runs the two dialogs for the barcode file. The constructor creates the controls and
 * binds the three commands; DoDataExchange is the one place where members and controls are paired.
 * The file controls follow m_bUseBarcodeFile, so that member has to be up to date before they are
 * enabled or disabled. The file picker changes the file name and the format dialog changes the
 * flags, in both cases only after the user confirms.
 */
#include "logic/rules/IntelligentDevice2PropertyPage.h"

#include <filesystem>
#include <system_error>

#include "comm/FileFormatDialog.h"
#include "fw/ui/DataExchange.h"
#include "propsheet/PageTemplate.h"
#include "propsheet/PropertyPageFiles.h"

KX_IMPLEMENT_DYNCREATE(CIntelligentDevice2PropertyPage, CObject)

namespace {

using P = CIntelligentDevice2PropertyPage;
// Labels and group boxes have id 0 because no code addresses them. StyleGroup marks the first
// radio button of each set and so separates device type from switch type; without it the five
// buttons would act as one set.
const PageControl kControls[] = {
    {0, ControlKind::GroupBox, "设备类型", {}, 0},
    {P::IDC_TYPE_NORMAL, ControlKind::Radio, "通常", {}, StyleGroup},
    {P::IDC_TYPE_SWITCH, ControlKind::Radio, "切换", {}, 0},
    {P::IDC_TYPE_DIVIDE, ControlKind::Radio, "分割", {}, 0},
    {0, ControlKind::GroupBox, "切换类型", {}, 0},
    {P::IDC_SWITCH_PRIORITY, ControlKind::Radio, "优先顺序", {}, StyleGroup},
    {P::IDC_SWITCH_CONNECTION, ControlKind::Radio, "连接顺序", {}, 0},
    {0, ControlKind::Static, "分割数( 形状 ）", {}, 0},
    {P::IDC_DIVISION, ControlKind::Edit, "", {}, 0},
    {P::IDC_USE_BARCODE_FILE, ControlKind::Check, "生成文件", {}, 0},
    {P::IDC_BARCODE_FILE, ControlKind::Edit, "", {}, 0},
    {P::IDC_FORMAT, ControlKind::Button, "format", {}, 0},
    {P::IDC_REF, ControlKind::Button, "Ref", {}, 0},
    {0, ControlKind::Static, "输出量\n( Out )", {}, 0},
    {P::IDC_OUT, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "输送能力\n( Capacity )", {}, 0},
    {P::IDC_CAPACITY, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "UNIT/秒", {}, 0},
    {0, ControlKind::Static, "保有量\n( Hold )", {}, 0},
    {P::IDC_HOLD, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "保有上限\n( Hold_H )", {}, 0},
    {P::IDC_HOLD_H, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "保有下限\n( Hold_L )", {}, 0},
    {P::IDC_HOLD_L, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "全保有量\n( Net_hold )", {}, 0},
    {P::IDC_NET_HOLD, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "输出量总值\n(Sum)", {}, 0},
    {P::IDC_SUM, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "输入货品变换系数\n( Convert_in )", {}, 0},
    {P::IDC_CONVERT_IN, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "输出货品变换系数\n( Convert_out )", {}, 0},
    {P::IDC_CONVERT_OUT, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "输入优先顺序\n( Priority_in )", {}, 0},
    {P::IDC_PRIORITY_IN, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "输出优先顺序\n( Priority_out )", {}, 0},
    {P::IDC_PRIORITY_OUT, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "未发生货品累计数\n( Ungen_count )", {}, 0},
    {P::IDC_UNGEN_SUM, ControlKind::Edit, "", {}, 0},
    {P::IDC_IN_FLAG, ControlKind::Check, "可输入标记( In_flag )", {}, 0},
    {P::IDC_OUT_FLAG, ControlKind::Check, "可输出标记( Out_flag )", {}, 0},
    {P::IDC_SUM_FLAG, ControlKind::Check, "可计算输出量标记( Sum_flag )", {}, 0},
    {P::IDC_UNGEN_FLAG, ControlKind::Check, "未发生部分删除标志( Ungen_flag )", {}, 0},
    {P::IDC_SINK, ControlKind::Check, "保有值自动减少标记( Sink_flag )", {}, 0},
    {0, ControlKind::Static, "属性输送能力\n( Prop_capacity )", {}, 0},
    {P::IDC_PROP_CAPACITY, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "UNIT/秒", {}, 0},
    {0, ControlKind::Static, "属性输入货品变换系数\n( Prop_convert_in )", {}, 0},
    {P::IDC_PROP_CONVERT_IN, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "属性输出货品变换系数\n( Prop_convert_out )", {}, 0},
    {P::IDC_PROP_CONVERT_OUT, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "条形码\n( Barcode )", {}, 0},
    {P::IDC_BARCODE, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "属性条形码\n( Prop_barcode )", {}, 0},
    {P::IDC_PROP_BARCODE, ControlKind::Edit, "", {}, 0},
    {P::IDC_HOLD_INCLUDES_INPUT, ControlKind::Check, "把输入缓存作保有量", {}, 0},
    {P::IDC_HOLD_INCLUDES_UNGEN, ControlKind::Check, "把输出缓存作保有量", {}, 0},
    {0, ControlKind::Static, "未发生货物数量最大值\n(Ungen_max)", {}, 0},
    {P::IDC_UNGEN_MAX, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "未发生货物数值\n(Ungen_work)", {}, 0},
    {P::IDC_UNGEN_WORK, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "未输入变换数量最大值\n(In_max)", {}, 0},
    {P::IDC_IN_MAX, ControlKind::Edit, "", {}, 0},
    {0, ControlKind::Static, "未输入变换货物数值\n(In_work)", {}, 0},
    {P::IDC_IN_WORK, ControlKind::Edit, "", {}, 0},
};

// The edits whose values are shown, not applied.
const UINT kShownOnly[] = {P::IDC_OUT,      P::IDC_CAPACITY,   P::IDC_HOLD,        P::IDC_NET_HOLD,
                           P::IDC_SUM,      P::IDC_CONVERT_IN, P::IDC_CONVERT_OUT, P::IDC_UNGEN_WORK,
                           P::IDC_IN_WORK,  P::IDC_BARCODE};

}  // namespace

// The controls have to be added first, since the loop after it looks them up by id to make them
// read-only.
CIntelligentDevice2PropertyPage::CIntelligentDevice2PropertyPage() : CPropertyPage(IDD, "要素/控制") {
    AddPageControls(*this, kControls);
    for (UINT id : kShownOnly)
        if (DialogControl* c = GetControl(id)) c->style |= StyleReadOnly;
    OnCommandId(IDC_USE_BARCODE_FILE, [this] { OnUseBarcodeFile(); });
    OnCommandId(IDC_REF, [this] { OnRef(); });
    OnCommandId(IDC_FORMAT, [this] { OnFormat(); });
}

// Runs in both directions: members to controls when the page is shown, controls to members on
// UpdateData(TRUE). The read-only edits take part too, so their members are read back with the
// text on show. A new input control needs a line here, or its value never reaches a member.
void CIntelligentDevice2PropertyPage::DoDataExchange(CDataExchange* pDX) {
    // Only the first button of a set is named, and the member holds the position within the set:
    // for the device type 0 is "通常", 1 is "切换" and 2 is "分割".
    DDX_Radio(pDX, IDC_TYPE_NORMAL, m_nDeviceType);
    DDX_Radio(pDX, IDC_SWITCH_PRIORITY, m_nSwitchType);
    DDX_Text(pDX, IDC_DIVISION, m_nDivision);
    DDX_Text(pDX, IDC_BARCODE_FILE, m_strBarcodeFile);
    DDX_Text(pDX, IDC_OUT, m_dOut);
    DDX_Text(pDX, IDC_CAPACITY, m_dCapacity);
    DDX_Text(pDX, IDC_HOLD, m_dHold);
    DDX_Text(pDX, IDC_HOLD_H, m_dHoldH);
    DDX_Text(pDX, IDC_HOLD_L, m_dHoldL);
    DDX_Text(pDX, IDC_NET_HOLD, m_dNetHold);
    DDX_Text(pDX, IDC_SUM, m_dSum);
    DDX_Text(pDX, IDC_CONVERT_IN, m_dConvertIn);
    DDX_Text(pDX, IDC_CONVERT_OUT, m_dConvertOut);
    DDX_Text(pDX, IDC_PRIORITY_IN, m_nPriorityIn);
    DDX_Text(pDX, IDC_PRIORITY_OUT, m_nPriorityOut);
    DDX_Text(pDX, IDC_UNGEN_SUM, m_nUngenSum);
    DDX_Check(pDX, IDC_IN_FLAG, m_bInFlag);
    DDX_Check(pDX, IDC_OUT_FLAG, m_bOutFlag);
    DDX_Check(pDX, IDC_SUM_FLAG, m_bSumFlag);
    DDX_Check(pDX, IDC_UNGEN_FLAG, m_bUngenFlag);
    DDX_Check(pDX, IDC_SINK, m_bSink);
    DDX_Text(pDX, IDC_PROP_CAPACITY, m_dPropCapacity);
    DDX_Text(pDX, IDC_PROP_CONVERT_IN, m_dPropConvertIn);
    DDX_Text(pDX, IDC_PROP_CONVERT_OUT, m_dPropConvertOut);
    DDX_Text(pDX, IDC_BARCODE, m_strBarCode);
    DDX_Text(pDX, IDC_PROP_BARCODE, m_strPropBarCode);
    DDX_Check(pDX, IDC_USE_BARCODE_FILE, m_bUseBarcodeFile);
    DDX_Check(pDX, IDC_HOLD_INCLUDES_INPUT, m_bHoldIncludesInput);
    DDX_Check(pDX, IDC_HOLD_INCLUDES_UNGEN, m_bHoldIncludesUngen);
    DDX_Text(pDX, IDC_UNGEN_MAX, m_nUngenMax);
    DDX_Text(pDX, IDC_UNGEN_WORK, m_dUngenWork);
    DDX_Text(pDX, IDC_IN_MAX, m_nInMax);
    DDX_Text(pDX, IDC_IN_WORK, m_dInWork);
}

// Enabling the file controls here makes them match the value the page opens with, before the user
// has clicked the check.
BOOL CIntelligentDevice2PropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableFileControls();
    return TRUE;
}

void CIntelligentDevice2PropertyPage::EnableFileControls() {
    // Reads the member and not the check box, so a caller reacting to a click has to fetch the
    // controls first.
    const bool on = m_bUseBarcodeFile != 0;
    for (UINT id : {IDC_FORMAT, IDC_REF, IDC_BARCODE_FILE}) EnableControl(id, on);
}

void CIntelligentDevice2PropertyPage::OnUseBarcodeFile() {
    // Without this the member would still hold the state from before the click, and the controls
    // would be switched the wrong way. It takes over all other fields of the page as well.
    UpdateData(TRUE);
    EnableFileControls();
}

void CIntelligentDevice2PropertyPage::OnRef() {
    const CString ext = "dat";
    // The filter is made of pairs of shown text and pattern, closed by a double bar; the first
    // pair reads "data files(*.dat)|*.dat".
    const CString filter = "data files(*." + ext + ")|*." + ext + "|All Files (*.*)|*.*||";
    // The proposed name is the current file's title.
    CString title = m_strBarcodeFile;
    // Either kind of slash may separate folders, so the later of the two counts. The folder is cut
    // off before the extension, because a folder name may contain a dot: "set.1/boxes" gives
    // "boxes", and "in\boxes.v2.dat" gives "boxes.v2".
    const int slash = std::max(title.ReverseFind('/'), title.ReverseFind('\\'));
    if (slash >= 0) title = title.Mid(slash + 1);
    const int dot = title.ReverseFind('.');
    if (dot >= 0) title = title.Left(dot);
    std::error_code error;
    // A file picker can change the working directory of the whole process, which would break
    // relative paths elsewhere, so it is saved here and put back before any return. The error_code
    // forms do not throw; if the directory could not be read, nothing is put back.
    const std::filesystem::path saved = std::filesystem::current_path(error);
    CString path;
    const bool chosen = PickFileWithExtension(*this, ext, title, filter.c_str(), path, m_strFileFolder);
    if (!error) std::filesystem::current_path(saved, error);
    if (!chosen) return;
    // The "All Files" filter and a typed name both allow other extensions, so the result is
    // checked again; on a mismatch the earlier file name stays.
    if (FileExtensionOf(path) != ext) {
        MessageBox(kInvalidFileNameText);
        return;
    }
    m_strBarcodeFile = path;
    // The edit has to change together with the member, or the next UpdateData(TRUE) would bring
    // the old name back. Writing just this one control leaves unsaved input in the others alone.
    SetDlgItemText(IDC_BARCODE_FILE, path);
}

// The dialog works on copies of the base text, item names, availability and flags. Only the flags
// come back, and only on OK; any other way out leaves the page as it was.
void CIntelligentDevice2PropertyPage::OnFormat() {
    CFileFormatDialog dialog(this);
    dialog.m_strBase = m_strFormatBase;
    for (int i = 0; i < kFormatItems; ++i) {
        dialog.m_strItemName[i] = m_strFormatTexts[i];
        dialog.m_bAvailable[i] = m_FormatEnabled[i];
        dialog.m_bItem[i] = m_FormatFlags[i];
    }
    if (dialog.DoModal() != IDOK) return;
    for (int i = 0; i < kFormatItems; ++i) m_FormatFlags[i] = dialog.m_bItem[i];
}
