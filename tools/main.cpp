// korvex-run: the headless host. Loads a model, runs it with the document's tick in fixed-interval
// mode, prints the event lines the run wrote to standard output and optionally saves the model.
//
//   korvex-run MODEL.emu [--seconds S] [--step DT] [--seed N] [--realtime F] [--quiet] [--no-log] [--save OUT.emu]
//              | --help | --version
//
// --seconds replaces the model's own run length for this run (the saved model keeps it); --seed
// seeds the run's random generator, so two runs with one seed write the same events; --realtime
// paces the ticks so that simulated time runs at most F times as fast as the wall clock (an outside
// host the model talks to can then keep up); --quiet
// prints the summary line alone; --no-log runs with every event kind switched off, as the log
// options can set them, so no event line is written or printed (nor counted: the summary then
// leaves out the sink arrivals). SIGTERM and SIGINT end the run as its end would, also inside a
// long tick (the tick skips its remaining sub-steps): the simulated time reached is told, the lines
// written so far are printed and the logs written out (exit status 128 + the signal's number).
//
// Between ticks the host serves what the model's links to outside systems have to do: their
// sockets that are ready, the work they posted and their timers (on the wall clock).
//
// Message boxes raised on the way are answered with their default button and written to standard
// error; the run ends with a summary line. Exit status: 0 done, 1 the model could not be read (wholly or in part) or not saved,
// 2 wrong arguments.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/ProfileDefaults.h"
#include "core/log/FatalSignalLogFlush.h"
#include "core/SettingsFileLocation.h"
#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "core/log/ModelLogFiles.h"
#include "core/doc/ModelOpenFailure.h"
#include "core/doc/RunInterrupt.h"
#include "fw/CodePage.h"
#include "fw/CrtRandom.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/SocketWatch.h"
#include "fw/ui/UiHost.h"

namespace {

const char* const kUsage =
    "usage: korvex-run MODEL.emu [--seconds S] [--step DT] [--seed N] [--realtime F] [--quiet] [--no-log] [--save OUT.emu]"
    " | --help | --version\n"
    "Runs a Korvex model without a window in fixed steps and prints the events it logs.\n"
    "  --seconds S    simulated seconds to run (default 60)\n"
    "  --step DT      simulated seconds per tick (default: the model's fixed step)\n"
    "  --seed N       seeds the run's random generator (a whole number, 0 to 4294967295)\n"
    "  --realtime F   simulated time runs at most F times as fast as the wall clock\n"
    "  --quiet        prints the summary line alone\n"
    "  --no-log       writes no event log (every event kind switched off)\n"
    "  --save OUT     saves the model after the run\n"
    "Exit status: 0 done, 1 the model could not be read or saved, 2 wrong arguments.\n";

void Usage() { std::fputs(kUsage, stderr); }

volatile std::sig_atomic_t g_terminated = 0;
void OnTerminate(int signal) {
    g_terminated = signal;
    RequestRunInterrupt();
}

bool ParseSeed(const char* text, uint32_t& out) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (!end || end == text || *end != '\0' || text[0] == '-' || errno != 0 || v > 0xFFFFFFFFull) return false;
    out = uint32_t(v);
    return true;
}

bool ParsePositive(const char* text, double& out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (!end || *end != '\0' || !(v > 0.0) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Serves the host between ticks, as the desktop program's event loop does: the sockets of the
// model's links that are ready (waiting up to waitMs for one), the work posted meanwhile and the
// host's timers, which run on the wall clock. The wall clock is read only while a timer runs (a
// small model ticks in well under a microsecond, and a clock reading costs a good part of that):
// the host's time stands while none does, and a timer started meanwhile counts from the serve
// that first finds it.
class HostPump {
public:
    explicit HostPump(CHeadlessUiHost& host) : m_host(host), m_last(std::chrono::steady_clock::now()) {}
    void Serve(int waitMs) {
        // Without a socket to watch there is nothing to poll (most runs, every tick).
        if (CountPolledSockets() > 0)
            PumpSocketEvents(waitMs);
        else if (waitMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        m_host.RunPosted();
        if (!m_host.HasTimers()) {
            m_clockStands = true;
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (m_clockStands) {
            m_clockStands = false;
            m_last = now;
            return;
        }
        const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_last);
        if (passed.count() > 0) {
            m_host.AdvanceTime(unsigned(passed.count()));
            m_last += passed;
        }
    }
    // Serves the host until the moment, in short waits so that a signal ends it promptly.
    void ServeUntil(std::chrono::steady_clock::time_point due) {
        while (!g_terminated) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now()).count();
            if (left <= 0) return;
            Serve(int(std::min<long long>(left, 50)));
        }
    }

private:
    CHeadlessUiHost& m_host;
    std::chrono::steady_clock::time_point m_last;
    bool m_clockStands = false;  // no timer ran at the last serve: m_last is not the host's time
};

// The source of an arrival in an event line ("level,wall,date,time,ARRIVE,source,text"); empty
// for any other line. The kind is tested as soon as its field is reached, so a line of another
// kind is not read further.
std::string_view ArrivalSource(std::string_view line) {
    size_t at = 0;
    for (int field = 0; field < 4; ++field) {
        const size_t comma = line.find(',', at);
        if (comma == std::string_view::npos) return {};
        at = comma + 1;
    }
    constexpr std::string_view kArrive = "ARRIVE,";
    line.remove_prefix(at);
    if (!line.starts_with(kArrive)) return {};
    line.remove_prefix(kArrive.size());
    const size_t comma = line.find(',');
    return comma == std::string_view::npos ? std::string_view() : line.substr(0, comma);
}

// Looks a name up by its characters, without a string made for the look-up.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

// The event lines of one run, printed as the model writes them (when print is set); sinks take
// loads out of the model, so their arrivals are what counts.
class RunEvents {
public:
    RunEvents(CKorvexDoc& doc, bool print) : m_doc(doc), m_print(print) {
        if (CEventLog* log = m_doc.GetLogFiles().GetEventLog())
            log->SetEventLineListener(
                [this](std::string_view line, int kind, std::string_view source) { Take(line, kind, source); });
    }
    ~RunEvents() {
        if (CEventLog* log = m_doc.GetLogFiles().GetEventLog()) log->SetEventLineListener(nullptr);
    }
    RunEvents(const RunEvents&) = delete;
    RunEvents& operator=(const RunEvents&) = delete;

    int SinkArrivals() const {
        int arrivals = 0;
        for (const auto& [name, count] : m_arrivalsBySource) {
            CGLElement* source = m_doc.FindElementByName(CString(name.c_str()));
            if (source && IsKindOfClassNamed(source, "CGLPartSink")) arrivals += count;
        }
        return arrivals;
    }

private:
    // An event line tells its kind and source; any other line (kind -1) is read for them.
    void Take(std::string_view line, int kind, std::string_view source) {
        if (m_print) std::printf("%s\n", fw::ShownText(line).c_str());
        if (kind < 0)
            source = ArrivalSource(line);
        else if (kind != EVENT_ARRIVE)
            return;
        if (source.empty()) return;
        // The devices of a line take turns: the count of a source seen lately is found by its
        // text's place and checked by its characters, without the hash of the look-up.
        const auto place = reinterpret_cast<std::uintptr_t>(source.data());
        Recent& recent = m_recent[(place * 0x9E3779B97F4A7C15ull) >> 60];
        if (recent.name && *recent.name == source) {
            ++*recent.count;
            return;
        }
        auto at = m_arrivalsBySource.find(source);
        if (at == m_arrivalsBySource.end()) at = m_arrivalsBySource.emplace(std::string(source), 0).first;
        recent = {&at->first, &at->second};  // the map's entries stay where they are
        ++at->second;
    }

    struct Recent {
        const std::string* name = nullptr;
        int* count = nullptr;
    };

    CKorvexDoc& m_doc;
    bool m_print;
    // Arrivals counted by the device that logged them.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_arrivalsBySource;
    Recent m_recent[16];
};

} // namespace

int main(int argc, char** argv) {
    WriteOutLogsOnFatalSignals();
    const char* model = nullptr;
    const char* savePath = nullptr;
    double seconds = 60.0;
    double step = 0.0;
    double realtime = 0.0;  // 0: as fast as the machine allows
    bool secondsGiven = false, quiet = false, logOff = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("korvex-run 0.1.0\n");
            return 0;
        }
        if (std::strcmp(arg, "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(arg, "--no-log") == 0) {
            logOff = true;
        } else if (std::strcmp(arg, "--seed") == 0 && i + 1 < argc) {
            uint32_t seed = 0;
            if (!ParseSeed(argv[++i], seed)) {
                std::fprintf(stderr, "korvex-run: --seed needs a whole number from 0 to 4294967295, not \"%s\"\n", argv[i]);
                return 2;
            }
            fw::SeedRunRandom(seed);
        } else if ((std::strcmp(arg, "--seconds") == 0 || std::strcmp(arg, "--step") == 0 ||
                    std::strcmp(arg, "--realtime") == 0 || std::strcmp(arg, "--save") == 0) &&
                   i + 1 < argc) {
            const char* value = argv[++i];
            secondsGiven = secondsGiven || std::strcmp(arg, "--seconds") == 0;
            double& number = std::strcmp(arg, "--seconds") == 0 ? seconds
                             : std::strcmp(arg, "--step") == 0  ? step
                                                                : realtime;
            if (std::strcmp(arg, "--save") == 0) {
                savePath = value;
            } else if (!ParsePositive(value, number)) {
                std::fprintf(stderr, "korvex-run: %s needs a positive number, not \"%s\"\n", arg, value);
                return 2;
            }
        } else if (arg[0] != '-' && !model) {
            model = arg;
        } else {
            Usage();
            return 2;
        }
    }
    if (!model) {
        Usage();
        return 2;
    }

    CHeadlessUiHost host;
    // A long run may raise message boxes all the time: they are written to the log, not kept.
    host.SetKeepRecords(false);
    // While the model is read, what the host logs is held back: a file that cannot be read is
    // reported once, in one line, instead of by every message box on the way.
    std::vector<CString> held;
    host.SetLogSink([&held](const CString& line) { held.push_back(line); });
    ScopedUiHost scopedHost(host);

    // The devices' default parameters: "Vemo.ini" beside the model or the program, else the
    // user's own.
    SetDefaultParametersPath(LocateSettingsFile(model));

    CLogOutputSettings logSettings;
    if (logOff) {
        logSettings.m_bySimulationLog = 0;
        logSettings.m_byLogManCmd = logSettings.m_byLogDeviceData = logSettings.m_byLogAddElement = 0;
        logSettings.m_byLogDeleteElement = logSettings.m_byLogOtherEvents = 0;
    }
    CKorvexDoc doc;
    doc.SetLogSettings(&logSettings);
    if (!doc.OnOpenDocument(model) || doc.IsPartiallyLoaded()) {
        std::fprintf(stderr, "korvex-run: %s\n", DescribeModelOpenFailure(model, doc).c_str());
        return 1;
    }
    for (const CString& line : held) std::fprintf(stderr, "korvex-run: %s\n", line.c_str());
    host.SetLogSink([](const CString& line) { std::fprintf(stderr, "korvex-run: %s\n", line.c_str()); });

    // Fixed-interval mode: the step given, else the model's fixed step; the document's tick runs
    // until the seconds asked for have passed or the model stops the run.
    if (step <= 0.0) step = doc.GetFixedStep() > 0.0 ? doc.GetFixedStep() : 0.05;
    // The run's time mode and step are the host's: the model keeps its own for saving.
    const BOOL modelFixedInterval = doc.IsFixedInterval();
    const double modelFixedStep = doc.GetFixedStep();
    const int modelRunLength = doc.GetRunLength();
    doc.OnFixedInterval();
    doc.SetFixedStep(step);
    if (secondsGiven) doc.SetRunLength(0);  // the host's seconds decide where the run ends
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
    RunEvents events(doc, !quiet);
    const int numberBefore = doc.GetRunningNumber();
    doc.OnStartStop();
    const long ticks = std::lround(std::ceil(seconds / step - 1e-9));
    long ticked = 0;
    const auto started = std::chrono::steady_clock::now();
    HostPump pump(host);
    while (ticked < ticks && doc.IsRunning() && !g_terminated) {
        const COleDateTime before = doc.GetSimulationTime();
        doc.Tick(0.0);
        if (!doc.IsRunning() && doc.GetSimulationTime() == before) break;  // stopped at the run length
        ++ticked;
        if (realtime > 0.0)
            pump.ServeUntil(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(double(ticked) * step / realtime)));
        else
            pump.Serve(0);
    }
    // A tick cut short by the signal did not run its remaining time.
    double simulated = double(ticked) * step;
    if (g_terminated) simulated = std::max(0.0, simulated - doc.GetRemainingTickTime());
    if (g_terminated)
        std::fprintf(stderr, "korvex-run: terminated after %.3f simulated seconds\n", simulated);
    else if (ticked < ticks)
        std::fprintf(stderr, "korvex-run: the model stopped the run after %.3f simulated seconds\n", simulated);
    if (doc.IsRunning()) doc.OnStartStop();
    if (!modelFixedInterval) doc.OnRealTime();
    doc.SetFixedStep(modelFixedStep);
    doc.SetRunLength(modelRunLength);
    doc.GetLogFiles().Flush();
    const int arrivals = events.SinkArrivals();
    // Loads made: the elements the run numbered (the loads its sources and devices created).
    if (logOff)
        std::printf("korvex-run: %.3f simulated seconds, %d loads made, %d elements\n", simulated,
                    doc.GetRunningNumber() - numberBefore, doc.GetModelList().GetCount());
    else
        std::printf("korvex-run: %.3f simulated seconds, %d loads made, %d reached a sink, %d elements\n",
                    simulated, doc.GetRunningNumber() - numberBefore, arrivals,
                    doc.GetModelList().GetCount());

    if (g_terminated) return 128 + int(g_terminated);
    if (savePath && !doc.OnSaveDocument(savePath)) {
        std::fprintf(stderr, "korvex-run: the model was not saved to \"%s\"\n", savePath);
        return 1;
    }
    return 0;
}
