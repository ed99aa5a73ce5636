#pragma once
// Small stored record of two positions that shipping controllers keep for cyclic choices.
#include "fw/Object.h"

class CRoundRobinList : public CObject {
    KX_DECLARE_SERIAL(CRoundRobinList)
public:
    CRoundRobinList() = default;

    // Stored form: record version (always 2), first position, second position, as 32-bit
    // integers. A version-1 record holds the first position only.
    void Serialize(CArchive& ar) override;

    int m_nWorking = 0;           // not stored
    int m_nVersion = 2;
    int m_nFirstPosition = -1;    // -1 = none
    int m_nSecondPosition = -1;   // -1 = none
};
