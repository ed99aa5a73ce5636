#pragma once
// CZaikoMentePage: the stock maintenance page ("Zaiko Mente", dialog 217) that the automated-
// warehouse host adds to its property sheet: the user names a pallet, looks its stock records up
// through the host, and enters a signed change of a record's quantity that the host applies when
// the sheet is confirmed. The page keeps no stock of its own.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

// One stock record of a pallet as the host hands it to the page: where it is (location, pallet and
// the product fields the page shows), the loaded quantity (checked when a "-" change is accepted)
// and the change the user accepted for it with its sign.
class CZaikoMenteRecord : public CObject {
public:
    CString m_strLocation, m_strPalletID;
    CString m_strProductCode, m_strProductKind, m_strWaybillNo, m_strWaybillLine, m_strSeqNo, m_strDeptCode, m_strPNo;
    CString m_strLoadedQty;
    CString m_strChange;
    CString m_strSign;
};

// What the page asks of the device that owns it.
class CZaikoMenteHost {
public:
    virtual ~CZaikoMenteHost() = default;
    // Fills the list with the pallet's stock records (CZaikoMenteRecord, the page owns them); true
    // on success.
    virtual bool LookUpPalletStock(const CString& pallet, CObList& records) = 0;
    // Shows every stock record.
    virtual void ShowAllStock() = 0;
    // Applies the changes held in the list.
    virtual void ApplyStockChanges(CObList& records) = 0;
};

class CZaikoMentePage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CZaikoMentePage)
public:
    enum : UINT {
        IDD = 217,
        IDC_PALLET_CHOSEN = 117,
        IDC_AMOUNT_CHOSEN = 118,
        IDC_SELECT_ALL = 1151,
        IDC_PRODUCT_CODE = 1054,
        IDC_PRODUCT_KIND = 1379,
        IDC_WAYBILL_LINE = 1380,
        IDC_SEQ_NO = 1382,
        IDC_RECORD_SPIN = 1388,
        IDC_PALLET_ID = 1390,
        IDC_WAYBILL_NO = 1391,
        IDC_DEPT_CODE = 1416,
        IDC_P_NO = 1417,
        IDC_PAGE = 1419,
        IDC_AMOUNT = 1421,
        IDC_LOADED_QTY = 1422,
        IDC_SIGN = 1424,
        IDC_SIGN_BUTTON = 1449,
    };

    CZaikoMentePage();
    ~CZaikoMentePage() override;

    void SetHost(CZaikoMenteHost* host) { m_pHost = host; }
    CZaikoMenteHost* GetHost() const { return m_pHost; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id) override;
    BOOL OnChange(UINT id) override;
    BOOL OnApply() override;

    // Empties the product fields, the record number, the amount, the loaded quantity and the sign
    // (the pallet and the record count stay) and forgets the record shown.
    void InitialisePage();
    // Check box 117: looks the pallet's records up through the host.
    void LookUpPallet();
    // Button 1449: "+" becomes "-", anything else "+"; without a product shown the page is
    // initialised instead.
    void ToggleSign();
    // Shows record n (1-based; the last one for n beyond the list or n <= 0): the record's fields
    // become the page's; without a product code the page is initialised instead, else the page's
    // values go to the controls.
    void ShowRecord(int n);
    // The spin: moves the record shown by delta, kept within the records.
    void StepRecord(int delta);
    // Check box 118: takes the amount as the shown record's change, unless amount or sign is
    // missing or a "-" change exceeds the record's loaded quantity.
    void AcceptChange();

    CString m_strPalletID, m_strProductCode, m_strWaybillNo, m_strProductKind, m_strWaybillLine, m_strSeqNo,
        m_strDeptCode, m_strPNo, m_strPage, m_strAmount, m_strLoadedQty, m_strSign, m_strRecordCount;
    int m_bPalletChosen = 0;
    int m_bAmountChosen = 0;
    int m_nPageIndex = 0;
    CZaikoMenteRecord* m_pCurrent = nullptr;
    CObList m_records{10};  // the pallet's records as the host gave them (CZaikoMenteRecord), owned

private:
    void DeleteRecords();
    CZaikoMenteHost* m_pHost = nullptr;
    int m_nSpinPos = 0;  // the spin's last position: a change moves the record by the difference
};
