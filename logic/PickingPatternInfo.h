#pragma once
// CPickingPatternInfo: the picking pattern of a work type. Least form: its name, by which
// catalogues find it (not yet in the record), and the batch-end mode (0 normal, 1 repeat) that the
// loading device reads.
#include "fw/Object.h"
#include "fw/String.h"

class CPickingPatternInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingPatternInfo)
public:
    CPickingPatternInfo() = default;
    int GetRepeatFlag() const { return m_nBatchEndMode; }
    void SetRepeatFlag(int mode) { m_nBatchEndMode = mode; }
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    // Every value of the other pattern, its name included.
    void CopyValues(const CPickingPatternInfo& other) {
        m_strName = other.m_strName;
        m_nBatchEndMode = other.m_nBatchEndMode;
    }
    void Serialize(CArchive& ar) override;

private:
    CString m_strName;
    int m_nBatchEndMode = 0;
};
