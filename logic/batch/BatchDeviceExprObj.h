#pragma once
// CBatchDeviceExprObj: one instruction of a compiled rule condition. Codes: 0 evaluate IF term
// m_nTerm (1-based, counting every IF term), 1 start of a negated part, 2 NOT, 3 start of an AND's
// right operand, 4 its end, 5 start of an OR's right operand, 6 its end.
#include "fw/Object.h"

class CBatchDeviceExprObj : public CObject {
    KX_DECLARE_SERIAL(CBatchDeviceExprObj)
public:
    CBatchDeviceExprObj() = default;
    CBatchDeviceExprObj(int op, int term) : m_nOp(op), m_nTerm(term) {}

    // Version (ignored on loading), code, term number.
    void Serialize(CArchive& ar) override;

    int m_nOp = 0;
    int m_nTerm = 0;
    int m_nVersion = 1;
};
