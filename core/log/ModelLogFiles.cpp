#include "core/log/ModelLogFiles.h"

#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "fw/DateTime.h"
#include "fw/DateTimeText.h"

namespace {

struct EventTimes {
    const CString& wall;
    const CString& simulated;
    double dayNumber;
};

// The wall clock reads whole seconds and the events of one sub-step share their simulated moment,
// so most lines reuse the texts of the line before; a new moment of the same day rewrites only its
// time of day.
EventTimes TimesOf(const COleDateTime& simulated) {
    thread_local fw::DateTimeText wall{"%H:%M:%S"};
    thread_local fw::DateTimeText simulatedText{"%m/%d/%Y %H:%M:%S"};
    return {wall.Of(fw::GetClock().Now()), simulatedText.Of(simulated), simulated.m_dt};
}

} // namespace

CModelLogFiles::CModelLogFiles() = default;
CModelLogFiles::~CModelLogFiles() = default;

CString CModelLogFiles::FormatStamp(const COleDateTime& now) {
    return now.Format("_%d%H%M");
}

void CModelLogFiles::Open(const CString& logFolder, const CString& title, BOOL simulationLog) {
    Close();
    // No folder named (as a test or a tool may): the per-user log folder, never the current one.
    const CString folder = logFolder.IsEmpty() ? CLogOutputSettings::GetFallbackLogFolder() : logFolder;
    m_strStamp = FormatStamp(fw::GetClock().Now());
    m_pEventLog = std::make_unique<CEventLog>(folder, title + m_strStamp, kDaysKept);
    m_pTextLog = std::make_unique<CEventLog>();
    m_pTextLog->OpenTextLog(folder, title, kDaysKept);
    if (simulationLog) {
        m_pSimulationLog = std::make_unique<CEventLog>();
        m_pSimulationLog->OpenSimulationLog(folder, title + m_strStamp, kDaysKept);
    }
}

void CModelLogFiles::Close() {
    m_pEventLog.reset();
    m_pTextLog.reset();
    m_pSimulationLog.reset();
}

void CModelLogFiles::Flush() {
    for (CEventLog* log : {m_pEventLog.get(), m_pTextLog.get(), m_pSimulationLog.get()})
        if (log) log->Flush();
}

CString CModelLogFiles::FormatEventLine(int level, int kind, const CString& source, const CString& text,
                                        const COleDateTime& simulated) {
    EventTimes t = TimesOf(simulated);
    return CEventLog::BuildEventLine(level, kind, t.wall, t.simulated, t.dayNumber) + source + "," + text;
}

BOOL CModelLogFiles::LogEvent(const CLogOutputSettings& settings, int level, int kind, const CString& source,
                              const CString& text, const COleDateTime& simulated) {
    if (!settings.IsEventLogged(kind, source, text)) return FALSE;
    if (m_pEventLog) {
        EventTimes t = TimesOf(simulated);
        m_pEventLog->WriteEventLine(level, kind, text, t.wall, t.simulated, t.dayNumber, source);
    }
    return TRUE;
}
