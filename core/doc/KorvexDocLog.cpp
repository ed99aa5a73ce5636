// The document's events, its text-log lines, the periodic log line and free messages.
#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "core/GLElement.h"

// Sends events and free messages to the log files and the host's message bar. LogEvent and the two
// element variants end in LogEventAt, where the log settings decide whether an event is kept.
// WriteElementEventLine and LogWorkRecord bypass that decision and write a formatted line straight
// to the text log or the event log.
COleDateTime CKorvexDoc::SimulatedMoment(double t) const {
    // m_dtClock is the date and time that belongs to m_dRemaining. The difference is in seconds
    // and the span takes days: a t 43200 above m_dRemaining gives a moment half a day later.
    return m_dtClock + COleDateTimeSpan((t - m_dRemaining) / 86400.0);
}

BOOL CKorvexDoc::WantsEvent(int eventType) const {
    // An event goes to the event log and the message window; with neither, nobody sees it.
    return m_pLogSettings->IsKindSwitchedOn(eventType) && (m_logFiles.GetEventLog() || m_pHost->ShowsMessages());
}

void CKorvexDoc::LogEvent(int level, int eventType, const CString& source, const CString& text) {
    LogEventAt(level, eventType, source, text, m_dSubStep);
}

void CKorvexDoc::LogElementEvent(int level, int eventType, CGLElement* source, const CString& text) {
    LogElementEventAt(level, eventType, source, text, m_dSubStep);
}

void CKorvexDoc::LogElementEventAt(int level, int eventType, CGLElement* source, const CString& text, double t) {
    // An event without a source element is logged with an empty name.
    LogEventAt(level, eventType, source ? source->GetName() : CString(), text, t);
}

void CKorvexDoc::LogEventAt(int level, int eventType, const CString& source, const CString& text, double t) {
    // A switched-off or filtered event leaves no trace, not even in the message bar.
    if (m_logFiles.LogEvent(*m_pLogSettings, level, eventType, source, text, SimulatedMoment(t)) &&
        m_pHost->ShowsMessages())
        m_pHost->AppendMessageText(source + "," + text);
}

void CKorvexDoc::WriteElementEventLine(int level, int eventType, CGLElement* element, CString text) {
    CEventLog* log = m_logFiles.GetTextLog();
    if (!log) return;
    log->WriteRaw(CModelLogFiles::FormatEventLine(level, eventType, element ? element->GetName() : CString(), text,
                                                  SimulatedMoment(m_dSubStep)));
}

void CKorvexDoc::LogWorkRecord(int level, int eventType, CGLElement* element, const CString& text) {
    CEventLog* log = m_logFiles.GetEventLog();
    // Without an open event log the record is dropped; it does not go to the message bar either.
    if (!log) return;
    log->WriteRaw(CModelLogFiles::FormatEventLine(level, eventType, element ? element->GetName() : CString(), text,
                                                  SimulatedMoment(m_dSubStep)));
}

void CKorvexDoc::LogInfo(CString text) {
    // The time goes to the log alone; the bar gets the bare text, also when no event log is open.
    if (CEventLog* log = m_logFiles.GetEventLog()) log->WriteTimedInfo(text, GetTimeText());
    m_pHost->AppendMessageText(text);
}

void CKorvexDoc::ShowMessage(CString text) {
    // This switch silences both the simulation log and the message bar.
    if (!m_pLogSettings->m_bySimulationLog) return;
    if (CEventLog* log = m_logFiles.GetSimulationLog()) log->WriteSimLine(GetTimeText() + "," + text);
    m_pHost->AppendMessageText(text);
}

void CKorvexDoc::WriteLogLine(CString line) {
    if (CEventLog* log = m_logFiles.GetTextLog()) log->WriteInfo(line);
    m_pHost->AppendMessageText(line);
}
