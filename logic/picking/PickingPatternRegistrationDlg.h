#pragma once
// CPickingPatternRegistrationDlg: the modal dialog "登录拣选类型" in which the planner keeps the
// picking patterns of a catalogue, six rows a page, each with its ID and comment and buttons to
// define, cut, copy and paste the pattern; new patterns are added at the end. The dialog works on
// its own copies: the catalogue's list changes only through StorePatterns after OK.
#include <memory>
#include <vector>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"
#include "propsheet/ListPager.h"

class CPickingPatternInfo;

class CPickingPatternRegistrationDlg : public CDialog {
public:
    enum : UINT {
        IDD = 335,
        IDC_ADD = 1954,
        IDC_PREVIOUS = 1449,
        IDC_NEXT = 1930,
        IDC_PAGE_LABEL = 1523,
    };
    enum : UINT { IDS_ID_LENGTH = 558, IDS_ID_REPEATED = 559 };
    static constexpr int kRowCount = 6;
    // The controls of rows 1 to 6.
    static const UINT kIdEditIds[kRowCount];
    static const UINT kCommentEditIds[kRowCount];
    static const UINT kDefineIds[kRowCount];
    static const UINT kDeleteIds[kRowCount];
    static const UINT kCopyIds[kRowCount];
    static const UINT kPasteIds[kRowCount];

    explicit CPickingPatternRegistrationDlg(CDialog* parent = nullptr);
    ~CPickingPatternRegistrationDlg() override;

    // The catalogue's list (CPickingPatternInfo, owned by the catalogue): the working list gets a
    // copy of every pattern, in order.
    void SetPatterns(CObList* patterns);
    // Empties the catalogue's list (its patterns deleted) and moves the working patterns into it.
    void StorePatterns();

    BOOL OnInitDialog() override;
    // Keeps the texts typed, then ends with OK unless a pattern is refused (its message is shown).
    void OnOK() override;

    // Shows the patterns of the pager's current page in the rows.
    void ShowRows();
    // The IDs and comments typed into the rows that show a pattern go into their patterns.
    void SaveRowTexts();
    // The message of the first pattern refused, in list order; empty when all pass.
    CString ValidatePatterns() const;

    void OnNextPage();
    void OnPreviousPage();
    void OnAdd();
    void OnDeleteRow(int row);
    void OnCopyRow(int row);
    void OnPasteRow(int row);
    void OnDefineRow(int row);

    int GetPatternCount() const { return static_cast<int>(m_patterns.size()); }
    CPickingPatternInfo* GetPattern(int index) const;
    // The pattern shown in row (0 to 5); null when the row is empty.
    CPickingPatternInfo* GetRowPattern(int row) const;
    // The pattern cut or copied last; null before the first cut or copy.
    const CPickingPatternInfo* GetClipboardPattern() const { return m_pClipboard.get(); }
    CListPager& GetPager() { return m_pager; }

private:
    void TurnPage(bool forward);
    void CopyToClipboard(const CPickingPatternInfo& pattern);

    CListPager m_pager;
    std::vector<std::unique_ptr<CPickingPatternInfo>> m_patterns;
    CObList* m_pCataloguePatterns = nullptr;
    std::unique_ptr<CPickingPatternInfo> m_pClipboard;
    CPickingPatternInfo* m_pRowPatterns[kRowCount] = {};
};
