// A part source placed in a model, saved, opened and run by the headless host: its boxes enter the
// model at the due seconds, ride a conveyor and all arrive once at the sink.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Part source (interval 2.5 s, at most 4 boxes) -> 10 m conveyor at 2 m/s -> part sink.
void BuildPartSourceModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    ScopedUiHost scoped(host);
    doc.SetMaxStep(1.0);

    auto* source = new CGLPartSource;
    source->SetDeviceNameEx("PART_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPartInterval(2.5f);
    source->SetLimitCountFlag(1);
    source->SetLimitCount(4);
    source->SetPosition(-0.5f, 0.0f, -0.25f);
    doc.AddElement(source, TRUE);

    AddConveyorIntoSink(doc, source);
}

} // namespace

TEST(PartSourceRun, BoxesEnterAtTheDueSecondsAndEachArrivesOnce) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildPartSourceModel(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("parts.emu").c_str())));
    }
    const std::string host = KorvexRunProgram();
    const std::string command = host + " " + dir.file("parts.emu") + " --step 1 --seconds 30 >" + dir.file("out.txt") +
                                " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(dir.file("err.txt"));
    const std::string out = Slurp(dir.file("out.txt"));

    std::map<std::string, int> added;  // box -> second it entered the model
    std::map<std::string, int> arrivals;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7) continue;
        if (f[4] == "ADD_ELEMENT" && f[6].rfind("BOX_", 0) == 0) {
            const std::string box = f[6].substr(0, f[6].find(' '));
            EXPECT_EQ(added.count(box), 0u) << box;
            added[box] = SecondOfDay(f[2]);
        }
        if (f[4] == "ARRIVE" && f[5] == "PART_SINK_00003") ++arrivals[f[6].substr(0, f[6].find(' '))];
    }
    const std::map<std::string, int> expected = {
        {"BOX_00004", 3}, {"BOX_00005", 6}, {"BOX_00006", 8}, {"BOX_00007", 11}};
    EXPECT_EQ(added, expected) << out;
    ASSERT_EQ(arrivals.size(), 4u) << out;
    for (const auto& [box, count] : arrivals) {
        EXPECT_EQ(count, 1) << box;
        EXPECT_EQ(expected.count(box), 1u) << box;
    }
    EXPECT_NE(out.find("korvex-run: 30.000 simulated seconds, 4 loads made, 4 reached a sink"), std::string::npos)
        << out;
}
