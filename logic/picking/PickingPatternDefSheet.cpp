/*
 * Joins the two pages into one sheet and passes a pattern through both of them.
 */
#include "logic/picking/PickingPatternDefSheet.h"

#include "logic/picking/PickingPatternDefPage1.h"
#include "logic/picking/PickingPatternDefPage2.h"

CPickingPatternDefSheet::CPickingPatternDefSheet(const CString& patternId, CDialog* parent, int selectPage)
    : CPropertySheet(FormatString("%s パターン定義", patternId.c_str()).c_str(), parent, selectPage),
      m_pPage1(std::make_unique<CPickingPatternDefPage1>()),
      m_pPage2(std::make_unique<CPickingPatternDefPage2>()) {
    // Leaves out the Apply button.
    m_dwFlags |= PSH_NOAPPLYNOW;
    // The order of adding sets the page index, so selectPage 0 opens the basic settings.
    AddPage(m_pPage1.get());
    AddPage(m_pPage2.get());
}

CPickingPatternDefSheet::~CPickingPatternDefSheet() {
    // The pages go before the sheet: it lets go of them first.
    RemovePage(m_pPage2.get());
    // Without these calls the page pointers would be destroyed while the base sheet still held
    // them.
    RemovePage(m_pPage1.get());
}

void CPickingPatternDefSheet::LoadPattern(const CPickingPatternInfo& pattern) {
    m_pPage1->LoadPattern(pattern);
    m_pPage2->LoadPattern(pattern);
}

void CPickingPatternDefSheet::StorePattern(CPickingPatternInfo& pattern) const {
    m_pPage1->StorePattern(pattern);
    m_pPage2->StorePattern(pattern);
}
