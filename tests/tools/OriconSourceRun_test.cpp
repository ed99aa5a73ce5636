// A folding-container source in batch operation, saved with its batch and run by the headless
// host: the two containers of the batch ride a conveyor into a sink, and nothing follows them.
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
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Source (batch of two containers) -> 10 m conveyor at 2 m/s -> part sink that keeps its loads
// for 100 s.
void BuildModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    ScopedUiHost scoped(host);
    doc.SetMaxStep(1.0);
    auto* source = new CGLOriconSource;
    source->SetDeviceNameEx("ORICON_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-0.5f, 0.0f, 0.0f);
    source->SetBatchOperation(1);
    // The batch is a flat list with three strings for each container, the barcode first; B1 and B2
    // are the barcodes looked for in the sink at the end.
    for (const char* text : {"B1", "0110", "S1", "B2", "0010", "S2"}) source->GetBatchEntries().AddTail(text);
    doc.AddElement(source, TRUE);
    AddConveyorIntoSink(doc, source);
    // The sink can be looked up only after AddConveyorIntoSink has put it into the document. Its
    // interval of 100 s outlasts the 30 s run, so both containers are still in it when the model
    // is saved.
    static_cast<CGLPartSink*>(doc.FindElementByName("PART_SINK_00003"))->SetInterval(100.0f);
}

} // namespace

TEST(OriconSourceRun, TheBatchsTwoContainersRideIntoTheSinkAndNothingFollows) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildModel(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("m.emu").c_str())));
    }
    // The shell changes into the scratch folder first, so the bare names of the model, the saved
    // file and both logs all resolve there.
    const std::string command = "cd " + dir.file("") + " && " + KorvexRunProgram() +
                                " m.emu --step 1 --seconds 30 --save out.emu >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    // std::system gives a wait status and not the exit code, so a normal exit is checked before
    // the code is read; a run ended by a signal fails too.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));
    const std::string out = ReadBytes(dir.file("out.txt")) + ReadBytes(dir.file("err.txt"));

    std::map<std::string, int> added;  // container -> second it entered the model
    int otherAdded = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7 || f[4] != "ADD_ELEMENT") continue;
        // The source's own name also begins with "ORICON_", hence the second test. The container's
        // name ends at the first space, or with the field if there is none.
        if (f[6].rfind("ORICON_", 0) == 0 && f[6].rfind("ORICON_SOURCE_", 0) != 0)
            added[f[6].substr(0, f[6].find(' '))] = SecondOfDay(f[2]);
        else
            ++otherAdded;
    }
    std::vector<int> seconds;
    for (const auto& [name, second] : added) seconds.push_back(second);
    // The seconds come in the order of the container names, as the map is sorted: one container
    // enters at second 1, the next at second 2, and none in the rest of the run.
    EXPECT_EQ(seconds, (std::vector<int>{1, 2})) << out;
    EXPECT_EQ(otherAdded, 0) << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    CGLElement* sink = after.FindElementByName("PART_SINK_00003");
    ASSERT_NE(sink, nullptr);
    std::map<std::string, std::string> held;  // container -> barcode
    for (CObject* o : *sink->GetChildList()) {
        auto* e = static_cast<CGLElement*>(o);
        held[e->GetName().str()] = e->GetBarcode().str();
    }
    ASSERT_EQ(held.size(), 2u) << out;
    std::vector<std::string> barcodes;
    for (const auto& [name, barcode] : held) {
        // A container in the sink must be one whose entry was logged, which ties the saved model
        // to the event lines.
        EXPECT_EQ(added.count(name), 1u) << name;
        barcodes.push_back(barcode);
    }
    EXPECT_EQ(barcodes, (std::vector<std::string>{"B1", "B2"}));
    auto* source = DynamicDownCast<CGLOriconSource>(after.FindElementByName("ORICON_SOURCE_00001"));
    ASSERT_NE(source, nullptr);
    // The run uses the entries up, so the saved source has no batch left to make containers from.
    EXPECT_TRUE(source->GetBatchEntries().IsEmpty());
}
