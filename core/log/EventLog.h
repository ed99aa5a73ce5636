#pragma once
// Line-oriented text log files: the daily log of the communication classes (one "YYYYMMDD.LOG"
// per day, older ones purged), and the three logs every open model writes (the event log ".LOG",
// the text log ".log" and the simulation log ".SIM"). Lines are collected in the log's own buffer,
// already in the file's form, and written with one write(2) per block: every line reaches the file
// within a second (a flusher thread writes out what waits twice a second), on Flush and when the
// log closes, and the file only ever grows by whole lines. A log that received no line leaves no
// file behind when it closes.
//
// Files carry the system code page and CR LF line ends. Lines are written whole under a lock of
// their log: communication threads and the simulation thread may write to one log at once.
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

// Event levels: the first field of an event line.
enum EventLogLevel : int {
    EVENT_LEVEL_INFO = 0,      // "I": ordinary progress
    EVENT_LEVEL_ERROR = 1,     // "E": errors
    EVENT_LEVEL_DEBUG = 2,     // "D"
    EVENT_LEVEL_STATUS = 3,    // "S": device status and system messages
};

// Event kinds, shared by every device that logs.
enum EventLogKind : int {
    EVENT_CREATE = 0,
    EVENT_ARRIVE = 1,
    EVENT_ADD_ELEMENT = 2,
    EVENT_DELETE_ELEMENT = 3,
    EVENT_MAN_CMD = 4,
    EVENT_FILE_OPEN = 5,
    EVENT_FILE_FORMAT = 6,
    EVENT_FILE_READ = 7,
    EVENT_CRANE_START = 8,
    EVENT_CRANE_STOP = 9,
    EVENT_CMD_UNDEFINED = 10,
    EVENT_RESET = 11,
    EVENT_SYSTEM_MSG = 12,
    EVENT_JOB_REQUEST = 13,
    EVENT_DEVICE_DATA = 14,
    EVENT_UNDEFINED = 15,
    EVENT_CRANE_GOTO = 16,
    EVENT_CRANE_DLVR = 17,
    EVENT_CRANE_PICK = 18,
    EVENT_BATCH_START = 19,
    EVENT_BATCH_END = 20,
    EVENT_REMOVE = 21,
    EVENT_REQUEST = 22,
    EVENT_KVT_CHUTE_FULL = 23,
    EVENT_KVT_CHUTE_FULL_RESET = 24,
    EVENT_KWT_LOG = 25,
    EVENT_KWT_RATE = 26,
    EVENT_AUTOWAREHOUSESIM_LOG = 27,
    EVENT_DELIVER = 28,
    EVENT_OPERATION_RATE = 29,
    EVENT_GET_LOCATION = 30,
    EVENT_SET_LOCATION = 31,
    EVENT_LOCATION_ERROR = 32,
    EVENT_ELEVATOR_START = 33,
    EVENT_ELEVATOR_STOP = 34,
    EVENT_STATE_CHANGE = 35,
    EVENT_DEVICE_START = 36,
    EVENT_DEVICE_STOP = 37,
};

class CEventLog : public CObject {
public:
    // A log without a file: open it with OpenTextLog or OpenSimulationLog.
    CEventLog();
    // The daily log: purges the dated files older than daysKept (none when negative) and opens
    // today's "YYYYMMDD.LOG" in the folder for appending.
    CEventLog(const CString& folder, int daysKept);
    // A model's event log: folder + name + ".LOG", appended to.
    CEventLog(const CString& folder, const CString& name, int daysKept);
    ~CEventLog() override;
    CEventLog(const CEventLog&) = delete;
    CEventLog& operator=(const CEventLog&) = delete;

    // Opening. Each closes the previous file first; a file that cannot be opened is reported
    // (message 12109 with its path) and the log stays silent.
    void PurgeAndOpen(int daysKept);
    void OpenDaily();                                   // folder + "%Y%m%d.LOG", append
    void OpenNamed(const CString& name);                // folder + name + ".LOG", append
    void OpenTextLog(const CString& folder, const CString& name, int daysKept);
    void CreateTextLogFile(const CString& name);        // folder + name + ".log", emptied
    void OpenSimulationLog(const CString& folder, const CString& name, int daysKept);
    void CreateSimulationLogFile(const CString& name);  // folder + name + ".SIM", append
    // Closes the file; a file of length 0 is deleted.
    void Close();

    BOOL IsOpen() const;
    CString GetFolder() const;
    CString GetPath() const;
    int GetDaysKept() const;
    CString GetToday() const;

    // Line writers; each writes one whole line, and does nothing without a file.
    void WriteLine(char kind, const CString& text);          // "kind HH:MM:SS text"
    void WriteInfo(const CString& text);                     // kind I
    void WriteError(const CString& text);                    // kind E
    // Traffic of a socket channel: channel 'R' or 'S', direction 's' sent, 'r' received, any
    // other (a blank for connection events) neither.
    void WriteTraffic(char channel, char direction, BOOL error, const CString& text);
    void WriteTimedInfo(const CString& text, const CString& timeText);  // "I time text"
    void WriteRaw(const CString& text);
    void WriteSimLine(const CString& text);                  // "HH:MM:SS,text"
    void WriteEventLine(int level, int kind, const CString& text, const CString& wallTime,
                        const CString& simulatedTime, double dayNumber, const CString& source);
    // Receives every line this log writes (without its line end), in the order written and under
    // the log's lock; null removes it. A host that shows a run's lines takes them here rather than
    // reading the file back, which other runs of the same model may be writing too.
    using LineListener = std::function<void(const CString&)>;
    void SetLineListener(LineListener listener);
    // The same lines for a listener that reads them in place, with what the log knows of each: an
    // event line (WriteEventLine) comes with its kind and source, any other line with kind -1 and
    // no source. The views hold for the call only. A log has one listener of either form: setting
    // one removes the other.
    using EventLineListener = std::function<void(std::string_view line, int kind, std::string_view source)>;
    void SetEventLineListener(EventLineListener listener);
    // Writes out the lines waiting in the buffer.
    void Flush();
    // Flushes every open log of the program (the program ends, a run stops).
    static void FlushAll();

    // Event line helpers.
    static CString GetLevelPrefix(int level);      // "I," "E," "D," "S," or "U,"
    static CString GetKindPrefix(int kind);        // "ARRIVE," ... or "UNKNOWN_LOG,"
    // level prefix + wall time + "," + simulated time + "," + day number "%f" + "," + kind prefix
    static CString BuildEventLine(int level, int kind, const CString& wallTime,
                                  const CString& simulatedTime, double dayNumber);

    // Day numbers of "YYYYMMDD" texts, 1 January 1971 being day 1; 0 for a year up to 1970, a
    // month outside 1..12 or a day outside 1..31 (the day is not checked against its month).
    static int DaysSinceEpoch(const CString& date);
    static int DaysBetween(const CString& a, const CString& b);
    static int DaysInYear(int year);

    // Where the message of a file that cannot be opened goes (a message box of the host);
    // without a handler it goes to the standard error stream. Null removes the handler.
    using MessageHandler = std::function<void(const CString&)>;
    static void SetMessageHandler(MessageHandler handler);

private:
    void SetFolder(const CString& folder);
    // Closes the current file and opens the path with the C stream mode; reports a failure.
    void OpenPath(const CString& path, const char* mode);
    void CloseLocked();
    // Writes the text as it stands in the file's form (system code page, CR LF) into the buffer.
    void WriteText(const CString& text);
    void AppendInFileFormLocked(std::string_view text);
    // Writes the whole buffer to the file and empties it.
    void WriteOutLocked();
    friend class LogFlusher;
    // Writes out the buffer when lines wait in it.
    void FlushIfWaiting();
    // Hands the line to the listener (which is set): kind and source as SetEventLineListener tells them.
    void TellListenerLocked(std::string_view line, int kind, std::string_view source);

    CString m_strFolder;
    CString m_strPath;
    int m_nDaysKept = 0;
    CString m_strToday;
    int m_fd = -1;           // the open file, -1 without one
    std::string m_buffer;    // lines in the file's form not yet written out
    LineListener m_lineListener;
    EventLineListener m_eventLineListener;
    CString m_listenerLine;  // the line handed to the listener
    mutable std::mutex m_mutex;
};

// Gregorian leap years.
bool IsLeapYear(int year);
