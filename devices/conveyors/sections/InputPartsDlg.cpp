#include "devices/conveyors/sections/InputPartsDlg.h"

#include "core/GLElement.h"
#include "devices/conveyors/sections/GLIOSection2.h"

CInputPartsDlg::CInputPartsDlg(CDialog* parent)
    : CInputPartsDlg(IDD, 0, "Input Parts", "Input Parts", "Input Section", kPartColumn, kSectionColumn, parent) {}

CInputPartsDlg::CInputPartsDlg(UINT templateId, int direction, const char* caption, const char* partLabel,
                               const char* sectionLabel, const char* partColumn, const char* sectionColumn,
                               CDialog* parent)
    : CDialog(templateId, parent), m_nDirection(direction), m_strPartColumn(partColumn),
      m_strSectionColumn(sectionColumn) {
    SetWindowText(caption);
    AddControl(IDC_PAIRS, ControlKind::List, "", {7, 7, 187, 98});
    AddControl(0, ControlKind::Static, partLabel, {7, 104, 95, 112});
    AddControl(0, ControlKind::Static, sectionLabel, {102, 104, 190, 112});
    AddControl(IDC_PARTS, ControlKind::Combo, "", {7, 114, 95, 180}, StyleDropList);
    AddControl(IDC_SECTIONS, ControlKind::Combo, "", {102, 114, 190, 180}, StyleDropList);
    AddControl(IDC_NEW, ControlKind::Button, "New", {40, 148, 90, 162});
    AddControl(IDC_DELETE, ControlKind::Button, "Delete", {107, 148, 157, 162});
    OnCommandId(IDC_NEW, [this] { OnNew(); });
    OnCommandId(IDC_DELETE, [this] { OnDelete(); });
}

int CInputPartsDlg::GetListClientWidth() const {
    const DialogControl* list = GetControl(IDC_PAIRS);
    return list ? list->rect.Width() : 0;
}

BOOL CInputPartsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dwListExtendedStyle |= kFullRowSelect | kGridLines;
    const int half = GetListClientWidth() / 2;
    m_columns = {{m_strPartColumn, 0, half}, {m_strSectionColumn, 0, half}};
    ResetContent(IDC_PAIRS);
    if (m_pPairList)
        for (const auto& pair : *m_pPairList) AddRow(pair->strPart, pair->strSection);
    EnableControl(IDC_DELETE, GetItemCount(IDC_PAIRS) > 0);
    ResetContent(IDC_SECTIONS);
    if (m_pSectionList)
        for (CObject* o : *m_pSectionList) {
            auto* section = DynamicDownCast<CGLIOSection2>(o);
            if (section && section->GetDirection() == m_nDirection && !IsSectionPaired(section->GetName()))
                AddItem(IDC_SECTIONS, section->GetName().c_str());
        }
    SetCurSel(IDC_SECTIONS, -1);
    ResetContent(IDC_PARTS);
    if (m_pPartList)
        for (CObject* o : *m_pPartList) {
            auto* part = DynamicDownCast<CGLElement>(o);
            if (part && !IsPartPaired(part->GetName())) AddItem(IDC_PARTS, part->GetName().c_str());
        }
    SetCurSel(IDC_PARTS, -1);
    EnableControl(IDC_NEW, GetItemCount(IDC_PARTS) > 0 && GetItemCount(IDC_SECTIONS) > 0);
    return TRUE;
}

void CInputPartsDlg::AddRow(const CString& part, const CString& section) {
    const int row = AddItem(IDC_PAIRS, part.c_str());
    DialogControl* list = GetControl(IDC_PAIRS);
    if (!list || row < 0) return;
    list->itemText2.resize(size_t(list->ItemCount()));
    list->itemText2[size_t(row)] = section;
    Changed(IDC_PAIRS);
}

CString CInputPartsDlg::GetRowText(int row, int column) const {
    const DialogControl* list = GetControl(IDC_PAIRS);
    if (!list || row < 0 || row >= list->ItemCount()) return CString();
    if (column == 0) return list->items[size_t(row)];
    return size_t(row) < list->itemText2.size() ? list->itemText2[size_t(row)] : CString();
}

BOOL CInputPartsDlg::IsPartPaired(const CString& name) const {
    if (m_pPairList)
        for (const auto& pair : *m_pPairList)
            if (pair->strPart == name) return TRUE;
    return FALSE;
}

BOOL CInputPartsDlg::IsSectionPaired(const CString& name) const {
    if (m_pPairList)
        for (const auto& pair : *m_pPairList)
            if (pair->strSection == name) return TRUE;
    return FALSE;
}

void CInputPartsDlg::OnNew() {
    const int partIndex = GetCurSel(IDC_PARTS);
    const int sectionIndex = GetCurSel(IDC_SECTIONS);
    // Both boxes start without a selection: a pair needs one entry of each.
    if (partIndex < 0 || sectionIndex < 0 || !m_pPairList) return;
    const CString part = GetItemText(IDC_PARTS, partIndex);
    const CString section = GetItemText(IDC_SECTIONS, sectionIndex);
    DeleteItem(IDC_PARTS, partIndex);
    DeleteItem(IDC_SECTIONS, sectionIndex);
    SetCurSel(IDC_PARTS, -1);
    SetCurSel(IDC_SECTIONS, -1);
    m_pPairList->push_back(std::make_unique<PartSectionPair>(PartSectionPair{part, section}));
    AddRow(part, section);
    if (GetItemCount(IDC_PARTS) == 0 || GetItemCount(IDC_SECTIONS) == 0) EnableControl(IDC_NEW, false);
    EnableControl(IDC_DELETE, true);
}

void CInputPartsDlg::OnDelete() {
    const int row = GetCurSel(IDC_PAIRS);
    if (row >= 0 && m_pPairList) {
        const CString part = GetRowText(row, 0);
        for (auto it = m_pPairList->begin(); it != m_pPairList->end(); ++it) {
            if ((*it)->strPart != part) continue;
            DeleteItem(IDC_PAIRS, row);
            AddItem(IDC_PARTS, (*it)->strPart.c_str());
            AddItem(IDC_SECTIONS, (*it)->strSection.c_str());
            m_pPairList->erase(it);
            EnableControl(IDC_NEW, true);
            break;
        }
    }
    if (GetItemCount(IDC_PAIRS) == 0) EnableControl(IDC_DELETE, false);
}
