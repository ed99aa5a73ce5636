#pragma once
// CBatchDeviceSchedInfo: one batch of a batch device's schedule: the schedule row it came from
// (an owned copy), the planned start and end (columns 3 and 4) and, once it ran, the actual start
// and end as "%m/%d/%Y %H:%M" of the simulated clock. States: 0 not usable, 1 waiting, 2 running,
// 3 finished; an entry made from a row of at least 5 columns starts waiting.
#include <memory>

#include "fw/Array.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringArrayObject.h"

class CBatchDeviceSchedInfo : public CObject {
    KX_DECLARE_SERIAL(CBatchDeviceSchedInfo)
public:
    enum State { kNotUsable = 0, kWaiting = 1, kRunning = 2, kFinished = 3 };

    CBatchDeviceSchedInfo() = default;
    explicit CBatchDeviceSchedInfo(const CStringArray& row);
    CBatchDeviceSchedInfo(const CBatchDeviceSchedInfo& other);
    CBatchDeviceSchedInfo& operator=(const CBatchDeviceSchedInfo&) = delete;

    // Version (ignored on loading), state, the four times, the row (object reference).
    void Serialize(CArchive& ar) override;

    const CStringArray* GetRow() const { return m_pRow ? &m_pRow->m_texts : nullptr; }
    CString GetPlannedStart() const { return m_strPlannedStart; }
    void SetPlannedStart(const CString& text) { m_strPlannedStart = text; }
    CString GetPlannedEnd() const { return m_strPlannedEnd; }
    void SetPlannedEnd(const CString& text) { m_strPlannedEnd = text; }
    CString GetActualStart() const { return m_strActualStart; }
    void SetActualStart(const CString& text) { m_strActualStart = text; }
    CString GetActualEnd() const { return m_strActualEnd; }
    void SetActualEnd(const CString& text) { m_strActualEnd = text; }
    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }

private:
    std::unique_ptr<CStringArrayObject> m_pRow;
    CString m_strPlannedStart;
    CString m_strPlannedEnd;
    CString m_strActualStart;
    CString m_strActualEnd;
    int m_nState = kNotUsable;
    int m_nVersion = 1;
};
