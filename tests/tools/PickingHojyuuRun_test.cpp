// A picking and replenishment manager with its time tables, picking locations and sub-command
// sections, saved by korvex-run after a run: the reopened model answers from what it stored (the
// files themselves are gone by then).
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

TEST(PickingHojyuuRun, TheTablesAndSectionsAreSavedWithTheModel) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    std::ofstream(dir.file("pickingtime.dat"), std::ios::binary)
        << "01,2.5,0,4.0,1\r\n02,1.5,5,3.0,0\r\n03,2.0,,1.0,1\r\n";
    std::ofstream(dir.file("pickinglocation.dat"), std::ios::binary) << "01020304,a,b,P1\r\n02-03-04-05,a,b,P2\r\n";
    std::ofstream(dir.file("sub.dat"), std::ios::binary) << "[S0]\r\nSET_VALUE,@a,@@PickingInfoList\r\n[S1]\r\nWAIT,1\r\n";
    {
        CKorvexDoc doc;
        auto* jm = new CGLPickingHojyuuJM;
        jm->SetDeviceNameEx("PICKING_HOJYUU_JM_00001", FALSE);
        jm->SetElementNumberOnly(1);
        jm->SetDocument(&doc);
        doc.AddElement(jm, TRUE);
        doc.SetRunningNumber(1);
        jm->SetJobArea("01");
        ASSERT_EQ(jm->LoadDataFile(1, dir.file("pickingtime.dat").c_str()), 1);
        ASSERT_EQ(jm->LoadDataFile(4, dir.file("pickinglocation.dat").c_str()), 1);
        jm->GetSubCommandFileName("SubCommandFile1", dir.file("sub.dat").c_str());
        ASSERT_EQ(jm->m_listSectionLines[1].GetCount(), 1);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("picking.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    for (const char* name : {"pickingtime.dat", "pickinglocation.dat", "sub.dat"}) std::filesystem::remove(dir.file(name));
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("picking.emu") + " --seconds 1 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* jm = DynamicDownCast<CGLPickingHojyuuJM>(after.FindElementByName("PICKING_HOJYUU_JM_00001"));
    ASSERT_NE(jm, nullptr);
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(1, 1, "01", 4), 10.0f);
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(1, 2, "02", 3), 9.0f);
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(1, 1, "03", 3), 6.0f);
    CStringArray record;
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
