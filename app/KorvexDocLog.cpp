// The document's events, its text-log lines, the periodic log line and free messages.
#include "app/EventLine.h"
#include "app/KorvexDoc.h"
#include "core/CollectionRoutines.h"
#include "core/GLElement.h"

namespace {
BOOL IsEventTypeOn(const CDocumentLogSwitches& s, int type) {
    switch (type) {
    case 4: return s.manualCommandEvents;
    case 14: return s.deviceDataEvents;
    case 2: return s.addElementEvents;
    case 3: return s.deleteElementEvents;
    default: return s.otherEvents;
    }
}

// With the filter on, an event is kept only when a pattern decides for it: mode 0 when some
// pattern matches, mode 1 when some pattern does not.
BOOL PassesFilter(const CDocumentLogSwitches& s, int type, const CString& source, const CString& text) {
    if (!s.filterOn) return TRUE;
    const CString candidate = CString(EventTypeName(type)) + source + "," + text;
    for (const CString& pattern : s.filterPatterns) {
        const BOOL match = MatchNamePattern(candidate, pattern);
        if (s.filterMode == 0 ? match : !match) return TRUE;
    }
    return FALSE;
}
} // namespace

COleDateTime CKorvexDoc::SimulatedMoment(double t) const {
    return m_dtClock + COleDateTimeSpan((t - m_dRemaining) / 86400.0);
}

void CKorvexDoc::LogEvent(int level, int eventType, CString source, CString text) {
    LogEventAt(level, eventType, source, text, m_dSubStep);
}

void CKorvexDoc::LogElementEvent(int level, int eventType, CGLElement* source, CString text) {
    LogElementEventAt(level, eventType, source, text, m_dSubStep);
}

void CKorvexDoc::LogElementEventAt(int level, int eventType, CGLElement* source, CString text, double t) {
    LogEventAt(level, eventType, source ? source->GetName() : CString(), text, t);
}

void CKorvexDoc::LogEventAt(int level, int eventType, CString source, CString text, double t) {
    const CDocumentLogSwitches& s = *m_pLogSwitches;
    if (!IsEventTypeOn(s, eventType)) return;
    if (!PassesFilter(s, eventType, source, text)) return;
    if (m_pLogOutput->IsOpen(DocumentLog::Event))
        m_pLogOutput->WriteLine(DocumentLog::Event, FormatEventLine(level, eventType, fw::GetClock().Now(),
                                                                     SimulatedMoment(t), source, text));
    m_pHost->AppendMessageText(source + "," + text);
}

void CKorvexDoc::WriteElementEventLine(int level, int eventType, CGLElement* element, CString text) {
    if (!m_pLogOutput->IsOpen(DocumentLog::Text)) return;
    m_pLogOutput->WriteLine(DocumentLog::Text,
                            FormatEventLine(level, eventType, fw::GetClock().Now(), SimulatedMoment(m_dSubStep),
                                            element ? element->GetName() : CString(), text));
}

void CKorvexDoc::LogInfo(CString text) {
    if (m_pLogOutput->IsOpen(DocumentLog::Event))
        m_pLogOutput->WriteLine(DocumentLog::Event, FormatString("%c %s %s", 'I', (const char*)m_strTimeText,
                                                                 (const char*)text));
    m_pHost->AppendMessageText(text);
}

void CKorvexDoc::ShowMessage(CString text) {
    if (!m_pLogSwitches->messageOutput) return;
    if (m_pLogOutput->IsOpen(DocumentLog::Simulation)) {
        const CString wall = fw::GetClock().Now().Format("%H:%M:%S");
        m_pLogOutput->WriteLine(DocumentLog::Simulation,
                                FormatString("%s,%s", (const char*)wall, (const char*)(m_strTimeText + "," + text)));
    }
    m_pHost->AppendMessageText(text);
}

void CKorvexDoc::WriteLogLine(CString line) {
    if (m_pLogOutput->IsOpen(DocumentLog::Text)) {
        const CString wall = fw::GetClock().Now().Format("%H:%M:%S");
        m_pLogOutput->WriteLine(DocumentLog::Text,
                                FormatString("%c %s %s", 'I', (const char*)wall, (const char*)line));
    }
    m_pHost->AppendMessageText(line);
}
