#include "logic/batch/GLBatchOperatorInfo.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLBatchOperatorInfo, CObject, VERSIONABLE_SCHEMA | 2)

CGLBatchOperatorInfo::CGLBatchOperatorInfo(const CString& path, const CString& batchNo, const CString& area,
                                           const CString& picking, const CString& terminal)
    : m_strFilePath(path), m_strBatchNo(batchNo), m_strAreaNo(area), m_strPicking(picking), m_strTerminal(terminal) {}

void CGLBatchOperatorInfo::SetAreaList(const CStringList& areas) {
    m_areaList.RemoveAll();
    for (const CString& area : areas) m_areaList.AddTail(area);
}

void CGLBatchOperatorInfo::ClearFileFields() {
    for (CString* text : {&m_strFilePath, &m_strBatchNo, &m_strAreaNo, &m_strPicking, &m_strTerminal}) text->Empty();
}

void CGLBatchOperatorInfo::AddWaitingDevice(const CString& name) {
    if (!m_waitingDevices.Find(name)) m_waitingDevices.AddTail(name);
}

void CGLBatchOperatorInfo::RemoveWaitingDevice(const CString& name) {
    if (POSITION p = m_waitingDevices.Find(name)) m_waitingDevices.RemoveAt(p);
}

void CGLBatchOperatorInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strFilePath << m_strBatchNo << m_strAreaNo << m_strPicking << m_strTerminal
           << int32_t(m_nStatus);
        SerializeStringList(ar, m_areaList);
        ar << m_strStartTime << int32_t(m_bDispatched) << m_strScheduleName << int32_t(m_bStartTimeEnabled)
           << m_strEndTime;
        SerializeStringList(ar, m_waitingDevices);
        return;
    }
    const unsigned schema = ar.GetObjectSchema();
    int32_t version = 0, status = 0;
    ar >> version >> m_strFilePath >> m_strBatchNo >> m_strAreaNo >> m_strPicking >> m_strTerminal >> status;
    m_nStatus = status;
    if (schema < 2) return;
    if (version > 1) {
        m_areaList.RemoveAll();
        SerializeStringList(ar, m_areaList);
    }
    if (version > 2) {
        int32_t dispatched = 0;
        ar >> m_strStartTime >> dispatched;
        m_bDispatched = dispatched;
    }
    if (version > 3) {
        int32_t enabled = 0;
        ar >> m_strScheduleName >> enabled >> m_strEndTime;
        m_bStartTimeEnabled = enabled;
    }
    if (version > 4) {
        m_waitingDevices.RemoveAll();
        SerializeStringList(ar, m_waitingDevices);
    }
}

CString BatchStateText(int status) {
    switch (status) {
    case CGLBatchOperatorInfo::kUnspecified: return "未指定";
    case CGLBatchOperatorInfo::kWaiting: return "作業待ち";
    case CGLBatchOperatorInfo::kRunning: return "作業実行中";
    case CGLBatchOperatorInfo::kFinished: return "作業終了";
    default: return CString();
    }
}

namespace {
// A date-time, or a time of day (standing on 30 Dec 1899).
bool ParseMoment(const CString& text, COleDateTime& moment, bool& timeOfDay) {
    if (!moment.ParseDateTime(text.c_str())) return false;
    timeOfDay = moment.Format("%Y/%m/%d") == "1899/12/30";
    return true;
}
} // namespace

BatchStartCondition BatchStartCondition::Parse(const CString& text) {
    BatchStartCondition c;
    c.text = text;
    if (text.IsEmpty()) return c;
    const int andAt = text.Find('&'), orAt = text.Find('|');
    if (andAt >= 0 && orAt >= 0) {
        c.kind = kNever;
        return c;
    }
    if (andAt < 0 && orAt < 0) {
        if (ParseMoment(text, c.time, c.timeOfDay)) {
            c.kind = kTime;
            c.hasTime = true;
        } else {
            c.kind = kReference;
            c.reference = text;
        }
        return c;
    }
    const int at = andAt >= 0 ? andAt : orAt;
    c.kind = andAt >= 0 ? kReferenceAndTime : kReferenceOrTime;
    const CString left = text.Left(at), right = text.Mid(at + 1);
    if (ParseMoment(left, c.time, c.timeOfDay)) {
        c.hasTime = true;
        c.reference = right;
    } else {
        c.hasTime = ParseMoment(right, c.time, c.timeOfDay);
        c.reference = left;
    }
    return c;
}
