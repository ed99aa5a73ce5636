/*
 * Edits the request settings of seven kinds, all handled by the same code through the control
 * table kKinds. SetJobRequestSettings copies the values into members, OnInitDialog shows them, and
 * the command handlers read each change back at once. ApplyToElement then hands the members over
 * without consulting the controls, so a member must be current whenever a handler returns. Job
 * managers are kept as indexes into m_jobManagerNames and turned into names for display only.
 */
#include "propsheet/JobRequestDialogPage.h"

#include <cstdlib>

#include "core/GLElement.h"
#include "fw/ui/DataExchange.h"
#include "propsheet/JobManagerSelectDialog.h"
#include "propsheet/JobRequestSettingsOwner.h"

KX_IMPLEMENT_DYNCREATE(CJobRequestDialogPage, CObject)

const CJobRequestDialogPage::KindControls CJobRequestDialogPage::kKinds[kKindCount] = {
    {1491, 1739, 1740, 1495, 1499, 1506, 1521, 1527}, {1492, 1743, 1741, 1496, 1500, 1507, 1522, 1528},
    {1493, 1744, 1742, 1497, 1501, 1508, 1523, 0},    {1494, 1745, 1746, 1498, 1502, 1509, 1524, 1529},
    {1516, 1747, 1748, 1517, 1518, 1519, 1525, 1530}, {1503, 1749, 1750, 1504, 1505, 1510, 1526, 1531},
    {1511, 1751, 1752, 1512, 1513, 1514, 1532, 1533},
};

namespace {

const char* const kKindCaptions[CJobRequestDialogPage::kKindCount] = {
    "承载物的作业要求",
    "承载物上所载货物的作业要求",
    "承载物上货物变空时的作业要求",
    "补充承载物上所载货物时的作业要求",
    "承载物上货物满载时的作业要求",
    "承载物上所载货物返装完成时的作业要求",
    "拣选结束作业要求",
};
constexpr const char kLineEnd[] = "\r\n";

// The kind whose control of the given member is id; -1 when none.
int KindOf(UINT id, UINT CJobRequestDialogPage::KindControls::*member) {
    // The table uses 0 for a control that a kind lacks, so without this test id 0 would match kind
    // 2's bulkReserve. As an example of a normal match, id 1500 with member reserveTarget gives
    // kind 1.
    if (id == 0) return -1;
    for (int k = 0; k < CJobRequestDialogPage::kKindCount; ++k)
        if (CJobRequestDialogPage::kKinds[k].*member == id) return k;
    return -1;
}

}  // namespace

CJobRequestDialogPage::CJobRequestDialogPage() : CPropertyPage(IDD, "作业要求设定") {
    for (int k = 0; k < kKindCount; ++k) {
        const KindControls& c = kKinds[k];
        // Kinds 0 to 3 form the upper row and 4 to 6 the lower one. Kind 5 lands in column 1 of
        // row 1, at left 157 and top 157.
        const int left = 7 + (k % 4) * 150, top = 7 + (k / 4) * 150;
        AddControl(0, ControlKind::GroupBox, kKindCaptions[k], {left, top, left + 145, top + 145});
        AddControl(c.enabled, ControlKind::Check, "有效", {left + 6, top + 12, left + 50, top + 21});
        AddControl(c.selectButton, ControlKind::Button, "选择作业管理器", {left + 55, top + 10, left + 140, top + 22});
        AddControl(c.managerBox, ControlKind::Edit, "", {left + 6, top + 25, left + 140, top + 60},
                   StyleMultiLine | StyleReadOnly);
        AddControl(0, ControlKind::GroupBox, "预约设定", {left + 4, top + 64, left + 142, top + 140});
        AddControl(c.reserveEnabled, ControlKind::Check, "有效", {left + 10, top + 75, left + 50, top + 84});
        AddControl(0, ControlKind::Static, "预约对象", {left + 10, top + 89, left + 50, top + 97});
        AddControl(c.reserveTarget, ControlKind::Combo, "", {left + 55, top + 87, left + 138, top + 99}, StyleDropList);
        AddControl(c.useSize, ControlKind::Check, "使用尺寸", {left + 10, top + 103, left + 70, top + 112});
        AddControl(c.useBarcode, ControlKind::Check, "使用条形码", {left + 72, top + 103, left + 140, top + 112});
        if (c.bulkReserve)
            AddControl(c.bulkReserve, ControlKind::Check, "散货预约", {left + 10, top + 116, left + 70, top + 125});
        if (k == 0) AddControl(IDC_PICKING, ControlKind::Check, "拣选", {left + 72, top + 116, left + 140, top + 125});
    }
}

void CJobRequestDialogPage::DoDataExchange(CDataExchange* pDX) {
    for (int k = 0; k < kKindCount; ++k) {
        const KindControls& c = kKinds[k];
        // The reservation target is not exchanged here: OnInitDialog selects it and
        // OnReserveTargetChanged reads it back.
        DDX_Check(pDX, c.enabled, m_bRequestEnabled[k]);
        DDX_Text(pDX, c.managerBox, m_strManagerText[k]);
        DDX_Check(pDX, c.reserveEnabled, m_bReserveEnabled[k]);
        DDX_Check(pDX, c.useSize, m_bUseSize[k]);
        DDX_Check(pDX, c.useBarcode, m_bUseBarcode[k]);
        if (c.bulkReserve) DDX_Check(pDX, c.bulkReserve, m_bBulkReserve[k]);
    }
    // Only kind 0 has a picking box, so the other elements of m_bPicking are left alone.
    DDX_Check(pDX, IDC_PICKING, m_bPicking[0]);
}

void CJobRequestDialogPage::SetJobRequestSettings(const int* enabled, CStringList* selected, const int* picking,
                                                  const int* reserveEnabled, const int* reserveTarget,
                                                  const int* useSize, const int* useBarcode, const int* bulkReserve,
                                                  CStringList* managerNames, CStringList* targetNames) {
    for (int k = 0; k < kKindCount; ++k) {
        m_bRequestEnabled[k] = enabled ? enabled[k] : 0;
        // AddTail appends, so the old entries must go first or a second call would add to them.
        // Copying the entries keeps the caller's lists unchanged while the user edits.
        m_selectedManagers[k].RemoveAll();
        if (selected) m_selectedManagers[k].AddTail(selected[k]);
        m_bReserveEnabled[k] = reserveEnabled ? reserveEnabled[k] : 0;
        m_nReserveTarget[k] = reserveTarget ? reserveTarget[k] : 0;
        m_bUseSize[k] = useSize ? useSize[k] : 0;
        m_bUseBarcode[k] = useBarcode ? useBarcode[k] : 0;
        m_bBulkReserve[k] = bulkReserve ? bulkReserve[k] : 0;
    }
    m_bPicking[0] = picking ? *picking : 0;
    m_jobManagerNames.RemoveAll();
    if (managerNames) m_jobManagerNames.AddTail(*managerNames);
    m_reserveTargetNames.RemoveAll();
    if (targetNames) m_reserveTargetNames.AddTail(*targetNames);
}

BOOL CJobRequestDialogPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int k = 0; k < kKindCount; ++k) {
        const UINT list = kKinds[k].reserveTarget;
        ResetContent(list);
        for (POSITION pos = m_reserveTargetNames.GetHeadPosition(); pos;)
            AddItem(list, m_reserveTargetNames.GetNext(pos).c_str());
        // A target beyond the list shows no selection.
        const int target = m_nReserveTarget[k];
        // A stored target of 5 with three names shows no selection, yet m_nReserveTarget keeps the
        // 5 until the user picks another.
        SetCurSel(list, target >= 0 && target < GetItemCount(list) ? target : -1);
    }
    // The enable states are derived from the members, so they can be set before the values are
    // sent to the controls.
    for (int k = 0; k < kKindCount; ++k) UpdateRequestControls(k);
    for (int k = 0; k < kKindCount; ++k) BuildManagerText(k);
    Invalidate();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CJobRequestDialogPage::OnCommand(UINT id) {
    using K = KindControls;
    // Each lookup goes through one column of the table, so a hit gives both the kind and the sort
    // of control that was used.
    int kind = KindOf(id, &K::enabled);
    if (kind >= 0) {
        OnRequestEnabled(kind);
        return TRUE;
    }
    if ((kind = KindOf(id, &K::reserveEnabled)) >= 0) {
        OnReserveEnabled(kind);
        return TRUE;
    }
    if ((kind = KindOf(id, &K::selectButton)) >= 0) {
        OnSelectManagers(kind);
        return TRUE;
    }
    if (id == IDC_PICKING || KindOf(id, &K::useSize) >= 0 || KindOf(id, &K::useBarcode) >= 0 ||
        KindOf(id, &K::bulkReserve) >= 0) {
        // The flags must reach the members now: BuildManagerText ends with UpdateData(FALSE),
        // which would put an unread tick back to its old state.
        UpdateData(TRUE);
        return TRUE;
    }
    return CPropertyPage::OnCommand(id);
}

BOOL CJobRequestDialogPage::OnChange(UINT id) {
    const int kind = KindOf(id, &KindControls::reserveTarget);
    if (kind < 0) return CPropertyPage::OnChange(id);
    OnReserveTargetChanged(kind);
    return TRUE;
}

void CJobRequestDialogPage::OnRequestEnabled(int kind) {
    UpdateData(TRUE);
    UpdateRequestControls(kind);
}

void CJobRequestDialogPage::OnReserveEnabled(int kind) {
    UpdateData(TRUE);
    UpdateReserveControls(kind);
}

void CJobRequestDialogPage::OnReserveTargetChanged(int kind) {
    UpdateData(TRUE);
    // DoDataExchange leaves the combo out, so its selection is fetched separately.
    m_nReserveTarget[kind] = GetCurSel(kKinds[kind].reserveTarget);
}

void CJobRequestDialogPage::OnSelectManagers(int kind) {
    CJobManagerSelectDialog dialog;
    dialog.SetLists(&m_jobManagerNames, &m_selectedManagers[kind]);
    // The dialog writes straight into m_selectedManagers[kind] on OK. After Cancel the list is
    // unchanged and the text still fits it.
    if (dialog.DoModal() == IDOK) BuildManagerText(kind);
}

void CJobRequestDialogPage::UpdateRequestControls(int kind) {
    const KindControls& c = kKinds[kind];
    const bool on = m_bRequestEnabled[kind] != 0;
    // With the request off, this loop alone disables everything in the reservation group. The
    // manager selection button is not in the list and keeps its state.
    for (UINT id : {c.reserveEnabled, c.useSize, c.useBarcode, c.bulkReserve, c.reserveTarget})
        if (id) EnableControl(id, on);
    if (kind == 0) EnableControl(IDC_PICKING, on);
    // Must follow the loop, which has just enabled the details whatever the reservation box says.
    // With the request on and the reservation off, the reservation box and picking stay enabled
    // while target, size, barcode and bulk are disabled again.
    if (on) UpdateReserveControls(kind);
}

void CJobRequestDialogPage::UpdateReserveControls(int kind) {
    const KindControls& c = kKinds[kind];
    const bool on = m_bReserveEnabled[kind] != 0;
    // reserveEnabled is left out on purpose of use: disabling it here would leave the user no way
    // to turn the reservation back on.
    for (UINT id : {c.useSize, c.useBarcode, c.bulkReserve, c.reserveTarget})
        if (id) EnableControl(id, on);
}

void CJobRequestDialogPage::BuildManagerText(int kind) {
    CString& text = m_strManagerText[kind];
    text.Empty();
    const CStringList& selected = m_selectedManagers[kind];
    if (!selected.IsEmpty()) {
        // One pass over the names: the indexes ascend as the selection dialog writes them.
        POSITION name = m_jobManagerNames.GetHeadPosition();
        // passed counts the names already taken from the list, so the name with a given index has
        // been read when passed equals index + 1.
        int passed = 0;
        for (POSITION pos = selected.GetHeadPosition(); pos;) {
            const int index = std::atoi(selected.GetNext(pos).c_str());
            CString found;
            bool reached = false;
            // For the selection "1", "3" the first search reads names 0 and 1 and keeps name 1;
            // the second goes on with names 2 and 3 and keeps name 3.
            while (name && passed < index + 1) {
                found = m_jobManagerNames.GetNext(name);
                ++passed;
                reached = passed == index + 1;
            }
            // An index past the last name ends the text here. So does one that repeats or falls
            // below an earlier index, since the pass never goes back.
            if (!reached) break;
            text += found;
            text += kLineEnd;
        }
    }
    UpdateData(FALSE);
}

void CJobRequestDialogPage::ApplyToElement(CGLElement* element) {
    // The result is null for a null element as well as for one of another class, so the single
    // test below covers both.
    JobRequestSettingsOwner* area = AsJobRequestSettingsOwner(element);
    if (!area) return;
    // Values behind disabled controls are passed on too; the enable flags tell the area which
    // requests and reservations are on.
    area->SetJobRequestSettings(m_bRequestEnabled, m_selectedManagers, m_bPicking[0], m_bReserveEnabled,
                                m_nReserveTarget, m_bUseSize, m_bUseBarcode, m_bBulkReserve);
}
