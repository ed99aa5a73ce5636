#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/KorvexDoc.h"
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

std::vector<uint8_t> SmallModel() {
    CKorvexDoc doc;
    for (int i = 1; i <= 3; ++i) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(FormatString("CONV_%05d", i), FALSE);
        e->SetElementNumberOnly(i);
        doc.AddElement(e, TRUE);
    }
    doc.SetElementCounter(3);
    return doc.SaveToBytes();
}

} // namespace

TEST(KorvexRun, RunsASavedModelAndSavesIt) {
    ScratchDir dir;
    std::vector<uint8_t> model = SmallModel();
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("m.emu"), model));
    HostRun run = RunHost(dir, dir.file("m.emu") + " --seconds 60 --step 0.5 --save " + dir.file("out.emu"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("3 elements, 60.000 simulated seconds"), std::string::npos) << run.out;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), saved));
    EXPECT_EQ(saved, model);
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
