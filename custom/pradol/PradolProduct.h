#pragma once
// CPradolProduct: how the goods of one product code are packed (one record of the product master).
#include "fw/String.h"

struct CPradolProduct {
    CString m_strCode;
    CString m_strName;
    int m_nPerPallet = 0;  // boxes on one full pallet
    int m_nPerCage = 0;    // boxes in one cage cart
    int m_nPerCase = 0;    // pieces in one full box
    float m_fHeight = 0.0f, m_fLength = 0.0f, m_fWidth = 0.0f;
    float m_fRed = 0.0f, m_fGreen = 0.0f, m_fBlue = 0.0f;
    int m_nPalletForm = -1;  // 0..3, or -1 for the master's default form
};
