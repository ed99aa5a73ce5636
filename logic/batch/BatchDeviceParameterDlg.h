#pragma once
// CBatchDeviceParameterDlg: the variables page of the batch device's sheet: the device's 32
// floats, flags, timer counters (whole seconds, with their count-up switches) and texts, eight of
// each a page, each row labelled with the name rules use ("Float9", "Flag9", "TimerCounter9",
// "String9"). The device copies its arrays in before the sheet opens and takes them back when it
// applies.
#include "fw/Array.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ListPager.h"

class CBatchDeviceParameterDlg : public CPropertyPage {
public:
    enum : UINT {
        IDD = 257,
        IDC_PREVIOUS = 1443,
        IDC_PAGE_LABEL = 1444,
        IDC_NEXT = 1445,
        IDC_FLOAT = 1606,          // 1606 to 1613
        IDC_FLAG_LABEL = 1621,     // 1621 to 1628
        IDC_FLAG = 1629,           // 1629 to 1636: "FALSE" / "TRUE"
        IDC_COUNTER_LABEL = 1637,  // 1637 to 1644
        IDC_COUNTER = 1645,        // 1645 to 1652
        IDC_STRING_LABEL = 1653,   // 1653 to 1660
        IDC_STRING = 1661,         // 1661 to 1668
        IDC_COUNT_UP = 117,        // 117 to 124: count-up switches
    };
    static constexpr int kRowCount = 8;
    static constexpr int kItemCount = 32;
    // The float labels of rows 1 to 8.
    static const UINT kFloatLabelIds[kRowCount];

    CBatchDeviceParameterDlg();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Leaving the page keeps the shown rows in the arrays.
    BOOL OnKillActive() override;

    // The items of the current page into the rows and their labels.
    void ShowRows();
    // The controls into the rows and the rows into the arrays; FALSE when a value did not read.
    BOOL StoreRows();
    void OnNextPage();
    void OnPreviousPage();

    CListPager& GetPager() { return m_pager; }

    CFloatArray m_Float;
    CIntArray m_Flag;
    CIntArray m_CountUpEnabled;
    CIntArray m_Counter;  // whole seconds
    CStringArray m_Str;

    float m_fRowFloat[kRowCount] = {};
    int m_nRowFlag[kRowCount] = {};
    int m_bRowCountUp[kRowCount] = {};
    UINT m_nRowCounter[kRowCount] = {};
    CString m_strRowString[kRowCount];

private:
    void TurnPage(bool forward);

    CListPager m_pager;
};
