#include "propsheet/PatternSelectPage1.h"

#include "fw/ui/DataExchange.h"

KX_IMPLEMENT_DYNCREATE(CPatternSelectPage1, CObject)

const UINT CPatternSelectPage1::kCheckIds[kCheckCount] = {1753, 1754, 1755, 1756, 1757, 1758, 1759, 1760, 1761};
const UINT CPatternSelectPage1::kGroupIds[kGroupCount] = {1768, 1775, 1783, 1790, 1797, 1804, 1811, 1818, 1825};
const UINT CPatternSelectPage1::kFirstRadioIds[kGroupCount] = {1762, 1769, 1777, 1784, 1791,
                                                              1798, 1805, 1812, 1819};

CPatternSelectPage1::CPatternSelectPage1() : CPropertyPage(IDD, "Pattern Select") {
    // Three check boxes a line, then the nine groups one under the other.
    for (int k = 0; k < kCheckCount; ++k) {
        int x = 8 + 110 * (k % 3), y = 4 + 12 * (k / 3);
        AddControl(kCheckIds[k], ControlKind::Check, FormatString("Check%d", k + 1), {x, y, x + 104, y + 10})
            .enabled = false;
    }
    for (int g = 0; g < kGroupCount; ++g) {
        m_nSelection[g] = -1;
        int y = 44 + 24 * g;
        AddControl(kGroupIds[g], ControlKind::GroupBox, "", {6, y, 340, y + 22});
        for (int c = 0; c < kChoiceCount; ++c) {
            int x = 12 + 54 * c;
            AddControl(kFirstRadioIds[g] + UINT(c), ControlKind::Radio, FormatString("Select%d", c + 1),
                       {x, y + 10, x + 50, y + 20}, c == 0 ? StyleGroup : 0)
                .enabled = false;
        }
    }
}

void CPatternSelectPage1::DoDataExchange(CDataExchange* pDX) {
    for (int k = 0; k < kCheckCount; ++k) {
        DDX_Check(pDX, kCheckIds[k], m_bCheck[k]);
        if (m_bCheckEnabled[k]) DDX_Text(pDX, kCheckIds[k], m_strCheckLabel[k]);
    }
    for (int g = 0; g < kGroupCount; ++g) {
        DDX_Radio(pDX, kFirstRadioIds[g], m_nSelection[g]);
        for (int c = 0; c < kChoiceCount; ++c)
            if (m_bChoiceEnabled[g][c]) DDX_Text(pDX, kFirstRadioIds[g] + UINT(c), m_strChoiceLabel[g][c]);
        if (m_bGroupEnabled[g]) DDX_Text(pDX, kGroupIds[g], m_strGroupCaption[g]);
    }
}

void CPatternSelectPage1::UpdateControls() {
    for (int k = 0; k < kCheckCount; ++k) EnableControl(kCheckIds[k], m_bCheckEnabled[k] != 0);
    for (int g = 0; g < kGroupCount; ++g) {
        for (int c = 0; c < kChoiceCount; ++c)
            EnableControl(kFirstRadioIds[g] + UINT(c), m_bChoiceEnabled[g][c] != 0);
        EnableControl(kGroupIds[g], m_bGroupEnabled[g] != 0);
        if (m_bGroupEnabled[g]) SetDlgItemText(kGroupIds[g], m_strGroupCaption[g]);
    }
}

BOOL CPatternSelectPage1::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    UpdateControls();
    return TRUE;
}

BOOL CPatternSelectPage1::OnSetActive() {
    UpdateData(FALSE);
    UpdateControls();
    return TRUE;
}
