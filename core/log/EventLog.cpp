#include "core/log/EventLog.h"

#include <fcntl.h>
#include <signal.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <clocale>
#include <cstring>
#include <condition_variable>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/log/FatalSignalLogFlush.h"
#include "text/LogStrings.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"
#include "fw/DateTimeText.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"

namespace {

constexpr std::string_view kLevelPrefixes[] = {"I,", "E,", "D,", "S,"};

constexpr std::string_view kKindPrefixes[] = {
    "CREATE,",
    "ARRIVE,",
    "ADD_ELEMENT,",
    "DELETE_ELEMENT,",
    "MAN_CMD,",
    "FILE_OPEN,",
    "FILE_FORMAT,",
    "FILE_READ,",
    "CRANE_START,",
    "CRANE_STOP,",
    "CMD_UNDEFINED,",
    "RESET,",
    "SYSTEM_MSG,",
    "JOB_REQUEST,",
    "DEVICE_DATA,",
    "UNDEFINED,",
    "CRANE_GOTO,",
    "CRANE_DLVR,",
    "CRANE_PICK,",
    "BATCH_START,",
    "BATCH_END,",
    "REMOVE,",
    "REQUEST,",
    "KVT_CHUTE_FULL,",
    "KVT_CHUTE_FULL_RESET,",
    "KWT_LOG,",
    "KWT_RATE,",
    "AUTOWAREHOUSESIM_LOG,",
    "DELIVER,",
    "OPERATION_RATE,",
    "GET_LOCATION,",
    "SET_LOCATION,",
    "LOCATION_ERROR,",
    "ELEVATOR_START,",
    "ELEVATOR_STOP,",
    "STATE_CHANGE,",
    "DEVICE_START,",
    "DEVICE_STOP,",
};

std::mutex g_handlerMutex;
CEventLog::MessageHandler g_messageHandler;

void ReportMessage(const CString& text) {
    CEventLog::MessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_messageHandler;
    }
    if (handler)
        handler(text);
    else
        std::cerr << text.str() << '\n';
}

const CString& WallClockTime() {
    thread_local fw::DateTimeText text{"%H:%M:%S"};
    return text.Of(fw::GetClock().Now());
}

// The text in the system code page. A character the code page cannot carry becomes '?': a log
// line is never refused for one character. Bytes a text kept from a file that did not decode are
// logged as the replacement mark.
std::string ToFileCodePage(std::string_view text) {
    const std::string shown = fw::ShownText(text);
    const std::string_view utf8 = shown;
    std::string out;
    if (fw::TryToCodePage(utf8, fw::GetSystemCodePage(), out)) return out;
    out.clear();
    size_t pos = 0;
    while (pos < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[pos]);
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (pos + len > utf8.size()) len = utf8.size() - pos;
        std::string one;
        if (fw::TryToCodePage(utf8.substr(pos, len), fw::GetSystemCodePage(), one))
            out += one;
        else
            out += '?';
        pos += len;
    }
    return out;
}

std::string_view LevelPrefixText(int level) {
    return level >= 0 && level < int(std::size(kLevelPrefixes)) ? kLevelPrefixes[level] : "U,";
}

std::string_view KindPrefixText(int kind) {
    return kind >= 0 && kind < int(std::size(kKindPrefixes)) ? kKindPrefixes[kind] : "UNKNOWN_LOG,";
}

// Whether the text is plain ASCII and, when `oneLine` is set, holds no line feed (every event line
// is checked): sixteen bytes at a time where the machine has SSE2 (the last sixteen read once more
// for the rest), else eight.
bool IsPlainAscii(std::string_view text, bool oneLine = false) {
    const char* at = text.data();
    const char* const end = at + text.size();
#if defined(__SSE2__)
    if (text.size() >= 16) {
        const __m128i lineFeeds = _mm_set1_epi8('\n');
        auto plain = [&](const char* from) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            int marks = _mm_movemask_epi8(bytes);  // the high bit of each byte
            if (oneLine) marks |= _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeeds));
            return marks == 0;
        };
        for (; end - at > 16; at += 16)
            if (!plain(at)) return false;
        return plain(end - 16);
    }
#endif
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0Aull;
    for (; end - at >= 8; at += 8) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        if (word & kHighBits) return false;
        // A byte of the word XOR line feeds is zero where the word holds a line feed.
        const uint64_t x = word ^ kLineFeeds;
        if (oneLine && ((x - kOnes) & ~x & kHighBits)) return false;
    }
    for (; at < end; ++at) {
        if (static_cast<unsigned char>(*at) >= 0x80) return false;
        if (oneLine && *at == '\n') return false;
    }
    return true;
}

// A day number from 1 up to 2^31 with six decimals, exactly rounded (a tie to the even digit), as
// "%f" writes it: its whole part and its millionths; false for a number out of that range. Such a
// number has no bit below 2^-52, so its fraction times 2^52 is a whole number and the decimals
// follow from integer arithmetic.
bool SplitSixDecimals(double value, uint64_t& whole, uint64_t& micros) {
    if (!(value >= 1.0 && value < 2147483648.0)) return false;
    whole = uint64_t(value);
    const uint64_t fraction = uint64_t((value - double(whole)) * 4503599627370496.0);  // * 2^52
    const unsigned __int128 scaled = (unsigned __int128)fraction * 1000000u;
    micros = uint64_t(scaled >> 52);
    const uint64_t rest = uint64_t(scaled) & ((uint64_t(1) << 52) - 1);
    const uint64_t half = uint64_t(1) << 51;
    if (rest > half || (rest == half && (micros & 1))) ++micros;
    if (micros == 1000000) {
        micros = 0;
        ++whole;
    }
    return true;
}

// The day number as "%f" prints it: six decimals, exactly rounded. Made without printf when the
// C library's decimal point is the full stop, which is every case but a program that switched the
// numeric locale. The events of one sub-step share their moment: the text of the last day number
// is kept (per thread), and the view answered stays valid until the thread's next call. The
// moments of one simulated day share the whole part, which is written again only when it changes.
std::string_view DayNumberText(double dayNumber) {
    thread_local uint64_t lastBits = 0;
    thread_local char lastText[32];
    thread_local size_t lastLength = 0;   // 0: none kept
    thread_local uint64_t lastWhole = 0;  // the kept text's whole part ...
    thread_local size_t wholeLength = 0;  // ... in this many characters, the point with them
    thread_local std::string other;       // a text made otherwise
    const char* point = nl_langinfo(RADIXCHAR);  // localeconv()'s decimal point, without its copying
    if (point && point[0] == '.' && point[1] == '\0') {
        uint64_t bits;
        std::memcpy(&bits, &dayNumber, sizeof bits);
        if (lastLength > 0 && bits == lastBits) return {lastText, lastLength};
        uint64_t whole, micros;
        if (SplitSixDecimals(dayNumber, whole, micros)) {
            if (lastLength == 0 || whole != lastWhole) {
                // At most ten digits.
                char digits[16];
                char* const end = digits + sizeof digits;
                char* at = end;
                uint64_t rest = whole;
                do {
                    *--at = char('0' + rest % 10);
                    rest /= 10;
                } while (rest > 0);
                wholeLength = size_t(end - at);
                std::memcpy(lastText, at, wholeLength);
                lastText[wholeLength++] = '.';
                lastWhole = whole;
            }
            char* const decimals = lastText + wholeLength;
            for (int i = 5; i >= 0; --i, micros /= 10) decimals[i] = char('0' + micros % 10);
            lastLength = wholeLength + 6;
            lastBits = bits;
            return {lastText, lastLength};
        }
        char buf[400];
        const auto result = std::to_chars(buf, buf + sizeof buf, dayNumber, std::chars_format::fixed, 6);
        if (result.ec == std::errc()) {
            other.assign(buf, result.ptr);
            return other;
        }
    }
    other = FormatString("%f", dayNumber).str();
    return other;
}

// level prefix + wall time + "," + simulated time + "," + day number + "," + kind prefix
void AppendEventLineHead(std::string& out, int level, int kind, std::string_view wallTime,
                         std::string_view simulatedTime, double dayNumber) {
    out += LevelPrefixText(level);
    out += wallTime;
    out += ',';
    out += simulatedTime;
    out += ',';
    out += DayNumberText(dayNumber);
    out += ',';
    out += KindPrefixText(kind);
}

// Copies a piece of an event line to `at` and answers where it ends. Most pieces are a few bytes to
// a few tens: up to sixteen are moved as two words that may overlap, cheaper than a call of memcpy.
char* PutPiece(char* at, std::string_view piece) {
    const char* from = piece.data();
    const size_t n = piece.size();
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(at, &head, 8);
        std::memcpy(at + n - 8, &tail, 8);
    } else if (n > 16) {
        std::memcpy(at, from, n);
    } else if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(at, &head, 4);
        std::memcpy(at + n - 4, &tail, 4);
    } else {
        for (size_t i = 0; i < n; ++i) at[i] = from[i];
    }
    return at + n;
}

// Appends a whole event line (the head, then source + "," + text) and the line end given with one
// growth of the text: every line of a run's event log is made here. Answers the line's length
// without its end.
size_t AppendEventLine(std::string& out, int level, int kind, std::string_view wallTime,
                       std::string_view simulatedTime, double dayNumber, std::string_view source,
                       std::string_view text, std::string_view lineEnd) {
    const std::string_view levelText = LevelPrefixText(level);
    const std::string_view dayText = DayNumberText(dayNumber);
    const std::string_view kindText = KindPrefixText(kind);
    const size_t length = levelText.size() + wallTime.size() + simulatedTime.size() + dayText.size() +
                          kindText.size() + source.size() + text.size() + 4;
    const size_t start = out.size();
    out.resize(start + length + lineEnd.size());
    char* at = out.data() + start;
    auto put = [&at](std::string_view piece) { at = PutPiece(at, piece); };
    put(levelText);
    put(wallTime);
    *at++ = ',';
    put(simulatedTime);
    *at++ = ',';
    put(dayText);
    *at++ = ',';
    put(kindText);
    put(source);
    *at++ = ',';
    put(text);
    put(lineEnd);
    return length;
}

// The line ends of a text-mode stream of the old platform: every LF is written as CR LF.
void AppendWithCrLf(std::string& out, std::string_view text) {
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
        out.append(text.substr(from, at - from));
        out += "\r\n";
        from = at + 1;
    }
    out.append(text.substr(from));
}

int ReadNumber(const CString& text, int first, int count) {
    return std::atoi(text.Mid(first, count).c_str());
}

bool IsDailyLogTitle(const std::string& title) {
    if (title.size() != 8) return false;
    for (char ch : title)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// A name the folder search "????????.LOG" returns: a title of up to eight characters and the
// extension ".LOG" in any case.
bool MatchesDailyLogSearch(const std::string& name, std::string& title) {
    if (name.size() < 5 || name.size() > 12) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& ch : ext) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (ext != ".LOG") return false;
    title = name.substr(0, name.size() - 4);
    return true;
}

// Lines are written out in blocks of this size (and whatever waits at a flush).
constexpr size_t kBlockBytes = 256 * 1024;

} // namespace

// Every log of the program, and the thread that writes out their waiting lines twice a second.
// The thread starts with the first log and ends when the program does.
class LogFlusher {
public:
    static LogFlusher& Get() {
        static LogFlusher flusher;
        return flusher;
    }

    void Add(CEventLog* log) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_logs.insert(log);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    void Remove(CEventLog* log) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_logs.erase(log);
    }
    void FlushAll() {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (CEventLog* log : m_logs) log->FlushIfWaiting();
    }
    // From a fatal signal's handler: the program is going down, so nothing waits for a lock (a log
    // whose lock is held, by the thread that crashed or another, is skipped) and only write(2) runs.
    void WriteOutOnFatalSignal() {
        for (CEventLog* log : m_logs) {
            if (!log->m_mutex.try_lock()) continue;
            log->WriteOutLocked();
            log->m_mutex.unlock();
        }
    }

    ~LogFlusher() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

private:
    LogFlusher() = default;

    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(500));
            for (CEventLog* log : m_logs) log->FlushIfWaiting();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unordered_set<CEventLog*> m_logs;
    std::thread m_thread;
    bool m_stop = false;
};

bool IsLeapYear(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

CEventLog::CEventLog() { LogFlusher::Get().Add(this); }

CEventLog::CEventLog(const CString& folder, int daysKept) {
    LogFlusher::Get().Add(this);
    SetFolder(folder);
    m_nDaysKept = daysKept;
    PurgeAndOpen(daysKept);
}

CEventLog::CEventLog(const CString& folder, const CString& name, int daysKept) {
    LogFlusher::Get().Add(this);
    SetFolder(folder);
    m_nDaysKept = daysKept;
    OpenNamed(name);
}

CEventLog::~CEventLog() {
    LogFlusher::Get().Remove(this);
    Close();
}

// The folder is kept as given when empty (the current directory) or when it already ends with a
// separator; otherwise a separator is appended.
void CEventLog::SetFolder(const CString& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strFolder = folder;
    if (!folder.IsEmpty()) {
        char last = folder.GetAt(folder.GetLength() - 1);
        if (last != '\\' && last != '/') m_strFolder += '/';
    }
}

void CEventLog::PurgeAndOpen(int daysKept) {
    Close();
    CString today = fw::GetClock().Now().Format("%Y%m%d");
    CString folder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strToday = today;
        folder = m_strFolder;
    }
    if (daysKept >= 0) {
        namespace fs = std::filesystem;
        const int todayNumber = DaysSinceEpoch(today);
        std::error_code ec;
        fs::path dir = folder.IsEmpty() ? fs::path(".") : fs::path(fw::ResolvePath(folder).str());
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            std::string title;
            if (!MatchesDailyLogSearch(it->path().filename().string(), title)) continue;
            if (!IsDailyLogTitle(title)) continue;
            if (todayNumber - DaysSinceEpoch(CString(title)) > daysKept) {
                std::error_code removeError;
                fs::remove(it->path(), removeError);      // a file that cannot be deleted stays
            }
        }
    }
    OpenDaily();
}

void CEventLog::OpenDaily() {
    OpenPath(GetFolder() + fw::GetClock().Now().Format("%Y%m%d.LOG"), "a");
}

void CEventLog::OpenNamed(const CString& name) {
    OpenPath(GetFolder() + name + ".LOG", "a");
}

void CEventLog::OpenTextLog(const CString& folder, const CString& name, int daysKept) {
    SetFolder(folder);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nDaysKept = daysKept;
    }
    CreateTextLogFile(name);
}

void CEventLog::CreateTextLogFile(const CString& name) {
    OpenPath(GetFolder() + name + ".log", "w");
}

void CEventLog::OpenSimulationLog(const CString& folder, const CString& name, int daysKept) {
    SetFolder(folder);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nDaysKept = daysKept;
    }
    CreateSimulationLogFile(name);
}

void CEventLog::CreateSimulationLogFile(const CString& name) {
    OpenPath(GetFolder() + name + ".SIM", "a");
}

void CEventLog::OpenPath(const CString& path, const char* mode) {
    bool opened;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CloseLocked();
        m_strPath = path;
        // The bytes go to the file as they stand (the line ends are CR LF on every platform).
        const int flags = O_WRONLY | O_CREAT | (mode[0] == 'w' ? O_TRUNC : O_APPEND);
        m_fd = ::open(fw::ResolvePath(path).c_str(), flags, 0666);
        opened = m_fd >= 0;
        if (opened) m_buffer.reserve(kBlockBytes + 4096);
    }
    if (!opened) ReportMessage(FormatString(LoadUiString(IDS_LOG_FILE_OPEN_ERROR), path.c_str()));
}

void CEventLog::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseLocked();
}

void CEventLog::CloseLocked() {
    if (m_fd < 0) return;
    WriteOutLocked();
    struct stat st {};
    bool empty = fstat(m_fd, &st) == 0 && st.st_size == 0;
    ::close(m_fd);
    m_fd = -1;
    std::string().swap(m_buffer);
    if (empty) std::remove(fw::ResolvePath(m_strPath).c_str());
}

void CEventLog::WriteOutLocked() {
    size_t done = 0;
    while (m_fd >= 0 && done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a full disk or a failing file loses these lines, as a stream would
        done += size_t(n);
    }
    m_buffer.clear();
}

BOOL CEventLog::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd >= 0;
}

CString CEventLog::GetFolder() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strFolder;
}

CString CEventLog::GetPath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strPath;
}

int CEventLog::GetDaysKept() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nDaysKept;
}

CString CEventLog::GetToday() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strToday;
}

void CEventLog::WriteText(const CString& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lineListener || m_eventLineListener) {
        std::string_view line = text.str();
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        TellListenerLocked(line, -1, {});
    }
    if (m_fd < 0) return;
    AppendInFileFormLocked(text.view());
}

void CEventLog::AppendInFileFormLocked(std::string_view text) {
    // Plain ASCII reads the same in every file code page.
    if (IsPlainAscii(text))
        AppendWithCrLf(m_buffer, text);
    else
        AppendWithCrLf(m_buffer, ToFileCodePage(text));
    if (m_buffer.size() >= kBlockBytes) WriteOutLocked();
}

void CEventLog::WriteLine(char kind, const CString& text) {
    WriteText(FormatString("%c %s %s\n", kind, WallClockTime().c_str(), text.c_str()));
}

void CEventLog::WriteInfo(const CString& text) {
    WriteLine('I', text);
}

void CEventLog::WriteError(const CString& text) {
    WriteLine('E', text);
}

void CEventLog::WriteTraffic(char channel, char direction, BOOL error, const CString& text) {
    const char* arrow = direction == 's' ? " ==>" : direction == 'r' ? " <==" : " ===";
    CString body = FormatString("%c%c %s %c", channel, direction, arrow, error ? 'E' : 'G');
    WriteLine('C', body + " \"" + text + "\"");
}

void CEventLog::WriteTimedInfo(const CString& text, const CString& timeText) {
    WriteText(FormatString("%c %s %s\n", 'I', timeText.c_str(), text.c_str()));
}

void CEventLog::WriteRaw(const CString& text) {
    WriteText(text + "\n");
}

void CEventLog::WriteSimLine(const CString& text) {
    WriteText(FormatString("%s,%s\n", WallClockTime().c_str(), text.c_str()));
}

void CEventLog::WriteEventLine(int level, int kind, const CString& text, const CString& wallTime,
                               const CString& simulatedTime, double dayNumber, const CString& source) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0 && !m_lineListener && !m_eventLineListener) return;
    // The line is built where it is written out; a line that is not plain ASCII on one line is
    // taken back and converted as any other text.
    const size_t start = m_buffer.size();
    const size_t length = AppendEventLine(m_buffer, level, kind, wallTime.view(), simulatedTime.view(), dayNumber,
                                          source.view(), text.view(), "\r\n");
    const std::string_view line(m_buffer.data() + start, length);
    if (m_lineListener || m_eventLineListener) TellListenerLocked(line, kind, source.view());
    if (m_fd < 0) {
        m_buffer.resize(start);
        return;
    }
    if (IsPlainAscii(line, true)) {
        if (m_buffer.size() >= kBlockBytes) WriteOutLocked();
        return;
    }
    std::string raw(line);
    raw += '\n';
    m_buffer.resize(start);
    AppendInFileFormLocked(raw);
}

void CEventLog::TellListenerLocked(std::string_view line, int kind, std::string_view source) {
    if (m_eventLineListener) {
        m_eventLineListener(line, kind, source);
        return;
    }
    // The listener's text keeps its room from one line to the next.
    m_listenerLine.str().assign(line);
    m_lineListener(m_listenerLine);
}

void CEventLog::SetLineListener(LineListener listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lineListener = std::move(listener);
    m_eventLineListener = nullptr;
}

void CEventLog::SetEventLineListener(EventLineListener listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eventLineListener = std::move(listener);
    m_lineListener = nullptr;
}

void CEventLog::Flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteOutLocked();
}

void CEventLog::FlushIfWaiting() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_buffer.empty()) WriteOutLocked();
}

void CEventLog::FlushAll() { LogFlusher::Get().FlushAll(); }

namespace {
void WriteOutAndReraise(int signal) {
    LogFlusher::Get().WriteOutOnFatalSignal();
    // The handler was reset to the default action on entry: the signal now ends the program.
    ::raise(signal);
}


void WriteOutAndReraiseOn(std::initializer_list<int> signals) {
    LogFlusher::Get();  // made before any handler can run
    struct sigaction action {};
    action.sa_handler = WriteOutAndReraise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int signal : signals) sigaction(signal, &action, nullptr);
}
}  // namespace

void WriteOutLogsOnFatalSignals() { WriteOutAndReraiseOn({SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}); }

void WriteOutLogsOnEndSignals() { WriteOutAndReraiseOn({SIGTERM, SIGINT, SIGHUP}); }

CString CEventLog::GetLevelPrefix(int level) {
    return LevelPrefixText(level);
}

CString CEventLog::GetKindPrefix(int kind) {
    return KindPrefixText(kind);
}

CString CEventLog::BuildEventLine(int level, int kind, const CString& wallTime,
                                  const CString& simulatedTime, double dayNumber) {
    std::string line;
    line.reserve(96);
    AppendEventLineHead(line, level, kind, wallTime.view(), simulatedTime.view(), dayNumber);
    return CString(std::move(line));
}

int CEventLog::DaysInYear(int year) {
    return IsLeapYear(year) ? 366 : 365;
}

int CEventLog::DaysSinceEpoch(const CString& date) {
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = ReadNumber(date, 0, 4);
    int month = ReadNumber(date, 4, 2);
    int day = ReadNumber(date, 6, 2);
    if (year <= 1970 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    int days = 0;
    for (int y = 1971; y < year; ++y) days += DaysInYear(y);
    for (int m = 1; m < month; ++m) days += (m == 2 && IsLeapYear(year)) ? 29 : kMonthDays[m - 1];
    return days + day;
}

int CEventLog::DaysBetween(const CString& a, const CString& b) {
    return DaysSinceEpoch(a) - DaysSinceEpoch(b);
}

void CEventLog::SetMessageHandler(MessageHandler handler) {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_messageHandler = std::move(handler);
}
