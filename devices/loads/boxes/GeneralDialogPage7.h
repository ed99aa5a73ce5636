#pragma once
// CGeneralDialogPage7: the carton information page, a read-only view of a carton's product record.
// It shows one carton filled in by its owner, or, page by page, every carton of a list of loads
// (a pallet of loose goods, a folding container) with "<<" and ">>" to move between them.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGLBoxOfCarton;
class CGLElement;
class CGLStock;

class CGeneralDialogPage7 : public CPropertyPage {
public:
    enum : UINT {
        IDD = 213,
        IDC_PRODUCT_CODE = 1390, IDC_TICKET_NUMBER = 1054, IDC_PRODUCT_DIVISION = 1391, IDC_LINE_NO = 1382,
        IDC_DEPARTMENT_CODE = 1379, IDC_SEQ_NO = 1380, IDC_LOADING_POSITION = 1416,
        IDC_LOCATION_DIVISION = 1417, IDC_GROUP_NO = 1477, IDC_HAND_OVER = 1419, IDC_LOOSE_COUNT = 1421,
        IDC_KUBUN1 = 1420, IDC_KUBUN2 = 1422, IDC_KUBUN3 = 1423, IDC_TEMP_STOCK_COUNT = 1818,
        IDC_TEMP_STOCK_MAX = 1425, IDC_PAGE_TEXT = 1444, IDC_PREVIOUS = 1151, IDC_NEXT = 1152,
    };

    CGeneralDialogPage7();

    // The loads to page through (not owned); without a list the page shows what its owner filled in.
    void SetLoadList(CObList* list) { m_pLoadList = list; }
    void SetOwner(CGLElement* owner) { m_pOwner = owner; }
    void SetStock(CGLStock* stock) { m_pStock = stock; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Shows load n (1-based); a load that is not a carton leaves the display as it is.
    void ShowLoad(int n);
    // The carton's product record (a 36-character code split into its six fields, else the code
    // and the carton's ticket number), place, divisions, loose count and group number. The hand-over
    // text is left as it is.
    void FillFromCarton(CGLBoxOfCarton* carton);
    // The load at the index of the list, counted from its head; null past the end.
    CGLElement* GetLoadAt(int index);
    void UpdateNavButtons(int page);
    void UpdatePageText();
    void OnPrevious();
    void OnNext();

    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return m_nPageCount; }

    CString m_strProductCode;
    CString m_strTicketNumber;
    CString m_strProductDivision;
    CString m_strLineNo;
    CString m_strDepartmentCode;
    CString m_strSeqNo;
    CString m_strLoadingPosition;
    CString m_strLocationDivision;
    CString m_strGroupNo;
    CString m_strHandOver;
    CString m_strLooseCount;
    CString m_strKubun[4];  // 1..3 used
    int m_nTempStockCount = 0;
    int m_nTempStockMax = 0;
    CString m_strPageText;

private:
    CObList* m_pLoadList = nullptr;
    int m_nPageCount = 0;
    int m_nPage = 0;
    CGLElement* m_pOwner = nullptr;
    CGLStock* m_pStock = nullptr;
};
