// korvex-run on models a planner built by hand in the desktop program (placed from the device
// menus, linked and set in their sheets, saved): each opened from a folder of its own passes its
// loads from the source to the sink.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"

namespace {

// The fixture copied into the scratch folder; answers the copy's path.
std::string CopyFixture(const ScratchDir& dir, const std::string& name) {
    const std::string to = dir.file(name);
    std::filesystem::copy_file(TestDataPath("fixtures/built-by-hand/" + name), to,
                               std::filesystem::copy_options::overwrite_existing);
    return to;
}

}  // namespace

// The hoist crane line: hc.emu was run, stopped, reset and saved (its crane keeps the name of the
// last job's load, which the reset run makes again first); hc2.emu was saved before any run.
// Both carry pallets from the source to the sink when reopened.
TEST(BuiltByHandRun, TheHoistCraneCarriesAfterAResetAndReopening) {
    for (const char* name : {"hc.emu", "hc2.emu"}) {
        ScratchDir dir;
        const std::string model = CopyFixture(dir, name);
        int status = -1;
        const std::string out = RunHostProgram(dir, model + " --seconds 300", status);
        ASSERT_EQ(status, 0) << name << out;
        const size_t made = out.find("loads made, ");
        ASSERT_NE(made, std::string::npos) << name << out;
        EXPECT_GE(std::atoi(out.c_str() + made + 12), 3) << name << out;
    }
}

// The truck-unloading line: the in-track's timetable names its truck files in the folder of the
// machine the model was built on. Opened beside its truck files elsewhere, the model reads them
// there and passes their cartons to the sink; with the files gone it makes nothing and says so.
TEST(BuiltByHandRun, TruckFilesNamedInAnotherMachinesFolderAreFoundBesideTheModel) {
    ScratchDir dir;
    const std::string model = CopyFixture(dir, "sps.emu");
    for (const char* truck : {"TRUCK01.csv", "TRUCK02.csv"}) CopyFixture(dir, truck);
    int status = -1;
    std::string out = RunHostProgram(dir, model + " --seconds 300", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(Slurp(dir.file("err.txt")).find("不存在卡车信息文件"), std::string::npos);
    const size_t made = out.find("loads made, ");
    ASSERT_NE(made, std::string::npos) << out;
    EXPECT_GE(std::atoi(out.c_str() + made + 12), 1) << out;

    for (const char* truck : {"TRUCK01.csv", "TRUCK02.csv"}) std::filesystem::remove(dir.file(truck));
    out = RunHostProgram(dir, model + " --seconds 300", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(Slurp(dir.file("err.txt")).find("不存在卡车信息文件"), std::string::npos);
    EXPECT_NE(out.find(" 0 loads made, 0 reached a sink"), std::string::npos) << out;
}

// The crane set to 两只货叉 (two forks that close on a pallet) carries one pallet a trip, as its
// fork style gives it, and the run says so once; the palletizing station whose boxes come in at
// its entry passes them on and the run says once that it has no input section for them.
TEST(BuiltByHandRun, TheTwoForkCraneAndThePalletizingStationSayOnceWhatTheyDo) {
    const struct {
        const char* model;
        const char* line;
    } cases[] = {
        {"crane-two-forks.emu", ",SYSTEM_MSG,CRANE_00001,两只货叉: the two forks close on one pallet"},
        {"palletizing.emu", ",SYSTEM_MSG,PALLETIZING_STATION_00003,has no input section"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string model = CopyFixture(dir, c.model);
        int status = -1;
        const std::string out = RunHostProgram(dir, model + " --seconds 300", status);
        ASSERT_EQ(status, 0) << c.model << out.substr(0, 2000);
        size_t lines = 0;
        for (size_t at = 0; (at = out.find(c.line, at)) != std::string::npos; ++at) ++lines;
        EXPECT_EQ(lines, 1u) << c.model << "\n" << out.substr(0, 3000);
    }
}

// The compact sorter line: one straight piece with its trays, which is a chain with an open end,
// saved stopped. The run says once that the chain stands at the piece's open end; the conveyor
// meant for the input was never linked to it, so its boxes wait at its end.
TEST(BuiltByHandRun, ASingleSorterPieceSaysItsChainIsOpenAndStopped) {
    ScratchDir dir;
    const std::string model = CopyFixture(dir, "sorter-conveyor.emu");
    int status = -1;
    const std::string out = RunHostProgram(dir, model + " --seconds 300", status);
    ASSERT_EQ(status, 0) << out;
    const std::string line = "COMPACT_SORTER_00001, A tray stands at the open end of this piece at (";
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(line, at + 1), std::string::npos) << out;
    EXPECT_NE(out.find("the chain of trays is open and stopped", at), std::string::npos) << out;
}
