#pragma once
// CEditLevelDlg: the property page on which the clear height of every level of a rack is edited,
// ten levels a page. The owner turns its level positions into heights (SetLevelHeights), sets
// whether the heights may be edited, adds the page to its property sheet and reads the heights
// back afterwards (GetLevelHeights). Rows beyond the last level read "未定义" and stay greyed.
#include <vector>

#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ListPager.h"

class CEditLevelDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CEditLevelDlg)
public:
    enum : UINT {
        IDD = 281,
        IDC_PREVIOUS_PAGE = 1443,
        IDC_PAGE_LABEL = 1444,
        IDC_NEXT_PAGE = 1445,
        IDC_EDIT_HEIGHTS = 1817,
        IDS_FIRST_LEVEL_HEIGHT = 12177,
        IDS_LEVEL_HEIGHT = 720,
        IDS_UNDEFINED_LEVEL = 721,
    };
    static constexpr int kRowCount = 10;
    // Control ids of row r (0 to 9): label, value edit and unit label.
    struct RowIds {
        UINT label;
        UINT value;
        UINT unit;
    };
    static const RowIds kRowIds[kRowCount];
    // The range a height must lie in (metres).
    static constexpr float kMinHeight = 0.0f;
    static constexpr float kMaxHeight = 100.0f;

    CEditLevelDlg();

    // Clear heights from level positions: height[0] = p[0], height[i] = p[i] - p[i-1] - spacing;
    // shows page 1.
    void SetLevelHeights(const std::vector<float>& positions, float spacing);
    std::vector<float>& GetLevelHeights() { return m_arrHeights; }

    // The current page into the rows; the rows' values back into the heights (enabled rows only);
    // the rows' controls enabled or greyed by their flags.
    void FillRows();
    void ReadRows();
    void EnableRows();

    void OnNextPage();
    void OnPreviousPage();
    void OnEditHeights();

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CListPager& GetPager() { return m_pager; }

    std::vector<float> m_arrHeights;
    int m_bEditHeights = 0;

    struct Row {
        int enabled = 0;
        float value = 0.0f;
        CString label;
        CString unit = "m";
    };
    Row m_rows[kRowCount];

private:
    // Moves the pager one page (on or back) with the shown values kept.
    void TurnPage(bool next);

    CListPager m_pager;
};
