#include "wms/OrderData.h"

KX_IMPLEMENT_DYNAMIC(COrderData, CObject)

void COrderData::Init() {
    m_nVersion = 1;
    m_nQuantity = 0;
    m_nQuantity2 = 0;
    m_nStyle = 0;
    m_pOrderInfo = nullptr;
    m_pSection = nullptr;
    m_pListAttr = nullptr;
}

void COrderData::SetColor(float red, float green, float blue) {
    if (m_values.size() < 3) m_values.resize(3, 0.0f);
    const float rgb[3] = {red, green, blue};
    // A NaN fails both comparisons and becomes 1 as well.
    for (int i = 0; i < 3; ++i) m_values[i] = rgb[i] >= 0.0f && rgb[i] <= 1.0f ? rgb[i] : 1.0f;
}

BOOL COrderData::GetColor(float& red, float& green, float& blue) const {
    if (m_values.size() < 3) return FALSE;
    red = m_values[0], green = m_values[1], blue = m_values[2];
    return TRUE;
}
