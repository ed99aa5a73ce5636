/*
 * Collects, copies and archives the shipping labels of one product. Copying makes new label
 * objects, so the original and the copy can be changed or destroyed independently;
 * CLabelInfoOfOneHome depends on this when it copies its products.
 */
#include "wms/LabelInfoOfOneProduct.h"

#include <cstdint>

#include "fw/Archive.h"
#include "wms/LabelInfoOfOneLabel.h"

KX_IMPLEMENT_SERIAL(CLabelInfoOfOneProduct, CObject, VERSIONABLE_SCHEMA | 1)

CLabelInfoOfOneProduct::CLabelInfoOfOneProduct(const CLabelInfoOfOneProduct& other)
    : CObject(), m_strProductInfo(other.m_strProductInfo), m_nCount(other.m_nCount), m_nVersion(other.m_nVersion) {
    // A list object of another class would be left out of the copy.
    for (CObject* o : other.m_labels)
        if (auto* label = DynamicDownCast<CLabelInfoOfOneLabel>(o)) m_labels.AddTail(new CLabelInfoOfOneLabel(*label));
}

CLabelInfoOfOneProduct::~CLabelInfoOfOneProduct() {
    while (!m_labels.IsEmpty()) delete m_labels.RemoveHead();
}

void CLabelInfoOfOneProduct::AddLabel(const CString& shippingNo, const CString& cartonType, int count) {
    // m_nCount is not touched here: it is a separate value that does not follow the labels added.
    m_labels.AddTail(new CLabelInfoOfOneLabel(shippingNo, cartonType, count));
}

void CLabelInfoOfOneProduct::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strProductInfo << int32_t(m_nCount);
        SerializeObList(ar, m_labels, RUNTIME_CLASS(CLabelInfoOfOneLabel));
        return;
    }
    int32_t version = 0, count = 0;
    ar >> version;
    m_strProductInfo = ar.ReadString();
    ar >> count;
    m_nCount = count;
    SerializeOwnedObList(ar, m_labels, RUNTIME_CLASS(CLabelInfoOfOneLabel));
}
