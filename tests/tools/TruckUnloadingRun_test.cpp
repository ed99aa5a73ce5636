// Trucks unloading at an in-track's berth in a run of the headless host: the in-track releases the
// truck of 08:00 and the truck of 09:00 (the run starts at 07:30) to its special part source, which
// reads the truck file beside the model and hands the cartons one by one to a conveyor ending in a
// sink; the in-track is lit while a truck unloads and goes dark when its last carton has left.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "wms/GLInTrack.h"
#include "wms/InTrackScheduleInfo.h"

namespace {

const char* const kExample = "truck-unloading.emu";
const char* const kBerth = "SP_PART_SOURCE_00002";
// The trucks' files beside the model: six cartons of two kinds, then three.
const struct {
    const char* name;
    const char* text;
} kTruckFiles[] = {
    {"TRUCK01.csv",
     "X,01020304,P100001,1,12,SLIP0001,1,1,300,200,250,1,100,100,100,10,40,4,A,1,1,T1-A\r\n"
     "X,01020305,P100002,1,12,SLIP0001,2,1,400,300,200,2,150,100,100,6,24,2,A,1,2,T1-B\r\n"},
    {"TRUCK02.csv", "X,01030101,P200001,1,12,SLIP0002,1,1,300,200,250,1,100,100,100,5,15,3,B,1,3,T2-A\r\n"},
};

// IN_TRACK_00001 -> SP_PART_SOURCE_00002 (its berth) -> STRAIGHT_CONVEYER_00003 (4 m, 0.1 m/s) ->
// PART_SINK_00004; the trucks TRUCK01.csv at 08:00:00 and TRUCK02.csv at 09:00:00 of the start
// date (1998-01-01 07:30:00), each file named without a folder: the model's own.
std::vector<uint8_t> TruckUnloadingBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetDeviceLibraryFolder("设备库\\");
    int number = 0;
    auto* track = static_cast<CGLInTrack*>(
        AddNumberedElement(doc, number, new CGLInTrack(0.0f, 0.0f, 0.0f, "", 0, &doc), "IN_TRACK_00001", 0.0f, 2.0f));
    auto* source = static_cast<CGLSpecialPartSource*>(
        AddNumberedElement(doc, number, new CGLSpecialPartSource(0.0f, 0.0f, 0.0f, "", 0, &doc), kBerth, 0.0f, 0.0f));
    auto* conveyor = static_cast<CGLConveyer*>(AddNumberedElement(
        doc, number, new CGLConveyer(0.5f, 0.0f, 0.0f, "", 0, &doc), "STRAIGHT_CONVEYER_00003", 0.5f, 0.0f));
    conveyor->SetLength(4.0f);
    conveyor->SetSpeed(0.1f);
    auto* sink = static_cast<CGLPartSink*>(AddNumberedElement(doc, number, new CGLPartSink, "PART_SINK_00004", 4.8f, 0.0f));
    ConnectElements(source, conveyor, 0, 0, 0);
    ConnectElements(conveyor, sink, 0, 0, 0);
    track->AddControlLink1("ControlConnect1", source);
    source->AddControlLink2("ControlConnect1", track);
    doc.SetStartDateTime(COleDateTime(1998, 1, 1, 7, 30, 0));
    doc.ResetClock();
    track->AddScheduleEntry(COleDateTime(1998, 1, 1, 8, 0, 0), "TRUCK01.csv", kBerth);
    track->AddScheduleEntry(COleDateTime(1998, 1, 1, 9, 0, 0), "TRUCK02.csv", kBerth);
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    return doc.SaveToBytes();
}

// The model and its truck files in the folder.
std::string CopyExample(const ScratchDir& dir) {
    const std::string model = dir.file(kExample);
    std::filesystem::copy_file(ExampleModelPath(kExample), model, std::filesystem::copy_options::overwrite_existing);
    for (const auto& file : kTruckFiles)
        std::filesystem::copy_file(SourceTreeFolder() + "/examples/" + file.name, dir.file(file.name),
                                   std::filesystem::copy_options::overwrite_existing);
    return model;
}

struct Saved {
    int state0 = -1, state1 = -1, pending = -2;
    bool lit = false;
    int waiting = -1;
};

// Runs the model for the seconds and reads the in-track and the source of the model it saved.
Saved RunAndOpen(const ScratchDir& dir, const std::string& model, int seconds, std::string& out) {
    int status = -1;
    out = RunHostProgram(dir, model + " --step 1 --seconds " + std::to_string(seconds) + " --save " + dir.file("saved.emu"),
                         status);
    EXPECT_EQ(status, 0) << out << ReadBytes(dir.file("err.txt"));
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc doc;
    Saved saved;
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(dir.file("saved.emu"), bytes) || !doc.LoadFromBytes(bytes)) {
        ADD_FAILURE() << "no saved model";
        return saved;
    }
    auto* track = DynamicDownCast<CGLInTrack>(doc.FindElementByName("IN_TRACK_00001"));
    auto* source = DynamicDownCast<CGLSpecialPartSource>(doc.FindElementByName(kBerth));
    if (track && source) {
        saved.state0 = track->GetEntry(kBerth, 0)->m_nState;
        saved.state1 = track->GetEntry(kBerth, 1)->m_nState;
        saved.pending = track->GetPending(kBerth) ? track->GetPending(kBerth)->m_nIndex : -2;
        saved.lit = track->IsBrighten();
        saved.waiting = source->GetWaitingLoads().GetCount();
    }
    doc.OnCloseDocument();
    return saved;
}

}  // namespace

TEST(KorvexRunTruckUnloading, TheExampleIsTheModelBuiltInCodeWithItsTruckFiles) {
    ExpectExampleIsModel(kExample, TruckUnloadingBytes());
    for (const auto& file : kTruckFiles) {
        const std::string path = SourceTreeFolder() + "/examples/" + file.name;
        const std::string text(file.text);
        if (std::getenv("KORVEX_WRITE_EXAMPLES")) {
            ASSERT_TRUE(fw::WriteFileBytes(path, {text.begin(), text.end()}));
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fw::ReadFileBytes(path, bytes)) << path;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << path;
    }
}

TEST(KorvexRunTruckUnloading, EachTruckUnloadsAtItsTimeWithTheInTrackLitUntilItsLastCarton) {
    ScratchDir dir;
    const std::string model = CopyExample(dir);
    std::string out;
    // 07:59:50: nothing has come yet.
    Saved before = RunAndOpen(dir, model, 1790, out);
    EXPECT_EQ(before.state0, 0);
    EXPECT_FALSE(before.lit);
    EXPECT_TRUE(DeviceArrivalSeconds(out, "PART_SINK_00004").empty());

    // 08:00:10: the first truck unloads (the in-track's light is run state, not in its record).
    Saved unloading = RunAndOpen(dir, model, 1810, out);
    EXPECT_EQ(unloading.state0, 1);
    EXPECT_GT(unloading.waiting, 0);
    EXPECT_LT(unloading.waiting, 6);

    // 08:50: its last carton left: finished, dark, the 09:00 truck armed.
    Saved between = RunAndOpen(dir, model, 4800, out);
    EXPECT_EQ(between.state0, 2);
    EXPECT_FALSE(between.lit);
    EXPECT_EQ(between.waiting, 0);
    EXPECT_EQ(between.pending, 1);
    EXPECT_EQ(between.state1, 0);
    const std::vector<int> first = DeviceArrivalSeconds(out, "PART_SINK_00004");
    ASSERT_EQ(first.size(), 6u) << out;
    EXPECT_GT(first.front(), 8 * 3600);

    // 09:30: the second truck came at 09:00 and is unloaded too.
    Saved after = RunAndOpen(dir, model, 7200, out);
    EXPECT_EQ(after.state1, 2);
    EXPECT_LT(after.pending, 0) << "nothing armed";
    EXPECT_FALSE(after.lit);
    const std::vector<int> all = DeviceArrivalSeconds(out, "PART_SINK_00004");
    ASSERT_EQ(all.size(), 9u) << out;
    for (size_t i = 6; i < 9; ++i) EXPECT_GT(all[i], 9 * 3600) << i;
    EXPECT_LT(all[5], 9 * 3600);
}

// Fault mended: a truck-file line of three million cartons made them all at once when the truck
// came (gigabytes, then an abort). The line is left out with its event line and the truck file's
// message; the truck's other lines unload as before, in a run of the usual length.
TEST(KorvexRunTruckUnloading, ALineOfMillionsOfCartonsIsLeftOutAndTheOtherLinesUnload) {
    ScratchDir dir;
    const std::string model = CopyExample(dir);
    std::vector<uint8_t> damaged;
    ASSERT_TRUE(fw::ReadFileBytes(SourceTreeFolder() + "/fuzz/corpus/special_part_source_file/fuzz-truck-1.bin", damaged));
    const std::string line(damaged.begin(), damaged.end());
    ASSERT_NE(line.find(",3000000,"), std::string::npos);
    const std::string text = line + kTruckFiles[0].text;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("TRUCK01.csv"), {text.begin(), text.end()}));
    std::string out;
    const auto started = std::chrono::steady_clock::now();
    Saved between = RunAndOpen(dir, model, 4800, out);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(between.state0, 2);
    EXPECT_EQ(between.waiting, 0);
    EXPECT_EQ(DeviceArrivalSeconds(out, "PART_SINK_00004").size(), 6u) << out;
    EXPECT_NE(out.find("3000000 cartons"), std::string::npos) << out;
}

// A model run to the end, reset in the document and saved keeps its timetable with every truck
// back to waiting: run again, both trucks unload once more.
TEST(KorvexRunTruckUnloading, AfterAResetTheTrucksComeAgain) {
    ScratchDir dir;
    const std::string model = CopyExample(dir);
    std::string out;
    const Saved finished = RunAndOpen(dir, model, 7200, out);
    ASSERT_EQ(finished.state1, 2);
    {
        CHeadlessUiHost ui;
        ScopedUiHost scoped(ui);
        CKorvexDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(CString(dir.file("saved.emu").c_str())));
        doc.OnReset();
        auto* track = DynamicDownCast<CGLInTrack>(doc.FindElementByName("IN_TRACK_00001"));
        ASSERT_NE(track, nullptr);
        ASSERT_NE(track->GetSchedule(kBerth), nullptr);
        ASSERT_EQ(track->GetSchedule(kBerth)->GetSize(), 2);
        EXPECT_EQ(track->GetEntry(kBerth, 0)->m_nState, 0);
        EXPECT_EQ(track->GetEntry(kBerth, 1)->m_nState, 0);
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("reset.emu").c_str())));
        doc.OnCloseDocument();
    }
    const Saved again = RunAndOpen(dir, dir.file("reset.emu"), 7200, out);
    EXPECT_EQ(again.state0, 2);
    EXPECT_EQ(again.state1, 2);
    EXPECT_EQ(DeviceArrivalSeconds(out, "PART_SINK_00004").size(), 9u) << out;
}
