#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/log/EventLog.h"
#include "core/log/FatalSignalLogFlush.h"
#include "text/LogText.h"
#include "common/ScratchDir.h"
#include "common/FileBytes.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory with the wall clock at 14:03:27 on 9 Sep 2004. The logs named without a
// folder are counted from the scratch directory, made current.
class EventLogTest : public ::testing::Test {
protected:
    EventLogTest() { std::filesystem::current_path(m_dir.path()); }

    ScratchDir m_dir;
    fw::ManualClock m_clock{COleDateTime(2004, 9, 9, 14, 3, 27)};
    fw::ScopedClock m_scoped{m_clock};
};

} // namespace

TEST(EventLogLine, BuildsTheSevenFieldsOfAnEvent) {
    COleDateTime simulated(2004, 9, 7, 10, 0, 5);
    CString line = CEventLog::BuildEventLine(0, 1, "14:03:27", simulated.Format("%m/%d/%Y %H:%M:%S"), simulated.m_dt) +
                   "CONVEYER_1," + LogTextArrivedAtHere("PALLET_1");
    EXPECT_EQ(line, "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,CONVEYER_1,PALLET_1 arrived at here.");
}

// The day number is written as "%f" writes it, rounding and sign included, and at any size.
TEST(EventLogLine, TheDayNumberReadsAsPrintfWritesIt) {
    const double days[] = {0.0,        -0.0,          35796.000116, 38237.4167245, 0.0000005, 0.0000015,
                           0.0000025,  -1.25,         2958465.99999, 1e20,         -1e300,    1.0 / 3.0,
                           123.4567895, 9.9999995e-1};
    for (double d : days) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "I,w,s,%f,CREATE,", d);
        EXPECT_EQ(CEventLog::BuildEventLine(0, 0, "w", "s", d), CString(expected)) << expected;
    }
    // Exact ties in the seventh decimal (x / 128 times a million ends in .5) go to the even digit;
    // values a hair under a whole day carry into it; the ends of the integer range.
    const double edges[] = {1.0078125, 2.0234375, 35796.0390625, 35796.0546875, 1.0,
                            1.9999995, 35796.9999996, 35796.9999994, 2147483647.9999999,
                            2147483647.0000005, 2147483648.0, 2147483648.5, 0.9999999, 4294967296.25};
    for (double d : edges) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", d);
        EXPECT_EQ(CEventLog::BuildEventLine(0, 0, "w", "s", d), CString("I,w,s,") + expected + ",CREATE,") << expected;
    }
    // The day numbers of a long run, step after step: every one as printf writes it.
    for (int i = 0; i < 200000; ++i) {
        const double d = 35796.0 + i * (0.1 / 86400.0) + (i % 7) * 1e-9;
        char expected[64];
        std::snprintf(expected, sizeof expected, "I,w,s,%f,CREATE,", d);
        ASSERT_EQ(CEventLog::BuildEventLine(0, 0, "w", "s", d), CString(expected)) << expected;
    }
    // Events of one moment share their day number: a number repeated, one between that is written
    // otherwise, and one that returns after another each read as printf writes them.
    const double repeated[] = {35796.5, 35796.5, 35796.25, 35796.5, 0.5, 35796.5, -0.0, 0.0, 1.0, 1.0,
                               2147483648.5, 1.0, 35796.000116, 35796.000116};
    for (double d : repeated) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", d);
        EXPECT_EQ(CEventLog::BuildEventLine(0, 0, "w", "s", d), CString("I,w,s,") + expected + ",CREATE,") << expected;
    }
    // And values of every size from 1 to 2^31 with arbitrary low bits.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(0.0, 31.0);
    for (int i = 0; i < 200000; ++i) {
        const double d = std::exp2(exponent(random));
        char expected[64];
        std::snprintf(expected, sizeof expected, "I,w,s,%f,CREATE,", d);
        ASSERT_EQ(CEventLog::BuildEventLine(0, 0, "w", "s", d), CString(expected)) << expected;
    }
}

TEST(EventLogLine, LevelAndKindPrefixesWithTheirFallbacks) {
    struct Case { int code; const char* level; const char* kind; };
    const Case cases[] = {
        {0, "I,", "CREATE,"}, {1, "E,", "ARRIVE,"}, {2, "D,", "ADD_ELEMENT,"}, {3, "S,", "DELETE_ELEMENT,"},
        {4, "U,", "MAN_CMD,"}, {-1, "U,", "UNKNOWN_LOG,"}, {14, "U,", "DEVICE_DATA,"},
        {37, "U,", "DEVICE_STOP,"}, {38, "U,", "UNKNOWN_LOG,"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CEventLog::GetLevelPrefix(c.code), c.level) << c.code;
        EXPECT_EQ(CEventLog::GetKindPrefix(c.code), c.kind) << c.code;
    }
    EXPECT_EQ(CEventLog::GetKindPrefix(EVENT_OPERATION_RATE), "OPERATION_RATE,");
}

TEST(EventLogDays, DayNumbersOfDatedNames) {
    EXPECT_EQ(CEventLog::DaysSinceEpoch("19710101"), 1);
    EXPECT_EQ(CEventLog::DaysSinceEpoch("19720101"), 366);
    EXPECT_EQ(CEventLog::DaysSinceEpoch("19700101"), 0);
    EXPECT_EQ(CEventLog::DaysSinceEpoch("20041301"), 0);
    EXPECT_EQ(CEventLog::DaysSinceEpoch("20040900"), 0);
    EXPECT_EQ(CEventLog::DaysSinceEpoch("20040932"), 0);
    EXPECT_EQ(CEventLog::DaysBetween("20040301", "20040229"), 1);
    EXPECT_EQ(CEventLog::DaysBetween("21000301", "21000228"), 1);
    EXPECT_EQ(CEventLog::DaysBetween("20000301", "20000228"), 2);     // 2000 is a leap year
    EXPECT_EQ(CEventLog::DaysSinceEpoch("20040231"), CEventLog::DaysSinceEpoch("20040302"));
    EXPECT_EQ(CEventLog::DaysBetween("20040909", "20040902"), 7);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(CEventLog::DaysInYear(2004), 366);
}

TEST_F(EventLogTest, LineWritersWriteWholeLinesWithCrLf) {
    CEventLog log("", "lines", 7);
    ASSERT_TRUE(log.IsOpen());
    log.WriteInfo("started");
    log.WriteError("failed");
    log.WriteTraffic('R', ' ', FALSE, "Connected to client");
    log.WriteTraffic('S', 's', TRUE, "A");
    log.WriteTraffic('R', 'r', FALSE, "DATA,1");
    log.WriteTraffic('R', 'x', FALSE, "odd");
    log.WriteTimedInfo("at clock", "10:00:05");
    log.WriteRaw("raw,text");
    log.WriteSimLine("10:00:05,message");
    log.WriteEventLine(3, 8, " CRANE_1 Start.", "14:03:27", "09/07/2004 10:00:05", 38237.416725, "CRANE_1");
    // Buffered: nothing reaches the file until the buffer is written out (or a second passes).
    log.Flush();
    EXPECT_EQ(ReadBytes("lines.LOG"),
              "I 14:03:27 started\r\n"
              "E 14:03:27 failed\r\n"
              "C 14:03:27 R   === G \"Connected to client\"\r\n"
              "C 14:03:27 Ss  ==> E \"A\"\r\n"
              "C 14:03:27 Rr  <== G \"DATA,1\"\r\n"
              "C 14:03:27 Rx  === G \"odd\"\r\n"
              "I 10:00:05 at clock\r\n"
              "raw,text\r\n"
              "14:03:27,10:00:05,message\r\n"
              "S,14:03:27,09/07/2004 10:00:05,38237.416725,CRANE_START,CRANE_1, CRANE_1 Start.\r\n");
}

TEST_F(EventLogTest, TextIsWrittenInTheSystemCodePage) {
    CEventLog log("", "cp", 7);
    log.WriteRaw("设备 1");
    log.Flush();
    EXPECT_EQ(ReadBytes("cp.LOG"), fw::ToSystem("设备 1") + "\r\n");

    // A character the code page cannot carry does not cost the line.
    fw::CodePage previous = fw::GetSystemCodePage();
    fw::SetSystemCodePage(fw::CodePage::Cp932);
    log.WriteRaw("A\xF0\x9F\x98\x80" "B");
    fw::SetSystemCodePage(previous);
    log.Flush();
    EXPECT_EQ(ReadBytes("cp.LOG"), fw::ToSystem("设备 1") + "\r\nA?B\r\n");

    // A name read from a model file whose bytes do not decode is logged with a replacement mark.
    log.WriteRaw(CString(fw::FromSystemKeepingBytes("N\xBA\xDD\xB1")));
    log.Flush();
    EXPECT_EQ(ReadBytes("cp.LOG"), fw::ToSystem("设备 1") + "\r\nA?B\r\nN\xBA\xDD\x84\x31\xA4\x37\r\n");
}

TEST_F(EventLogTest, AnEmptyLogLeavesNoFileAndAppendKeepsOldLines) {
    { CEventLog log("", "quiet", 7); EXPECT_TRUE(fs::exists("quiet.LOG")); }
    EXPECT_FALSE(fs::exists("quiet.LOG"));

    WriteBytes("kept.LOG", "old\r\n");
    { CEventLog log("", "kept", 7); }
    EXPECT_EQ(ReadBytes("kept.LOG"), "old\r\n");
    { CEventLog log("", "kept", 7); log.WriteRaw("new"); }
    EXPECT_EQ(ReadBytes("kept.LOG"), "old\r\nnew\r\n");

    WriteBytes("model.log", "previous run\r\n");
    { CEventLog log; log.OpenTextLog("", "model", 7); EXPECT_EQ(ReadBytes("model.log"), ""); }
    EXPECT_FALSE(fs::exists("model.log"));

    WriteBytes("model.SIM", "old\r\n");
    { CEventLog log; log.OpenSimulationLog("", "model", 7); log.WriteSimLine("x"); }
    EXPECT_EQ(ReadBytes("model.SIM"), "old\r\n14:03:27,x\r\n");
}

TEST_F(EventLogTest, FolderGetsASeparatorAndReopeningClosesFirst) {
    fs::create_directory("logs");
    CEventLog log("logs", "a", 7);
    EXPECT_EQ(log.GetFolder(), "logs/");
    EXPECT_EQ(log.GetPath(), "logs/a.LOG");
    log.WriteRaw("one");
    log.OpenNamed("b");                    // "a" keeps its line, "b" stays empty
    EXPECT_EQ(log.GetPath(), "logs/b.LOG");
    log.Close();
    EXPECT_EQ(ReadBytes("logs/a.LOG"), "one\r\n");
    EXPECT_FALSE(fs::exists("logs/b.LOG"));

    CEventLog windowsForm("logs\\", "c", 7);
    EXPECT_EQ(windowsForm.GetFolder(), "logs\\");
    windowsForm.WriteRaw("two");
    windowsForm.Flush();
    EXPECT_EQ(ReadBytes("logs/c.LOG"), "two\r\n");
}

TEST_F(EventLogTest, AFileThatCannotBeOpenedIsReportedAndTheLogStaysSilent) {
    std::vector<std::string> messages;
    CEventLog::SetMessageHandler([&](const CString& text) { messages.push_back(text.str()); });
    CEventLog log("missing", "x", 7);
    CEventLog::SetMessageHandler(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "不能打开日志文件(missing/x.LOG)。");
    EXPECT_FALSE(log.IsOpen());
    log.WriteInfo("dropped");
    log.Close();
    EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(EventLogTest, DailyLogPurgesDatedFilesOlderThanTheDaysKept) {
    const char* const names[] = {"20040101.LOG", "20041301.LOG", "20040901.LOG", "2004010.LOG",
                                 "2004A101.LOG", "20040902.LOG", "20040910.LOG", "20040101.TXT",
                                 "20040808.log"};
    fs::create_directory("log");
    for (const char* n : names) WriteBytes(std::string("log/") + n, "x\r\n");
    {
        CEventLog daily("log", 7);
        EXPECT_EQ(daily.GetToday(), "20040909");
        EXPECT_EQ(daily.GetPath(), "log/20040909.LOG");
        daily.WriteInfo("today");
    }
    for (const char* gone : {"20040101.LOG", "20041301.LOG", "20040901.LOG", "20040808.log"})
        EXPECT_FALSE(fs::exists(std::string("log/") + gone)) << gone;
    for (const char* kept : {"2004010.LOG", "2004A101.LOG", "20040902.LOG", "20040910.LOG", "20040101.TXT"})
        EXPECT_TRUE(fs::exists(std::string("log/") + kept)) << kept;
    EXPECT_EQ(ReadBytes("log/20040909.LOG"), "I 14:03:27 today\r\n");

    // Days kept 0 removes everything before today; -1 removes nothing.
    { CEventLog keepAll("log", -1); }
    EXPECT_TRUE(fs::exists("log/20040902.LOG"));
    EXPECT_TRUE(fs::exists("log/20040909.LOG"));
    { CEventLog keepToday("log", 0); }
    EXPECT_FALSE(fs::exists("log/20040902.LOG"));
    EXPECT_TRUE(fs::exists("log/20040909.LOG"));
    EXPECT_TRUE(fs::exists("log/20040910.LOG"));
}

TEST_F(EventLogTest, DailyLogWithoutFolderUsesTheCurrentDirectoryAndLeavesNoEmptyFile) {
    {
        CEventLog daily("", 7);
        EXPECT_EQ(daily.GetPath(), "20040909.LOG");
        EXPECT_TRUE(fs::exists("20040909.LOG"));
    }
    EXPECT_FALSE(fs::exists("20040909.LOG"));
}

TEST_F(EventLogTest, LinesFromTwoThreadsNeverInterleave) {
    const int kLines = 3000;
    const std::string traffic = "C 14:03:27 Rr  <== G \"" + std::string(200, 'r') + "\"";
    const std::string event = "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,CONVEYER_1," + std::string(200, 'e');
    {
        CEventLog log("", "threads", 7);
        std::thread socket([&] {
            for (int i = 0; i < kLines; ++i) log.WriteTraffic('R', 'r', FALSE, CString(std::string(200, 'r')));
        });
        std::thread simulation([&] {
            for (int i = 0; i < kLines; ++i)
                log.WriteEventLine(0, 1, CString(std::string(200, 'e')), "14:03:27", "09/07/2004 10:00:05",
                                   38237.416725, "CONVEYER_1");
        });
        socket.join();
        simulation.join();
    }
    std::istringstream in(ReadBytes("threads.LOG"));
    std::string line;
    int traffics = 0, events = 0;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        if (line == traffic) ++traffics;
        else if (line == event) ++events;
        else FAIL() << "mixed line: " << line.substr(0, 80);
    }
    EXPECT_EQ(traffics, kLines);
    EXPECT_EQ(events, kLines);
}

TEST_F(EventLogTest, ReopeningWhileAnotherThreadWritesLosesNoLineHalfway) {
    const int kLines = 2000;
    const std::string expected = "I 14:03:27 " + std::string(100, 'w');
    {
        CEventLog log("", "first", 7);
        std::thread writer([&] {
            for (int i = 0; i < kLines; ++i) log.WriteInfo(CString(std::string(100, 'w')));
        });
        for (int i = 0; i < 200; ++i) log.OpenNamed(i % 2 ? "first" : "second");
        writer.join();
    }
    int lines = 0;
    for (const char* name : {"first.LOG", "second.LOG"}) {
        std::istringstream in(ReadBytes(name));
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_EQ(line, expected + "\r");
            ++lines;
        }
    }
    EXPECT_EQ(lines, kLines);
}

// An event line is built where it waits to be written; one that is not plain ASCII on one line
// still reaches the file in the code page with CR LF, and a host listening sees every line as built.
TEST_F(EventLogTest, EventLinesReachTheFileInItsFormAndTheListenerAsBuilt) {
    const std::string head = "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,CONVEYER_1,";
    std::vector<std::string> heard;
    CEventLog log("", "events", 7);
    log.SetLineListener([&](const CString& line) { heard.push_back(line.str()); });
    for (const char* text : {"设备 arrived", "two\nlines", "PALLET_1 arrived at here."})
        log.WriteEventLine(0, 1, text, "14:03:27", "09/07/2004 10:00:05", 38237.416725, "CONVEYER_1");
    // Any other line is heard too, without its line end, however short after a long one.
    log.WriteRaw("raw");
    log.Flush();
    EXPECT_EQ(ReadBytes("events.LOG"), head + fw::ToSystem("设备 arrived") + "\r\n" + head + "two\r\nlines\r\n" + head +
                                           "PALLET_1 arrived at here.\r\nraw\r\n");
    EXPECT_EQ(heard, (std::vector<std::string>{head + "设备 arrived", head + "two\nlines",
                                               head + "PALLET_1 arrived at here.", "raw"}));

    // A closed log writes nothing, and the listener still hears the line.
    log.Close();
    const std::string before = ReadBytes("events.LOG");
    log.WriteEventLine(0, 1, "late", "14:03:27", "09/07/2004 10:00:05", 38237.416725, "CONVEYER_1");
    EXPECT_EQ(heard.back(), head + "late");
    EXPECT_EQ(ReadBytes("events.LOG"), before);
}

// A listener that reads the lines in place hears what the line listener hears, and with each event
// line its kind and source as written (a kind out of range too); any other line comes with kind -1
// and no source. A log has one listener: setting either form replaces the other.
TEST_F(EventLogTest, AnEventLineListenerHearsEveryLineWithTheKindAndSourceOfEventLines) {
    struct Heard {
        std::string line;
        int kind;
        std::string source;
        bool operator==(const Heard&) const = default;
    };
    struct Write {
        int kind;  // -1: a raw line of the text
        const char* source;
        const char* text;
    };
    const Write writes[] = {
        {EVENT_ARRIVE, "CONVEYER_1", "PALLET_1 arrived at here."},
        {EVENT_DELIVER, "CONVEYER_1", "PALLET_1 is delivered."},
        {EVENT_ARRIVE, "SINK,2", "a source with a comma"},
        {EVENT_ARRIVE, "", "no source"},
        {99, "CONVEYER_1", "设备 two\nlines"},
        {-1, "", "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,SINK_9,PALLET_2 arrived at here."},
    };
    std::vector<Heard> heard;
    std::vector<std::string> plain;
    CEventLog log("", "events", 7);
    log.SetEventLineListener([&](std::string_view line, int kind, std::string_view source) {
        heard.push_back({std::string(line), kind, std::string(source)});
    });
    CEventLog twin("", "twin", 7);
    twin.SetLineListener([&](const CString& line) { plain.push_back(line.str()); });
    for (CEventLog* to : {&log, &twin})
        for (const Write& w : writes) {
            if (w.kind < 0)
                to->WriteRaw(w.text);
            else
                to->WriteEventLine(0, w.kind, w.text, "14:03:27", "09/07/2004 10:00:05", 38237.416725, w.source);
        }
    log.WriteInfo("info");
    ASSERT_EQ(heard.size(), std::size(writes) + 1);
    ASSERT_EQ(plain.size(), std::size(writes));
    for (size_t i = 0; i < std::size(writes); ++i) {
        const Write& w = writes[i];
        EXPECT_EQ(heard[i], (Heard{plain[i], w.kind, w.kind < 0 ? "" : w.source})) << i;
    }
    EXPECT_EQ(heard.back(), (Heard{"I 14:03:27 info", -1, ""}));
    log.Flush();
    twin.Flush();
    EXPECT_EQ(ReadBytes("events.LOG").substr(0, ReadBytes("twin.LOG").size()), ReadBytes("twin.LOG"));

    // Either form of listener replaces the other.
    std::vector<std::string> later;
    log.SetLineListener([&](const CString& line) { later.push_back(line.str()); });
    log.WriteRaw("one");
    log.SetEventLineListener([&](std::string_view line, int, std::string_view) { later.push_back("event " + std::string(line)); });
    log.WriteRaw("two");
    log.SetEventLineListener(nullptr);
    log.WriteRaw("three");
    EXPECT_EQ(heard.size(), std::size(writes) + 1);
    EXPECT_EQ(later, (std::vector<std::string>{"one", "event two"}));
}

// A long run writes its lines out in blocks as they come (or as the flusher finds them), never half a
// line, and a flush writes the rest: the file holds every line once, in order.
TEST_F(EventLogTest, ManyLinesReachTheFileInWholeLinesAndInOrder) {
    std::string expected;
    CEventLog log("", "blocks", 7);
    for (int i = 0; i < 6000; ++i) {
        const std::string text = std::to_string(i) + std::string(size_t(i % 173), 'x');
        log.WriteRaw(CString(text));
        expected += text + "\r\n";
    }
    const std::string early = ReadBytes("blocks.LOG");
    ASSERT_FALSE(early.empty());
    EXPECT_EQ(expected.compare(0, early.size(), early), 0);
    EXPECT_EQ(early.substr(early.size() - 2), "\r\n");
    log.Flush();
    EXPECT_EQ(ReadBytes("blocks.LOG"), expected);
}

// Wherever a line feed or a character beyond ASCII sits in a line, early, late or in its last bytes,
// the line is converted: the file gets it in the code page with CR LF.
TEST_F(EventLogTest, ALineFeedOrNonAsciiCharacterAnywhereInTheLineIsConverted) {
    const std::string head = "I,14:03:27,09/07/2004 10:00:05,38237.416725,ARRIVE,CONVEYER_1,";
    std::string expected;
    CEventLog log("", "anywhere", 7);
    for (const char* odd : {"\n", "é"}) {
        for (size_t at = 0; at <= 17; ++at) {
            std::string text = std::string(at, 'a') + odd + "bc";
            log.WriteEventLine(0, 1, CString(text), "14:03:27", "09/07/2004 10:00:05", 38237.416725, "CONVEYER_1");
            std::string bytes = fw::ToSystem(head + text);
            for (size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', lf + 2))
                bytes.replace(lf, 1, "\r\n");
            expected += bytes + "\r\n";
        }
    }
    log.Flush();
    EXPECT_EQ(ReadBytes("anywhere.LOG"), expected);
}

// Every piece of an event line (wall time, simulated time, source, text) reaches the file whole at
// any length from empty to past sixteen bytes, and a line feed or a character beyond ASCII in any
// byte of any piece (at the very start of a line, in its middle, in its last bytes) converts the
// line; a raw line of any length is checked in the same way.
TEST_F(EventLogTest, PiecesOfAnyLengthReachTheFileWholeAndAnOddCharacterAnywhereIsConverted) {
    // The file form of a line as a text log writes it: the code page, every LF as CR LF.
    auto fileForm = [](const std::string& line) {
        std::string bytes = fw::ToSystem(line);
        for (size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', lf + 2))
            bytes.replace(lf, 1, "\r\n");
        return bytes + "\r\n";
    };
    std::string expected;
    std::vector<std::string> heard;
    CEventLog log("", "pieces", 7);
    log.SetLineListener([&](const CString& line) { heard.push_back(line.str()); });
    size_t lines = 0;
    auto write = [&](std::string pieces[4]) {
        log.WriteEventLine(0, 1, CString(pieces[3]), CString(pieces[0]), CString(pieces[1]), 38237.416725,
                           CString(pieces[2]));
        const std::string line = "I," + pieces[0] + "," + pieces[1] + ",38237.416725,ARRIVE," + pieces[2] + "," + pieces[3];
        expected += fileForm(line);
        ASSERT_EQ(heard.size(), ++lines);
        EXPECT_EQ(heard.back(), line);
    };
    const std::string plain[4] = {"14:03:27", "09/07/2004 10:00:05", "CONVEYER_1", "PALLET_1 arrived at here."};
    for (int piece = 0; piece < 4; ++piece) {
        for (size_t length = 0; length <= 20; ++length) {
            std::string pieces[4] = {plain[0], plain[1], plain[2], plain[3]};
            pieces[piece].clear();
            for (size_t i = 0; i < length; ++i) pieces[piece] += char('a' + i);
            write(pieces);
            for (const char* odd : {"\n", "é"})
                for (size_t at = 0; at < length; ++at) {
                    std::string oddPieces[4] = {pieces[0], pieces[1], pieces[2], pieces[3]};
                    oddPieces[piece].replace(at, 1, odd);
                    write(oddPieces);
                }
        }
    }
    // Raw lines from one byte to past two blocks of sixteen, with a character beyond ASCII anywhere.
    for (size_t length = 1; length <= 40; ++length) {
        const std::string line(length, 'r');
        log.WriteRaw(CString(line));
        expected += fileForm(line);
        for (size_t at = 0; at < length; ++at) {
            std::string odd = line;
            odd.replace(at, 1, "é");
            log.WriteRaw(CString(odd));
            expected += fileForm(odd);
        }
    }
    log.Flush();
    EXPECT_EQ(ReadBytes("pieces.LOG"), expected);
}

TEST_F(EventLogTest, ACrashWritesOutTheWaitingLinesFirst) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        WriteOutLogsOnFatalSignals();
        CEventLog log(".", "crash", 7);
        log.WriteRaw("before the crash");
        ::raise(SIGABRT);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(ReadBytes("crash.LOG"), "before the crash\r\n");
}

// Ended from outside (a logout, Ctrl+C), a host that asked for it writes out what waits and ends
// by the signal as it would have.
TEST_F(EventLogTest, AnEndFromOutsideWritesOutTheWaitingLinesFirst) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            WriteOutLogsOnEndSignals();
            CEventLog log(".", "ended", 7);
            log.WriteRaw("before the end");
            ::raise(signal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(ReadBytes("ended.LOG"), "before the end\r\n") << signal;
        std::remove("ended.LOG");
    }
}
