#pragma once
// The three logs an open model writes into its log folder:
//   event log       title + stamp + ".LOG"  appended to
//   text log        title + ".log"          emptied at every opening
//   simulation log  title + stamp + ".SIM"  appended to; only with the simulation log switch on
// The stamp is the wall-clock time of the opening, "_%d%H%M": opening one model twice within a
// minute appends to the same event and simulation logs.
#include <memory>

#include "fw/String.h"
#include "fw/Types.h"

class CEventLog;
class CLogOutputSettings;
class COleDateTime;

class CModelLogFiles {
public:
    // Days kept that the model's logs carry (they are never purged).
    static constexpr int kDaysKept = 7;

    CModelLogFiles();
    ~CModelLogFiles();
    CModelLogFiles(const CModelLogFiles&) = delete;
    CModelLogFiles& operator=(const CModelLogFiles&) = delete;

    // Closes the logs of a previous opening and creates the logs of the model titled `title`.
    void Open(const CString& folder, const CString& title, BOOL simulationLog);
    // Closes every log (empty files are deleted).
    void Close();
    // Writes out the lines waiting in every log's buffer.
    void Flush();

    static CString FormatStamp(const COleDateTime& now);
    const CString& GetStamp() const { return m_strStamp; }

    // Null while the log does not exist.
    CEventLog* GetEventLog() const { return m_pEventLog.get(); }
    CEventLog* GetTextLog() const { return m_pTextLog.get(); }
    CEventLog* GetSimulationLog() const { return m_pSimulationLog.get(); }

    // The whole event line (without its line end) of an event at a simulated moment, stamped
    // with the wall clock now.
    static CString FormatEventLine(int level, int kind, const CString& source, const CString& text,
                                   const COleDateTime& simulated);
    // Writes the event into the event log when the settings' switches and filter let it pass;
    // answers whether it passed (a passing event is shown in the message window as well).
    BOOL LogEvent(const CLogOutputSettings& settings, int level, int kind, const CString& source,
                  const CString& text, const COleDateTime& simulated);

private:
    std::unique_ptr<CEventLog> m_pEventLog;
    std::unique_ptr<CEventLog> m_pTextLog;
    std::unique_ptr<CEventLog> m_pSimulationLog;
    CString m_strStamp;
};
