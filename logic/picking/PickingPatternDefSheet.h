#pragma once
// CPickingPatternDefSheet: the modal sheet "<ID> パターン定義" that edits one picking pattern on
// two pages, its basic settings and its ten sections. The pages work on copies: the pattern
// changes only through StorePattern.
#include <memory>

#include "fw/String.h"
#include "fw/ui/PropertySheet.h"

class CPickingPatternDefPage1;
class CPickingPatternDefPage2;
class CPickingPatternInfo;

class CPickingPatternDefSheet : public CPropertySheet {
public:
    // The pattern's ID names the sheet.
    explicit CPickingPatternDefSheet(const CString& patternId, CDialog* parent = nullptr, int selectPage = 0);
    ~CPickingPatternDefSheet() override;

    // Fills both pages from the pattern; StorePattern writes them back into a pattern.
    void LoadPattern(const CPickingPatternInfo& pattern);
    void StorePattern(CPickingPatternInfo& pattern) const;

    CPickingPatternDefPage1& GetPage1() { return *m_pPage1; }
    CPickingPatternDefPage2& GetPage2() { return *m_pPage2; }

private:
    std::unique_ptr<CPickingPatternDefPage1> m_pPage1;
    std::unique_ptr<CPickingPatternDefPage2> m_pPage2;
};
