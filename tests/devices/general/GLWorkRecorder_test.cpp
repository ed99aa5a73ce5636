// The work recorder: recording the loads that pass it into the ".wrk" and ".dat" files, replaying
// them by time of day, its sheet, its record in the model file, its defaults and its drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/WorkingFolder.h"
#include "core/ConnectElements.h"
#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/general/GLWorkRecorder.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/RoundPrimitives.h"
#include "propsheet/GeneralDialog.h"

namespace {

constexpr const char* kLink = CGLWorkRecorder::kTargetLinkName;

class WorkRecorderTest : public ::testing::Test {
protected:
    WorkRecorderTest() {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        // A model saved in the scratch folder, apart from the folder the program works in: the
        // recorder's files lie beside it.
        doc.SetPathName(scratch.file("plant.emu").c_str());
        doc.SetTitle("plant");
        SetClock(10, 0, 0);
    }
    ~WorkRecorderTest() override { doc.OnCloseDocument(); }

    // The simulated clock at that time of day (7 Sep 2004).
    void SetClock(int h, int m, int s) {
        doc.SetStartDateTime(COleDateTime(2004, 9, 7, h, m, s));
        doc.ResetClock();
    }
    CGLWorkRecorder* Recorder() {
        ++number;
        auto* made = CreateElementOfClass(RUNTIME_CLASS(CGLWorkRecorder), 0, 0, 0,
                                          FormatString("WORK_RECORDER_%05d", number), number, &doc);
        auto* recorder = static_cast<CGLWorkRecorder*>(made);
        doc.AddElement(recorder, TRUE);
        doc.SetRunningNumber(number);
        return recorder;
    }
    CGLConveyer* Conveyor(float length, float speed = 1.0f) {
        ++number;
        auto* c = new CGLConveyer(0, 0, 0, FormatString("CONVEYER_%05d", number), number, &doc);
        c->SetLength(length);
        c->SetSpeed(speed);
        doc.AddElement(c, TRUE);
        doc.SetRunningNumber(number);
        return c;
    }
    CGLKarioki* Karioki() {
        ++number;
        auto* k = new CGLKarioki(0, 0, 0, FormatString("KARIOKI_%05d", number), number, &doc);
        doc.AddElement(k, TRUE);
        doc.SetRunningNumber(number);
        return k;
    }
    CGLPallet* Pallet(const char* name, int palletNumber) {
        auto* p = new CGLPallet(0, 0, 0, name, palletNumber, &doc, nullptr);
        doc.AddElement(p, TRUE);
        return p;
    }
    static void Link(CGLElement* recorder, CGLElement* target) {
        recorder->AddControlLink1(kLink, target);
        target->AddControlLink2(kLink, recorder);
    }
    static std::vector<CGLElement*> Children(CGLElement* e) {
        std::vector<CGLElement*> out;
        for (CObject* o : *e->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    }
    bool HostShowedStart(const std::string& text) const {
        for (const std::string& m : host.messages)
            if (m.rfind(text, 0) == 0) return true;
        return false;
    }
    bool HostShowed(const std::string& text) const {
        for (const std::string& m : host.messages)
            if (m == text) return true;
        return false;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    fw::ManualClock wall{COleDateTime(2004, 9, 7, 9, 5, 0)};
    fw::ScopedClock scopedWall{wall};
    RecordingHost host;
    CKorvexDoc doc;
    int number = 0;
};

// ---- File helpers ----------------------------------------------------------------------------------

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : ReadBytes(path)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

int32_t Int32At(const std::string& bytes, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The records of a ".wrk" file as the recorder's reader sees them: sequence number, then the load
// read by a fresh archive; the end mark closes the list (its offset is answered in endAt).
struct WrkRecord {
    int32_t number;
    std::unique_ptr<CGLElement> load;
};
std::vector<WrkRecord> ReadWrk(const std::string& path, size_t* endAt) {
    const std::string bytes = ReadBytes(path);
    std::vector<WrkRecord> records;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const int32_t n = Int32At(bytes, at);
        if (n == -1) break;
        CArchive ar(bytes.data() + at + 4, bytes.size() - at - 4);
        auto* load = ar.ReadObjectOf<CGLElement>();
        records.push_back({n, std::unique_ptr<CGLElement>(load)});
        at += 4 + ar.GetPosition();
    }
    *endAt = at;
    return records;
}

// A ".wrk" file built from its table: per event the sequence number, then the load through a
// fresh archive; the end mark -1.
void WriteWrk(const std::string& path, const std::vector<std::pair<int32_t, CGLElement*>>& events) {
    std::string bytes;
    for (auto& [n, load] : events) {
        CArchive ar;
        ar << n;
        ar.WriteObject(load);
        bytes.append(reinterpret_cast<const char*>(ar.GetBuffer().data()), ar.GetBuffer().size());
    }
    const int32_t end = -1;
    bytes.append(reinterpret_cast<const char*>(&end), 4);
    WriteBytes(path, bytes);
}

// A free pallet of that name, as a recording holds it.
std::unique_ptr<CGLPallet> RecordedPallet(const char* name, int number) {
    return std::make_unique<CGLPallet>(0, 0, 0, name, number, nullptr, nullptr);
}

// ---- Recording -------------------------------------------------------------------------------------

TEST_F(WorkRecorderTest, RecordsThePalletsPassingBetweenTwoConveyors) {
    CGLConveyer* in = Conveyor(2.0f);
    CGLWorkRecorder* recorder = Recorder();
    CGLConveyer* out = Conveyor(8.0f);
    ASSERT_EQ(ConnectElements(in, recorder, 0, 0, 0), 1);
    ASSERT_EQ(ConnectElements(recorder, out, 0, 0, 0), 1);
    EXPECT_EQ(recorder->GetBaseName(), CString("plant_WORK_RECORDER_00002"));
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_RECORDING), 1);
    const std::string stem = "plant_WORK_RECORDER_00002_070905";
    EXPECT_EQ(recorder->GetRecordingDataFileName(), CString(stem + ".wrk"));
    EXPECT_EQ(recorder->GetRecordTargetFileName(), CString(stem + ".dat"));

    doc.OnFixedInterval();
    doc.SetFixedStep(1.0);
    doc.SetMaxStep(1.0);
    doc.OnStartStop();
    CGLPallet* first = Pallet("PALLET_00010", 10);
    CGLPallet* second = Pallet("PALLET_00011", 11);
    ASSERT_EQ(in->InsertLoadAt(first, 1.9f), 1);
    doc.Tick(0.0);  // 10:00:01
    ASSERT_EQ(first->GetParent(), out);
    doc.Tick(0.0);
    ASSERT_EQ(in->InsertLoadAt(second, 1.9f), 1);
    doc.Tick(0.0);  // 10:00:03
    ASSERT_EQ(second->GetParent(), out);
    EXPECT_EQ(Children(out), (std::vector<CGLElement*>{first, second}));
    EXPECT_TRUE(Children(in).empty());

    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_STOPPED), 1);
    EXPECT_EQ(ReadBytes(scratch.file(stem + ".dat")),
              "1,10:00:01,PALLET_00010,ADD_BOX\r\n2,10:00:03,PALLET_00011,ADD_BOX\r\n-1\r\n");
    size_t endAt = 0;
    const std::vector<WrkRecord> records = ReadWrk(scratch.file(stem + ".wrk"), &endAt);
    ASSERT_EQ(records.size(), 2u);
    const char* names[] = {"PALLET_00010", "PALLET_00011"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i].number, i + 1);
        ASSERT_NE(records[i].load, nullptr);
        EXPECT_TRUE(records[i].load->IsKindOf(RUNTIME_CLASS(CGLPallet)));
        EXPECT_EQ(records[i].load->GetName(), CString(names[i]));
        EXPECT_EQ(records[i].load->GetParent(), nullptr);  // written without its carrier
    }
    const std::string wrk = ReadBytes(scratch.file(stem + ".wrk"));
    ASSERT_EQ(wrk.size(), endAt + 4);
    EXPECT_EQ(Int32At(wrk, endAt), -1);
    // Each record introduces its class in full: a new-class tag right after the number.
    const size_t secondAt = wrk.find(std::string("\x02\x00\x00\x00", 4));
    ASSERT_NE(secondAt, std::string::npos);
    EXPECT_EQ(uint8_t(wrk[4]), 0xFF);
    EXPECT_EQ(uint8_t(wrk[5]), 0xFF);
    EXPECT_NE(wrk.find("CGLPallet", 6), std::string::npos);
    EXPECT_NE(wrk.find("CGLPallet", wrk.find("CGLPallet") + 9), std::string::npos);

    // The time log chosen as playback file: the data file of the same stem is read with it.
    CGLKarioki* area = Karioki();
    CGLWorkRecorder* player = Recorder();
    player->SetNextDevice(area);
    player->SetPlaybackFileName(CString(stem + ".dat"));
    player->SetReplayDataFileName(CGLWorkRecorder::FileStem(player->GetPlaybackFileName()) + ".wrk");
    ASSERT_EQ(player->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    SetClock(10, 0, 3);
    player->UpdateStep(0.1f, FALSE, nullptr);
    player->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(Children(area).size(), 2u);
    EXPECT_EQ(player->GetMode(), CGLWorkRecorder::MODE_STOPPED);
    EXPECT_EQ(Children(area)[0]->GetName(), player->GetReplayName("PALLET_00010"));
    EXPECT_EQ(Children(area)[1]->GetName(), player->GetReplayName("PALLET_00011"));
    EXPECT_NE(Children(area)[0]->GetName(), CString("PALLET_00010"));
}

TEST_F(WorkRecorderTest, RecordsOnlyWhilePoweredAndRecording) {
    CGLWorkRecorder* recorder = Recorder();
    CGLKarioki* next = Karioki();
    recorder->SetNextDevice(next);
    CGLPallet* pallet = Pallet("PALLET_00003", 3);
    // Stopped: the load is refused.
    EXPECT_EQ(recorder->AcceptLoad(pallet), 0);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_RECORDING), 1);
    recorder->SetPower(0);
    EXPECT_EQ(recorder->AcceptLoad(pallet), 0);
    EXPECT_EQ(recorder->RecordLoadUpdate(pallet), 0);
    recorder->SetPower(1);
    EXPECT_EQ(recorder->AcceptLoad(pallet), 1);
    EXPECT_EQ(pallet->GetParent(), next);
    // A changed load keeps its carrier.
    EXPECT_EQ(recorder->RecordLoadUpdate(pallet), 1);
    EXPECT_EQ(pallet->GetParent(), next);
    EXPECT_EQ(pallet->GetDocument(), &doc);
    EXPECT_EQ(recorder->GetEventCounter(), 2);
    const CString dat = recorder->GetRecordTargetFileName();
    EXPECT_EQ(recorder->SetMode(7), 0);  // refused: still recording
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_RECORDING);
    recorder->SetMode(CGLWorkRecorder::MODE_STOPPED);
    EXPECT_EQ(Lines(scratch.file(dat.str())), (std::vector<std::string>{"1,10:00:00,PALLET_00003,ADD_BOX\r",
                                                          "2,10:00:00,PALLET_00003,UPDATE_BOX\r", "-1\r"}));
}

// A temporary-placement area linked to the recorder reports every load it takes; the recorder
// leaves the load to it.
TEST_F(WorkRecorderTest, ALinkedKariokiReportsItsArrivals) {
    CGLWorkRecorder* recorder = Recorder();
    CGLKarioki* area = Karioki();
    Link(recorder, area);
    EXPECT_EQ(recorder->GetLinkedTarget(), area);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_RECORDING), 1);
    CGLPallet* pallet = Pallet("PALLET_00004", 4);
    EXPECT_EQ(area->AcceptLoad(pallet), 1);
    EXPECT_EQ(Children(area), std::vector<CGLElement*>{pallet});
    EXPECT_EQ(pallet->GetParent(), area);
    EXPECT_EQ(recorder->GetEventCounter(), 1);
    // Deleting the area drops the link on both sides.
    doc.RemoveElement(area, 1);
    EXPECT_EQ(recorder->GetLinkedTarget(), nullptr);
}

// Fault mended: with no target linked, a load the next device refuses stays with its sender (the
// answer is the next device's) and is recorded once however often it is offered.
TEST_F(WorkRecorderTest, ALoadTheNextDeviceRefusesStaysWithItsSender) {
    CGLWorkRecorder* recorder = Recorder();
    CGLConveyer* next = Conveyor(0.2f);  // shorter than half a pallet: takes nothing
    recorder->SetNextDevice(next);
    CGLConveyer* sender = Conveyor(3.0f);
    CGLPallet* pallet = Pallet("PALLET_00005", 5);
    ASSERT_EQ(sender->InsertLoadAt(pallet, 1.0f), 1);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_RECORDING), 1);
    EXPECT_EQ(recorder->AcceptLoad(pallet), 0);
    EXPECT_EQ(recorder->AcceptLoad(pallet), 0);
    EXPECT_EQ(pallet->GetParent(), sender);
    EXPECT_EQ(recorder->GetEventCounter(), 1);
    EXPECT_TRUE(doc.GetDeferredList().IsEmpty());
    // The entry space asked of the recorder is the next device's.
    EXPECT_FLOAT_EQ(recorder->GetEntrySpace(sender, pallet), next->GetEntrySpace(recorder, pallet));
    // With neither a target nor a next device the load leaves the model.
    recorder->SetNextDevice(nullptr);
    EXPECT_EQ(recorder->AcceptLoad(pallet), 1);
    EXPECT_EQ(recorder->GetEventCounter(), 1);
    EXPECT_TRUE(doc.GetDeferredList().Find(pallet) != nullptr);
    sender->GetChildList()->RemoveAll();
}

// Fault mended: a file that cannot be created is reported (message box and error event) instead
// of leaving the recorder stopped without a word.
TEST_F(WorkRecorderTest, AFileThatCannotBeOpenedIsReported) {
    CGLWorkRecorder* recorder = Recorder();
    recorder->SetBaseName("no_such_folder/rec");
    EXPECT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_RECORDING), 0);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.Find("no_such_folder/rec_070905.wrk"), -1);
    recorder->SetPlaybackFileName("missing.dat");
    recorder->SetReplayDataFileName("missing.wrk");
    EXPECT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 0);
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_NE(ui.MessageBoxes()[1].text.Find("missing.wrk"), -1);
    EXPECT_TRUE(HostShowed("WORK_RECORDER_00001, Error : missing.wrk Not File Open. "));
    // A file another recorder holds open is refused to a second one.
    CGLWorkRecorder* first = Recorder();
    CGLWorkRecorder* second = Recorder();
    second->SetBaseName(first->GetBaseName());
    ASSERT_EQ(first->SetMode(CGLWorkRecorder::MODE_RECORDING), 1);
    EXPECT_EQ(second->SetMode(CGLWorkRecorder::MODE_RECORDING), 0);
}

// ---- Replay ----------------------------------------------------------------------------------------

class WorkRecorderReplayTest : public WorkRecorderTest {
protected:
    // The recorder replays "rec.dat" and "rec.wrk" into its next device.
    CGLWorkRecorder* Replayer(CGLElement* next) {
        CGLWorkRecorder* recorder = Recorder();
        recorder->SetNextDevice(next);
        recorder->SetPlaybackFileName("rec.dat");
        recorder->SetReplayDataFileName("rec.wrk");
        return recorder;
    }
};

TEST_F(WorkRecorderReplayTest, ReplaysEachEventOnTheFirstSubStepOfItsSecond) {
    auto p4 = RecordedPallet("PALLET_00004", 4);
    auto p7 = RecordedPallet("PALLET_00007", 7);
    auto b11 = RecordedPallet("BOX_00011", 11);
    WriteWrk(scratch.file("rec.wrk"), {{1, p4.get()}, {2, p7.get()}, {3, b11.get()}});
    WriteBytes(scratch.file("rec.dat"), "1,10:00:05,PALLET_00004,ADD_BOX\r\n2,10:00:05,PALLET_00007,ADD_BOX\r\n"
                          "3,10:00:09,BOX_00011\n-1\r\n");
    CGLKarioki* area = Karioki();
    SetClock(10, 0, 4);
    CGLWorkRecorder* recorder = Replayer(area);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    // The first load lives in the model from the moment it is read, with a fresh number.
    CGLElement* first = recorder->GetPendingLoad();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(doc.IsInModel(first));
    EXPECT_EQ(first->GetName(), CString("PALLET_00003"));
    EXPECT_EQ(first->GetElementNumber(), 3);
    EXPECT_EQ(recorder->GetReplayName("PALLET_00004"), CString("PALLET_00003"));
    EXPECT_EQ(recorder->GetReplayName("PALLET_00099"), CString("PALLET_00099"));

    EXPECT_EQ(recorder->UpdateStep(0.1f, FALSE, nullptr), 1);  // 10:00:04
    EXPECT_TRUE(Children(area).empty());
    SetClock(10, 0, 5);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(area), std::vector<CGLElement*>{first});
    recorder->UpdateStep(0.1f, FALSE, nullptr);  // the same second: the next sub-step
    ASSERT_EQ(Children(area).size(), 2u);
    EXPECT_EQ(Children(area)[1]->GetName(), CString("PALLET_00004"));
    EXPECT_EQ(recorder->GetReplayName("PALLET_00007"), CString("PALLET_00004"));
    // A line of three fields is an ADD_BOX.
    EXPECT_EQ(recorder->GetPendingKind(), CString("ADD_BOX"));
    EXPECT_EQ(recorder->GetPendingName(), CString("BOX_00011"));
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(area).size(), 2u);
    SetClock(10, 0, 9);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(area).size(), 3u);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
    EXPECT_EQ(recorder->GetPendingLoad(), nullptr);
    // The files are free again.
    EXPECT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
}

// Records the time log does not name are passed over, each read on its own as it was written: the
// record after them reads whole (under the sanitizers: nothing of it or of the model is lost).
TEST_F(WorkRecorderReplayTest, RecordsPassedOverLeaveTheNextOneWhole) {
    auto p4 = RecordedPallet("PALLET_00004", 4);
    auto p7 = RecordedPallet("PALLET_00007", 7);
    auto p9 = RecordedPallet("PALLET_00009", 9);
    WriteWrk(scratch.file("rec.wrk"), {{1, p4.get()}, {2, p7.get()}, {3, p9.get()}});
    WriteBytes(scratch.file("rec.dat"), "3,10:00:05,PALLET_00009,ADD_BOX\r\n7,10:00:06,PALLET_00004,ADD_BOX\r\n-1\r\n");
    CGLKarioki* area = Karioki();
    SetClock(10, 0, 5);
    CGLWorkRecorder* recorder = Replayer(area);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    CGLElement* third = recorder->GetPendingLoad();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(recorder->GetReplayName("PALLET_00009"), third->GetName());
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(area), std::vector<CGLElement*>{third});
    // The next event names no record: the replay ends, and the model saves and closes whole.
    SetClock(10, 0, 6);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
    EXPECT_EQ(Children(area).size(), 1u);
    EXPECT_FALSE(doc.SaveToBytes().empty());
}

// The simulated date plays no part, only the time of day; the document tick paces the replay.
TEST_F(WorkRecorderReplayTest, TheTickPacesTheReplayIntoAConveyor) {
    auto p4 = RecordedPallet("PALLET_00004", 4);
    WriteWrk(scratch.file("rec.wrk"), {{1, p4.get()}});
    WriteBytes(scratch.file("rec.dat"), "1,10:00:02,PALLET_00004,ADD_BOX\r\n-1\r\n");
    doc.SetStartDateTime(COleDateTime(2011, 3, 1, 10, 0, 0));
    doc.ResetClock();
    CGLConveyer* c = Conveyor(5.0f);
    CGLWorkRecorder* recorder = Replayer(c);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    doc.OnFixedInterval();
    doc.SetFixedStep(1.0);
    doc.SetMaxStep(1.0);
    doc.OnStartStop();
    doc.Tick(0.0);
    EXPECT_TRUE(Children(c).empty());
    doc.Tick(0.0);
    ASSERT_EQ(Children(c).size(), 1u);
    EXPECT_EQ(Children(c)[0]->GetParent(), c);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
}

TEST_F(WorkRecorderReplayTest, AMissingRecordEndsTheReplayAndAMismatchedNameIsReported) {
    auto p4 = RecordedPallet("PALLET_00004", 4);
    auto p5 = RecordedPallet("PALLET_00005", 5);
    WriteWrk(scratch.file("rec.wrk"), {{1, p4.get()}, {2, p5.get()}});
    // Line 1 names another load than its record holds; line 3 has no record.
    WriteBytes(scratch.file("rec.dat"), "1,10:00:01,PALLET_00009,ADD_BOX\r\n3,10:00:02,PALLET_00005,ADD_BOX\r\n-1\r\n");
    CGLKarioki* area = Karioki();
    CGLWorkRecorder* recorder = Replayer(area);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    EXPECT_TRUE(HostShowed("[CGLWorkRecorder:WORK_RECORDER_00002]  Device Data File (rec.wrk) and  Time Log File "
                           "(rec.dat) ... inconsistent??"));
    SetClock(10, 0, 5);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(area).size(), 1u);  // replayed all the same
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);

    // Files without any event: the replay does not start.
    WriteBytes(scratch.file("rec.dat"), "-1\r\n");
    EXPECT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 0);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
}

TEST_F(WorkRecorderReplayTest, UpdateBoxReplacesTheLoadAKariokiHoldsUnderItsMappedName) {
    auto p4 = RecordedPallet("PALLET_00004", 4);
    auto p4Changed = RecordedPallet("PALLET_00004", 4);
    p4Changed->SetDestination("CHANGED");
    auto p9 = RecordedPallet("PALLET_00009", 9);
    WriteWrk(scratch.file("rec.wrk"), {{1, p4.get()}, {2, p4Changed.get()}, {3, p9.get()}});
    WriteBytes(scratch.file("rec.dat"), "1,10:00:01,PALLET_00004,ADD_BOX\r\n2,10:00:02,PALLET_00004,UPDATE_BOX\r\n"
                          "3,10:00:03,PALLET_00009,UPDATE_BOX\r\n-1\r\n");
    CGLKarioki* area = Karioki();
    CGLWorkRecorder* recorder = Recorder();
    Link(recorder, area);  // no next device: the linked target takes the events
    recorder->SetPlaybackFileName("rec.dat");
    recorder->SetReplayDataFileName("rec.wrk");
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    SetClock(10, 0, 3);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(Children(area).size(), 1u);
    CGLElement* original = Children(area)[0];
    original->SetPosition(1.0f, 0.0f, 2.0f);
    const CString mapped = original->GetName();
    EXPECT_EQ(recorder->GetReplayName("PALLET_00004"), mapped);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(Children(area).size(), 1u);
    CGLElement* changed = Children(area)[0];
    EXPECT_NE(changed, original);
    EXPECT_EQ(changed->GetDestination(), CString("CHANGED"));
    EXPECT_EQ(changed->GetParent(), area);
    EXPECT_FLOAT_EQ(changed->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(changed->GetZ(), 2.0f);
    EXPECT_TRUE(doc.GetDeferredList().Find(original) != nullptr);
    // No load of that name: the area is offered the load as a new one.
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(area).size(), 2u);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
}

// Fault mended: an UPDATE_BOX for a target that is no temporary-placement area is dropped with a
// message, and the replay goes on.
TEST_F(WorkRecorderReplayTest, AnUpdateBoxForAnotherKindOfTargetIsDropped) {
    auto p4 = RecordedPallet("PALLET_00004", 4);
    auto p5 = RecordedPallet("PALLET_00005", 5);
    WriteWrk(scratch.file("rec.wrk"), {{1, p4.get()}, {2, p5.get()}});
    WriteBytes(scratch.file("rec.dat"), "1,10:00:01,PALLET_00004,UPDATE_BOX\r\n2,10:00:01,PALLET_00005,ADD_BOX\r\n-1\r\n");
    CGLConveyer* c = Conveyor(5.0f);
    CGLWorkRecorder* recorder = Replayer(c);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    CGLElement* dropped = recorder->GetPendingLoad();
    SetClock(10, 0, 1);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(Children(c).empty());
    EXPECT_TRUE(doc.GetDeferredList().Find(dropped) != nullptr);
    EXPECT_TRUE(HostShowedStart("[CGLWorkRecorder:WORK_RECORDER_00002]  UPDATE_BOX of PALLET_00004 dropped"));
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(c).size(), 1u);
}

// A pending load removed from the model before its time (a reset, a deletion) is not touched
// again: the replay goes on with the next event.
TEST_F(WorkRecorderReplayTest, APendingLoadRemovedFromTheModelIsLeftAlone) {
    auto p4 = RecordedPallet("PALLET_00004", 4);
    auto p5 = RecordedPallet("PALLET_00005", 5);
    WriteWrk(scratch.file("rec.wrk"), {{1, p4.get()}, {2, p5.get()}});
    WriteBytes(scratch.file("rec.dat"), "1,10:00:01,PALLET_00004,ADD_BOX\r\n2,10:00:01,PALLET_00005,ADD_BOX\r\n-1\r\n");
    CGLKarioki* area = Karioki();
    CGLWorkRecorder* recorder = Replayer(area);
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    doc.RemoveElement(recorder->GetPendingLoad(), 1);
    SetClock(10, 0, 1);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_NE(recorder->GetPendingLoad(), nullptr);
    EXPECT_EQ(recorder->GetPendingName(), CString("PALLET_00005"));
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(area).size(), 1u);
}

// Fault mended: the loads of a record that reach one another (a pallet holding a load whose links
// name the pallet) join the model once each; the replay ends, and the model saves and closes with
// nothing deleted twice.
TEST_F(WorkRecorderReplayTest, LoadsOfARecordThatReachEachOtherJoinTheModelOnce) {
    auto pallet = RecordedPallet("PALLET_00004", 4);
    auto held = RecordedPallet("PALLET_00005", 5);
    pallet->SetLoad(held.get());
    pallet->GetChildList()->AddTail(held.get());
    held->SetParent(pallet.get());
    held->GetLinkList1().AddTail(pallet.get());
    WriteWrk(scratch.file("rec.wrk"), {{1, pallet.get()}});
    WriteBytes(scratch.file("rec.dat"), "1,10:00:01,PALLET_00004,ADD_BOX\r\n-1\r\n");
    CGLKarioki* area = Karioki();
    CGLWorkRecorder* recorder = Replayer(area);
    const int before = doc.GetModelList().GetCount();
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    CGLElement* first = recorder->GetPendingLoad();
    ASSERT_NE(first, nullptr);
    CGLElement* second = first->GetLoad();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetLinkList1().GetCount(), 1);
    EXPECT_EQ(second->GetLinkList1().GetHead(), first);
    EXPECT_EQ(doc.GetModelList().GetCount(), before + 2);
    for (CGLElement* e : {first, second}) {
        EXPECT_TRUE(doc.IsInModel(e));
        EXPECT_EQ(e->GetDocument(), &doc);
        EXPECT_EQ(doc.FindElementByName(e->GetName()), e);
    }
    EXPECT_NE(first->GetName(), second->GetName());
    SetClock(10, 0, 1);
    recorder->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Children(area), std::vector<CGLElement*>{first});
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
    EXPECT_FALSE(doc.SaveToBytes().empty());
}

// Fault mended: a load recorded while it showed a drawing another element lent it (a pallet that
// passed a translater) holds the lent records in its record, and its lender is not in the record.
// Read whole, passed over or broken off after its own pair, the load shows its own drawing again
// and the lent records are freed with nothing left behind (the leak checker of the sanitizer build
// sees the rest).
TEST_F(WorkRecorderReplayTest, DrawingRecordsLentToARecordedLoadAreFreedHoweverItsRecordIsRead) {
    CDXFFileEntry lentFile;
    CDXFDataEntry lentData;
    lentData.m_bShow = 1;
    auto lending = RecordedPallet("PALLET_00004", 4);
    lending->SwapTexture(&lentFile, &lentData);
    ASSERT_EQ(lending->GetDxfData(), &lentData);
    auto plain = RecordedPallet("PALLET_00005", 5);
    // One record of its own: the sequence number, then the load.
    auto record = [](int32_t n, CGLElement* load) {
        CArchive ar;
        ar << n;
        ar.WriteObject(load);
        return std::string(ar.GetBuffer().begin(), ar.GetBuffer().end());
    };
    const std::string lent = record(1, lending.get());
    const std::string end("\xff\xff\xff\xff", 4);
    struct Case {
        const char* name;
        std::string wrk;
        const char* dat;
        const char* pending;  // the load the replay starts with; null: it does not start
    };
    const Case cases[] = {
        {"read whole", lent + end, "1,10:00:01,PALLET_00004,ADD_BOX\r\n-1\r\n", "PALLET_00004"},
        {"passed over", lent + record(2, plain.get()) + end, "2,10:00:01,PALLET_00005,ADD_BOX\r\n-1\r\n",
         "PALLET_00005"},
        // The last field of the load's record is missing: its read fails after the set-aside pair.
        {"broken off", lent.substr(0, lent.size() - 4), "1,10:00:01,PALLET_00004,ADD_BOX\r\n-1\r\n", nullptr},
    };
    CGLKarioki* area = Karioki();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WriteBytes(scratch.file("rec.wrk"), k.wrk);
        WriteBytes(scratch.file("rec.dat"), k.dat);
        CGLWorkRecorder* recorder = Replayer(area);
        const bool started = recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING) == 1;
        EXPECT_EQ(started, k.pending != nullptr);
        if (!started) continue;
        CGLElement* pending = recorder->GetPendingLoad();
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(recorder->GetPendingName(), CString(k.pending));
        CDXFFileEntry* ownFile = nullptr;
        CDXFDataEntry* ownData = nullptr;
        EXPECT_EQ(pending->GetSetAsideDrawing(&ownFile, &ownData), FALSE);
        EXPECT_TRUE(!pending->GetDxfData() || !pending->GetDxfData()->HasDrawing());
        recorder->SetMode(CGLWorkRecorder::MODE_STOPPED);
    }
    EXPECT_FALSE(doc.SaveToBytes().empty());
}

// Fault mended: a recorded load names loads of its own (the pallet it holds in its load field only,
// the box it carries). Read whole, they join the model with it; in a record passed over or broken off
// after them, every element the record made is deleted and the model takes none of them (the leak
// checker of the sanitizer build sees the rest).
TEST_F(WorkRecorderReplayTest, TheLoadsARecordedLoadHoldsJoinTheModelWithItOrAreDeleted) {
    auto pallet = RecordedPallet("PALLET_00004", 4);
    auto held = RecordedPallet("PALLET_00005", 5);
    auto box = RecordedPallet("PALLET_00006", 6);
    pallet->SetLoad(held.get());
    pallet->GetChildList()->AddTail(box.get());
    box->SetParent(pallet.get());
    auto plain = RecordedPallet("PALLET_00007", 7);
    auto record = [](int32_t n, CGLElement* load) {
        CArchive ar;
        ar << n;
        ar.WriteObject(load);
        return std::string(ar.GetBuffer().begin(), ar.GetBuffer().end());
    };
    const std::string holding = record(1, pallet.get());
    const std::string end("\xff\xff\xff\xff", 4);
    struct Case {
        const char* name;
        std::string wrk;
        const char* dat;
        int joined;  // elements the start of the replay adds to the model; 0: it does not start
    };
    const Case cases[] = {
        {"read whole", holding + end, "1,10:00:01,PALLET_00004,ADD_BOX\r\n-1\r\n", 3},
        {"passed over", holding + record(2, plain.get()) + end, "2,10:00:01,PALLET_00007,ADD_BOX\r\n-1\r\n", 1},
        {"broken off", holding.substr(0, holding.size() - 4), "1,10:00:01,PALLET_00004,ADD_BOX\r\n-1\r\n", 0},
    };
    CGLKarioki* area = Karioki();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WriteBytes(scratch.file("rec.wrk"), k.wrk);
        WriteBytes(scratch.file("rec.dat"), k.dat);
        CGLWorkRecorder* recorder = Replayer(area);
        const int before = doc.GetModelList().GetCount();
        const bool started = recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING) == 1;
        EXPECT_EQ(started, k.joined != 0);
        EXPECT_EQ(doc.GetModelList().GetCount(), before + k.joined);
        if (!started) continue;
        CGLElement* pending = recorder->GetPendingLoad();
        ASSERT_NE(pending, nullptr);
        std::vector<CGLElement*> holds = Children(pending);
        if (pending->GetLoad()) holds.push_back(pending->GetLoad());
        EXPECT_EQ(holds.size() + 1, size_t(k.joined));
        for (CGLElement* e : holds) {
            EXPECT_TRUE(doc.IsInModel(e));
            EXPECT_EQ(doc.FindElementByName(e->GetName()), e);
        }
        recorder->SetMode(CGLWorkRecorder::MODE_STOPPED);
    }
    EXPECT_FALSE(doc.SaveToBytes().empty());
}

// ---- Sheet -----------------------------------------------------------------------------------------

TEST_F(WorkRecorderTest, ApplyingTheSheetDerivesTheBaseNameAndRestartsWhatChanged) {
    struct Case {
        const char* target;
        const char* base;
    };
    const Case cases[] = {
        {"foo_12345?.dat", "foo"},
        {"foo_12a456.dat", "foo_12a456"},
        {"foo_000000", "foo"},
        {"_123456.dat", "_123456"},  // seven characters: kept whole
        {"run.2/foo_000000.dat", "run.2/foo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGLWorkRecorder::BaseNameOfRecordTarget(c.target), CString(c.base)) << c.target;

    CGLWorkRecorder* recorder = Recorder();
    ASSERT_EQ(recorder->EditProperties(), 1);
    CGeneralDialog* sheet = recorder->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strCommandFile[1], CString("plant_WORK_RECORDER_00001_000000.dat"));
    EXPECT_EQ(sheet->m_generalPage.m_strCommandFileLabel[1], CString("记录对象文件"));
    EXPECT_EQ(sheet->m_generalPage.m_strCommandFileLabel[2], CString("播放文件"));
    // Stopped: only the base name changes.
    sheet->m_generalPage.m_strCommandFile[1] = "foo_12345?.dat";
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(recorder->GetBaseName(), CString("foo"));
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
    EXPECT_FALSE(fw::FileExists(scratch.file("foo_070905.dat").c_str()));

    // Recording chosen: a pair under the base name.
    sheet->m_parameterPage.m_nSelect[1] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_RECORDING);
    EXPECT_TRUE(fw::FileExists(scratch.file("foo_070905.wrk").c_str()));
    // A new target while recording: the running files are closed (end marks) and new ones begin.
    wall.SetNow(COleDateTime(2004, 9, 8, 11, 30, 0));
    sheet->m_generalPage.m_strCommandFile[1] = "bar_000000.dat";
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_RECORDING);
    EXPECT_EQ(ReadBytes(scratch.file("foo_070905.dat")), "-1\r\n");
    EXPECT_EQ(ReadBytes(scratch.file("foo_070905.wrk")), std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(recorder->GetRecordTargetFileName(), CString("bar_081130.dat"));
    // Applying again without a change keeps the running recording.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(ReadBytes(scratch.file("bar_081130.dat")), "");

    // A changed playback file names the replay data file after its stem.
    sheet->m_parameterPage.m_nSelect[1] = 0;
    sheet->m_generalPage.m_strCommandFile[2] = "runs/bar_081130.dat";
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(recorder->GetReplayDataFileName(), CString("runs/bar_081130.wrk"));
    EXPECT_EQ(recorder->GetMode(), CGLWorkRecorder::MODE_STOPPED);
    EXPECT_EQ(ReadBytes(scratch.file("bar_081130.dat")), "-1\r\n");
    recorder->DestroyProperties();
}

// ---- Model file, defaults, creation, menu ------------------------------------------------------------

TEST_F(WorkRecorderTest, TheModelFileKeepsTheModeTheFilesAndTheLink) {
    CGLWorkRecorder* recorder = Recorder();
    CGLConveyer* target = Conveyor(3.0f);
    Link(recorder, target);
    recorder->SetPlaybackFileName("rec.dat");
    recorder->SetReplayDataFileName("rec.wrk");
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_RECORDING), 1);

    CArchive out;
    out.m_pDocument = &doc;
    recorder->Serialize(out);
    CArchive base;
    base.m_pDocument = &doc;
    recorder->CGLElement::Serialize(base);
    const std::vector<uint8_t>& bytes = out.GetBuffer();
    CArchive tail(bytes.data() + base.GetBuffer().size(), bytes.size() - base.GetBuffer().size());
    int32_t version = 0, mode = 0;
    CString replayData, playback, baseName;
    tail >> version >> mode >> replayData >> playback >> baseName;
    EXPECT_EQ(version, 1);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(replayData, CString("rec.wrk"));
    EXPECT_EQ(playback, CString("rec.dat"));
    EXPECT_EQ(baseName, CString("plant_WORK_RECORDER_00001"));
    EXPECT_TRUE(tail.IsAtEnd());

    // Opened again from a folder of its own: the link holds, and the recording starts afresh beside
    // the model, named by the wall clock now.
    const std::vector<uint8_t> model = doc.SaveToBytes();
    recorder->SetMode(CGLWorkRecorder::MODE_STOPPED);
    wall.SetNow(COleDateTime(2004, 9, 12, 8, 1, 0));
    const std::filesystem::path models = scratch.path() / "models";
    std::filesystem::create_directories(models);
    WriteBytes((models / "plant.emu").string(), std::string(model.begin(), model.end()));
    {
        CKorvexDoc loaded;
        loaded.SetHost(&host);
        ASSERT_TRUE(loaded.OnOpenDocument((models / "plant.emu").string().c_str()));
        auto* copy = static_cast<CGLWorkRecorder*>(loaded.FindElementByName("WORK_RECORDER_00001"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetMode(), CGLWorkRecorder::MODE_RECORDING);
        EXPECT_EQ(copy->GetRecordTargetFileName(), CString("plant_WORK_RECORDER_00001_120801.dat"));
        ASSERT_NE(copy->GetLinkedTarget(), nullptr);
        EXPECT_EQ(copy->GetLinkedTarget()->GetName(), CString("CONVEYER_00002"));
        loaded.OnCloseDocument();
    }
    EXPECT_EQ(ReadBytes((models / "plant_WORK_RECORDER_00001_120801.dat").string()), "-1\r\n");
    EXPECT_TRUE(std::filesystem::exists(models / "plant_WORK_RECORDER_00001_120801.wrk"));
    EXPECT_TRUE(WorkingFolderEntries().empty());

    // Saved while replaying: the files are opened and the first event read at load time.
    auto p4 = RecordedPallet("PALLET_00004", 4);
    WriteWrk(scratch.file("rec.wrk"), {{1, p4.get()}});
    WriteBytes(scratch.file("rec.dat"), "1,10:00:01,PALLET_00004,ADD_BOX\r\n-1\r\n");
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    const std::vector<uint8_t> replaying = doc.SaveToBytes();
    recorder->SetMode(CGLWorkRecorder::MODE_STOPPED);
    CKorvexDoc loaded;
    loaded.SetHost(&host);
    loaded.SetPathName(scratch.file("plant.emu").c_str());
    ASSERT_TRUE(loaded.LoadFromBytes(replaying));
    auto* copy = static_cast<CGLWorkRecorder*>(loaded.FindElementByName("WORK_RECORDER_00001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMode(), CGLWorkRecorder::MODE_REPLAYING);
    ASSERT_NE(copy->GetPendingLoad(), nullptr);
    EXPECT_TRUE(loaded.IsInModel(copy->GetPendingLoad()));
    loaded.OnCloseDocument();
}

TEST_F(WorkRecorderTest, ANewRecorderWritesItsDefaultsAndIsMadeByItsClass) {
    ui.SetKeyHeld(UiKey::Control, false);
    { CGLWorkRecorder first; }
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Work Recorder]\r\nLength=0.900000\r\nHeight=0.200000\r\nWidth=0.600000\r\n"
              "Color_1_Red=76\r\nColor_1_Green=178\r\nColor_1_Blue=76\r\n"
              "Color_2_Red=102\r\nColor_2_Green=102\r\nColor_2_Blue=178\r\n"
              "Color_3_Red=25\r\nColor_3_Green=25\r\nColor_3_Blue=25\r\n");
    WriteBytes(SettingsFile(), "[Work Recorder]\r\nLength=2.5\r\n");
    CGLWorkRecorder second;
    EXPECT_FLOAT_EQ(second.GetLength(), 2.5f);
    EXPECT_EQ(second.GetBaseName(), CString());  // no document: no file names
    EXPECT_EQ(second.GetPlaybackFileName(), CString());

    ResetInstanceCounters();
    CGLElement* made = second.CreateInstance();
    EXPECT_EQ(made->GetName(), CString("WORK_RECORDER_00001"));
    delete made;
    CGLWorkRecorder* placed = Recorder();
    EXPECT_EQ(placed->GetPlaybackFileName(), CString("plant_WORK_RECORDER_00001_000000.dat"));
    EXPECT_EQ(placed->GetReplayDataFileName(), CString("plant_WORK_RECORDER_00001_000000.wrk"));

    // Found by its class name, as the model file and the add-device commands make it.
    EXPECT_EQ(CRuntimeClass::FromName("CGLWorkRecorder"), RUNTIME_CLASS(CGLWorkRecorder));
    CPtrList grouped;
    placed->BuildGroupedParameterList(&grouped);
    EXPECT_NE(FindParameter(&grouped, "Dimention"), nullptr);
    for (const char* gone : {"Speed", "BarCode", "Form"}) EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    DeleteParameterList(&grouped);

    // A copy made by the duplicate command takes its own file names.
    CGLElement* copy = doc.DuplicateElement(placed);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<CGLWorkRecorder*>(copy)->GetBaseName(), "plant_" + copy->GetName());

    const MenuItem popup = LoadElementPopup(kWorkRecorderPopup);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33618, 33000, 32778, 32793, 32794, 32830, 32781, 32777}));
}

// A model saved while recording records in a headless run started in another folder: the run's
// loads reach the files beside the model, which are closed with their end marks when the run ends;
// nothing is written where the run started.
TEST_F(WorkRecorderTest, AHeadlessRunRecordsTheLoadsOfTheModel) {
    CGLConveyer* in = Conveyor(2.0f);
    CGLWorkRecorder* recorder = Recorder();
    CGLConveyer* out = Conveyor(8.0f);
    ASSERT_EQ(ConnectElements(in, recorder, 0, 0, 0), 1);
    ASSERT_EQ(ConnectElements(recorder, out, 0, 0, 0), 1);
    ASSERT_EQ(in->InsertLoadAt(Pallet("PALLET_00010", 10), 1.5f), 1);
    recorder->SetBaseName("headless");
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_RECORDING), 1);
    doc.SetMaxStep(0.5);
    const std::filesystem::path models = scratch.path() / "models";
    std::filesystem::create_directories(models);
    ASSERT_TRUE(doc.OnSaveDocument((models / "in.emu").string().c_str()));
    recorder->SetMode(CGLWorkRecorder::MODE_STOPPED);
    std::filesystem::remove(models / "headless_070905.dat");
    std::filesystem::remove(models / "headless_070905.wrk");

    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string host = (self.parent_path().parent_path() / "tools" / "korvex-run").string();
    const std::string run = scratch.file("run.txt");
    const int raw = std::system((host + " " + (models / "in.emu").string() + " --step 0.5 --seconds 3 >" + run +
                                 " 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(run);
    std::vector<std::string> logs;
    for (const auto& entry : std::filesystem::directory_iterator(models))
        if (entry.path().extension() == ".dat") logs.push_back(entry.path().filename().string());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind("headless_", 0), 0u);
    const std::vector<std::string> lines = Lines((models / logs[0]).string());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("1,"), 0u);
    EXPECT_NE(lines[0].find(",PALLET_00010,ADD_BOX\r"), std::string::npos);
    EXPECT_EQ(lines[1], "-1\r");
    EXPECT_TRUE(WorkingFolderEntries().empty());
}

// A replay by its default names reads the files beside the model: files of those names in the
// folder the program works in are never read.
TEST_F(WorkRecorderReplayTest, TheDefaultReplayFilesAreReadBesideTheModel) {
    CGLConveyer* target = Conveyor(3.0f);
    CGLWorkRecorder* recorder = Recorder();
    recorder->SetNextDevice(target);
    ASSERT_EQ(recorder->GetReplayDataFileName(), CString("plant_WORK_RECORDER_00002_000000.wrk"));
    auto p4 = RecordedPallet("PALLET_00004", 4);
    auto p9 = RecordedPallet("PALLET_00009", 9);
    WriteWrk(scratch.file("plant_WORK_RECORDER_00002_000000.wrk"), {{1, p4.get()}});
    WriteBytes(scratch.file("plant_WORK_RECORDER_00002_000000.dat"), "1,10:00:01,PALLET_00004,ADD_BOX\r\n-1\r\n");
    const std::filesystem::path working = WorkingFolder();
    WriteWrk((working / "plant_WORK_RECORDER_00002_000000.wrk").string(), {{1, p9.get()}});
    WriteBytes((working / "plant_WORK_RECORDER_00002_000000.dat").string(), "1,10:00:01,PALLET_00009,ADD_BOX\r\n-1\r\n");
    ASSERT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 1);
    EXPECT_EQ(recorder->GetPendingName(), CString("PALLET_00004"));
    recorder->SetMode(CGLWorkRecorder::MODE_STOPPED);
    std::filesystem::remove(working / "plant_WORK_RECORDER_00002_000000.wrk");
    std::filesystem::remove(working / "plant_WORK_RECORDER_00002_000000.dat");

    // Without the files beside the model the replay does not start.
    std::filesystem::remove(scratch.file("plant_WORK_RECORDER_00002_000000.wrk"));
    WriteWrk((working / "plant_WORK_RECORDER_00002_000000.wrk").string(), {{1, p9.get()}});
    EXPECT_EQ(recorder->SetMode(CGLWorkRecorder::MODE_REPLAYING), 0);
    std::filesystem::remove(working / "plant_WORK_RECORDER_00002_000000.wrk");
    EXPECT_TRUE(WorkingFolderEntries().empty());
}

// ---- Drawing ---------------------------------------------------------------------------------------

class ModeShownRecorder : public CGLWorkRecorder {
public:
    void ShowMode(int mode) { m_nMode = mode; }
    ~ModeShownRecorder() override { m_nMode = MODE_STOPPED; }
};

TEST_F(WorkRecorderTest, TheHubsShowTheMode) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    auto count = [](const std::function<void()>& draw) { return CaptureFeedback(draw).size(); };
    ModeShownRecorder recorder;
    recorder.SetLength(0.9f);
    auto drawn = [&](int mode) {
        recorder.ShowMode(mode);
        return count([&] { recorder.Draw(nullptr, 1, 1); });
    };
    const size_t stopped = drawn(0), recording = drawn(1), replaying = drawn(2);
    const size_t hub8 = count([] { DrawCylinder(0.084375, 0.0375, 8, 1); });
    const size_t hub3 = count([] { DrawCylinder(0.084375, 0.0375, 3, 1); });
    ASSERT_GT(hub8, hub3);
    EXPECT_EQ(recording - stopped, 2 * hub8);
    EXPECT_EQ(replaying - stopped, 2 * hub3);
}

}  // namespace
