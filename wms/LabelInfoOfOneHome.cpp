/*
 * Holds the product label records of one delivery home and copies them in depth. The copy
 * constructor copies each product, which copies its own labels in turn, so a home and its copy
 * share no record and each deletes its own.
 */
#include "wms/LabelInfoOfOneHome.h"

#include <cstdint>

#include "fw/Archive.h"
#include "wms/LabelInfoOfOneProduct.h"

KX_IMPLEMENT_SERIAL(CLabelInfoOfOneHome, CObject, VERSIONABLE_SCHEMA | 1)

CLabelInfoOfOneHome::CLabelInfoOfOneHome(const CLabelInfoOfOneHome& other)
    : CObject(), m_strHomeNo(other.m_strHomeNo), m_nVersion(other.m_nVersion) {
    for (CObject* o : other.m_products)
        if (auto* product = DynamicDownCast<CLabelInfoOfOneProduct>(o))
            m_products.AddTail(new CLabelInfoOfOneProduct(*product));
}

CLabelInfoOfOneHome::~CLabelInfoOfOneHome() { DeleteProducts(); }

void CLabelInfoOfOneHome::AddProduct(CLabelInfoOfOneProduct* product) {
    if (product) m_products.AddTail(product);
}

void CLabelInfoOfOneHome::DeleteProducts() {
    while (!m_products.IsEmpty()) delete m_products.RemoveHead();
}

void CLabelInfoOfOneHome::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strHomeNo;
        SerializeObList(ar, m_products, RUNTIME_CLASS(CLabelInfoOfOneProduct));
        return;
    }
    int32_t version = 0;
    // Read only to move past it; m_nVersion keeps its present value.
    ar >> version;
    m_strHomeNo = ar.ReadString();
    // Loading replaces the products already held, so pointers to the old records become invalid
    // here.
    DeleteProducts();
    SerializeOwnedObList(ar, m_products, RUNTIME_CLASS(CLabelInfoOfOneProduct));
}
