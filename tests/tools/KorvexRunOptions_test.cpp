// korvex-run's run options: a seeded run repeats its events, --quiet prints the summary alone, and
// SIGTERM ends a run with its lines printed and its logs written out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"

namespace {

std::string HostPath() {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools" / "korvex-run").string();
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Exit status and standard output of one run.
std::pair<int, std::string> RunHostWith(const ScratchDir& dir, const std::string& args) {
    const std::string command = HostPath() + " " + args + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir.file("out.txt"))};
}

// Starts the host with the arguments, its standard output and error going to out.txt and err.txt
// of the folder; the child's process id (negative when it could not be started).
pid_t StartHost(const ScratchDir& dir, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int out = open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(dir.file("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    const std::string host = HostPath();
    std::vector<char*> argv{const_cast<char*>(host.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(host.c_str(), argv.data());
    _exit(127);
}

// Waits (two minutes at most) until the process has a handler of its own for the signal, as its
// /proc status shows; false when it ended or never caught it.
bool WaitUntilCatching(pid_t pid, int signal) {
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    for (int i = 0; i < 1200; ++i) {
        std::ifstream in(status);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if (caught & (1ull << (signal - 1))) return true;
        }
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The event lines without their wall-clock field (the second).
std::string WithoutWallClock(const std::string& out) {
    std::istringstream lines(out);
    std::string masked;
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find(',');
        const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
        masked += second == std::string::npos ? line : line.substr(0, first) + line.substr(second);
        masked += '\n';
    }
    return masked;
}

// The first flow with a source that draws its interval at random between 0.5 and 1.49 s, and
// conveyors fast enough to take every pallet when it is made.
std::vector<uint8_t> RandomFlowBytes() {
    CKorvexDoc doc;
    BuildFirstFlowModel(doc);
    for (const char* name : {"CONVEYER_00002", "CONVEYER_00003", "CONVEYER_00004"})
        doc.FindElementByName(name)->SetSpeed(2.0f);
    auto* source = DynamicDownCast<CGLPalletSource>(doc.FindElementByName("PALLET_SOURCE_00001"));
    source->SetRandomGeneration(1);
    source->SetRandomGenerationMinTime(0.5f);
    source->SetRandomGenerationMaxTime(1.5f);
    return doc.SaveToBytes();
}

} // namespace

TEST(KorvexRunOptions, ASeedRepeatsTheRunAndQuietPrintsTheSummaryAlone) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("flow.emu"), RandomFlowBytes()));
    const std::string args = dir.file("flow.emu") + " --seconds 120 --step 0.1 --seed ";
    auto [status1, out1] = RunHostWith(dir, args + "7");
    auto [status2, out2] = RunHostWith(dir, args + "7");
    auto [status3, out3] = RunHostWith(dir, args + "8");
    ASSERT_EQ(status1, 0);
    ASSERT_EQ(status2, 0);
    ASSERT_EQ(status3, 0);
    EXPECT_GT(std::count(out1.begin(), out1.end(), '\n'), 100);
    EXPECT_EQ(WithoutWallClock(out1), WithoutWallClock(out2));
    EXPECT_NE(WithoutWallClock(out1), WithoutWallClock(out3));

    auto [quietStatus, quiet] = RunHostWith(dir, args + "7 --quiet");
    EXPECT_EQ(quietStatus, 0);
    const size_t summary = out1.rfind("korvex-run: ");
    ASSERT_NE(summary, std::string::npos);
    EXPECT_EQ(quiet, out1.substr(summary));
    EXPECT_NE(quiet.find("korvex-run: 120.000 simulated seconds, "), std::string::npos) << quiet;

    for (const char* bad : {"-1", "x", "4294967296", "7x"}) EXPECT_EQ(RunHostWith(dir, args + bad).first, 2) << bad;
}

// Two runs of one model title at once share the model's log file; each still prints its own lines.
TEST(KorvexRunOptions, TwoRunsOfOneModelAtOncePrintEachItsOwnLines) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "a");
    std::filesystem::create_directories(dir.path() / "b");
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("a/shared.emu"), RandomFlowBytes()));
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("b/shared.emu"), RandomFlowBytes()));
    const std::string a = HostPath() + " " + dir.file("a/shared.emu") + " --seconds 120 --step 0.1 --seed 7 >" +
                          dir.file("a/out.txt");
    const std::string b = HostPath() + " " + dir.file("b/shared.emu") + " --seconds 120 --step 0.1 --seed 8 >" +
                          dir.file("b/out.txt");
    ASSERT_EQ(std::system((a + " & " + b + " & wait").c_str()), 0);
    const std::string together7 = Slurp(dir.file("a/out.txt")), together8 = Slurp(dir.file("b/out.txt"));
    auto [status7, alone7] = RunHostWith(dir, dir.file("a/shared.emu") + " --seconds 120 --step 0.1 --seed 7");
    auto [status8, alone8] = RunHostWith(dir, dir.file("b/shared.emu") + " --seconds 120 --step 0.1 --seed 8");
    ASSERT_EQ(status7, 0);
    ASSERT_EQ(status8, 0);
    EXPECT_EQ(WithoutWallClock(together7), WithoutWallClock(alone7));
    EXPECT_EQ(WithoutWallClock(together8), WithoutWallClock(alone8));
}

// Whether the run of a model named title has written event lines to its log since the moment given
// (the host keeps its logs in the "Log" folder beside it).
bool RunHasLogged(const std::string& title, std::filesystem::file_time_type since) {
    std::error_code ec;
    // The runs log into the user's data folder, which the scratch directory points into itself.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!data) return false;
    const std::filesystem::path folder = std::filesystem::path(data) / "korvex" / "Log";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(title + "_", 0) == 0 && entry.path().extension() == ".LOG" && entry.file_size(ec) > 0 &&
            entry.last_write_time(ec) >= since)
            return true;
    }
    return false;
}

TEST(KorvexRunOptions, TerminatingARunPrintsItsLinesAndWritesItsLogs) {
    ScratchDir dir;
    // A title of its own: runs of one model title in one minute share their log file.
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("terminated.emu"), RandomFlowBytes()));
    const auto started = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
    const pid_t pid =
        StartHost(dir, {dir.file("terminated.emu"), "--seconds", "100000000", "--step", "0.1", "--seed", "3"});
    ASSERT_GE(pid, 0);
    // The run is terminated once it is under way: its first lines have reached its log (a loaded
    // machine may take a while to get there).
    for (int i = 0; i < 1200 && !RunHasLogged("terminated", started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGTERM);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw)) << Slurp(dir.file("err.txt"));
    EXPECT_EQ(WEXITSTATUS(raw), 143);
    const std::string out = Slurp(dir.file("out.txt"));
    EXPECT_NE(out.find("arrived at here."), std::string::npos) << out.substr(0, 500);
    EXPECT_NE(out.find("korvex-run: "), std::string::npos);
    EXPECT_NE(Slurp(dir.file("err.txt")).find("terminated after"), std::string::npos);
}

// --no-log runs the same model with every event kind switched off: no event line is printed or
// written to a log file, and the summary, which can then count no sink arrivals, leaves them out.
TEST(KorvexRunOptions, NoLogRunsTheModelWithoutEventLines) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("unlogged.emu"), RandomFlowBytes()));
    const auto started = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
    const std::string args = dir.file("unlogged.emu") + " --seconds 120 --step 0.1 --seed 7 ";
    auto [status, out] = RunHostWith(dir, args + "--no-log");
    ASSERT_EQ(status, 0) << Slurp(dir.file("err.txt"));
    EXPECT_FALSE(RunHasLogged("unlogged", started));

    auto [loggedStatus, logged] = RunHostWith(dir, args + "--quiet");
    ASSERT_EQ(loggedStatus, 0);
    const size_t sinkCount = logged.find(" reached a sink,");
    ASSERT_NE(sinkCount, std::string::npos) << logged;
    const size_t before = logged.rfind(',', sinkCount);
    EXPECT_EQ(out, logged.substr(0, before) + logged.substr(sinkCount + std::string(" reached a sink").size()));
    EXPECT_NE(out.find("korvex-run: 120.000 simulated seconds, "), std::string::npos) << out;
}

// One tick of a million simulated seconds is millions of sub-steps: SIGINT ends it between two of them,
// and the run tells the simulated time it reached.
TEST(KorvexRunOptions, AnInterruptEndsEvenALongTickPromptly) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("long-tick.emu"), RandomFlowBytes()));
    const pid_t pid =
        StartHost(dir, {dir.file("long-tick.emu"), "--seconds", "1000000", "--step", "1000000", "--quiet"});
    ASSERT_GE(pid, 0);
    // The host catches the interrupt once the model has loaded, just before its tick: wait for that
    // (a loaded machine may take many seconds to start it), then let the tick run a while, so that
    // the sink has gathered loads: the end of the tick removes them all.
    ASSERT_TRUE(WaitUntilCatching(pid, SIGINT)) << Slurp(dir.file("err.txt"));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, SIGINT);
    const auto sent = std::chrono::steady_clock::now();
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));
    ASSERT_TRUE(WIFEXITED(raw)) << Slurp(dir.file("err.txt"));
    EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGINT);
    const std::string err = Slurp(dir.file("err.txt"));
    const size_t at = err.find("terminated after ");
    ASSERT_NE(at, std::string::npos) << err;
    const double reached = std::atof(err.c_str() + at + std::string("terminated after ").size());
    EXPECT_GT(reached, 0.0) << err;
    EXPECT_LT(reached, 1000000.0) << err;
}

// --realtime paces the ticks: 4 simulated seconds at twice the wall clock take at least 2 s, the same
// run unpaced prints the same events; a factor that is no positive number is refused.
TEST(KorvexRunOptions, RealtimePacesTheRunWithoutChangingIt) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("paced.emu"), RandomFlowBytes()));
    const std::string args = dir.file("paced.emu") + " --seconds 4 --step 0.1 --seed 5";
    const auto started = std::chrono::steady_clock::now();
    auto [status, paced] = RunHostWith(dir, args + " --realtime 2");
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(status, 0) << Slurp(dir.file("err.txt"));
    EXPECT_GE(took, std::chrono::milliseconds(1950));
    auto [unpacedStatus, unpaced] = RunHostWith(dir, args);
    ASSERT_EQ(unpacedStatus, 0);
    EXPECT_EQ(WithoutWallClock(paced), WithoutWallClock(unpaced));
    EXPECT_NE(paced.find("korvex-run: 4.000 simulated seconds, "), std::string::npos) << paced;

    for (const char* bad : {"0", "-2", "x", "inf"}) {
        auto [badStatus, out] = RunHostWith(dir, args + " --realtime " + bad);
        EXPECT_EQ(badStatus, 2) << bad;
        EXPECT_NE(Slurp(dir.file("err.txt")).find("--realtime needs a positive number"), std::string::npos) << bad;
    }
}
