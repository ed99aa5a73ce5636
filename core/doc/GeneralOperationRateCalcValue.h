#pragma once
// Time and count of one named state of an operation-rate calculator.
#include "fw/Object.h"

class CGeneralOperationRateCalcValue : public CObject {
    KX_DECLARE_SERIAL(CGeneralOperationRateCalcValue)
public:
    CGeneralOperationRateCalcValue() = default;

    // int32 format number (1), double accumulated time, int32 count.
    void Serialize(CArchive& ar) override;

    double m_dTime = 0.0;
    int m_nCount = 0;
    int m_nFormat = 1;
};
