// Picking and replenishment managers saved by korvex-run after a run: the reopened model answers
// from what it stored (the files themselves are gone by then) and writes the same scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"

namespace {

// PICKING_HOJYUU_JM_00001, the model's one element.
CGLPickingHojyuuJM* AddManager(CKorvexDoc& doc) {
    auto* jm = new CGLPickingHojyuuJM;
    jm->SetDeviceNameEx("PICKING_HOJYUU_JM_00001", FALSE);
    jm->SetElementNumberOnly(1);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    doc.SetRunningNumber(1);
    return jm;
}

// Runs the saved model for a second and reopens what korvex-run saved after it.
void RunAndReopen(const ScratchDir& dir, const char* model, CKorvexDoc& after) {
    int status = 0;
    const std::string out =
        RunHostProgram(dir, dir.file(model) + " --seconds 1 --quiet --save " + dir.file("after.emu"), status);
    // A failed ASSERT returns from this helper only, so the calling test has to ask
    // HasFatalFailure() before it uses the reopened document.
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    ASSERT_TRUE(after.LoadFromBytes(bytes));
}

} // namespace

TEST(PickingHojyuuRun, TheTablesAndSectionsAreSavedWithTheModel) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    // The first field is the key that LookupWorkTime is given below; row 03 leaves its third field
    // blank to cover a missing value.
    std::ofstream(dir.file("pickingtime.dat"), std::ios::binary)
        << "01,2.5,0,4.0,1\r\n02,1.5,5,3.0,0\r\n03,2.0,,1.0,1\r\n";
    // The same kind of location is written once as plain digits and once with dashes; the check on
    // P1 uses the plain one, which has to come out dashed.
    std::ofstream(dir.file("pickinglocation.dat"), std::ios::binary) << "01020304,a,b,P1\r\n02-03-04-05,a,b,P2\r\n";
    std::ofstream(dir.file("sub.dat"), std::ios::binary) << "[S0]\r\nSET_VALUE,@a,@@PickingInfoList\r\n[S1]\r\nWAIT,1\r\n";
    {
        CKorvexDoc doc;
        CGLPickingHojyuuJM* jm = AddManager(doc);
        jm->SetJobArea("01");
        ASSERT_EQ(jm->LoadDataFile(1, dir.file("pickingtime.dat").c_str()), 1);
        ASSERT_EQ(jm->LoadDataFile(4, dir.file("pickinglocation.dat").c_str()), 1);
        jm->GetSubCommandFileName("SubCommandFile1", dir.file("sub.dat").c_str());
        // Section S1 has one command, WAIT,1, so a count of 1 shows that the header line is not
        // stored among the section's commands.
        ASSERT_EQ(jm->m_listSectionLines[1].GetCount(), 1);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("picking.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    // The files go before korvex-run starts, so neither the run nor the reopened manager can read
    // them again, and a table that was not saved with the model would show up as a failed lookup.
    for (const char* name : {"pickingtime.dat", "pickinglocation.dat", "sub.dat"}) std::filesystem::remove(dir.file(name));
    CKorvexDoc after;
    RunAndReopen(dir, "picking.emu", after);
    if (HasFatalFailure()) return;
    auto* jm = DynamicDownCast<CGLPickingHojyuuJM>(after.FindElementByName("PICKING_HOJYUU_JM_00001"));
    ASSERT_NE(jm, nullptr);
    // The result is a time from the row multiplied by the last argument. With 1 as second argument
    // the row's second field counts, 2.5 * 4 = 10 here and 2.0 * 3 = 6 for key 03; with 2 it is
    // the fourth field, 3.0 * 3 = 9 for key 02.
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(1, 1, "01", 4), 10.0f);
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(1, 2, "02", 3), 9.0f);
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(1, 1, "03", 3), 6.0f);
    CStringArray record;
    // The record needs its fields in place beforehand: field 8 holds the key P1 that selects the
    // location row, and ApplyPickingLocation writes the location into field 3 of this same array.
    for (int k = 0; k < 11; ++k) record.Add("");
    record[8] = "P1";
    jm->ApplyPickingLocation(record);
    EXPECT_EQ(record[3], "01-02-03-04");
    EXPECT_EQ(jm->m_strSectionHeader[1], "[S1]");
    EXPECT_EQ(jm->m_listSectionLines[0].GetHead(), "SET_VALUE,@a,@@PickingInfoList");
    EXPECT_EQ(jm->m_bSectionUsesDeliverInfo[5], 1);
    EXPECT_TRUE(jm->IsMyArea("01"));
    after.OnCloseDocument();
}

// An F2 manager without workers: its batch file and sections, saved by korvex-run and reopened,
// still make the script of its first group.
TEST(PickingHojyuuRun, AnF2ManagerWritesTheSameScriptAfterARun) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    // The last field forms the groups: O1 and O2 share K1, and O3 with K2 belongs to the next
    // group, so it must not appear in the script checked below.
    std::ofstream(dir.file("f2.csv"), std::ios::binary) << "O1,x,x,x,K1\r\nO2,x,x,x,K1\r\nO3,x,x,x,K2\r\n";
    // S0 reads the group's key and S1 a record's ID. S2 is left empty to show that a section
    // without commands adds nothing to the script.
    std::ofstream(dir.file("sub.dat"), std::ios::binary)
        << "[S0]\r\nGET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_RENZOKU_SAGYOU_KUBUN,STRING,@@BFRecordDataK\r\n"
           "[S1]\r\nGET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_ID,STRING,@@BFRecordDataI\r\nWAIT,2,N,pick\r\n"
           "[S2]\r\n[S3]\r\nREQUEST_NEXT_JOB,@@ThisDeviceName\r\n";
    {
        CKorvexDoc doc;
        CGLPickingHojyuuJM* jm = AddManager(doc);
        jm->m_strPickingType = "F2";
        jm->GetSubCommandFileName("SubCommandFile1", dir.file("sub.dat").c_str());
        ASSERT_TRUE(jm->LoadBatchFile(dir.file("f2.csv").c_str()));
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("f2.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    for (const char* name : {"f2.csv", "sub.dat"}) std::filesystem::remove(dir.file(name));
    CKorvexDoc after;
    RunAndReopen(dir, "f2.emu", after);
    if (HasFatalFailure()) return;
    auto* jm = DynamicDownCast<CGLPickingHojyuuJM>(after.FindElementByName("PICKING_HOJYUU_JM_00001"));
    ASSERT_NE(jm, nullptr);
    jm->BuildVariableMap();
    CJobInfo request(jm, nullptr);
    ASSERT_EQ(jm->PrepareJobScript(nullptr, "", &request), 1);
    std::vector<std::string> lines;
    // GetNext returns the line at p and moves p on; p becomes null after the last line, which ends
    // the loop, and an empty list never enters it.
    for (POSITION p = jm->m_listJobCommands1.GetHeadPosition(); p;) lines.push_back(jm->m_listJobCommands1.GetNext(p).str());
    // S0 is written once for the group, S1 once for each of its two records, and S3 once at the
    // end. Each GET_BATCH_RECORD_DATA becomes a SET_VALUE with the value already read, and its
    // variable gets a number that runs on across the sections: K_1, then I_2 for O1 and I_3 for
    // O2. The variable in REQUEST_NEXT_JOB stays unexpanded.
    EXPECT_EQ(lines, (std::vector<std::string>{"SET_VALUE,@_BFRecordDataK_1,K1", "SET_VALUE,@_BFRecordDataI_2,O1",
                                               "WAIT,2,N,pick", "SET_VALUE,@_BFRecordDataI_3,O2", "WAIT,2,N,pick",
                                               "REQUEST_NEXT_JOB,@@ThisDeviceName"}));
    after.OnCloseDocument();
}
