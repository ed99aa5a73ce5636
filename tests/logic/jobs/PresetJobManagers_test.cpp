// The preset job managers: the codes, form and size of each new preset, their records, the entry
// palletizing manager's requests started at once or queued for the next worker, and the
// inspection-and-packing manager's time table.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "JobManagerTestBase.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "logic/jobs/GLAutowarehouseShippingPickingJM.h"
#include "logic/jobs/GLElevatorShippingDeliveryJM.h"
#include "logic/jobs/GLEntryPalletizeJM.h"
#include "logic/jobs/GLFractionPalletRackShippingJM.h"
#include "logic/jobs/GLKenpinKonpouJM.h"
#include "logic/jobs/JobInfo.h"

namespace {

class PresetJobManagerTest : public JobManagerTestBase {
protected:
    template <class M>
    M* Add(const char* name) {
        auto* jm = new M;
        jm->SetDeviceNameEx(name, FALSE);
        jm->SetElementNumberOnly(++number);
        jm->SetDocument(&doc);
        doc.AddElement(jm, TRUE);
        return jm;
    }
    static void SetLines(CStringList& list, std::initializer_list<const char*> lines) {
        list.RemoveAll();
        for (const char* line : lines) list.AddTail(line);
    }
    // The keywords and first arguments of the worker's queued instructions, which are then dropped.
    static std::vector<std::string> TakeInstructions(CGLInstructionListMan* w) {
        std::vector<std::string> out;
        for (CObject* o : w->GetInstructions()) {
            auto* m = static_cast<CMessage*>(o);
            out.push_back(m->GetCommand().str());
            delete m;
        }
        w->GetInstructions().RemoveAll();
        return out;
    }
    static std::vector<uint8_t> Write(CGLElement& e) {
        CArchive out;
        e.Serialize(out);
        return out.TakeBuffer();
    }
};

TEST_F(PresetJobManagerTest, EachPresetStartsWithItsCodesFormAndSize) {
    const CGLJobManager plain;
    const struct {
        std::unique_ptr<CGLJobManager> jm;
        const char *employee, *area, *type, *process, *picking;
        int form;
        float height;
    } cases[] = {
        {std::make_unique<CGLAutowarehouseShippingPickingJM>(), "00000500", "01", "2", "21", "A1", 1, 1.6f},
        {std::make_unique<CGLElevatorShippingDeliveryJM>(), "00000800", "08", "2", "23", nullptr, 1, 1.6f},
        {std::make_unique<CGLFractionPalletRackShippingJM>(), "00001400", "21", "2", "22", "A3", 1, 1.6f},
        {std::make_unique<CGLEntryPalletizeJM>(), "00000001", "06", "1", "11", nullptr, 0, 1.0f},
        {std::make_unique<CGLKenpinKonpouJM>(), "00000001", "00", "0", "00", nullptr, 0, 1.0f},
    };
    for (const auto& k : cases) {
        CGLJobManager& jm = *k.jm;
        SCOPED_TRACE(jm.GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(jm.GetEmployeeCode(), k.employee);
        EXPECT_EQ(jm.GetLocationName(), k.area);
        EXPECT_EQ(jm.GetJobType(), k.type);
        EXPECT_EQ(jm.GetJobProcess(), k.process);
        EXPECT_EQ(jm.m_strPickingType, k.picking ? CString(k.picking) : plain.m_strPickingType);
        EXPECT_EQ(jm.GetManForm(), k.form);
        EXPECT_FLOAT_EQ(jm.GetLength(), 0.8f);
        EXPECT_FLOAT_EQ(jm.GetWidth(), 1.0f);
        EXPECT_FLOAT_EQ(jm.GetHeight(), k.height);
        EXPECT_EQ(jm.GetJobFileName1(), "Job1.dat") << "the job manager's defaults stay";
        EXPECT_TRUE(jm.IsKindOf(RUNTIME_CLASS(CGLJobManager)));
    }
    CGLKenpinKonpouJM kenpin;
    EXPECT_FLOAT_EQ(kenpin.GetColor1Red(), 0.4f);
    EXPECT_FLOAT_EQ(kenpin.GetColor1Blue(), 0.3f);
    EXPECT_EQ(kenpin.GetTimeFileName(), "KenpinKonpou.dat");
}

TEST_F(PresetJobManagerTest, RecordsRoundTripAndThePresetsOwnIntegerIsSkippedWhateverItHolds) {
    std::vector<CGLJobManager*> managers = {
        Add<CGLAutowarehouseShippingPickingJM>("P1"), Add<CGLElevatorShippingDeliveryJM>("P2"),
        Add<CGLFractionPalletRackShippingJM>("P3"), Add<CGLEntryPalletizeJM>("P4")};
    for (CGLJobManager* jm : managers) {
        SCOPED_TRACE(jm->GetName().str());
        jm->SetJobType("9");
        const std::vector<uint8_t> bytes = Write(*jm);
        std::unique_ptr<CObject> copy(jm->GetRuntimeClass()->CreateObject());
        auto* read = static_cast<CGLJobManager*>(copy.get());
        CArchive in(bytes);
        read->Serialize(in);
        EXPECT_EQ(read->GetJobType(), "9");
        EXPECT_EQ(Write(*read), bytes);
        // The preset's integer is the last one of the record.
        std::vector<uint8_t> other = bytes;
        ASSERT_EQ(other[other.size() - 4], 1);
        other[other.size() - 4] = 7;
        std::unique_ptr<CObject> again(jm->GetRuntimeClass()->CreateObject());
        CArchive otherIn(other);
        static_cast<CGLJobManager*>(again.get())->Serialize(otherIn);
        EXPECT_EQ(Write(*static_cast<CGLJobManager*>(again.get())), bytes);
    }
}

TEST_F(PresetJobManagerTest, AnEntryPalletizingRequestStartsAtOnceOrWaitsForTheNextWorker) {
    auto* jm = Add<CGLEntryPalletizeJM>("EPJM");
    SetLines(jm->m_listJobCommands1, {"WAIT,1"});
    SetLines(jm->m_listJobCommands3, {"WAIT,3"});
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    ASSERT_EQ(jm->m_listIdleWorkers.GetCount(), 1);

    jm->RequestJob("ENTRY_PALLETIZE_STATION_04", "", 1, nullptr);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 0) << "nothing queued";
    EXPECT_EQ(jm->m_listIdleWorkers.GetCount(), 0);
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w));
    EXPECT_EQ(jm->m_strTargetDeviceName1, "ENTRY_PALLETIZE_STATION_04");
    EXPECT_EQ(jm->m_strJobRequestDeviceName, "ENTRY_PALLETIZE_STATION_04");
    EXPECT_EQ(TakeInstructions(w), (std::vector<std::string>{"WAIT"}));

    // No idle worker: the request waits for the next worker that asks for its next job.
    jm->RequestJob("ST_9", "LOC", 1, nullptr);
    ASSERT_EQ(jm->m_listJobRequests.GetCount(), 1);
    jm->OnJobLog("NOBODY");
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 1) << "a name of no worker takes no request";
    jm->OnJobLog("W1");
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 0);
    EXPECT_EQ(jm->m_strTargetDeviceName1, "ENTRY_PALLETIZE_STATION__9");
    EXPECT_EQ(jm->m_strLocation, "LOC");
    EXPECT_EQ(TakeInstructions(w).size(), 1u);

    // Nothing waits: the worker goes home with job file 3.
    jm->OnJobLog("W1");
    EXPECT_EQ(jm->m_strJobRequestDeviceName, "");
    std::vector<std::string> home = TakeInstructions(w);
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0], "WAIT");
}

// A time file named without a folder is the one beside the model, whatever lies in the folder the
// program was started from.
TEST_F(PresetJobManagerTest, TheUnpackTimeFileNamedWithoutAFolderIsReadBesideTheModel) {
    auto* kenpin = Add<CGLKenpinKonpouJM>("KENPIN");
    std::filesystem::create_directories(scratch.path() / "model");
    doc.SetPathName((scratch.path() / "model" / "m.emu").string().c_str());
    std::ofstream((scratch.path() / "model" / "KenpinKonpou.dat").string()) << "T1,a,b,1.5,0\n";
    kenpin->SetTimeFileName("KenpinKonpou.dat");
    ASSERT_TRUE(kenpin->LoadTimeFile());
    EXPECT_FLOAT_EQ(kenpin->QueryJobTime("T1", 2), 3.0f);
    doc.SetPathName(CString());
}

TEST_F(PresetJobManagerTest, TheUnpackTimeTableIsReadSavedAndResetWithTheFile) {
    auto* kenpin = Add<CGLKenpinKonpouJM>("KENPIN");
    const std::string path = scratch.file("KenpinKonpou.dat");
    std::ofstream(path) << "T1,a,b,1.5,0\nT2,a,b,2.5,1\nT1,a,b,9,1\n";
    kenpin->SetTimeFileName(path.c_str());
    ASSERT_TRUE(kenpin->LoadTimeFile());
    EXPECT_TRUE(kenpin->IsTimeTableLoaded());
    const struct {
        const char* type;
        int count;
        float seconds;
    } cases[] = {{"T1", 12, 18.0f}, {"T2", 12, 2.5f}, {"T9", 3, 0.0f}};
    for (const auto& k : cases) EXPECT_FLOAT_EQ(kenpin->QueryJobTime(k.type, k.count), k.seconds) << k.type;

    const std::vector<uint8_t> bytes = Write(*kenpin);
    CGLKenpinKonpouJM copy;
    CArchive in(bytes);
    copy.Serialize(in);
    EXPECT_FLOAT_EQ(copy.QueryJobTime("T1", 12), 18.0f);
    EXPECT_EQ(copy.GetTimeFileName(), path);
    EXPECT_EQ(Write(copy), bytes);

    EXPECT_EQ(kenpin->Reset(), 1);
    EXPECT_FLOAT_EQ(kenpin->QueryJobTime("T1", 12), 18.0f) << "a reset keeps the table";
    kenpin->GetDataFilePath();
    EXPECT_EQ(kenpin->GetTimeFileName(), "KenpinKonpou.dat");
    EXPECT_FALSE(kenpin->IsTimeTableLoaded());
    EXPECT_FLOAT_EQ(kenpin->QueryJobTime("T1", 12), 0.0f);
}

TEST_F(PresetJobManagerTest, TheDeviceRowsPlaceTheTwoManagersThatHaveRows) {
    for (UINT id : {33123u, 33268u}) {
        const AddDeviceRow* row = FindAddDeviceRow(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &doc)) << id;
    }
    EXPECT_EQ(GetAddDeviceClass(*FindAddDeviceRow(33123)), RUNTIME_CLASS(CGLEntryPalletizeJM));
    EXPECT_EQ(GetAddDeviceClass(*FindAddDeviceRow(33268)), RUNTIME_CLASS(CGLKenpinKonpouJM));
}

} // namespace
