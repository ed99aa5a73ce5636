// Every example model runs alike whether korvex-run starts inside the model's folder or in another
// one: the batch, data, script and command files a model names without a folder lie beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// korvex-run started in `folder` on `model` (as given, relative or not).
HostRun RunIn(const ScratchDir& dir, const fs::path& folder, const std::string& model) {
    const std::string command = "cd '" + folder.string() + "' && " + KorvexRunPath() + " '" + model +
                                "' --seconds 20 --seed 3 >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    HostRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(dir.file("out.txt"));
    run.err = Slurp(dir.file("err.txt"));
    return run;
}

} // namespace

TEST(ExamplesFromAnotherFolder, EveryExampleRunsAsItDoesInItsOwnFolder) {
    ScratchDir dir;
    const fs::path models = dir.path() / "models", elsewhere = dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::copy(ExampleModelPath(""), models, fs::copy_options::recursive);
    int examples = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(models)) {
        const std::string name = entry.path().filename().string();
        // The message host example talks to a peer of its own (run by its own test).
        if (entry.path().extension() != ".emu" || name == "message-host.emu") continue;
        SCOPED_TRACE(name);
        ++examples;
        const HostRun inside = RunIn(dir, models, name);
        const HostRun outside = RunIn(dir, elsewhere, entry.path().string());
        EXPECT_EQ(outside.status, inside.status) << outside.err;
        EXPECT_EQ(WithoutWallClock(outside.out), WithoutWallClock(inside.out));
        EXPECT_EQ(outside.err, inside.err);
        // The two examples that keep their data beside them find it.
        if (name == "picking-batch.emu") {
            EXPECT_EQ(outside.err.find("不能打开批处理文件"), std::string::npos) << outside.err;
        }
        if (name == "lindqor-forklift-flow.emu") {
            EXPECT_EQ(outside.out.find("lindqor-forklift-flow.dat is not specified."), std::string::npos) << outside.out;
        }
    }
    EXPECT_GT(examples, 20);
}
