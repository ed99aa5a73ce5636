// The first flow end to end: the example model is the model built in code, and the headless host
// runs it for an hour with every pallet made either arrived at the sink or on a conveyor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "common/ExampleModel.h"
#include "common/FirstFlowModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The loads the run's event lines report arrived at the sink: the name before " arrived at here.",
// after the line's last comma.
std::set<std::string> ArrivedAt(const std::string& out, const std::string& sink) {
    std::set<std::string> arrived;
    std::istringstream lines(out);
    const std::string tail = " arrived at here.";
    for (std::string line; std::getline(lines, line);) {
        const size_t end = line.find(tail);
        const size_t start = end == std::string::npos ? end : line.rfind(',', end);
        if (line.find(sink) != std::string::npos && start != std::string::npos)
            arrived.insert(line.substr(start + 1, end - start - 1));
    }
    return arrived;
}

// The saved model holds exactly the expected loads at the sink, each carried by it and known to
// the document by its name.
void ExpectSavedSinkHolds(const std::string& path, const char* sinkName, const std::set<std::string>& expected) {
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(path.c_str())));
    auto* sink = DynamicDownCast<CGLPartSink>(after.FindElementByName(sinkName));
    ASSERT_NE(sink, nullptr);
    std::set<std::string> held;
    for (CObject* o : *sink->GetChildList()) {
        auto* load = static_cast<CGLElement*>(o);
        held.insert(load->GetName().c_str());
        EXPECT_EQ(load->GetParent(), sink) << load->GetName().c_str();
        EXPECT_FALSE(load->IsDrawable()) << load->GetName().c_str();
        EXPECT_NE(after.FindElementByName(load->GetName()), nullptr) << load->GetName().c_str();
    }
    EXPECT_EQ(held, expected);
    after.OnCloseDocument();
}

} // namespace

// Set KORVEX_WRITE_EXAMPLES=1 to write the example anew after a deliberate change of the model.
TEST(FirstFlow, TheExampleIsTheModelBuiltInCode) {
    ScratchDir dir;
    ExpectExampleIsModel("first-flow.emu", FirstFlowModelBytes());
}

// The document's save writes to the file what it gives in memory (the example's bytes, with the
// data file paths made relative to the model's folder); the file opens to the connected model,
// which saves to the same bytes again.
TEST(FirstFlow, TheModelSavedAndOpenedThroughTheDocumentKeepsItsBytes) {
    ScratchDir dir;
    std::vector<uint8_t> built;
    {
        CKorvexDoc doc;
        BuildFirstFlowModel(doc);
        doc.SetDeviceLibraryFolder("设备库\\");
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("built.emu").c_str())));
        ASSERT_TRUE(fw::ReadFileBytes(dir.file("built.emu"), built));
        EXPECT_EQ(built, doc.SaveToBytes());
        EXPECT_FALSE(std::filesystem::exists(dir.file("built.emu.tmp")));
        doc.OnCloseDocument();
    }
    CKorvexDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CString(dir.file("built.emu").c_str())));
    ASSERT_FALSE(doc.IsPartiallyLoaded());
    ASSERT_EQ(doc.GetModelList().GetCount(), 5);
    auto* source = DynamicDownCast<CGLPalletSource>(doc.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->GetNextDevice(), nullptr);
    EXPECT_EQ(source->GetNextDevice()->GetName(), "CONVEYER_00002");
    ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("again.emu").c_str())));
    std::vector<uint8_t> again;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("again.emu"), again));
    EXPECT_EQ(again, doc.SaveToBytes());
    EXPECT_EQ(again, built);
    doc.OnCloseDocument();
}

TEST(FirstFlow, AnHourOfRunLosesAndDuplicatesNoPallet) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("flow.emu"), FirstFlowModelBytes()));
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
    const std::string command = host + " " + dir.file("flow.emu") + " --seconds 3600 --step 0.1 --save " +
                                dir.file("after.emu") + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt");
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(dir.file("err.txt"));
    const std::string out = Slurp(dir.file("out.txt"));
    EXPECT_NE(out.find("3600.000 simulated seconds"), std::string::npos) << out;

    // Each arrival at the sink is an event line of the sink naming the pallet.
    std::set<std::string> arrived;
    int arrivalLines = 0;
    const std::string tail = " arrived at here.";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t end = line.find(tail);
        const size_t start = line.rfind("PALLET_", end);
        if (line.find("PART_SINK_00005") == std::string::npos || end == std::string::npos || start == std::string::npos)
            continue;
        ++arrivalLines;
        arrived.insert(line.substr(start, end - start));
    }
    EXPECT_EQ(size_t(arrivalLines), arrived.size()) << "a pallet arrived twice";

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* source = DynamicDownCast<CGLPalletSource>(after.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(source, nullptr);
    std::set<std::string> onConveyors;
    for (int i = 2; i <= 4; ++i) {
        auto* conveyor = DynamicDownCast<CGLConveyer>(after.FindElementByName(FormatString("CONVEYER_%05d", i)));
        ASSERT_NE(conveyor, nullptr) << i;
        for (CObject* o : *conveyor->GetChildList())
            onConveyors.insert(static_cast<CGLElement*>(o)->GetName().c_str());
    }
    const int made = source->GetCurrentGenerationCount();
    // One pallet every 10 s from the 11th second on; the conveyors hold the few on their way.
    EXPECT_GE(made, 355);
    EXPECT_LE(made, 360);
    EXPECT_FALSE(onConveyors.empty());
    for (const std::string& name : onConveyors) EXPECT_EQ(arrived.count(name), 0u) << name;
    EXPECT_EQ(int(arrived.size() + onConveyors.size()), made);
    // The pallets made are named by the document's running number after the five devices.
    std::set<std::string> all(arrived);
    all.insert(onConveyors.begin(), onConveyors.end());
    for (int n = 6; n < 6 + made; ++n) EXPECT_EQ(all.count(FormatString("PALLET_%05d", n).c_str()), 1u) << n;
    // The summary line counts them too.
    const std::string summary = FormatString("korvex-run: 3600.000 simulated seconds, %d loads made, %d reached a sink, "
                                             "%d elements\n",
                                             made, int(arrived.size()), after.GetModelList().GetCount())
                                    .str();
    EXPECT_NE(out.find(summary), std::string::npos) << out;
}

// A run saved while the sink still holds pallets: the saved model has them at the sink, each pallet
// that arrived there and was not yet taken away.
TEST(FirstFlow, ARunSavedWithPalletsAtTheSinkKeepsThem) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        const std::vector<uint8_t> bytes = FirstFlowModelBytes();
        ASSERT_TRUE(doc.LoadFromBytes(bytes));
        auto* sink = DynamicDownCast<CGLPartSink>(doc.FindElementByName("PART_SINK_00005"));
        ASSERT_NE(sink, nullptr);
        sink->SetInterval(10000.0f);  // nothing leaves the sink in this run
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("flow.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out =
        RunHostProgram(dir, dir.file("flow.emu") + " --seconds 300 --step 0.1 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    const std::set<std::string> arrived = ArrivedAt(out, "PART_SINK_00005");
    ASSERT_GE(arrived.size(), 20u) << out;
    for (const std::string& name : arrived) EXPECT_EQ(name.rfind("PALLET_", 0), 0u) << name;
    ExpectSavedSinkHolds(dir.file("after.emu"), "PART_SINK_00005", arrived);
}

// A source wired straight to a part sink: the loads it handed over are the sink's when the run is
// saved, and the saved model holds every one of them there. A pallet source and a part source.
TEST(FirstFlow, ARunSavedWithLoadsHandedStraightFromASourceToTheSinkKeepsThem) {
    for (const char* kind : {"pallet", "part"}) {
        SCOPED_TRACE(kind);
        ScratchDir dir;
        {
            CHeadlessUiHost ui;
            ui.SetKeyHeld(UiKey::Control, true);
            ScopedUiHost scoped(ui);
            CKorvexDoc doc;
            CGLElement* source = nullptr;
            if (std::string(kind) == "pallet") {
                auto* pallets = new CGLPalletSource;
                pallets->SetInterval(7.0f);
                source = pallets;
            } else {
                auto* parts = new CGLPartSource;
                parts->SetPartInterval(7.0f);
                source = parts;
            }
            source->SetDeviceNameEx("SOURCE_00001", FALSE);
            source->SetElementNumberOnly(1);
            source->SetPosition(0.0f, 0.0f, -0.5f);
            doc.AddElement(source, TRUE);
            auto* sink = new CGLPartSink;
            sink->SetDeviceNameEx("PART_SINK_00002", FALSE);
            sink->SetElementNumberOnly(2);
            sink->SetPosition(2.0f, 0.0f, -0.5f);
            sink->SetInterval(10000.0f);  // nothing leaves the sink in this run
            doc.AddElement(sink, TRUE);
            ConnectElements(source, sink, 0, 0, 0);
            doc.SetRunningNumber(2);
            ASSERT_TRUE(fw::WriteFileBytes(dir.file("direct.emu"), doc.SaveToBytes()));
            doc.OnCloseDocument();
        }
        int status = 0;
        const std::string out = RunHostProgram(
            dir, dir.file("direct.emu") + " --seconds 60 --step 0.5 --save " + dir.file("after.emu"), status);
        ASSERT_EQ(status, 0) << out;
        const std::set<std::string> arrived = ArrivedAt(out, "PART_SINK_00002");
        ASSERT_GE(arrived.size(), 5u) << out;
        ExpectSavedSinkHolds(dir.file("after.emu"), "PART_SINK_00002", arrived);
    }
}
