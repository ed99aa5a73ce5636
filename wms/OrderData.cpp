#include "wms/OrderData.h"

KX_IMPLEMENT_DYNAMIC(COrderData, CObject)

void COrderData::Init() {
    m_nVersion = 1;
    m_nQuantity = 0;
    m_nStyle = 0;
    m_pOrderInfo = nullptr;
    m_pSection = nullptr;
}
