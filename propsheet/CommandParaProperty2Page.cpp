#include "propsheet/CommandParaProperty2Page.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/CommandParameterOwner.h"

KX_IMPLEMENT_DYNCREATE(CCommandParaProperty2Page, CObject)

const UINT CCommandParaProperty2Page::kFirstRadioIds[kRowCount] = {1762, 1769, 1777, 1784, 1791,
                                                                   1798, 1805, 1812, 1819};
const UINT CCommandParaProperty2Page::kGroupIds[kRowCount] = {1768, 1775, 1783, 1790, 1797, 1804, 1811, 1818, 1825};
const UINT CCommandParaProperty2Page::kExplanationIds[kRowCount] = {1847, 1857, 1858, 1859, 1860,
                                                                    1861, 1862, 1863, 1864};

CCommandParaProperty2Page::CCommandParaProperty2Page() : CPropertyPage(IDD, "命令参数2") {
    for (int r = 0; r < kRowCount; ++r) {
        m_nSelection[r] = -1;
        int y = 4 + 26 * r;
        AddControl(kGroupIds[r], ControlKind::GroupBox, FormatString("Parameter%d", r + 1), {6, y, 330, y + 24});
        for (int k = 0; k < kChoiceCount; ++k) {
            int x = 12 + 52 * k;
            AddControl(kFirstRadioIds[r] + UINT(k), ControlKind::Radio, FormatString("Select%d", k + 1),
                       {x, y + 11, x + 48, y + 21}, k == 0 ? StyleGroup : 0);
        }
        AddControl(kExplanationIds[r], ControlKind::Static, FormatString("EXPLANATION%d", r + 1),
                   {336, y + 11, 460, y + 19});
    }
}

void CCommandParaProperty2Page::SetParameters(const CString& title, const int used[kRowCount],
                                              const int selections[kRowCount], const CStringList choices[kRowCount],
                                              const CString explanations[kRowCount], const CString names[kRowCount]) {
    m_strTitle = title;
    for (int r = 0; r < kRowCount; ++r) {
        m_bRowUsed[r] = used[r];
        m_nSelection[r] = selections[r];
        m_strRowExplanation[r] = explanations[r];
        m_strRowName[r] = names[r];
        int k = 0;
        for (const CString& choice : choices[r]) {
            if (k >= kChoiceCount) break;
            m_strChoice[k][r] = choice;
            m_bChoiceUsed[k][r] = 1;
            ++k;
        }
        for (; k < kChoiceCount; ++k) {
            m_strChoice[k][r].Empty();
            m_bChoiceUsed[k][r] = 0;
        }
    }
}

void CCommandParaProperty2Page::ApplySelectionsToJobManager(CObject* element) {
    CommandParameterOwner* owner = AsCommandParameterOwner(element);
    if (!owner) return;
    int* selections = owner->CommandParameterSelections();
    for (int r = 0; r < kRowCount; ++r) selections[r] = m_nSelection[r];
}

void CCommandParaProperty2Page::DoDataExchange(CDataExchange* pDX) {
    for (int r = 0; r < kRowCount; ++r) {
        DDX_Radio(pDX, kFirstRadioIds[r], m_nSelection[r]);
        for (int k = 0; k < kChoiceCount; ++k) DDX_Text(pDX, kFirstRadioIds[r] + UINT(k), m_strChoice[k][r]);
        DDX_Text(pDX, kGroupIds[r], m_strRowName[r]);
        DDX_Text(pDX, kExplanationIds[r], m_strRowExplanation[r]);
    }
}

void CCommandParaProperty2Page::UpdateControls() {
    for (int r = 0; r < kRowCount; ++r) {
        for (int k = 0; k < kChoiceCount; ++k)
            EnableControl(kFirstRadioIds[r] + UINT(k), m_bChoiceUsed[k][r] != 0);
        EnableControl(kExplanationIds[r], m_bRowUsed[r] != 0);
        EnableControl(kGroupIds[r], m_bRowUsed[r] != 0);
        if (m_bRowUsed[r]) SetDlgItemText(kGroupIds[r], m_strRowName[r]);
    }
}

BOOL CCommandParaProperty2Page::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    UpdateControls();
    return TRUE;
}

BOOL CCommandParaProperty2Page::OnSetActive() {
    UpdateControls();
    UpdateData(FALSE);
    return TRUE;
}
