// The in-track: release of the berths' trucks at their times of day, the reports of finished
// trucks, the arrival-state reset command, the element's reset and linking, its record and its
// defaults in the settings file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "fw/Path.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/GLInTrack.h"
#include "wms/InTrackScheduleInfo.h"
#include "wms/RecordBytes.h"

namespace {

// A truck file of one line that brings the cartons.
std::string TruckLine(int cartons) {
    return "X,01020304,ABC,1,12,SLIP,1,1,300,200,250,1,100,100,100,1," + std::to_string(cartons) + "," +
           std::to_string(cartons) + ",A,1,1,\r\n";
}

// A berth of another class: it only counts its resets.
class CountingBerth : public CGLElement {
public:
    int resets = 0;
    BOOL Reset() override {
        ++resets;
        return CGLElement::Reset();
    }
    bool IsSteppable() override { return false; }
};

COleDateTime At(int h, int m, int s) { return COleDateTime(1998, 3, 2, h, m, s); }

class InTrackTest : public ::testing::Test {
protected:
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        doc.AddElement(element, TRUE);
        return element;
    }
    void Link(CGLElement* berth) {
        track->AddControlLink1("ControlConnect1", berth);
        berth->AddControlLink2("ControlConnect1", track);
    }
    // The document's clock in fixed steps that do not land on whole minutes.
    void Start(double step = 7.0) {
        doc.SetStartDateTime(At(7, 30, 0));
        doc.ResetClock();
        doc.OnFixedInterval();
        doc.SetFixedStep(step);
        if (!doc.IsRunning()) doc.OnStartStop();
    }
    void Tick() { doc.Tick(0.0); }
    // A truck file in the scratch folder; its path as the timetable names it (folder "\" name).
    std::string Truck(const char* folder, const char* name, int cartons = 2) {
        std::filesystem::create_directories(dir.file(folder));
        std::ofstream(dir.file(folder) + "/" + name, std::ios::binary) << TruckLine(cartons);
        return dir.file(folder) + "\\" + name;
    }
    // The file the source loaded last (its name only), and the cartons waiting at the source.
    std::string Loaded() { return fw::GetPathFileName(source->GetDataFileName()).c_str(); }
    int Waiting() { return source->GetWaitingLoads().GetCount(); }
    // The cartons of the source leave for a sink within one step: the truck is unloaded.
    void Unload() {
        source->SetNextDevice(sink);
        Tick();
        source->SetNextDevice(nullptr);
    }
    int State(const char* berth, int index) {
        CInTrackScheduleInfo* entry = track->GetEntry(berth, index);
        return entry ? entry->m_nState : -99;
    }
    int PendingIndex(const char* berth) {
        CInTrackPending* pending = track->GetPending(berth);
        return pending ? pending->m_nIndex : -99;
    }

    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLInTrack* track = Add(new CGLInTrack(0, 0, 0, "IN_TRACK_1", 1, &doc), "IN_TRACK_1");
    CGLSpecialPartSource* source = Add(new CGLSpecialPartSource, "B");
    CGLPartSink* sink = Add(new CGLPartSink, "SINK");
    CountingBerth* other = Add(new CountingBerth, "E");
};

TEST_F(InTrackTest, ReleasesEachBerthAtItsTimeAndArmsTheNextEntryWhenTheTruckIsUnloaded) {
    Link(source);
    Link(other);
    Start();
    track->AddScheduleEntry(At(6, 0, 0), Truck("F", "T1.csv", 2), "B");
    track->AddScheduleEntry(At(7, 50, 0), Truck("F", "T2.csv", 3), "B");
    track->AddScheduleEntry(At(7, 40, 0), "G\\E1.csv", "E");
    CInTrackScheduleInfo* first = track->GetEntry("B", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strFolder, CString(dir.file("F").c_str()));
    EXPECT_EQ(first->m_strFileName, "T1.csv");
    EXPECT_EQ(first->m_strTimeText, "06:00:00");
    EXPECT_EQ(first->m_strDateText, "03/02/1998");
    EXPECT_FALSE(track->IsBrighten());

    // An entry earlier than the start time is due at the first step: the truck's cartons wait at
    // the source.
    Tick();
    EXPECT_EQ(Loaded(), "T1.csv");
    EXPECT_EQ(Waiting(), 2);
    EXPECT_EQ(State("B", 0), 1);
    EXPECT_TRUE(track->IsBrighten());
    EXPECT_EQ(State("E", 0), 0);

    // The other berth turns arrived in the first step at or after its time; nothing is asked of it.
    while (doc.GetSimulationTime() < At(7, 45, 0)) {
        Tick();
        EXPECT_EQ(State("E", 0), doc.GetSimulationTime() >= At(7, 40, 0) ? 1 : 0) << doc.GetSimulationTime().Format("%H:%M:%S").c_str();
    }
    EXPECT_EQ(Waiting(), 2);  // the unloading truck is not released twice

    // The unloaded truck finishes its entry and arms the next one, for its time of the start date.
    Unload();
    EXPECT_EQ(Waiting(), 0);
    EXPECT_EQ(State("B", 0), 2);
    EXPECT_FALSE(track->IsBrighten());
    ASSERT_EQ(PendingIndex("B"), 1);
    EXPECT_EQ(track->GetPending("B")->m_dtRelease, At(7, 50, 0));
    while (doc.GetSimulationTime() < At(7, 50, 0)) {
        EXPECT_EQ(Loaded(), "T1.csv");
        Tick();
    }
    EXPECT_EQ(Loaded(), "T2.csv");
    EXPECT_EQ(Waiting(), 3);
    EXPECT_EQ(State("B", 1), 1);
    EXPECT_TRUE(track->IsBrighten());

    // The last entry finished: the berth has nothing armed.
    Unload();
    EXPECT_EQ(State("B", 1), 2);
    EXPECT_EQ(PendingIndex("B"), -1);
}

TEST_F(InTrackTest, AFileTheSourceCannotLoadEndsInErrorAndArmsTheNextEntry) {
    Link(source);
    Start();
    track->AddScheduleEntry(At(6, 0, 0), dir.file("F") + "\\BAD.csv", "B");
    track->AddScheduleEntry(At(9, 0, 0), Truck("F", "T2.csv"), "B");
    Tick();
    EXPECT_EQ(Loaded(), "BAD.csv");
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes().back().text, "不存在卡车信息文件。\n");
    EXPECT_EQ(State("B", 0), 3);
    EXPECT_FALSE(track->IsBrighten());
    EXPECT_EQ(PendingIndex("B"), 1);
    Tick();
    EXPECT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(State("B", 1), 0);
}

// Fault mended: a truck file that brings no carton (empty, or no line with cartons) left its entry
// unloading and the in-track lit for ever, so no later truck of the berth came.
TEST_F(InTrackTest, ATruckWithoutCartonsIsFinishedAtOnceAndTheNextOneComes) {
    Link(source);
    Start();
    for (const char* text : {"", "X,01020304,ABC,1,12,SLIP,1,1,300,200,250,1,100,100,100,1,5,0,A,1,1,\r\n"}) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(dir.file("F"));
        std::ofstream(dir.file("F/EMPTY.csv"), std::ios::binary) << text;
        track->ClearArrivalScheduleMap();
        track->ClearPending();
        track->AddScheduleEntry(At(6, 0, 0), dir.file("F") + "\\EMPTY.csv", "B");
        track->AddScheduleEntry(At(6, 0, 0), Truck("F", "T2.csv", 1), "B");
        Tick();
        EXPECT_EQ(State("B", 0), 2);
        EXPECT_EQ(PendingIndex("B"), 1);
        Tick();
        EXPECT_EQ(Loaded(), "T2.csv");
        EXPECT_EQ(State("B", 1), 1);
        EXPECT_TRUE(track->IsBrighten());
        EXPECT_EQ(Waiting(), 1);
        Unload();
        EXPECT_EQ(State("B", 1), 2);
        EXPECT_FALSE(track->IsBrighten());
    }
}

TEST_F(InTrackTest, ABerthWhoseNextEntryIsAlreadyFinishedStaysOnIt) {
    Link(source);
    Start();
    for (const char* file : {"A.csv", "B.csv", "C.csv"}) track->AddScheduleEntry(At(6, 0, 0), Truck("F", file), "B");
    track->GetEntry("B", 1)->m_nState = 2;
    track->RebuildPending();
    Tick();
    EXPECT_EQ(State("B", 0), 1);
    Unload();
    EXPECT_EQ(PendingIndex("B"), 1);
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(Loaded(), "A.csv");
    EXPECT_EQ(State("B", 2), 0);
    // A report for the finished entry changes nothing.
    NotifyInTrack(source);
    EXPECT_EQ(PendingIndex("B"), 1);
}

TEST_F(InTrackTest, TheResetCommandAndTheElementResetRearmEveryBerthOfTheTimetable) {
    Link(source);
    Link(other);
    Start();
    track->AddScheduleEntry(At(6, 0, 0), Truck("F", "A.csv"), "B");
    track->AddScheduleEntry(At(6, 0, 0), Truck("F", "B.csv"), "B");
    track->AddScheduleEntry(At(6, 0, 0), "F\\E.csv", "E");
    Tick();
    Unload();  // the second truck, due too, comes and leaves within the same step
    NotifyInTrack(other);
    Tick();
    ASSERT_EQ(State("B", 1), 2);
    ASSERT_EQ(State("E", 0), 2);
    ASSERT_EQ(PendingIndex("E"), -1);

    // Command 33638 on the current in-track.
    doc.SelectElement(track);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33638).m_bEnabled);
    commands.Execute(33638);
    EXPECT_EQ(State("B", 0), 0);
    EXPECT_EQ(State("B", 1), 0);
    EXPECT_EQ(State("E", 0), 0);
    EXPECT_EQ(PendingIndex("B"), 0);
    EXPECT_EQ(PendingIndex("E"), 0);
    EXPECT_FALSE(track->IsBrighten());

    // A name that is not linked adds nothing.
    track->AddScheduleEntry(At(6, 0, 0), "F\\X.csv", "b");
    EXPECT_EQ(track->GetSchedule("b"), nullptr);
    EXPECT_EQ(track->GetSchedule("B")->GetSize(), 2);

    // The element reset keeps the planner's rows and puts them all back to waiting.
    Tick();
    ASSERT_EQ(State("B", 0), 1);
    ASSERT_TRUE(track->IsBrighten());
    const int resetsBefore = other->resets;
    EXPECT_TRUE(track->Reset());
    EXPECT_EQ(track->GetScheduleMap().GetCount(), 2);
    EXPECT_EQ(track->GetSchedule("B")->GetSize(), 2);
    EXPECT_EQ(State("B", 0), 0);
    EXPECT_EQ(State("B", 1), 0);
    EXPECT_EQ(State("E", 0), 0);
    EXPECT_EQ(PendingIndex("B"), 0);
    EXPECT_EQ(PendingIndex("E"), 0);
    EXPECT_EQ(other->resets, resetsBefore + 1);
    EXPECT_FALSE(track->IsBrighten());
}

TEST_F(InTrackTest, LinkingGivesEveryBerthATimetableAndUnlinkingDropsIt) {
    Link(source);
    Link(other);
    track->SyncWithLinks();
    ASSERT_NE(track->GetSchedule("E"), nullptr);
    track->AddScheduleEntry(At(6, 0, 0), "F\\E.csv", "E");
    track->RemoveControlLink1(other);
    other->RemoveControlLink2(track);
    EXPECT_EQ(track->GetSchedule("E")->GetSize(), 1);  // kept until the next synchronisation
    track->SyncWithLinks();
    EXPECT_EQ(track->GetSchedule("E"), nullptr);
    EXPECT_EQ(track->GetPending("E"), nullptr);
    EXPECT_NE(track->GetSchedule("B"), nullptr);
}

std::vector<uint8_t> Save(CGLElement& element) {
    CArchive out;
    element.Serialize(out);
    return std::vector<uint8_t>(out.GetBuffer().begin(), out.GetBuffer().end());
}

Bytes& Float(Bytes& b, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return b.Int(int32_t(bits));
}

TEST_F(InTrackTest, TheRecordKeepsEntriesAndStatesAndSavesAgainToTheSameBytes) {
    Link(source);
    Link(other);
    Start();
    track->AddScheduleEntry(At(6, 0, 0), Truck("F", "A.csv"), "B");
    track->AddScheduleEntry(At(8, 15, 30), "F\\B.csv", "B");
    track->AddScheduleEntry(At(9, 0, 0), "G\\E.csv", "E");
    Tick();
    Unload();
    // The record of the timetable alone: the links are the element base's.
    track->RemoveControlLink1(source);
    track->RemoveControlLink1(other);
    const std::vector<uint8_t> bytes = Save(*track);

    CGLInTrack copy;
    CArchive in(bytes);
    in.m_pDocument = &doc;
    copy.Serialize(in);
    doc.RunPostLoadFixups();
    ASSERT_NE(copy.GetSchedule("B"), nullptr);
    ASSERT_EQ(copy.GetSchedule("B")->GetSize(), 2);
    EXPECT_EQ(copy.GetEntry("B", 0)->m_nState, 2);
    EXPECT_EQ(copy.GetEntry("B", 1)->m_strTimeText, "08:15:30");
    EXPECT_EQ(copy.GetEntry("B", 1)->m_strFolder, "F");
    EXPECT_EQ(copy.GetEntry("E", 0)->m_strFileName, "E.csv");
    EXPECT_EQ(copy.GetEntry("E", 0)->m_strDateText, "03/02/1998");
    // The armed entries are rebuilt from the states read.
    ASSERT_NE(copy.GetPending("B"), nullptr);
    EXPECT_EQ(copy.GetPending("B")->m_nIndex, 1);
    EXPECT_EQ(copy.GetPending("B")->m_dtRelease, At(8, 15, 30)) << copy.GetPending("B")->m_dtRelease.Format("%Y-%m-%d %H:%M:%S").c_str();
    EXPECT_EQ(Save(copy), bytes);
}

// Fault mended: a record whose timetable breaks off, wherever it does, keeps none of the entries
// read before the break (the stored array owns none of what it holds): the read fails, and the
// leak checker of the sanitizer build sees every entry freed.
TEST_F(InTrackTest, ARecordThatBreaksOffInItsTimetableLeavesNoEntryBehind) {
    Link(source);
    Link(other);
    Start();
    track->AddScheduleEntry(At(6, 0, 0), "F\\A.csv", "B");
    track->AddScheduleEntry(At(8, 15, 30), "F\\B.csv", "B");
    track->AddScheduleEntry(At(9, 0, 0), "G\\E.csv", "E");
    track->RemoveControlLink1(source);
    track->RemoveControlLink1(other);
    const std::vector<uint8_t> whole = Save(*track);
    ASSERT_EQ(track->GetSchedule("B")->GetSize(), 2);
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        CGLInTrack read;
        CArchive in(std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        EXPECT_THROW(read.Serialize(in), CArchiveException) << cut;
        EXPECT_EQ(read.GetScheduleMap().GetCount(), 0) << cut;
    }
}

TEST_F(InTrackTest, AnEntryRecordOfVersionOneHasNoDateTextAndVersionThreeIsWrittenWhole) {
    Bytes v1;
    v1.Int(1).Int(2).Text("T.csv").Text("F").Text("07:00:00");
    CInTrackScheduleInfo entry;
    entry.m_strDateText = "before";
    Load(entry, v1.data);
    EXPECT_EQ(entry.m_nState, 2);
    EXPECT_EQ(entry.m_strFileName, "T.csv");
    EXPECT_EQ(entry.m_strFolder, "F");
    EXPECT_EQ(entry.m_strTimeText, "07:00:00");
    EXPECT_EQ(entry.m_strDateText, "before");

    entry.m_strDateText = "03/02/1998";
    entry.m_dtRelease = COleDateTime(1998, 3, 2, 8, 0, 0);
    Bytes v3;
    v3.Int(3).Int(2).Text("T.csv").Text("F").Text("07:00:00").Text("03/02/1998");
    std::vector<uint8_t> stored = Store(entry);
    ASSERT_GT(stored.size(), v3.data.size());
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + long(v3.data.size())), v3.data);
    CInTrackScheduleInfo back;
    Load(back, stored);
    EXPECT_EQ(back.m_dtRelease, entry.m_dtRelease);
}

TEST_F(InTrackTest, AVersionOneRecordGivesATenthOfTheHeightAndTheDefaultSecondColour) {
    CGLInTrack old;
    old.SetColor2(0.2f, 0.2f, 0.2f);
    // The element's own part, as the element base writes it.
    CArchive base;
    old.CGLElement::Serialize(base);
    Bytes b;
    b.data.assign(base.GetBuffer().begin(), base.GetBuffer().end());
    b.Int(1);
    for (float v : {3.0f, 4.0f, 5.0f, 0.3f, 0.2f, 0.1f}) Float(b, v);
    b.Int(0).Word(0);  // second reserved integer, an empty legacy list
    CGLInTrack read;
    read.SetColor2(0.2f, 0.2f, 0.2f);
    CArchive in(b.data);
    read.Serialize(in);
    EXPECT_FLOAT_EQ(read.GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(read.GetLength(), 4.0f);
    EXPECT_FLOAT_EQ(read.GetWidth(), 5.0f);
    EXPECT_FLOAT_EQ(read.GetColor1Red(), 0.1f);
    EXPECT_FLOAT_EQ(read.GetColor1Blue(), 0.3f);
    EXPECT_FLOAT_EQ(read.GetColor2Red(), 0.8f);
    EXPECT_FLOAT_EQ(read.GetColor2Green(), 0.1f);
    EXPECT_FLOAT_EQ(read.GetColor2Blue(), 0.1f);
    EXPECT_EQ(read.GetScheduleMap().GetCount(), 0);
}

TEST_F(InTrackTest, AnewInTrackWritesItsDefaultsSection) {
    // The fixture's in-track was made in the scratch folder without a settings file.
    auto text = [](const char* key) { return std::string(fw::ReadProfileString(SettingsFile(), "InTrack", key, "?").c_str()); };
    EXPECT_EQ(text("Length"), "2.000000");
    EXPECT_EQ(text("Height"), "0.100000");
    EXPECT_EQ(text("Width"), "1.000000");
    EXPECT_EQ(text("Color_1_Red"), "25");
    EXPECT_EQ(text("Color_1_Green"), "204");
    EXPECT_EQ(text("Color_1_Blue"), "204");
    EXPECT_EQ(track->GetDestinationText(), "UNKNOWN");
}

}  // namespace
