#include "propsheet/CommandParaProperty1Page.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/CommandParameterOwner.h"

KX_IMPLEMENT_DYNCREATE(CCommandParaProperty1Page, CObject)

const UINT CCommandParaProperty1Page::kNameIds[kRowCount] = {1846, 1848, 1849, 1850, 1851,
                                                             1852, 1853, 1854, 1855, 1856};
const UINT CCommandParaProperty1Page::kContentIds[kRowCount] = {1847, 1857, 1858, 1859, 1860,
                                                                1861, 1862, 1863, 1864, 1865};
const UINT CCommandParaProperty1Page::kValueIds[kRowCount] = {1401, 1404, 1405, 1406, 1407,
                                                              1408, 1409, 1410, 1411, 1412};

CCommandParaProperty1Page::CCommandParaProperty1Page() : CPropertyPage(IDD, "命令参数1") {
    AddControl(0, ControlKind::Static, "参数", {10, 8, 80, 16});
    AddControl(0, ControlKind::Static, "内容", {85, 8, 215, 16});
    AddControl(0, ControlKind::Static, "值", {220, 8, 300, 16});
    for (int i = 0; i < kRowCount; ++i) {
        int y = 20 + 16 * i;
        AddControl(kNameIds[i], ControlKind::Static, "", {10, y + 2, 80, y + 10});
        AddControl(kContentIds[i], ControlKind::Static, "", {85, y + 2, 215, y + 10});
        AddControl(kValueIds[i], ControlKind::Edit, "", {220, y, 300, y + 12});
    }
    int y = 20 + 16 * kRowCount + 4;
    AddControl(IDC_PREV, ControlKind::Button, "<", {10, y, 30, y + 14});
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "1/1 页", {36, y + 3, 90, y + 11});
    AddControl(IDC_NEXT, ControlKind::Button, ">", {96, y, 116, y + 14});
    OnCommandId(IDC_NEXT, [this] { OnNextPage(); });
    OnCommandId(IDC_PREV, [this] { OnPrevPage(); });
}

void CCommandParaProperty1Page::SetParameters(const CString& title, const int used[kParamCount],
                                              const CString names[kParamCount], const CString contents[kParamCount],
                                              const CString values[kParamCount]) {
    m_strTitle = title;
    int highest = 0;
    for (int j = 0; j < kParamCount; ++j) {
        m_bParamUsed[j] = used[j];
        m_strParamName[j] = names[j];
        m_strParamContent[j] = contents[j];
        m_strParamValue[j] = values[j];
        if (used[j]) highest = j;
    }
    m_nPage = 1;
    m_nPageCount = highest / kRowCount + 1;
}

void CCommandParaProperty1Page::ApplyValuesToJobManager(CObject* element) {
    CommandParameterOwner* owner = AsCommandParameterOwner(element);
    if (!owner) return;
    CString* values = owner->CommandParameterValues();
    for (int j = 0; j < kParamCount; ++j) values[j] = m_strParamValue[j];
}

void CCommandParaProperty1Page::DoDataExchange(CDataExchange* pDX) {
    for (int i = 0; i < kRowCount; ++i) {
        DDX_Text(pDX, kContentIds[i], m_strRowContent[i]);
        DDX_Text(pDX, kNameIds[i], m_strRowName[i]);
        DDX_Text(pDX, kValueIds[i], m_strRowValue[i]);
    }
}

void CCommandParaProperty1Page::ShowPage() {
    for (int i = 0; i < kRowCount; ++i) {
        int j = (m_nPage - 1) * kRowCount + i;
        m_strRowContent[i] = m_strParamContent[j];
        m_strRowName[i] = m_strParamName[j];
        m_strRowValue[i] = m_strParamValue[j];
        m_bRowUsed[i] = m_bParamUsed[j];
    }
}

void CCommandParaProperty1Page::UpdateRows() {
    for (int i = 0; i < kRowCount; ++i) {
        bool used = m_bRowUsed[i] != 0;
        EnableControl(kNameIds[i], used);
        EnableControl(kContentIds[i], used);
        EnableControl(kValueIds[i], used);
    }
    SetDlgItemText(IDC_PAGE_LABEL, FormatString("%d/%dﾍﾟｰｼﾞ", m_nPage, m_nPageCount));
}

void CCommandParaProperty1Page::StoreShownValues() {
    UpdateData(TRUE);
    for (int i = 0; i < kRowCount; ++i) {
        if (!m_bRowUsed[i]) continue;
        m_strParamValue[(m_nPage - 1) * kRowCount + i] = m_strRowValue[i];
    }
}

BOOL CCommandParaProperty1Page::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ShowPage();
    UpdateRows();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CCommandParaProperty1Page::OnSetActive() {
    ShowPage();
    UpdateRows();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CCommandParaProperty1Page::OnKillActive() {
    StoreShownValues();
    return TRUE;
}

void CCommandParaProperty1Page::Turn(int step) {
    StoreShownValues();
    m_nPage += step;
    ShowPage();
    UpdateRows();
    UpdateData(FALSE);
}

void CCommandParaProperty1Page::OnNextPage() {
    if (m_nPage < m_nPageCount) Turn(1);
}

void CCommandParaProperty1Page::OnPrevPage() {
    if (m_nPage >= 2) Turn(-1);
}
