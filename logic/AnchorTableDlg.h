#pragma once
// CAnchorTableDlg: the destination-table page of an anchor point's property sheet. It shows the
// default destination with its "有效" switch and the table's entries five rows a page; the planner
// edits keys in the rows, deletes rows and registers a new key for one of the destinations offered
// (the anchor point's neighbours, then "終端"). The page works on its own copies of the entries;
// the anchor point fills it before the sheet is shown and takes the copies back when it applies.
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ListPager.h"

class CPropertySheet;

class CAnchorTableDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CAnchorTableDlg)
public:
    enum : UINT {
        IDD = 303,
        IDC_VALID = 1873,
        IDC_DEFAULT_DESTINATION = 1421,
        IDC_PAGE_LABEL = 1444,
        IDC_PREVIOUS = 1443,
        IDC_NEXT = 1445,
        IDC_NEW_KEY = 1381,
        IDC_DESTINATION_LIST = 1569,
        IDC_REGISTER = 1850,
        IDC_DELETE_FIRST = 1845,  // 1845 to 1849: "删除" of rows 1 to 5
    };
    enum : UINT { IDS_NO_KEY = 422, IDS_KEY_IN_USE = 428, IDS_NO_DESTINATION = 429 };
    static constexpr int kRowCount = 5;
    // Key and destination edits of rows 1 to 5.
    static const UINT kRowKeyIds[kRowCount];
    static const UINT kRowDestinationIds[kRowCount];

    CAnchorTableDlg();
    ~CAnchorTableDlg() override;

    // ---- what the anchor point calls while it builds its sheet, in this order ----
    // The default destination's name (empty: none, and "有效" cannot be used) and the valid flag.
    void SetDefaultDestination(BOOL valid, const CString& name);
    // The destinations offered: the names in order, then "終端".
    void SetDestinationNames(const CStringList& names);
    // Takes copies of the entries and attaches the pager; the rows show the first page.
    void LoadEntries(const CObArray& entries);
    // Appends a new copy of every entry of the page to the array.
    void SaveEntries(CObArray& entries);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Leaving the page keeps the keys typed into the rows.
    BOOL OnKillActive() override;

    // ---- the page's operations ----
    void UpdateButtons();
    // Shows the entries of the pager's current page in the rows (members only).
    void ShowRows();
    // Writes the keys of the rows shown into their entries (destinations typed are not taken).
    void StoreShownKeys();
    void OnNextPage();
    void OnPreviousPage();
    void OnDeleteRow(int row);
    void OnValid();
    void OnRegister();

    CString m_strDefaultDestination;
    BOOL m_bValid = 0;
    CString m_strRowKey[kRowCount];
    CString m_strRowDestination[kRowCount];
    CString m_strNewKey;
    BOOL m_bValidEnabled = 0;
    int m_bRowUsed[kRowCount] = {};
    // The rows by index: in-use flag, key and destination.
    struct Row {
        int* pUsed;
        CString* pKey;
        CString* pDestination;
    };
    Row m_rows[kRowCount];
    CObArray m_aEntries;  // owned copies of CAnchorTable
    CListPager m_pager;
    CStringList m_listDestinations;

private:
    // Keeps the keys shown, then shows the next or previous page when there is one.
    void TurnPage(bool forward);
};

// The destination-table page among the sheet's pages (null when none).
CAnchorTableDlg* FindAnchorTablePage(CPropertySheet* sheet);
