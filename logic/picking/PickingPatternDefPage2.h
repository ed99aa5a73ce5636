#pragma once
// CPickingPatternDefPage2: the page "Section 的定义" of the pattern definition sheet: the ten
// sections of the pattern, five rows a page, each with its two sort keys and its clear, select
// and arrange rules chosen from drop-down lists. Leaving the page or confirming on it refuses a
// section whose sort keys and select rule do not fit together.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "logic/picking/PickingPatternSectionInfo.h"
#include "propsheet/ListPager.h"

class CPickingPatternInfo;

class CPickingPatternDefPage2 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CPickingPatternDefPage2)
public:
    enum : UINT { IDD = 336, IDC_PREVIOUS = 1449, IDC_NEXT = 1930, IDC_PAGE_LABEL = 1523 };
    enum : UINT { IDS_SAME_KEYS = 563, IDS_NO_FIRST_KEY = 564, IDS_FIRST_KEY_RECORD = 565, IDS_SECOND_KEY_RECORD = 566 };
    static constexpr int kSectionCount = 10;
    static constexpr int kRowCount = 5;
    // The five lists of a row: sort key 1, sort key 2, clear rows, select rows, arrange.
    static constexpr int kListCount = 5;
    static const UINT kNumberIds[kRowCount];
    static const UINT kListIds[kRowCount][kListCount];
    // The select rules that keep the first row of each value of sort key 1 or 2.
    enum : int { SELECT_FIRST_KEY_RECORD = 2, SELECT_SECOND_KEY_RECORD = 3 };

    CPickingPatternDefPage2();

    void LoadPattern(const CPickingPatternInfo& pattern);
    // Writes the ten sections back into the pattern.
    void StorePattern(CPickingPatternInfo& pattern) const;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    // The message of the first section that breaks a rule; empty when all ten pass.
    CString Validate() const;

    // Shows the sections of the pager's current page in the rows.
    void ShowSections();
    // The selections of the rows shown go into their sections.
    void ReadCombos();
    void OnNextPage();
    void OnPreviousPage();

    const CPickingPatternSectionInfo& GetSection(int index) const { return m_sections[index]; }
    CListPager& GetPager() { return m_pager; }

private:
    void TurnPage(bool forward);

    CPickingPatternSectionInfo m_sections[kSectionCount];
    // The section index each row shows; -1 none.
    int m_nRowSections[kRowCount] = {-1, -1, -1, -1, -1};
    CListPager m_pager;
};
