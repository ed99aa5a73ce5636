#pragma once
// CPalletProductsLinkInfo: a pallet identifier linked to the product amounts of its cartons, one
// amount a carton in carton order. Users read and write the texts and the list directly; the
// record writes nothing into an archive.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CPalletProductsLinkInfo : public CObject {
    KX_DECLARE_SERIAL(CPalletProductsLinkInfo)
public:
    CPalletProductsLinkInfo() = default;
    CPalletProductsLinkInfo(const CPalletProductsLinkInfo&) = delete;
    CPalletProductsLinkInfo& operator=(const CPalletProductsLinkInfo&) = delete;
    ~CPalletProductsLinkInfo() override;

    // Appends a new product amount (code, amount); amounts of one code are not summed.
    virtual void AddProductAmount(const CString& code, int amount);

    CString m_strPalletID;
    CString m_strText2;
    CObList m_listProductAmounts{10};  // CProductAmountInfo, owned
};
