/*
 * Builds the basic settings page and carries its values between a pattern, the page's members and
 * the controls. LoadPattern copies the pattern into the members, DoDataExchange moves them to and
 * from the controls, and StorePattern copies them back. When the user leaves the page,
 * OnKillActive first pulls the controls into the members and then lets Validate judge them. The
 * fifteen column numbers run through parallel tables for field, label and control ID, which share
 * one index.
 */
#include "logic/picking/PickingPatternDefPage1.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "logic/picking/PickingPatternInfo.h"

KX_IMPLEMENT_DYNCREATE(CPickingPatternDefPage1, CObject)

namespace {

// The refusal messages that Validate loads by ID.
const StringTableEntry kDefPage1Strings[] = {
    {CPickingPatternDefPage1::IDS_UNIT_ID_START, nullptr,
     "处理单位是ID的情况，批处理开始要选择文件顺序(有要求)、文件顺序(无要求)、ID要求中的一个。"},
    {CPickingPatternDefPage1::IDS_MULTI_JOB, nullptr, "只有处理单位是ID的情况，才可以指定多元化工作。"},
    {CPickingPatternDefPage1::IDS_REPEAT_END, nullptr,
     "处理单位ID是连续作业区分或ID的时候，可以指定批处理结束的反复作业。"},
};
// A namespace-scope object, so the table is handed over during static initialization, before a
// page asks for a message. The count is computed, so a new entry needs no change here.
const StringTableRegistrar kRegisterDefPage1Strings(kDefPage1Strings,
                                                    sizeof(kDefPage1Strings) / sizeof(kDefPage1Strings[0]));

// The pattern's column fields, in the order of the page's column edits.
int CPickingPatternInfo::* const kColumnFields[CPickingPatternDefPage1::kColumnCount] = {
    &CPickingPatternInfo::m_nColID,
    &CPickingPatternInfo::m_nColBunkiCode,
    &CPickingPatternInfo::m_nColShiwakeCode,
    &CPickingPatternInfo::m_nColRenzokuSagyouKubun,
    &CPickingPatternInfo::m_nColLocationA,
    &CPickingPatternInfo::m_nColLocationB,
    &CPickingPatternInfo::m_nColSagyouKubun1,
    &CPickingPatternInfo::m_nColSagyouKubun2,
    &CPickingPatternInfo::m_nColSagyouKubun3,
    &CPickingPatternInfo::m_nColLocationAOrder,
    &CPickingPatternInfo::m_nColLocationBOrder,
    &CPickingPatternInfo::m_nColSyouhinCode,
    &CPickingPatternInfo::m_nColBaraCount,
    &CPickingPatternInfo::m_nColOuterCount,
    &CPickingPatternInfo::m_nColSyuukeiKubun,
};
// Index k must mean the same item here, in kColumnFields, in kColumnIds and in m_nColumns. Moving
// an entry in one table alone would show or store a number under the wrong item.
const char* const kColumnLabels[CPickingPatternDefPage1::kColumnCount] = {
    "ID", "分流码", "分类码", "连续作业区分", "位置A", "位置B", "作业区分1", "作业区分2",
    "作业区分3", "位置A移动顺序", "位置B移动顺序", "商品码", "散货数", "大号捆包箱数", "集計区分",
};

}  // namespace

// The IDs cannot be computed from the index: entry 12, the loose count, is 1404 and entry 13, the
// outer count, is 1403.
const UINT CPickingPatternDefPage1::kColumnIds[kColumnCount] = {1947, 1392, 1393, 1394, 1395, 1396, 1397, 1398,
                                                                1399, 1400, 1401, 1402, 1404, 1403, 1405};

CPickingPatternDefPage1::CPickingPatternDefPage1() : CPropertyPage(IDD, "基本定义") {
    AddControl(0, ControlKind::GroupBox, "处理单位", {7, 7, 167, 57});
    // The group style opens a radio group, and the order of the buttons in it gives the stored
    // value: 0, 1 and 2 match UNIT_RENZOKU, UNIT_ID and UNIT_ROUTER.
    AddControl(IDC_UNIT_RENZOKU, ControlKind::Radio, "连续作业区分", {13, 19, 160, 29}, StyleGroup);
    AddControl(IDC_UNIT_ID, ControlKind::Radio, "ID", {13, 31, 160, 41});
    AddControl(IDC_UNIT_ROUTER, ControlKind::Radio, "作业要求路由器（继续拣选）", {13, 43, 160, 53});
    // The batch starts in the order the pattern numbers them.
    AddControl(0, ControlKind::GroupBox, "批处理开始", {7, 61, 167, 121});
    AddControl(IDC_START_FILE_REQUESTED, ControlKind::Radio, "文件顺序(有要求)", {13, 73, 160, 83}, StyleGroup);
    // Control 1010 stands second although its ID is the highest of the four. Position counts, not
    // ID: this button is 1, the ID request 2 and the last one 3, which is START_RENZOKU.
    AddControl(IDC_START_FILE_UNREQUESTED, ControlKind::Radio, "文件顺序（无要求)", {13, 85, 160, 95});
    AddControl(IDC_START_ID, ControlKind::Radio, "ID要求", {13, 97, 160, 107});
    AddControl(IDC_START_RENZOKU, ControlKind::Radio, "连续作业区分要求", {13, 109, 160, 119});
    // The group style here also ends the radio group above.
    AddControl(IDC_LOCATION_A_TM, ControlKind::Check, "位置A是TM的区域", {7, 127, 167, 137}, StyleGroup);
    AddControl(IDC_LOCATION_B_TM, ControlKind::Check, "位置B是TM的区域", {7, 139, 167, 149});
    // The check box has no caption of its own; the edit and the static text beside it complete the
    // line.
    AddControl(IDC_ITEM_TM, ControlKind::Check, "", {7, 151, 17, 161});
    AddControl(IDC_TM_ITEM, ControlKind::Edit, "", {19, 151, 39, 161});
    AddControl(0, ControlKind::Static, "项目是TM的作业要求组合", {42, 151, 167, 161});
    AddControl(0, ControlKind::GroupBox, "批处理结束", {7, 167, 167, 191});
    AddControl(IDC_END_NORMAL, ControlKind::Radio, "通常", {13, 177, 80, 187}, StyleGroup);
    AddControl(IDC_END_REPEAT, ControlKind::Radio, "反复", {85, 177, 160, 187});
    AddControl(0, ControlKind::GroupBox, "项目定义", {175, 7, 345, 199});
    AddControl(0, ControlKind::Static, "项目号", {300, 15, 340, 25});
    for (int k = 0; k < kColumnCount; ++k) {
        // Rows are 11 units apart. The last, k = 14, spans 181 to 191 and fits the box that ends
        // at 199; a sixteenth would reach 202 and need a taller box.
        const int y = 27 + 11 * k;
        AddControl(0, ControlKind::Static, kColumnLabels[k], {181, y, 295, y + 10});
        AddControl(kColumnIds[k], ControlKind::Edit, "", {300, y, 340, y + 10});
    }
    AddControl(0, ControlKind::GroupBox, "项目最大数", {175, 203, 255, 223});
    AddControl(IDC_ITEM_MAX, ControlKind::Edit, "", {181, 211, 249, 221});
    AddControl(0, ControlKind::GroupBox, "多数作业类型", {260, 203, 345, 223});
    AddControl(IDC_MULTI_JOB, ControlKind::Check, "多数作业", {266, 211, 340, 221});
}

// Fills the members and leaves the controls alone; the values appear with the next data exchange
// towards the controls.
void CPickingPatternDefPage1::LoadPattern(const CPickingPatternInfo& pattern) {
    m_nProcessUnit = pattern.m_nProcessUnit;
    m_nBatchStart = pattern.m_nBatchStart;
    m_bLocationAIsTMArea = pattern.m_bLocationAIsTMArea;
    m_bLocationBIsTMArea = pattern.m_bLocationBIsTMArea;
    m_bItemIsTMJobRequest = pattern.m_bItemIsTMJobRequest;
    m_nTMJobRequestItem = pattern.m_nTMJobRequestItem;
    // Each table entry is a pointer to member, applied here to the pattern at hand.
    for (int k = 0; k < kColumnCount; ++k) m_nColumns[k] = pattern.*kColumnFields[k];
    m_nItemMaxCount = pattern.m_nItemMaxCount;
    m_nMultiJob = pattern.m_nMultiJob;
    m_nBatchEnd = pattern.m_nBatchEnd;
}

// Stores the members as the last exchange left them, so edits still sitting in the controls are
// not included.
void CPickingPatternDefPage1::StorePattern(CPickingPatternInfo& pattern) const {
    pattern.m_nProcessUnit = m_nProcessUnit;
    pattern.m_nBatchStart = m_nBatchStart;
    pattern.m_bLocationAIsTMArea = m_bLocationAIsTMArea;
    pattern.m_bLocationBIsTMArea = m_bLocationBIsTMArea;
    pattern.m_bItemIsTMJobRequest = m_bItemIsTMJobRequest;
    pattern.m_nTMJobRequestItem = m_nTMJobRequestItem;
    for (int k = 0; k < kColumnCount; ++k) pattern.*kColumnFields[k] = m_nColumns[k];
    pattern.m_nItemMaxCount = m_nItemMaxCount;
    pattern.m_nMultiJob = m_nMultiJob;
    pattern.m_nBatchEnd = m_nBatchEnd;
}

void CPickingPatternDefPage1::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // Radio groups are named by their first button, and the member receives the position of the
    // chosen one.
    DDX_Radio(pDX, IDC_UNIT_RENZOKU, m_nProcessUnit);
    DDX_Radio(pDX, IDC_START_FILE_REQUESTED, m_nBatchStart);
    DDX_Check(pDX, IDC_LOCATION_A_TM, m_bLocationAIsTMArea);
    DDX_Check(pDX, IDC_LOCATION_B_TM, m_bLocationBIsTMArea);
    DDX_Check(pDX, IDC_ITEM_TM, m_bItemIsTMJobRequest);
    DDX_Text(pDX, IDC_TM_ITEM, m_nTMJobRequestItem);
    for (int k = 0; k < kColumnCount; ++k) DDX_Text(pDX, kColumnIds[k], m_nColumns[k]);
    DDX_Text(pDX, IDC_ITEM_MAX, m_nItemMaxCount);
    DDX_Check(pDX, IDC_MULTI_JOB, m_nMultiJob);
    DDX_Radio(pDX, IDC_END_NORMAL, m_nBatchEnd);
}

CString CPickingPatternDefPage1::Validate() const {
    // The rules run in order and the first one broken is reported. With the router unit, multiple
    // jobs and a repeated end, the multi-job message comes first and the repeat message waits
    // until that is cleared.
    if (m_nProcessUnit == UNIT_ID && m_nBatchStart == START_RENZOKU) return LoadUiString(IDS_UNIT_ID_START);
    if (m_nProcessUnit != UNIT_ID && m_nMultiJob) return LoadUiString(IDS_MULTI_JOB);
    // Batch end 1 is the second radio button of its group, the repeated end.
    if (m_nBatchEnd == 1 && m_nProcessUnit == UNIT_ROUTER) return LoadUiString(IDS_REPEAT_END);
    return CString();
}

BOOL CPickingPatternDefPage1::OnKillActive() {
    // Validate looks at the members, so the controls must be read first. If the exchange fails,
    // the page stays without a rule being checked.
    if (!UpdateData(TRUE)) return FALSE;
    const CString message = Validate();
    if (message.IsEmpty()) return TRUE;
    MessageBox(message.c_str());
    return FALSE;
}
