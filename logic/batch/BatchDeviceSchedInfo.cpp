/*
 * Builds, copies and archives one schedule entry, which owns its row through a unique pointer.
 * Loading reads the fields in the order in which storing writes them, so both halves of Serialize
 * must change together.
 */
#include "logic/batch/BatchDeviceSchedInfo.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CBatchDeviceSchedInfo, CObject, 1)

CBatchDeviceSchedInfo::CBatchDeviceSchedInfo(const CStringArray& row)
    : m_pRow(std::make_unique<CStringArrayObject>(row)) {
    // A shorter row is still kept, but the planned times stay empty and the state stays 0.
    if (row.GetSize() < 5) return;
    m_strPlannedStart = row[3];
    m_strPlannedEnd = row[4];
    m_nState = kWaiting;
}

CBatchDeviceSchedInfo::CBatchDeviceSchedInfo(const CBatchDeviceSchedInfo& o)
    : CObject(), m_pRow(o.m_pRow ? std::make_unique<CStringArrayObject>(o.m_pRow->m_texts) : nullptr),
      m_strPlannedStart(o.m_strPlannedStart), m_strPlannedEnd(o.m_strPlannedEnd), m_strActualStart(o.m_strActualStart),
      m_strActualEnd(o.m_strActualEnd), m_nState(o.m_nState) {}

void CBatchDeviceSchedInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_nState) << m_strPlannedStart << m_strPlannedEnd << m_strActualStart
           << m_strActualEnd;
        ar.WriteObject(m_pRow.get());
        return;
    }
    int32_t version = 0, state = 0;
    ar >> version >> state >> m_strPlannedStart >> m_strPlannedEnd >> m_strActualStart >> m_strActualEnd;
    m_nState = state;
    CObject* row = ar.ReadObject(&CStringArrayObject::classCStringArrayObject);
    // The claim comes before m_pRow takes the row, so two entries never delete the same one; a
    // null row is accepted.
    if (row && !ar.ClaimObject(row)) CArchive::Throw(CArchiveException::badIndex, "schedule row owned twice");
    m_pRow.reset(static_cast<CStringArrayObject*>(row));
}
