// Every example model runs alike whether korvex-run starts inside the model's folder or in another
// one: the batch, data, script and command files a model names without a folder lie beside it, and
// a run started in an empty folder leaves it empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

struct HostRun {
    int status = -1;
    std::string out, err;
};

// korvex-run started in `folder` on `model` (as given, relative or not); its output goes to files
// named by `tag` in the scratch folder.
HostRun RunIn(const ScratchDir& dir, const fs::path& folder, const std::string& model, const std::string& tag) {
    const std::string out = dir.file(tag + ".out"), err = dir.file(tag + ".err");
    const std::string command = "cd '" + folder.string() + "' && " + KorvexRunPath() + " '" + model +
                                "' --seconds 20 --seed 3 >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    HostRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

// One example run inside its folder and from another, and what the run from the other folder left
// there.
struct ExampleRuns {
    std::string name;
    HostRun inside, outside;
    std::vector<std::string> leftInStartFolder;
};

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

TEST(ExamplesFromAnotherFolder, EveryExampleRunsAsItDoesInItsOwnFolder) {
    ScratchDir dir;
    std::vector<std::string> examples;
    for (const fs::directory_entry& entry : fs::directory_iterator(ExampleModelPath(""))) {
        // The message host example talks to a peer of its own (run by its own test).
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".emu" && name != "message-host.emu") examples.push_back(name);
    }
    // A few examples at a time, each batch in a copy of the examples of its own (the runs write beside
    // their models): each run is mostly the program's start.
    constexpr size_t kBatches = 3;
    std::vector<std::future<std::vector<ExampleRuns>>> batches;
    for (size_t b = 0; b < kBatches; ++b) {
        batches.push_back(std::async(std::launch::async, [&dir, &examples, b] {
            const std::string tag = std::to_string(b);
            const fs::path models = dir.path() / ("models" + tag), elsewhere = dir.path() / ("elsewhere" + tag);
            fs::create_directories(elsewhere);
            fs::copy(ExampleModelPath(""), models, fs::copy_options::recursive);
            std::vector<ExampleRuns> runs;
            for (size_t i = b; i < examples.size(); i += kBatches) {
                const std::string& name = examples[i];
                HostRun inside = RunIn(dir, models, name, tag);
                HostRun outside = RunIn(dir, elsewhere, (models / name).string(), tag);
                std::vector<std::string> left = Entries(elsewhere);
                for (const std::string& file : left) fs::remove_all(elsewhere / file);
                runs.push_back({name, std::move(inside), std::move(outside), std::move(left)});
            }
            return runs;
        }));
    }
    for (auto& batch : batches) {
        for (const ExampleRuns& run : batch.get()) {
            SCOPED_TRACE(run.name);
            const HostRun& inside = run.inside;
            const HostRun& outside = run.outside;
            EXPECT_EQ(outside.status, inside.status) << outside.err;
            EXPECT_EQ(WithoutWallClock(outside.out), WithoutWallClock(inside.out));
            EXPECT_EQ(outside.err, inside.err);
            // Nothing is written in the folder the run started in.
            EXPECT_TRUE(run.leftInStartFolder.empty()) << ::testing::PrintToString(run.leftInStartFolder);
            // The two examples that keep their data beside them find it.
            if (run.name == "picking-batch.emu") {
                EXPECT_EQ(outside.err.find("不能打开批处理文件"), std::string::npos) << outside.err;
            }
            if (run.name == "lindqor-forklift-flow.emu") {
                EXPECT_EQ(outside.out.find("lindqor-forklift-flow.dat is not specified."), std::string::npos)
                    << outside.out;
            }
        }
    }
    EXPECT_GT(examples.size(), 20u);
}
