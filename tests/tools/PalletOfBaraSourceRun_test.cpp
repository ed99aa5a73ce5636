// A pallet-of-loose-goods source in a model file, opened and run by the headless host: one pallet
// every two seconds rides a conveyor into a sink, and the saved model holds every pallet once, on
// the conveyor or in the sink.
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
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Source (interval 2 s) -> 10 m conveyor at 2 m/s -> part sink that keeps its loads for 100 s.
void BuildModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    ScopedUiHost scoped(host);
    doc.SetMaxStep(1.0);
    auto* source = new CGLPalletOfBaraSource;
    source->SetDeviceNameEx("PALLET_OF_BARA_SOUECE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-0.5f, 0.0f, -0.5f);
    source->SetPartInterval(2.0f);
    doc.AddElement(source, TRUE);
    AddConveyorIntoSink(doc, source);
    static_cast<CGLPartSink*>(doc.FindElementByName("PART_SINK_00003"))->SetInterval(100.0f);
}

} // namespace

TEST(PalletOfBaraSourceRun, APalletEveryTwoSecondsRidesIntoTheSink) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildModel(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("m.emu").c_str())));
        CKorvexDoc back;
        ASSERT_TRUE(back.OnOpenDocument(CString(dir.file("m.emu").c_str())));
        EXPECT_NE(DynamicDownCast<CGLPalletOfBaraSource>(back.FindElementByName("PALLET_OF_BARA_SOUECE_00001")),
                  nullptr);
        EXPECT_EQ(back.SaveToBytes(), doc.SaveToBytes());
    }
    const std::string command = "cd " + dir.file("") + " && " + KorvexRunProgram() +
                                " m.emu --step 1 --seconds 10 --save out.emu >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));
    const std::string out = ReadBytes(dir.file("out.txt")) + ReadBytes(dir.file("err.txt"));

    std::map<std::string, int> added;  // pallet -> second it entered the model
    int otherAdded = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7 || f[4] != "ADD_ELEMENT") continue;
        if (f[6].rfind("PALLET_OF_BARA_", 0) == 0) added[f[6].substr(0, f[6].find(' '))] = SecondOfDay(f[2]);
        else ++otherAdded;
    }
    std::vector<int> seconds;
    for (const auto& [name, second] : added) seconds.push_back(second);
    EXPECT_EQ(seconds, (std::vector<int>{2, 4, 6, 8, 10})) << out;
    EXPECT_EQ(otherAdded, 0) << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    std::map<std::string, int> held;
    for (const char* carrier : {"CONVEYER_00002", "PART_SINK_00003"}) {
        CGLElement* e = after.FindElementByName(carrier);
        ASSERT_NE(e, nullptr) << carrier;
        for (CObject* o : *e->GetChildList()) ++held[static_cast<CGLElement*>(o)->GetName().str()];
    }
    for (const auto& [name, second] : added) EXPECT_EQ(held[name], 1) << name;
    EXPECT_EQ(held.size(), added.size());
    EXPECT_GE(held.size(), 1u);
}
