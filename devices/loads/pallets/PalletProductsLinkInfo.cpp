/*
 * Keeps heap-made product amounts in a list it owns: AddProductAmount appends, and the destructor
 * removes and deletes until none is left.
 */
#include "devices/loads/pallets/PalletProductsLinkInfo.h"

#include "wms/ProductAmountInfo.h"

KX_IMPLEMENT_SERIAL(CPalletProductsLinkInfo, CObject, VERSIONABLE_SCHEMA | 1)

CPalletProductsLinkInfo::~CPalletProductsLinkInfo() {
    while (!m_listProductAmounts.IsEmpty()) delete m_listProductAmounts.RemoveHead();
}

void CPalletProductsLinkInfo::AddProductAmount(const CString& code, int amount) {
    m_listProductAmounts.AddTail(new CProductAmountInfo(code, amount));
}
