#pragma once
// CCraneIOLogicPage: the stacker crane's storage and retrieval logic page (dialog 350 "入出库逻辑"):
// how a storing job's cell is chosen, the order of the automatic searches for storing and
// retrieval, whether a cell that cannot take the pallet is reassigned, and how the work list is
// served. The crane fills the six values, adds the page and takes them back when the sheet is
// applied.
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CCraneIOLogicPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CCraneIOLogicPage)
public:
    enum : UINT {
        IDD = 350,
        IDC_STORAGE_LOGIC = 2038,    // three radios
        IDC_STORAGE_ORDER = 1010,    // six radios
        IDC_RETRIEVAL_LOGIC = 2041,  // two radios
        IDC_RETRIEVAL_ORDER = 1016,  // six radios
        IDC_SELECTION_LOGIC = 1022,  // two radios
        IDC_REASSIGN = 2044,
    };

    CCraneIOLogicPage();

    void SetValues(int storageLogic, int storageOrder, int retrievalLogic, int retrievalOrder, int selectionLogic,
                   int reassign);
    void GetValues(int* storageLogic, int* storageOrder, int* retrievalLogic, int* retrievalOrder,
                   int* selectionLogic, int* reassign) const;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nStorageLogic = 0;
    int m_nStorageOrder = 0;
    int m_bReassign = 1;
    int m_nRetrievalLogic = 0;
    int m_nRetrievalOrder = 0;
    int m_nSelectionLogic = 0;
};
