// The desktop program started under a German locale (a decimal comma) writes and reads the numbers
// of its settings file with a point, and the first-flow model run in it gives the event lines the
// headless host gives for the same model and settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <regex>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/FirstFlowModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/ModelLogFiles.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/UiHost.h"
#include "qt/QtApplication.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"

namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

bool IsInstalled(const char* name) {
    locale_t made = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (made == locale_t(0)) return false;
    freelocale(made);
    return true;
}

// The event lines of a run, one a line, without their wall-clock field.
std::string RunLines(const std::string& lines) {
    std::string kept;
    for (size_t at = 0, end; at < lines.size(); at = end + 1) {
        end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        const std::string line = lines.substr(at, end - at);
        if (!line.starts_with("korvex-run:")) kept += line + "\n";
    }
    return WithoutWallClock(kept);
}

} // namespace

// The program's side, in a process of its own that the test below starts under the locale: the
// program is started as its main function starts it, with the model on its command line.
TEST(QtDecimalCommaLocale, DISABLED_TheProgramStartedUnderTheLocale) {
    ScratchDir scratch;
    std::string model = scratch.file("first-flow.emu");
    ASSERT_TRUE(fw::WriteFileBytes(model, FirstFlowModelBytes()));
    std::string name = "korvex";
    char* argv[] = {name.data(), model.data(), nullptr};
    std::string drawn;
    const int code = KorvexMain(2, argv, [&](QtFrameHost& host) {
        // The application object took the locale of the environment.
        ASSERT_NE(std::string(std::setlocale(LC_CTYPE, nullptr)).find("de_DE"), std::string::npos);
        CKorvexApp* korvex = GetKorvexApp();
        ASSERT_NE(korvex, nullptr);
        ASSERT_EQ(korvex->GetDocuments().size(), 1u);
        CKorvexDoc& doc = korvex->GetDocuments()[0]->GetDocument();

        // The settings file the opened model's devices wrote: points, no commas.
        const std::string settings = Slurp(SettingsFile());
        for (const char* line : {"\r\nPartInterval=1.000000\r\n", "\r\nLoadBoxLength=0.300000\r\n", "\r\nHeight=0.700000\r\n"})
            EXPECT_NE(settings.find(line), std::string::npos) << line << settings;
        EXPECT_FALSE(std::regex_search(settings, std::regex("=-?[0-9]+,[0-9]"))) << settings;
        // A value read back: the settings of a new pallet source, as the file now says (and the
        // file as it was for the run).
        const std::vector<uint8_t> written(settings.begin(), settings.end());
        ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PalletSource", "LoadBoxLength", "0.450000"));
        ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PalletSource", "PartInterval", "2.5"));
        {
            CGLPalletSource source;
            EXPECT_FLOAT_EQ(source.GetLoadBoxLength(), 0.45f);
            EXPECT_FLOAT_EQ(source.GetInterval(), 2.5f);
        }
        double number = 0.0;
        EXPECT_TRUE(fw::ReadProfileValue(SettingsFile(), "Conveyer", "Width", nullptr, &number));
        EXPECT_DOUBLE_EQ(number, 0.4);
        ASSERT_TRUE(fw::WriteFileBytes(SettingsFile(), written));

        // A minute of the model in steps of 0.1 s, its view drawn every second of it (the view
        // alone: the program's own timers would run the model further).
        ASSERT_EQ(korvex->GetMainFrame()->GetChildren().size(), 1u);
        QtGLView* gl = host.GLViewOf(*korvex->GetMainFrame()->GetChildren()[0]);
        ASSERT_NE(gl, nullptr);
        doc.OnFixedInterval();
        doc.OnStartStop();
        doc.SetFixedStep(0.1);
        CEventLog* log = doc.GetLogFiles().GetEventLog();
        ASSERT_NE(log, nullptr);
        log->SetLineListener([&](const CString& line) { drawn += line.str() + "\n"; });
        for (int i = 0; i < 600; ++i) {
            doc.Tick(0.0);
            if (i % 10 == 0) gl->repaint();
        }
        doc.OnStartStop();
        log->SetLineListener(nullptr);
        QTimer::singleShot(0, [] { GetUiHost().RequestQuit(); });
    });
    EXPECT_EQ(code, 0);
    ASSERT_FALSE(drawn.empty());
    // Day numbers in the lines have their point.
    EXPECT_FALSE(std::regex_search(drawn, std::regex("[0-9],[0-9]{6},"))) << drawn;

    // The headless host on the same model and settings file, under the same locale.
    int status = -1;
    const std::string out = RunHostProgram(scratch, model + " --seconds 60 --step 0.1", status);
    ASSERT_EQ(status, 0) << Slurp(scratch.file("err.txt"));
    EXPECT_EQ(RunLines(drawn), RunLines(out));
}

TEST(QtDecimalCommaLocale, TheDesktopProgramKeepsTheDecimalPointUnderADecimalCommaLocale) {
    if (!IsInstalled(kCommaLocale)) GTEST_SKIP() << kCommaLocale << " is not installed (scripts/install-deps.sh makes it)";
    ScratchDir scratch;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string output = scratch.file("program.txt");
    // The program's test alone, in a process of its own, whatever shard this one runs in. The leak
    // checker stays off there: the program ends by closing its GL driver, whose own allocations
    // it would then report without a name.
    const std::string command = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u LANGUAGE LANG=") +
                                kCommaLocale + " LC_ALL=" + kCommaLocale + " " + self +
                                " --gtest_also_run_disabled_tests --gtest_color=no"
                                " --gtest_filter=QtDecimalCommaLocale.DISABLED_TheProgramStartedUnderTheLocale >" +
                                output + " 2>&1";
    const int raw = std::system(command.c_str());
    const std::string shown = Slurp(output);
    ASSERT_TRUE(WIFEXITED(raw)) << shown;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << shown;
    EXPECT_NE(shown.find("[  PASSED  ] 1 test"), std::string::npos) << shown;
}
