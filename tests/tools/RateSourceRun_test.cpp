// The carton source and the file-driven part source placed in a model, saved, opened and run by
// the headless host: each releases its loads at the due seconds onto a conveyor that brings every
// one to a sink.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLCartonSource.h"
#include "devices/loads/sources/GLFromFilePartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Source (made as its add command makes it) -> 10 m conveyor at 2 m/s -> part sink.
void BuildModel(CKorvexDoc& doc, bool cartons) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    ScopedUiHost scoped(host);
    doc.SetMaxStep(1.0);
    CGLElement* source = nullptr;
    if (cartons) source = new CGLCartonSource(-0.5f, 0.0f, -0.25f, "CARTONSOURCE_00001", 1, 0, &doc);
    else source = new CGLFromFilePartSource(-0.5f, 0.0f, -0.25f, "FROM_FILE_PART_SOURCE_00001", 1, 0, &doc);
    doc.AddElement(source, TRUE);
    AddConveyorIntoSink(doc, source);
}

struct RunResult {
    std::map<std::string, int> added;  // load -> second it entered the model
    int arrivals = 0;
    std::string out;
};

// Saves the model, runs it in its folder for 30 s in steps of 1 s and reads the event lines.
RunResult SaveAndRun(const ScratchDir& dir, bool cartons, const char* prefix) {
    {
        CKorvexDoc doc;
        BuildModel(doc, cartons);
        EXPECT_TRUE(doc.OnSaveDocument(CString(dir.file("m.emu").c_str())));
    }
    const std::string host = KorvexRunProgram();
    const std::string command = "cd " + dir.file("") + " && " + host + " m.emu --step 1 --seconds 30 >" +
                                dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));
    RunResult r;
    r.out = ReadBytes(dir.file("out.txt"));
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7) continue;
        if (f[4] == "ADD_ELEMENT" && f[6].rfind(prefix, 0) == 0) r.added[f[6].substr(0, f[6].find(' '))] = SecondOfDay(f[2]);
        if (f[4] == "ARRIVE" && f[5] == "PART_SINK_00003") ++r.arrivals;
    }
    return r;
}

} // namespace

TEST(RateSourceRun, ACartonSourceReleasesItsThreeCartonsEveryOtherSecond) {
    ScratchDir dir;
    const RunResult r = SaveAndRun(dir, true, "OVREL_ITEM_10_");
    const std::map<std::string, int> expected = {
        {"OVREL_ITEM_10_00004", 2}, {"OVREL_ITEM_10_00005", 4}, {"OVREL_ITEM_10_00006", 6}};
    EXPECT_EQ(r.added, expected) << r.out;
    EXPECT_EQ(r.arrivals, 3) << r.out;
    EXPECT_NE(r.out.find("30.000 simulated seconds, 3 loads made, 3 reached a sink"), std::string::npos) << r.out;
}

TEST(RateSourceRun, AFileDrivenSourceReleasesOneBoxPerLineOfItsDataFile) {
    ScratchDir dir;
    WriteBytes(dir.file("partsource.dat"), "P1\r\nP2\r\nP3\r\n");
    const RunResult r = SaveAndRun(dir, false, "ORICON_");
    const std::map<std::string, int> expected = {{"ORICON_00004", 2}, {"ORICON_00005", 4}, {"ORICON_00006", 6}};
    EXPECT_EQ(r.added, expected) << r.out;
    EXPECT_EQ(r.arrivals, 3) << r.out;
    EXPECT_NE(r.out.find("30.000 simulated seconds, 3 loads made, 3 reached a sink"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("is not specified"), std::string::npos) << r.out;
}

TEST(RateSourceRun, WithoutItsDataFileTheSourceReportsItAtEveryDueSecond) {
    ScratchDir dir;
    const RunResult r = SaveAndRun(dir, false, "ORICON_");
    EXPECT_TRUE(r.added.empty()) << r.out;
    int reports = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7 || f[4] != "FILE_OPEN") continue;
        EXPECT_EQ(f[5], "FROM_FILE_PART_SOURCE_00001");
        EXPECT_EQ(f[6], ".\\partsource.dat is not specified.");
        ++reports;
    }
    EXPECT_EQ(reports, 29) << r.out;  // seconds 2 to 30
    EXPECT_NE(r.out.find("30.000 simulated seconds, 0 loads made"), std::string::npos) << r.out;
}
