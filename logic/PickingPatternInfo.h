#pragma once
// CPickingPatternInfo: the picking pattern of a work type. Least form: the batch-end mode
// (0 normal, 1 repeat) that the loading device reads.
#include "fw/Object.h"

class CPickingPatternInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingPatternInfo)
public:
    CPickingPatternInfo() = default;
    int GetRepeatFlag() const { return m_nBatchEndMode; }
    void SetRepeatFlag(int mode) { m_nBatchEndMode = mode; }
    void Serialize(CArchive& ar) override;

private:
    int m_nBatchEndMode = 0;
};
