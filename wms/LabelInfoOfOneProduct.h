#pragma once
// CLabelInfoOfOneProduct: the shipping labels of one product for one delivery home: the product
// information text, the shipping count and the labels (owned).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CLabelInfoOfOneLabel;

class CLabelInfoOfOneProduct : public CObject {
    KX_DECLARE_SERIAL(CLabelInfoOfOneProduct)
public:
    CLabelInfoOfOneProduct() = default;
    // Version, product information and count, and a new label of the same values for every label.
    CLabelInfoOfOneProduct(const CLabelInfoOfOneProduct& other);
    CLabelInfoOfOneProduct& operator=(const CLabelInfoOfOneProduct&) = delete;
    ~CLabelInfoOfOneProduct() override;

    // Appends a new label of the three values.
    void AddLabel(const CString& shippingNo, const CString& cartonType, int count);
    // Version, product information, count, label list; reading skips the version.
    void Serialize(CArchive& ar) override;

    CString m_strProductInfo;
    int m_nCount = 0;
    CObList m_labels{10};  // CLabelInfoOfOneLabel, owned
    int m_nVersion = 1;
};
