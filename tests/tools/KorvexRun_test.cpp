#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <sstream>
#include <string>
#include <vector>

#include "core/doc/DocumentHost.h"
#include "core/doc/KorvexDoc.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "fw/Archive.h"

namespace {

// The host program beside this test program: build/tests/ and build/tools/.
std::string HostPath() {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools" / "korvex-run").string();
}

struct HostRun {
    int status;
    std::string out;
    std::string err;
};

HostRun RunHost(const ScratchDir& dir, const std::string& args) {
    std::string command = HostPath() + " " + args + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    int raw = std::system(command.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir.file("out.txt")), slurp(dir.file("err.txt"))};
}

// A timing bar that gives the run length.
class RunLengthBar : public CDocumentHost {
public:
    explicit RunLengthBar(int seconds) : m_seconds(seconds) {}
    bool ReadTimingBar(double& fixedStep, int& runLength) override {
        fixedStep = 0.05;
        runLength = m_seconds;
        return true;
    }

private:
    int m_seconds;
};

std::vector<uint8_t> SmallModel(int runLength = 36000) {
    CKorvexDoc doc;
    RunLengthBar bar(runLength);
    doc.SetHost(&bar);
    doc.OnApplyRunLength();
    doc.SetHost(nullptr);
    for (int i = 1; i <= 3; ++i) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(FormatString("CONV_%05d", i), FALSE);
        e->SetElementNumberOnly(i);
        doc.AddElement(e, TRUE);
    }
    doc.SetRunningNumber(3);
    return doc.SaveToBytes();
}

} // namespace

TEST(KorvexRun, RunsASavedModelAndSavesIt) {
    ScratchDir dir;
    std::vector<uint8_t> model = SmallModel();
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("m.emu"), model));
    HostRun run = RunHost(dir, dir.file("m.emu") + " --seconds 60 --step 0.5 --save " + dir.file("out.emu"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("korvex-run: 60.000 simulated seconds, 0 loads made, 0 reached a sink, 3 elements\n"),
              std::string::npos)
        << run.out;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), saved));
    // The saved model is the model read, its simulated clock a minute on. Bytes 32 to 74 hold the
    // clock rows (simulated clock and text, elapsed wall clock and text; the wall clock is the
    // run's own).
    ASSERT_EQ(saved.size(), model.size());
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 32, model.begin()));
    EXPECT_TRUE(std::equal(saved.begin() + 74, saved.end(), model.begin() + 74));
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved));
    EXPECT_EQ(back.GetSimulationTime().Format("%Y-%m-%d %H:%M:%S"), "1998-01-01 00:01:00");
    EXPECT_EQ(back.GetTimeText(), "00:01:00");
    EXPECT_EQ(back.GetModelList().GetCount(), 3);
}

TEST(KorvexRun, RefusesFilesItCannotRead) {
    ScratchDir dir;
    std::vector<uint8_t> model = SmallModel();
    model.resize(model.size() - 30);
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("cut.emu"), model));
    HostRun run = RunHost(dir, dir.file("cut.emu") + " --seconds 1");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("unexpected end of archive"), std::string::npos) << run.err;

    run = RunHost(dir, dir.file("missing.emu"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("missing.emu"), std::string::npos) << run.err;

    run = RunHost(dir, "--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "korvex-run 0.1.0\n");
    EXPECT_EQ(RunHost(dir, dir.file("cut.emu") + " --step -1").status, 2);
}

TEST(KorvexRun, HelpAndEveryFileErrorInOneLine) {
    ScratchDir dir;
    HostRun run = RunHost(dir, "--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: korvex-run MODEL.emu", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--seconds"), std::string::npos);
    EXPECT_TRUE(run.err.empty()) << run.err;

    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    run = RunHost(dir, dir.file("missing.emu"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvex-run: 无法打开 \"" + dir.file("missing.emu") + "\"：文件不存在。\n");

    {
        std::ofstream text(dir.file("notes.txt"));
        text << "shopping list: pallets, conveyors, a sink\n";
    }
    run = RunHost(dir, dir.file("notes.txt"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("notes.txt\"：不是 Korvex 模型文件"), std::string::npos) << run.err;

    std::vector<uint8_t> model = SmallModel();
    model.resize(model.size() - 30);
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("cut.emu"), model));
    run = RunHost(dir, dir.file("cut.emu"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("cut.emu\"：文件已损坏或不完整"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;

    // An empty file, and a folder.
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("empty.emu"), {}));
    run = RunHost(dir, dir.file("empty.emu"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvex-run: 无法打开 \"" + dir.file("empty.emu") + "\"：文件是空的，不是模型文件。\n");
    run = RunHost(dir, dir.path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("这是文件夹，不是模型文件"), std::string::npos) << run.err;
}

TEST(KorvexRun, TheModelsRunLengthEndsTheRunUnlessSecondsAreGiven) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("m.emu"), SmallModel(10)));
    HostRun run = RunHost(dir, dir.file("m.emu") + " --step 0.5");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("korvex-run: 10."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" 3 elements\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("the model stopped the run after 10."), std::string::npos) << run.err;

    // --seconds replaces the run length for the run; the saved model keeps its own.
    run = RunHost(dir, dir.file("m.emu") + " --seconds 60 --step 0.5 --save " + dir.file("out.emu"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("korvex-run: 60.000 simulated seconds, "), std::string::npos) << run.out;
    CKorvexDoc back;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), saved));
    ASSERT_TRUE(back.LoadFromBytes(saved));
    EXPECT_EQ(back.GetRunLength(), 10);
}

// Where the runner keeps its files: the settings file beside the model when one stands there, else
// in the user's configuration folder; the logs in the user's data folder; nothing in the current
// folder.
TEST(KorvexRun, SettingsAndLogsGoToTheUsersFoldersUnlessASettingsFileStandsBesideTheModel) {
    ScratchDir dir;
    namespace fs = std::filesystem;
    const fs::path config = dir.path() / "config", data = dir.path() / "data", models = dir.path() / "models";
    fs::create_directories(models);
    fs::create_directories(dir.path() / "work");
    fs::copy_file(SourceTreeFolder() + "/examples/first-flow.emu", models / "m.emu");
    auto run = [&] {
        const std::string command = "cd " + (dir.path() / "work").string() + " && XDG_CONFIG_HOME=" +
                                    config.string() + " XDG_DATA_HOME=" + data.string() + " " + HostPath() + " " +
                                    (models / "m.emu").string() + " --seconds 60 --quiet >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    };
    ASSERT_TRUE(run());
    EXPECT_TRUE(fs::is_regular_file(config / "korvex/Vemo.ini"));
    EXPECT_GT(fs::file_size(config / "korvex/Vemo.ini"), 0u);
    EXPECT_TRUE(fs::is_directory(data / "korvex/Log"));
    EXPECT_FALSE(fs::is_empty(data / "korvex/Log"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "work")) << "nothing in the current folder";
    EXPECT_FALSE(fs::exists(models / "Vemo.ini"));

    // A settings file beside the model is used where it stands (the devices add their keys).
    fs::remove(config / "korvex/Vemo.ini");
    { std::ofstream(models / "Vemo.ini") << "[Keep]\nThis=1\n"; }
    ASSERT_TRUE(run());
    EXPECT_FALSE(fs::exists(config / "korvex/Vemo.ini"));
    std::ifstream beside(models / "Vemo.ini");
    std::stringstream text;
    text << beside.rdbuf();
    EXPECT_EQ(text.str().rfind("[Keep]", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("[PalletSource]"), std::string::npos) << text.str();
    EXPECT_TRUE(fs::is_empty(dir.path() / "work"));
}

// The example with a changed version of its product master store: the rows after it are read
// from the wrong place, the model list ends before the file does, and the run refuses the model.
TEST(KorvexRun, AModelListThatEndsBeforeTheFileIsRefused) {
    ScratchDir dir;
    std::vector<uint8_t> example;
    ASSERT_TRUE(fw::ReadFileBytes(SourceTreeFolder() + "/examples/first-flow.emu", example));
    // The model list starts with its count and the first element's new-class tag; before it stand
    // the ship schedule store (version, empty list: 6 bytes) and the product master store
    // (version 2, loaded flag, no default record, empty map: 12 bytes).
    const std::string text(example.begin(), example.end());
    const std::string firstTag("\xFF\xFF\x01\x00\x0F\x00" "CGLPalletSource", 21);
    const size_t firstClass = text.find(firstTag);
    ASSERT_NE(firstClass, std::string::npos);
    const size_t productMaster = firstClass - 2 - 6 - 12;
    ASSERT_EQ(example[productMaster], 2);
    example[productMaster] = 1;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("changed.emu"), example));
    HostRun run = RunHost(dir, dir.file("changed.emu") + " --seconds 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("offset"), std::string::npos) << run.err;

    // The same with bytes after an intact model list.
    ASSERT_TRUE(fw::ReadFileBytes(SourceTreeFolder() + "/examples/first-flow.emu", example));
    const size_t end = example.size();
    example.insert(example.end(), {0, 0});
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("longer.emu"), example));
    run = RunHost(dir, dir.file("longer.emu") + " --seconds 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("offset " + std::to_string(end)), std::string::npos) << run.err;
}

TEST(KorvexRun, ShapesAndATexturedBoxRunAndComeBackWhole) {
    ScratchDir dir;
    std::vector<uint8_t> model;
    {
        CKorvexDoc doc;
        RunLengthBar bar(36000);
        doc.SetHost(&bar);
        doc.OnApplyRunLength();
        doc.SetHost(nullptr);
        const char* classes[] = {"CGLPrism", "CGLPyramid", "CGLSphere", "CGLCube", "CGLColumn", "CGLCone"};
        int number = 0;
        for (const char* name : classes) {
            auto* e = DynamicDownCast<CGLElement>(CRuntimeClass::CreateObject(name));
            ASSERT_NE(e, nullptr) << name;
            ++number;
            e->SetDeviceNameEx(FormatString("SHAPE_%05d", number), FALSE);
            e->SetElementNumberOnly(number);
            e->SetX(float(number));
            doc.AddElement(e, TRUE);
        }
        doc.SetRunningNumber(number);
        model = doc.SaveToBytes();
        doc.OnCloseDocument();
    }
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("m.emu"), model));
    HostRun run = RunHost(dir, dir.file("m.emu") + " --seconds 10 --step 0.5 --save " + dir.file("out.emu"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("6 elements"), std::string::npos) << run.out;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), saved));
    ASSERT_EQ(saved.size(), model.size());
    EXPECT_TRUE(std::equal(saved.begin() + 74, saved.end(), model.begin() + 74));
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved));
    EXPECT_STREQ(back.FindElementByName("SHAPE_00003")->GetRuntimeClass()->m_lpszClassName, "CGLSphere");
    back.OnCloseDocument();
}

// Damaged model files of the fuzz corpus (counts that overflow or ask for gigabytes, records that
// fail part way): each ends at once in one clear line and exit status 1, never in a signal.
TEST(KorvexRun, DamagedModelsEndInAClearErrorAtOnce) {
    ScratchDir dir;
    const std::string corpus = SourceTreeFolder() + "/fuzz/corpus/model_file/";
    for (const char* file : {"fuzz-model-9-crane-counts.bin", "fuzz-model-10.bin", "fuzz-model-11.bin",
                             "fuzz-model-13.bin", "fuzz-model-14.bin", "fuzz-model-15.bin", "fuzz-model-16.bin",
                             "fuzz-model-17.bin", "fuzz-model-18.bin", "fuzz-model-19.bin", "fuzz-model-20.bin",
                             "fuzz-model-26.bin", "fuzz-model-27.bin", "fuzz-model-28.bin", "fuzz-model-29.bin",
                             "fuzz-model-30.bin", "fuzz-model-31.bin", "fuzz-model-32.bin", "fuzz-model-33.bin",
                             "fuzz-model-34.bin", "fuzz-model-35.bin", "fuzz-model-36.bin"}) {
        SCOPED_TRACE(file);
        const auto started = std::chrono::steady_clock::now();
        HostRun run = RunHost(dir, corpus + file + " --seconds 20");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
        // A few seconds at most, also in the sanitizer build.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
}

// Files that are not model files, given as one: every element stream of the fuzz corpus (merge
// and paste files, whose first bytes read as an empty old model), the damaged model files and
// the damaged message and pattern inputs. Each is refused with exit status 1 and one line that
// names the file; an element stream's line names the offset where reading stopped.
TEST(KorvexRun, FilesThatAreNoWholeModelAreRefused) {
    ScratchDir dir;
    const std::string corpus = SourceTreeFolder() + "/fuzz/corpus/";
    std::vector<std::string> files;
    for (const char* folder : {"element_stream", "model_file", "message_text", "pattern"})
        for (const auto& entry : std::filesystem::directory_iterator(corpus + folder)) {
            const std::string name = entry.path().filename().string();
            // The seeds are whole models; fuzz-model-12 is one whose tiny maximum step is read as
            // the least the step dialog allows.
            if (name.rfind("fuzz-", 0) != 0 || name == "fuzz-model-12.bin") continue;
            files.push_back(entry.path().string());
        }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 30u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        HostRun run = RunHost(dir, file + " --seconds 5");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
        // (The first bytes of fuzz-merge-14, -16 and -18 already read as a damaged model list.)
        if (file.find("/element_stream/") != std::string::npos && file.find("fuzz-merge-14") == std::string::npos &&
            file.find("fuzz-merge-16") == std::string::npos && file.find("fuzz-merge-18") == std::string::npos) {
            EXPECT_NE(run.err.find("bytes follow the model, from offset "), std::string::npos) << run.err;
        }
    }
}
