#pragma once
// CLabelInfoOfOneHome: the label record of one delivery home (chute) that pallets of loose goods
// and picking carts carry and hand on as copies: the home number and the product label records of
// that home (owned).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CLabelInfoOfOneProduct;

class CLabelInfoOfOneHome : public CObject {
    KX_DECLARE_SERIAL(CLabelInfoOfOneHome)
public:
    CLabelInfoOfOneHome() = default;
    // Version and home number, and a deep copy of every product record.
    CLabelInfoOfOneHome(const CLabelInfoOfOneHome& other);
    CLabelInfoOfOneHome& operator=(const CLabelInfoOfOneHome&) = delete;
    ~CLabelInfoOfOneHome() override;

    // Appends the product record; the home owns it from then on.
    void AddProduct(CLabelInfoOfOneProduct* product);
    // Deletes every product record.
    void DeleteProducts();
    // Version, home number, product list; reading skips the version.
    void Serialize(CArchive& ar) override;

    CString m_strHomeNo;
    CObList m_products{10};  // CLabelInfoOfOneProduct, owned
    int m_nVersion = 1;
};
