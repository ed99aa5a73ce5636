#pragma once
// CJobRequestTypeInfo: one record of the temporary-placement area's request and return tables. In
// the request table its bits are the request bits already sent; in a return table the bits are the
// done flag (1 done, 0 open) and the count is what is still open.
#include "fw/Object.h"

class CJobRequestTypeInfo : public CObject {
    KX_DECLARE_SERIAL(CJobRequestTypeInfo)
public:
    CJobRequestTypeInfo() = default;
    explicit CJobRequestTypeInfo(int bits) : m_nBits(bits) {}

    // Version, bits, count: three 4-byte integers; the version read is not kept.
    void Serialize(CArchive& ar) override;

    int m_nInfoVersion = 1;
    int m_nBits = 0;
    int m_nCount = 0;
};
