// The picking job manager for containers and carts: its defaults and record, the scripts it writes
// from the picking data of a container, the combined and direct modes, the @@PickingList text, its
// sheet and its settings-file defaults. Managers, workers and containers are the real classes in a
// real document; the picking data comes from files in the scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "JobManagerTestBase.h"
#include "common/FileBytes.h"
#include "common/LittleEndianBytes.h"
#include "common/OutsideSettingsChange.h"
#include "common/SettingsFile.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "logic/jobs/GLBypassPickingJM.h"
#include "logic/jobs/GLTaskMaster.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/GenerateWorkerPage.h"
#include "logic/jobs/JobRequestCtlDlg.h"
#include "logic/jobs/SuccessiveJobCtrlPage.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage1.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The picks of containers K7 and K8: column 0 the container, 3 the location code, 4 the group,
// 5 and 7 the summed times, 6 the pick time, 9 the quantity.
const char* const kPickingData[] = {
    "K7,P1,x,0102030405,G2,1.0,4.5,0.5,x,3",
    "K7,P2,x,0106070809,G2,1.0,1.25,0.5,x,2",
    "K7,P3,x,0103040506,G1,1.0,2.0,0.5,x,1",
    "K7,P4,x,0204050607,G1,1.0,3.0,0.5,x,1",
    "K8,P5,x,0201020304,G1,2.0,1.0,1.0,x,1",
};

// Fixture that builds each scene from real objects: a manager, containers whose barcodes serve as
// keys into the picking data, and data files in the scratch folder. The tests then drive the
// manager through RequestJob and UpdateStep, or call its script builders directly, and compare the
// command lines left in m_listJobCommands1.
class BypassPickingTest : public JobManagerTestBase {
protected:
    // The manager is handed to the document with AddElement and no test deletes it afterwards.
    // Type and area are set last, so they replace whatever the constructor took from the settings
    // file. The type chooses the script that is written, the area the stock whose picks count.
    CGLBypassPickingJM* AddPicking(const char* name, const char* type, const char* area) {
        auto* jm = new CGLBypassPickingJM;
        jm->SetDeviceNameEx(name, FALSE);
        jm->SetElementNumberOnly(++number);
        jm->SetDocument(&doc);
        doc.AddElement(jm, TRUE);
        jm->m_strPickingType = type;
        jm->SetJobArea(area);
        return jm;
    }
    // The barcode is what links a container to the picking data: a container with barcode "K7"
    // requests the rows whose column 0 is K7. Two containers may carry the same barcode, which the
    // combined test uses.
    CGLOricon* AddContainer(const char* name, const char* barcode) {
        auto* oricon = new CGLOricon(0, 0, 0, name, ++number, &doc, nullptr);
        doc.AddElement(oricon, TRUE);
        oricon->SetBarcode(barcode);
        return oricon;
    }
    // Two devices the scripts deliver to, linked as targets 1 and 2.
    void LinkTargets(CGLBypassPickingJM* jm) {
        // The scripts only name @@TargetDeviceName1 and @@TargetDeviceName2. Tests that let a
        // worker compile a delivering script link both targets first, while tests that only read
        // the script text leave them out.
        jm->AddControlLink1("TargetDeviceConnect1", AddContainer("TARGET_1", "T1"));
        jm->AddControlLink1("TargetDeviceConnect2", AddContainer("TARGET_2", "T2"));
    }
    static void WriteLines(const std::string& path, std::initializer_list<const char*> lines) {
        // Binary mode keeps the written "\r\n" as it stands on every platform; text mode on
        // Windows would turn it into "\r\r\n".
        std::ofstream out(path, std::ios::binary);
        for (const char* line : lines) out << line << "\r\n";
    }
    void WriteData(const std::string& path) {
        std::ofstream out(path, std::ios::binary);
        for (const char* line : kPickingData) out << line << "\r\n";
    }
    static std::vector<std::string> Lines(const CStringList& list) {
        std::vector<std::string> out;
        // GetNext returns the text at pos and moves pos on, so the loop ends when pos becomes null
        // after the last entry; an empty list gives an empty vector.
        for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
        return out;
    }
    static std::vector<uint8_t> Write(CGLElement& e) {
        CArchive out;
        e.Serialize(out);
        return out.TakeBuffer();
    }
    void Step(CGLBypassPickingJM* jm, float seconds, float dt = 0.5f) {
        // The small tolerance keeps rounding in the summed float t from adding one update too
        // many. With the default dt, Step(jm, 4.0f) makes 8 updates and Step(jm, 9.5f) makes 19,
        // which the time-out test depends on.
        for (float t = 0; t < seconds - 1e-4f; t += dt) jm->UpdateStep(dt, FALSE, nullptr);
    }
};

// ---- Defaults, class and record ---------------------------------------------------------------------

TEST_F(BypassPickingTest, TheAddDeviceRowPlacesAManagerWithItsDefaults) {
    // The same number is used to look up the row and to place the device, so the test ties the
    // table row to the class that the placement creates. The new element is the last one in the
    // model list.
    const AddDeviceRow* row = FindAddDeviceRow(33243);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    doc.OnAddDevice(33243);
    doc.OnPlacementClick();
    auto* jm = DynamicDownCast<CGLBypassPickingJM>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(jm, nullptr);
    EXPECT_EQ(jm->GetName().Left(11), "PICKING_TM_");
    EXPECT_EQ(jm->m_strPickingType, "D4");
    EXPECT_EQ(jm->GetJobType(), "1");
    EXPECT_EQ(jm->GetJobProcess(), "13");
    EXPECT_EQ(jm->GetLocationName(), "99");
    EXPECT_EQ(jm->GetEmployeeCode(), "EmployeeCode");
    EXPECT_EQ(jm->GetManForm(), 0);
    EXPECT_FLOAT_EQ(jm->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(jm->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(jm->GetHeight(), 1.3f);
    const float colours[6] = {jm->GetColor2Red(), jm->GetColor2Green(), jm->GetColor2Blue(),
                              jm->GetColor3Red(), jm->GetColor3Green(), jm->GetColor3Blue()};
    // The first three values are colour 2, the last three colour 3. The red part 0.4 is the same
    // default that the settings file stores as Color_2_Red=102, since 0.4 * 255 = 102.
    const float expected[6] = {0.4f, 0.1f, 0.8f, 0.1f, 0.2f, 0.5f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(colours[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(jm->GetTimeOut(), 10.0f);
    EXPECT_EQ(jm->m_bTimeOut, 1);
    // The timer has its limit from the start but does not run: it is the first request that starts
    // it, as the script tests check.
    EXPECT_TRUE(jm->m_timerTimeOut.m_bHasLimit);
    EXPECT_FLOAT_EQ(jm->m_timerTimeOut.m_fLimit, 10.0f);
    EXPECT_FALSE(jm->m_timerTimeOut.m_bRunning);
    EXPECT_EQ(jm->GetMultiJobCount(), 3);
    EXPECT_EQ(jm->GetAreaFileName(), "PickingArea.dat");
    EXPECT_EQ(jm->GetDirectMode(), 0);
    EXPECT_EQ(jm->GetSortMode(), 0);
    EXPECT_EQ(jm->m_nBypassArchiveVersion, 4);

    // The runtime record names the job manager as base: the task master is not of this kind.
    EXPECT_STREQ(jm->GetRuntimeClass()->m_pBaseClass->m_lpszClassName, "CGLJobManager");
    CGLTaskMaster master;
    EXPECT_FALSE(master.IsKindOf(RUNTIME_CLASS(CGLBypassPickingJM)));
}

// The constructor itself reads the settings file and writes the keys it does not find, so merely
// creating a manager changes the file. The test therefore reads the file back after the first
// manager and creates another for each later state.
TEST_F(BypassPickingTest, ASettingsFileWithoutTheSectionGetsEveryKeyWritten) {
    ui.SetKeyHeld(UiKey::Control, false);
    { std::ofstream(SettingsFile(), std::ios::binary) << "[Other]\r\nA=1\r\n"; }
    CGLBypassPickingJM jm;
    const std::string ini = ReadBytes(SettingsFile());
    const size_t section = ini.find("[Picking TM]\r\n");
    ASSERT_NE(section, std::string::npos) << ini;
    const std::string keys[] = {"DirectBatchMode=FALSE", "Length=0.800000", "Height=1.300000", "Width=1.000000",
                                "HansouKiguLength=", "HansouKiguHeight=", "HansouKiguWidth=", "Color_1_Red=",
                                "Color_2_Red=102", "Color_2_Green=", "Color_3_Blue=",
                                "Form_1=1", "Form_2=1", "WithCartMan=FALSE"};
    size_t at = section;
    for (const std::string& key : keys) {
        // Each search starts where the previous key was found, so the keys must stand in this
        // order and not just be present. The leading line break stops a key from matching in the
        // middle of another, as Length would inside HansouKiguLength.
        const size_t found = ini.find("\r\n" + key, at);
        EXPECT_NE(found, std::string::npos) << key;
        if (found != std::string::npos) at = found;
    }
    EXPECT_NE(ini.find("[Picking TM Worker]\r\n"), std::string::npos);

    // A stored value is taken by the next manager; Ctrl held skips the defaults.
    std::string changed = ini;
    // Form_1 counts from 1 in the file but from 0 in the object: the stored 3 comes back as
    // GetManForm() == 2, and the default 1 as 0.
    changed.replace(changed.find("Form_1=1"), 8, "Form_1=3");
    ASSERT_TRUE(WriteSettingsFromOutside(SettingsFile(), changed));
    CGLBypassPickingJM second;
    EXPECT_EQ(second.GetManForm(), 2);
    // The file still holds Form_1=3 here, so a result of 0 from the third manager shows that the
    // stored value was not applied.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLBypassPickingJM third;
    EXPECT_EQ(third.GetManForm(), 0);
}

// Checks the byte layout of the record, then that reading and writing it again gives the same
// bytes, then that a version 3 record is still read. A change to the order or width of a field in
// Serialize breaks stored models and shows up here.
TEST_F(BypassPickingTest, TheRecordRoundTripsAndAnOlderOneDropsItsTwoLegacyRecords) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D4", "01");
    WriteData(scratch.file("pick.csv"));
    WriteLines(scratch.file("area.dat"), {"A1,01,02"});
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));
    // The area table is filled straight through its reader, without the manager's own loading
    // step, so it has a record to store although the manager did not load it itself.
    jm->m_readerAreaTable.ReadFile(scratch.file("area.dat").c_str(), 0);
    jm->SetSortMode(1);
    jm->m_bSortByLocation = 1;
    // SetTimeOut changes the stored time-out only: the record below holds 7.5 for the setting but
    // still 10.0 as the limit of the timer.
    jm->SetTimeOut(7.5f);
    jm->SetMultiJobCount(5);
    jm->SetAreaFileName("Areas.dat");
    jm->SetDirectMode(1);
    jm->m_bMultiAreaPicking = 1;
    jm->m_nReserved = 9;
    // A running timer that is 2 seconds on makes its part of the record differ from a fresh one,
    // so a timer that was skipped or reset on reading would be noticed.
    jm->m_timerTimeOut.Start();
    jm->m_timerTimeOut.Advance(2.0f);
    const std::vector<uint8_t> bytes = Write(*jm);

    // The manager's part after the job manager's, item by item.
    CArchive base;
    // The base part is written on its own to get its exact bytes. The comparison then covers just
    // what the manager adds behind them, and the test need not know the layout of the base record.
    jm->CGLJobManager::Serialize(base);
    const std::vector<uint8_t> prefix = base.TakeBuffer();
    // The timer is stored as three 32-bit flags, the elapsed 2.0 and the limit 10.0. The next line
    // holds the settings up to the file name, among them the time-out 7.5 and the count 5.
    const std::string timer = le::U32(1) + le::U32(1) + le::U32(1) + le::F32(2.0f) + le::F32(10.0f);
    const std::string flags = le::U32(1) + le::U32(1) + le::F32(7.5f) + le::U32(1) + le::U32(5) + le::U32(0);
    const std::string tail = le::U32(1) + le::U32(1) + le::U32(9);
    // A string is stored as a length byte followed by its characters: 9 for "Areas.dat". The same
    // form, with the lengths 2, 2 and 2, is searched for below to find the area row A1,01,02.
    const std::string area = std::string("\x09") + "Areas.dat";
    std::string expected(prefix.begin(), prefix.end());
    expected += le::U32(4) + timer + flags + area + tail;
    // Then the two readers, the area table first: each begins with its version (3).
    const std::string written(bytes.begin(), bytes.end());
    ASSERT_GT(written.size(), expected.size() + 4);
    // The four extra bytes are the version of the first reader, so this also proves that nothing
    // stands between the reserved int and the readers.
    EXPECT_EQ(written.substr(0, expected.size() + 4), expected + le::U32(3));
    EXPECT_NE(written.find(std::string("\x02" "A1\x02" "01\x02" "02"), expected.size()), std::string::npos);

    auto read = std::make_unique<CGLBypassPickingJM>();
    CArchive in(bytes);
    // The archive carries the document, and the manager read from it takes it over, as the check
    // of GetDocument below shows.
    in.m_pDocument = &doc;
    read->Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read->GetPickingData().GetRecordCount(), 5);
    EXPECT_EQ(read->GetAreaTable().GetRecordCount(), 1);
    EXPECT_EQ(read->GetAreaFileName(), "Areas.dat");
    EXPECT_EQ(read->GetDocument(), &doc);
    // Writing the read manager again compares every stored field at once, including those without
    // a check of their own above.
    EXPECT_EQ(Write(*read), bytes);

    // Version 3: a legacy record (an int and a map, here with one null entry) before the timer and
    // another after the reserved int; no readers. The version read is not kept.
    const std::string legacy1 = le::U32(6) + le::U16(1) + std::string("\x01K") + le::U16(0);
    const std::string legacy2 = le::U32(0) + le::U16(0);
    std::string v3(prefix.begin(), prefix.end());
    // The last value does not belong to the record. If reading took too few or too many bytes, the
    // value read back afterwards would not be 0x5A5A5A5A.
    v3 += le::U32(3) + legacy1 + timer + flags + area + tail + legacy2 + le::U32(0x5A5A5A5A);
    auto old = std::make_unique<CGLBypassPickingJM>();
    CArchive oldIn(std::vector<uint8_t>(v3.begin(), v3.end()));
    old->Serialize(oldIn);
    int32_t sentinel = 0;
    oldIn >> sentinel;
    EXPECT_EQ(sentinel, 0x5A5A5A5A);
    EXPECT_TRUE(oldIn.IsAtEnd());
    // The object keeps the current version 4 although it read a 3, so it is written in the current
    // layout the next time.
    EXPECT_EQ(old->m_nBypassArchiveVersion, 4);
    EXPECT_EQ(old->GetMultiJobCount(), 5);
    EXPECT_EQ(old->m_nReserved, 9);
    EXPECT_EQ(old->GetAreaFileName(), "Areas.dat");
    // A version 3 record holds no readers, so the picking data stays empty and has to be loaded
    // again from its file.
    EXPECT_EQ(old->GetPickingData().GetRecordCount(), 0);
}

// Fault mended: the legacy record's map names objects it does not own (a back-reference to the
// manager being read, or to a value it read already under another key): dropping the record deleted
// them (the manager freed while it was being read). It now deletes only what it read and took, also
// when it breaks off part way (the leak checker of the sanitizer build sees the rest freed).
TEST_F(BypassPickingTest, AnOlderRecordsLegacyMapDeletesOnlyTheValuesItRead) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D4", "01");
    CArchive header;
    header.WriteObject(jm);
    const std::vector<uint8_t> whole = header.TakeBuffer();
    // The manager's class header (new-class tag, schema, name), then its part as the base writes it.
    const std::string head(whole.begin(), whole.begin() + 6 + std::ptrdiff_t(std::strlen(jm->GetRuntimeClass()->m_lpszClassName)));
    CArchive base;
    jm->CGLJobManager::Serialize(base);
    const std::vector<uint8_t> prefix = base.TakeBuffer();
    // Index 1 is the manager's class, 2 the manager, 3 the list class, 4 the list.
    const std::string list = le::U16(0xFFFF) + le::U16(0) + le::U16(7) + "CObList" + le::U16(0);
    // Four entries follow the int 6: S refers back to index 2, the manager being read; L creates
    // the list; M and the second L refer back to index 4, the same list. The list must be deleted
    // once and the manager not at all, although the map names the list three times and holds the
    // key L twice.
    const std::string legacy1 = le::U32(6) + le::U16(4) + std::string("\x01S") + le::U16(2) + std::string("\x01L") + list +
                                std::string("\x01M") + le::U16(4) + std::string("\x01L") + le::U16(4);
    const std::string timer = le::U32(1) + le::U32(1) + le::U32(1) + le::F32(2.0f) + le::F32(10.0f);
    const std::string flags = le::U32(1) + le::U32(1) + le::F32(7.5f) + le::U32(1) + le::U32(5) + le::U32(0);
    const std::string tail = le::U32(1) + le::U32(1) + le::U32(9);
    const std::string legacy2 = le::U32(0) + le::U16(0);
    std::string v3 = head + std::string(prefix.begin(), prefix.end());
    // The single zero byte is the area file name with length 0. Everything else after the first
    // legacy record has the layout used in the round-trip test.
    v3 += le::U32(3) + legacy1 + timer + flags + std::string(1, '\0') + tail + legacy2;
    const std::vector<uint8_t> bytes(v3.begin(), v3.end());
    {
        CArchive in(bytes);
        in.m_pDocument = &doc;
        // The reading goes through ReadObject and not Serialize, because only ReadObject enters
        // the manager in the archive's index table, where the back-reference 2 can find it.
        std::unique_ptr<CObject> read(in.ReadObject(RUNTIME_CLASS(CGLBypassPickingJM)));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(static_cast<CGLBypassPickingJM*>(read.get())->GetMultiJobCount(), 5);
    }
    // Cuts the record after each byte from 1 to size - 1, so reading breaks off once at every
    // possible place, including the middle of the map. Each cut must throw; the delete only
    // matters if a shortened record were accepted after all.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        CArchive in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
        in.m_pDocument = &doc;
        EXPECT_THROW(delete in.ReadObject(RUNTIME_CLASS(CGLBypassPickingJM)), CArchiveException) << cut;
    }
}

// ---- Scripts ----------------------------------------------------------------------------------------------

TEST_F(BypassPickingTest, AContainerScriptPicksGroupByGroupAndReachesTheWorker) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D4", "01");
    LinkTargets(jm);
    // The script takes times from the worker as well as from the data, so the pick time is fixed
    // here. The fetch wait is the sum of column 5 over the three picks of stock 01 plus this time:
    // 3 * 1.0 + 1.0 = 4.0.
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    w->SetPickTime(1.0f);
    AddContainer("ORICON_1", "K7");
    WriteData(scratch.file("pick.csv"));
    // For type D4 reading the file only loads the data. Type D8 goes into direct mode on the same
    // call and queues requests at once, which is why both are checked here.
    ASSERT_EQ(jm->ReadDataFile("pick.csv"), 1);
    EXPECT_EQ(jm->GetDirectMode(), 0);
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());

    jm->RequestJob("STATION_1", "", 1, doc.FindElementByName("ORICON_1"));
    EXPECT_TRUE(jm->m_timerTimeOut.m_bRunning);
    // One update is enough: a D4 request is started as soon as a worker is idle and does not wait
    // for the 10 second time-out, although the timer was started.
    Step(jm, 0.5f);
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    // The location 0102030405 splits into stock 01 and place 02030405. K7's fourth pick lies in
    // stock 02 and is left out of area 01. The groups follow the file order, G2 with two picks and
    // then G1 with one, each closed by its own delivery. The final pickup takes 1.5, the sum of
    // column 7 (3 * 0.5).
    const std::vector<std::string> expected = {
        "SET_LOG_AT_STARTPOINT,1,GOTO_ORICON",
        "GOTO_AND_TURN,@@JobRequestDeviceName, @@Null",
        "WAIT,4.000000, 2, GET_ORICON_ID, K7",
        "SET_LOG_AT_START_AND_ARRIVED,3,PICKUP_TO_STOCK,4,PICKUP_PRODUCT",
        "PICKUP_LOCATION_WITH_TIME_LOG,STOCK01,02030405,1,@@Null,4.500000, @@Null, @@Null",
        "SET_LOG_AT_START_AND_ARRIVED,3,PICKUP_TO_STOCK,4,PICKUP_PRODUCT",
        "PICKUP_LOCATION_WITH_TIME_LOG,STOCK01,06070809,1,@@Null,1.250000, @@Null, @@Null",
        "SET_LOG_AT_STARTPOINT,5,DELIVER_TO_CONVEYER",
        "DELIVER_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,K7,@@Null,0.0, @@Null, @@Null",
        "SET_LOG_AT_START_AND_ARRIVED,3,PICKUP_TO_STOCK,4,PICKUP_PRODUCT",
        "PICKUP_LOCATION_WITH_TIME_LOG,STOCK01,03040506,1,@@Null,2.000000, @@Null, @@Null",
        "SET_LOG_AT_STARTPOINT,5,DELIVER_TO_CONVEYER",
        "DELIVER_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,K7,@@Null,0.0, @@Null, @@Null",
        "SET_LOG_AT_STARTPOINT,6,PICKUP_ORICON",
        "PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,K7,@@Null,1.500000,@@Null,@@Null",
        "SET_LOG_AT_START_AND_ARRIVED,7,DELIVER_TO_CONVEYER,8-1,DELIVER_ORICON",
        "IF",
        "IS_BUNKI_END",
        "THEN",
        "DELIVER_WITH_TIME_LOG,@@TargetDeviceName2,@@Null,0.0,8-2,DELIVER_ORICON",
        "ELSE",
        "DELIVER_WITH_TIME_LOG,@@TargetDeviceName1,@@Null,0.0,8-2,DELIVER_ORICON",
        "ENDIF",
        "REQUEST_NEXT_JOB , @@ThisDeviceName",
    };
    EXPECT_EQ(Lines(jm->m_listJobCommands1), expected);

    // Compiled: the requester's name stands where the script names the requesting device.
    const std::vector<std::string> job = TakeInstructionTexts(w);
    ASSERT_FALSE(job.empty());
    int deliveries = 0;
    for (const std::string& line : job) {
        EXPECT_EQ(line.find("@@JobRequestDeviceName"), std::string::npos) << line;
        if (line.rfind("DELIVER_BY_BARCODE_WITH_TIME_LOG", 0) == 0) {
            ++deliveries;
            EXPECT_NE(line.find("STATION_1"), std::string::npos) << line;
        }
    }
    // One delivery for group G2 and one for group G1.
    EXPECT_EQ(deliveries, 2);
    EXPECT_EQ(w->GetJobManagerName(), "PTM");
    EXPECT_EQ(jm->m_strJobRequestDeviceName, "STATION_1");
}

// Runs one set of rows through the builder with different types. The rows are fetched once, since
// they depend on key and area, and the builder reads the type at each call.
TEST_F(BypassPickingTest, EachContainerTypeWritesItsOwnLines) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D7", "01");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // An uncommon value makes it visible where the worker's deliver time goes: of the types listed
    // here, only D9 writes it, as the 2.500000 of its unload line.
    w->SetDeliverTime(2.5f);
    WriteData(scratch.file("pick.csv"));
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));
    CGLBypassPickingJM::PickRows rows;
    // The rows point into the loaded picking data, so they are usable only as long as that data
    // stays loaded. Area 01 leaves three of K7's four picks.
    ASSERT_TRUE(jm->GetRowsForKey(rows, "K7"));
    ASSERT_EQ(rows.size(), 3u);
    struct Case {
        const char* type;
        std::vector<std::string> head;  // the first lines
        std::vector<std::string> tail;  // the last lines
        const char* pick;               // the keyword of the picks
    } cases[] = {
        {"D7",
         {"SET_LOG_AT_START_AND_ARRIVED,1,GOTO_ORICON,2,GET_ORICON_ID",
          "LOAD_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,@@BarCode,@@Null,3.000000,@@Null,@@Null"},
         {"WAIT,1.500000,6, PIKUP_ORICON", "DELIVER_EMPTY_LOCATION,@@TargetDeviceName1,00-00-00",
          "REQUEST_NEXT_JOB , @@ThisDeviceName"},
         "PICKUP_LOCATION_WITH_TIME_LOG"},
        {"D8",
         {"WAIT,4.000000, 2, GET_ORICON_ID, K7"},
         {"WAIT,1.500000,6,PIKUP_ORICON", "DELIVER_AND_LOAD_CONTENTS_OF_PALLET,@@TargetDeviceName1,00-00-00-00",
          "REQUEST_NEXT_JOB , @@ThisDeviceName"},
         "PICKUP_LOCATION_WITH_TIME_LOG"},
        {"D9",
         {"SET_LOG_AT_START_AND_ARRIVED,1,LOAD_FROM_CONVEYER,2,GET_ID",
          "LOAD_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,@@BarCode,@@Null,3.000000,@@Null,@@Null"},
         {"WAIT,1.500000,6,PIKUP_ORICON", "SET_LOG_AT_START_AND_ARRIVED,7,UNLOAD,8-1,UNLOAD",
          "UNLOAD_SP_WITH_TIME_LOG,@@TargetDeviceName1,@@Null,2.500000,8-2,UNLOAD", "REQUEST_NEXT_JOB , @@ThisDeviceName"},
         "PICKUP_LOCATION_WITH_LABELING"},
        {"A1", {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        jm->m_strPickingType = c.type;
        // The list is emptied before each build so that the line count below belongs to this type
        // alone.
        jm->m_listJobCommands1.RemoveAll();
        jm->BuildContainerScript(w, rows, "K7");
        const std::vector<std::string> lines = Lines(jm->m_listJobCommands1);
        // Type A1 has no container script of its own: the builder leaves the list empty, and the
        // test goes on to the next case.
        if (!c.pick) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // Three picks of two lines each, between head and tail.
        ASSERT_EQ(lines.size(), c.head.size() + 6 + c.tail.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.head.size()), c.head);
        EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail);
        // The second line of the first pick is compared by its beginning only, because the
        // keywords differ in the fields that follow the time.
        EXPECT_EQ(lines[c.head.size() + 1].rfind(std::string(c.pick) + ",STOCK01,02030405,1,@@Null,4.500000", 0), 0u)
            << lines[c.head.size() + 1];
    }
    // No rows: no line.
    jm->m_strPickingType = "D4";
    jm->m_listJobCommands1.RemoveAll();
    jm->BuildContainerScript(w, {}, "K7");
    EXPECT_TRUE(jm->m_listJobCommands1.IsEmpty());
}

// For a cart the key is a group (column 4) and not a container, so one script gathers the picks of
// several containers, and each pick line names the container its goods belong to.
TEST_F(BypassPickingTest, ACartScriptPicksTheQuantitiesOfEveryContainerOfTheCart) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D6", "02");
    jm->m_bSortByLocation = 1;
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    w->SetDeliverTime(2.0f);
    AddContainer("CART_1", "C9");
    WriteData(scratch.file("pick.csv"));
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));
    CJobInfo request(nullptr, nullptr);
    // The cart is found by this name, and its barcode C9 goes into the load line. The key G1 is
    // passed separately and has nothing to do with the barcode.
    request.m_strTrueRequestDeviceName = "CART_1";
    EXPECT_FALSE(jm->BuildScriptForRequest(w, "G9", &request)) << "no cart rows";
    // The failed call for G9 may have left lines behind, so the list is emptied before the script
    // that is compared.
    jm->m_listJobCommands1.RemoveAll();
    ASSERT_TRUE(jm->BuildScriptForRequest(w, "G1", &request));
    // Stock 02 of group G1: K8's pick (location 0201...) before K7's (0204...), sorted.
    EXPECT_EQ(Lines(jm->m_listJobCommands1),
              (std::vector<std::string>{
                  "SET_LOG_AT_START_AND_ARRIVED,1,GOTO_CART,2,GET_CART_ID",
                  "LOAD_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,C9,@@Null,3.000000,@@Null,@@Null",
                  "SET_LOG_AT_START_AND_ARRIVED,3,PICKUP_TO_STOCK,4,PICKUP_PRODUCT",
                  "SET_SIDEWAYS",
                  "PICKUP_LOCATION_WITH_TIME_LOG,STOCK02,01020304,1,K8,1.000000, @@Null, @@Null",
                  "SET_LOG_AT_START_AND_ARRIVED,3,PICKUP_TO_STOCK,4,PICKUP_PRODUCT",
                  "SET_SIDEWAYS",
                  "PICKUP_LOCATION_WITH_TIME_LOG,STOCK02,04050607,1,K7,3.000000, @@Null, @@Null",
                  "WAIT,1.500000,6,PIKUP_ORICON",
                  "SET_LOG_AT_START_AND_ARRIVED,7,DELIVER_TO_CONVEYER,8-1,DELIVER_CART",
                  "UNLOAD_SP_WITH_TIME_LOG,@@TargetDeviceName1,@@Null,2.000000,8-2,DELIVER_CART",
                  "REQUEST_NEXT_JOB, @@ThisDeviceName",
              }));
}

// ---- Combined requests, time-out and direct mode -------------------------------------------------------------

TEST_F(BypassPickingTest, CombinedRequestsWaitForTheCountOrTheTimeOut) {
    // Type D5 combines requests: it starts when the multi-job count, 3 by default, is reached or
    // when the time-out runs off. With only two requests here, the time-out has to start the job.
    CGLBypassPickingJM* jm = AddPicking("PTM", "D5", "01");
    LinkTargets(jm);
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    w->SetPickTime(1.0f);
    AddContainer("ORICON_1", "K7");
    AddContainer("ORICON_2", "K7");
    WriteData(scratch.file("pick.csv"));
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));

    jm->RequestJob("STATION_1", "", 1, doc.FindElementByName("ORICON_1"));
    Step(jm, 4.0f);
    // The second request comes at 4.0 s and sets the timer back to zero. If it did not, the job
    // would start 6 s later, within the 9.5 s in which nothing may happen.
    jm->RequestJob("STATION_2", "", 1, doc.FindElementByName("ORICON_2"));
    EXPECT_EQ(jm->IsReadyToDispatch(""), 0);
    EXPECT_EQ(jm->m_bMultiJob, 1);
    Step(jm, 9.5f);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 2) << "nothing before 10 s after the later request";
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
    // The last half second brings the time since the second request to exactly 10.0 s.
    Step(jm, 0.5f);
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    EXPECT_FALSE(jm->m_timerTimeOut.m_bRunning) << "stopped: no request left";
    EXPECT_EQ(jm->m_pCurrentJob, nullptr);
    EXPECT_FALSE(TakeInstructionTexts(w).empty());

    // The same key twice: every pick twice, the key's sums twice (fetch) and four times (wait).
    const std::vector<std::string> lines = Lines(jm->m_listJobCommands1);
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const std::string& line : lines) n += line == text;
        return n;
    };
    // K7's column 5 sum in stock 01 is 3.0. Two requests with the same key double it to 6.0, and
    // the worker's pick time of 1.0 makes 7.0.
    EXPECT_EQ(count("PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,K7,@@Null,7.000000,2,GET_ORICON_ID"), 2);
    EXPECT_EQ(count("PICKUP_LOCATION_WITH_TIME_LOG,STOCK01,02030405,1,K7,4.500000, @@Null, @@Null"), 2);
    EXPECT_EQ(count("PICKUP_LOCATION_WITH_TIME_LOG,STOCK01,03040506,1,K7,2.000000, @@Null, @@Null"), 2);
    // The column 7 sum is 1.5, and four times that is 6.0. The wait is written once for the whole
    // job and not per container.
    EXPECT_EQ(count("WAIT,6.000000,6,PIKUP_ORICON"), 1);
    EXPECT_EQ(count("DELIVER_CONTENTS_BY_BARCODE_WITH_TIME_LOG,@@TargetDeviceName1,@@TargetDeviceName2,K7,0.0,8-2,"
                    "DELIVER_ORICON"),
              2);
    EXPECT_EQ(lines.back(), "REQUEST_NEXT_JOB, @@ThisDeviceName");
    // Two lines for each of the 2 fetches, two for each of the 6 picks, one wait, two for each of
    // the 2 deliveries and the closing request: 22 lines.
    EXPECT_EQ(lines.size(), 4u + 12u + 1u + 4u + 1u);
}

// Covers both ways into a combined job: the update step, which here has to undo a start that
// failed, and a worker's own question for its next job.
TEST_F(BypassPickingTest, AFailedCombinedStartPutsItsRequestsBackAndANextJobAskCombines) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D5", "01");
    LinkTargets(jm);
    // With a count of 2 the two requests are due at the first update, so no time-out is needed.
    jm->SetMultiJobCount(2);
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    AddContainer("ORICON_1", "K7");
    WriteData(scratch.file("pick.csv"));
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));
    // The second load names no element: no key, so the combined start fails.
    jm->RequestJob("STATION_1", "", 1, doc.FindElementByName("ORICON_1"));
    jm->RequestJob("STATION_2", "", 1, nullptr);
    CJobInfo* first = static_cast<CJobInfo*>(jm->m_listJobRequests.GetHead());
    CJobInfo* second = static_cast<CJobInfo*>(jm->m_listJobRequests.GetTail());
    EXPECT_EQ(second->m_strTrueRequestDeviceName, "");
    Step(jm, 0.5f);
    ASSERT_EQ(jm->m_listJobRequests.GetCount(), 2);
    // The same objects have to come back in the same order. A failed start must neither lose a
    // request nor move it behind a later one, nor leave the worker marked busy.
    EXPECT_EQ(jm->m_listJobRequests.GetHead(), first);
    EXPECT_EQ(jm->m_listJobRequests.GetTail(), second);
    EXPECT_EQ(jm->m_pCurrentJob, nullptr);
    EXPECT_FALSE(jm->m_listBusyWorkers.Find(w));
    EXPECT_TRUE(w->GetInstructions().IsEmpty());

    // A worker asking for its next job takes both requests in one combined job.
    delete jm->m_listJobRequests.RemoveTail();
    AddContainer("ORICON_2", "K8");
    jm->RequestJob("STATION_2", "", 1, doc.FindElementByName("ORICON_2"));
    // Area 02 holds one pick of K7 and one of K8, so both keys give rows. In area 01 K8 has none.
    jm->SetJobArea("02");
    // With the lists of idle and returning workers emptied, the job can only reach W1 because it
    // asked by name.
    jm->m_listIdleWorkers.RemoveAll();
    jm->m_listReturningWorkers.RemoveAll();
    jm->OnJobLog("W1");
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    const std::vector<std::string> lines = Lines(jm->m_listJobCommands1);
    ASSERT_GE(lines.size(), 4u);
    // The fetch time is the key's column 5 sum plus the worker's pick time, here 1.0: 1.0 + 1.0 =
    // 2.0 for K7 and 2.0 + 1.0 = 3.0 for K8. The fetch lines stand at 1 and 3 because each follows
    // its log line.
    EXPECT_EQ(lines[1], "PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,K7,@@Null,2.000000,2,GET_ORICON_ID");
    EXPECT_EQ(lines[3], "PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,K8,@@Null,3.000000,2,GET_ORICON_ID");
    EXPECT_FALSE(TakeInstructionTexts(w).empty());
}

// In direct mode no device asks: the manager makes the requests itself from the keys of the file,
// in file order and under its own name. K8 is queued too, although it has no pick in the manager's
// area 01.
TEST_F(BypassPickingTest, DirectModeQueuesOneRequestPerKeyOfTheFile) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D8", "01");
    WriteData(scratch.file("pick.csv"));
    // A file that cannot be read returns 0 and leaves the mode off, so a failed load does not half
    // switch the manager over.
    EXPECT_EQ(jm->ReadDataFile("missing.csv"), 0);
    EXPECT_EQ(jm->GetDirectMode(), 0);
    ASSERT_EQ(jm->ReadDataFile("pick.csv"), 1);
    EXPECT_EQ(jm->GetDirectMode(), 1);
    ASSERT_EQ(jm->m_listJobRequests.GetCount(), 2);
    std::vector<std::string> labels;
    for (CObject* o : jm->m_listJobRequests) {
        auto* r = static_cast<CJobInfo*>(o);
        labels.push_back(r->m_strPickingListNo.str());
        EXPECT_EQ(r->m_strRequestDeviceName, "PTM");
        EXPECT_EQ(r->m_nJobType, 1);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"K7", "K8"}));
    EXPECT_TRUE(jm->m_timerTimeOut.m_bRunning);
    // The key of a direct request is its label, also bound as @@PickingListNo.
    EXPECT_EQ(jm->GetRequestKey(static_cast<CJobInfo*>(jm->m_listJobRequests.GetTail())), "K8");
    EXPECT_EQ(jm->m_strPickingListNo, "K8");

    // A new batch drops the picking data; the direct mode stays on.
    jm->ActivateBatch();
    EXPECT_EQ(jm->GetPickingData().GetRecordCount(), 0);
    EXPECT_EQ(jm->GetDirectMode(), 1);
}

// ---- Picking list, area and order ----------------------------------------------------------------------------

TEST_F(BypassPickingTest, JobFileOneGetsThePickingListOrNull) {
    // Type A1 writes no script, so the manager's job file is compiled as it stands, and the picks
    // reach it only through the text put in place of @@PickingList.
    CGLBypassPickingJM* jm = AddPicking("PTM", "A1", "01");
    jm->m_listJobCommands1.AddTail("WAIT,@@PickingList");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    AddContainer("ORICON_1", "K7");
    AddContainer("ORICON_2", "K8");
    WriteData(scratch.file("pick.csv"));
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));
    const std::string pad(5, ':');  // ten fields written, five colons more
    jm->RequestJob("STATION_1", "", 1, doc.FindElementByName("ORICON_1"));
    Step(jm, 0.5f);
    // A row starts with a star, and each field ends with a colon. Ten fields give ten colons, and
    // the padding of 5 brings every row to 15. The pick of K7 in stock 02 is missing because the
    // manager works in area 01.
    EXPECT_EQ(jm->m_strPickingList, "*K7:P1:x:0102030405:G2:1.0:4.5:0.5:x:3:" + pad +
                                        "*K7:P2:x:0106070809:G2:1.0:1.25:0.5:x:2:" + pad +
                                        "*K7:P3:x:0103040506:G1:1.0:2.0:0.5:x:1:" + pad)
        << "group G2 first (file order), then G1";
    EXPECT_EQ(Lines(jm->m_listJobCommands1), (std::vector<std::string>{"WAIT,@@PickingList"})) << "unchanged";
    EXPECT_EQ(TakeInstructionTexts(w).size(), 1u);
    // No pick of K8 lies in area 01.
    jm->m_listReturningWorkers.RemoveAll();
    jm->m_listIdleWorkers.RemoveAll();
    jm->m_listIdleWorkers.AddTail(w);
    jm->RequestJob("STATION_1", "", 1, doc.FindElementByName("ORICON_2"));
    Step(jm, 0.5f);
    // With no matching pick the text is the word NULL and not an empty string, so the command
    // keeps a visible value in that place.
    EXPECT_EQ(jm->m_strPickingList, "NULL");
    // A row of sixteen fields gets no padding.
    CString text;
    CStringArray row;
    for (int i = 0; i < 16; ++i) row.Add(FormatString("%d", i));
    // The last argument is the number of fields up to which a row is padded. Sixteen fields are
    // more than 15, so nothing is added and nothing is cut off either.
    CGLBypassPickingJM::AppendRowsAsColonText(text, {&row}, 15);
    EXPECT_EQ(text, "*0:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:");
}

TEST_F(BypassPickingTest, TheFirstGroupIsListedFirstAndSortingOrdersByTheWholeLocationText) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "A1", "01");
    // The rows have eight fields, 0 to 7, which the last sum below uses. The first and third lie
    // in the same stock 10 and stand in the wrong order, so sorting by the stock alone would not
    // be enough.
    WriteLines(scratch.file("pick.csv"), {"K1,a,x,1001020304,G,1,1,1", "K1,b,x,0203040506,G,1,1,1", "K1,c,x,1000000000,G,1,1,1"});
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));
    CGLBypassPickingJM::PickRows rows;
    // The collected rows are pointers to the texts inside the reader's records. Sorting moves the
    // pointers only; the loaded data keeps its file order.
    for (CObject* o : jm->GetPickingData().GetRecordList()) rows.push_back(&static_cast<CStringArrayObject*>(o)->m_texts);
    CGLBypassPickingJM::SortRowsByLocation(rows);
    std::vector<std::string> order;
    for (const CStringArray* r : rows) order.push_back((*r)[3].str());
    EXPECT_EQ(order, (std::vector<std::string>{"0203040506", "1000000000", "1001020304"}));
    // The star stands for every key: 3 * 1.0 = 3.0. A key that no row has gives 0.0.
    EXPECT_EQ(CGLBypassPickingJM::SumColumn(rows, 5, "*"), 3.0);
    EXPECT_EQ(CGLBypassPickingJM::SumColumn(rows, 5, "K2"), 0.0);
    EXPECT_EQ(CGLBypassPickingJM::SumColumn(rows, 8, "*"), 0.0) << "rows too short are skipped";
}

// In the area table the first field is the area and every further field a stock that belongs to
// it, and an area may have several rows. Area A1 therefore works stocks 01, 03, 01 and 05.
TEST_F(BypassPickingTest, MultiAreaPickingUsesEveryFieldOfTheAreasRows) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D4", "A1");
    WriteData(scratch.file("pick.csv"));
    // Stock 01 listed twice for area A1.
    WriteLines(scratch.file("area.dat"), {"A1,01,03", "B2,02,04", "A1,01,05"});
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));
    jm->m_readerAreaTable.ReadFile(scratch.file("area.dat").c_str(), 0);
    // The reader was filled directly, so the flag that marks the area table as loaded is set by
    // hand.
    jm->m_bDataFile0Loaded = 1;
    jm->m_bMultiAreaPicking = 1;
    CGLBypassPickingJM::PickRows rows;
    ASSERT_TRUE(jm->GetRowsForKey(rows, "K7"));
    // Each listing of a stock contributes its picks again; doubles are not removed. K7's pick in
    // stock 02 stays out, since only area B2 lists that stock.
    EXPECT_EQ(rows.size(), 6u) << "three picks of stock 01, each twice";
    EXPECT_FALSE(jm->GetRowsForKey(rows, "K9"));
    EXPECT_TRUE(jm->IsStockInWorkingArea("03"));
    EXPECT_FALSE(jm->IsStockInWorkingArea("02"));
    CStringList stocks{10};
    stocks.AddTail("07");
    // One stock of the working area is enough to accept a list: 07 alone is refused, 07 together
    // with 03 is accepted.
    EXPECT_FALSE(jm->AcceptsAreaList(&stocks));
    stocks.AddTail("03");
    EXPECT_TRUE(jm->AcceptsAreaList(&stocks));
    CStringList working{10};
    jm->ListWorkingStocks(working);
    // The stocks come in table order, row by row, and the double 01 is kept.
    EXPECT_EQ(Lines(working), (std::vector<std::string>{"01", "03", "01", "05"}));
    // Without multi-area picking the area itself is the stock.
    jm->m_bMultiAreaPicking = 0;
    jm->SetJobArea("02");
    CStringList single{10};
    jm->ListWorkingStocks(single);
    EXPECT_EQ(Lines(single), (std::vector<std::string>{"02"}));
    EXPECT_TRUE(jm->MatchesNameList(CString("02")));

    // The file reset forgets the table and the name.
    jm->SetAreaFileName("Other.dat");
    // The call is made for its side effect: asking for the data file path clears the area table
    // and its loaded flag and sets the file name back to the default.
    jm->GetDataFilePath();
    EXPECT_EQ(jm->GetAreaTable().GetRecordCount(), 0);
    EXPECT_EQ(jm->m_bDataFile0Loaded, 0);
    EXPECT_EQ(jm->GetAreaFileName(), "PickingArea.dat");
}

// A reporting worker is looked up by name and served within the call itself, with no update step
// in between. That is why the request further down is gone directly after OnJobObject.
TEST_F(BypassPickingTest, AWorkerReportingItsReturnIsServedOrSentBack) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D4", "01");
    LinkTargets(jm);
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    AddContainer("ORICON_1", "K7");
    WriteData(scratch.file("pick.csv"));
    ASSERT_TRUE(jm->LoadPickingData("pick.csv"));
    jm->m_listIdleWorkers.RemoveAll();
    // The worker is moved to the busy list by hand, the state in which it would come back from a
    // job.
    jm->m_listBusyWorkers.AddTail(w);
    // Nothing waits: the worker goes back to the returning list.
    jm->OnJobObject("W1");
    EXPECT_FALSE(jm->m_listBusyWorkers.Find(w));
    EXPECT_TRUE(jm->m_listReturningWorkers.Find(w));
    jm->m_listReturningWorkers.RemoveAll();
    // A request waits: the report starts it.
    jm->RequestJob("STATION_1", "", 1, doc.FindElementByName("ORICON_1"));
    jm->OnJobObject("W1");
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w));
    EXPECT_FALSE(TakeInstructionTexts(w).empty());
}

// ---- Sheet ----------------------------------------------------------------------------------------------------

TEST_F(BypassPickingTest, TheSheetOffersTheAreaFileOnlyAfterMultiAreaPickingWasApplied) {
    // Applying the sheet works in stages: the file field is shown only when multi-area picking is
    // on and its table is not loaded yet. The test opens the sheet three times to pass through
    // off, on without table, and on with table.
    CGLBypassPickingJM* jm = AddPicking("PTM", "D4", "A1");
    WriteLines(scratch.file("PickingArea.dat"), {"A1,01,02"});
    ASSERT_EQ(jm->EditProperties(), 1);
    CGeneralDialog* sheet = jm->GetPropertySheet();
    // The sheet belongs to the manager and lasts until DestroyProperties, so the pointer is
    // fetched anew after every EditProperties.
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Picking TaskMaster parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Picking TM");
    EXPECT_EQ(sheet->m_generalPage.m_strOptionLabel, "直接模式");
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    const std::vector<std::string> labels = {page.m_strParamLabel[9].str(), page.m_strParamLabel[10].str(),
                                             page.m_strParamLabel[11].str(), page.m_strParamLabel[12].str(),
                                             page.m_strCheckLabel[1].str(), page.m_strCheckLabel[3].str(),
                                             page.m_strSelectTitle[1].str(), page.m_strSelectTitle[2].str()};
    EXPECT_EQ(labels, (std::vector<std::string>{"作业区域", "作业类型", "作业工程", "批量处理ID", "超时时限",
                                                "多种作业计数", "Select path decision", "多域拣选"}));
    EXPECT_EQ(page.m_strChoiceLabel[1], "不分类");
    EXPECT_FALSE(sheet->m_generalPage.m_bDataFileShown);
    // The job-file page, then the manager's request-control, successive-job and worker pages last.
    ASSERT_NE(jm->GetSheetBuilder()->GetJobManagerPage1(), nullptr);
    // The three pages are counted from the end, so further pages in front of them do not disturb
    // the check.
    const int pages = sheet->GetPageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(sheet->GetPage(pages - 3), FindSheetPage<CJobRequestCtlDlg>(sheet));
    EXPECT_EQ(sheet->GetPage(pages - 2), FindSheetPage<CSuccessiveJobCtrlPage>(sheet));
    EXPECT_EQ(sheet->GetPage(pages - 1), FindSheetPage<CGenerateWorkerPage>(sheet));

    // Switched on: the first application only sets the flag.
    page.m_nSelect[1] = 1;
    page.m_nSelect[2] = 1;
    page.m_bCheck[1] = 0;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_bMultiAreaPicking, 1);
    // The file name was not on offer in this sheet, so the table is not read yet, although
    // PickingArea.dat lies ready in the folder.
    EXPECT_EQ(jm->m_bDataFile0Loaded, 0);
    EXPECT_EQ(jm->m_bSortByLocation, 1);
    EXPECT_EQ(jm->m_bTimeOut, 0);
    EXPECT_FALSE(jm->m_timerTimeOut.m_bHasLimit) << "no time-out: the timer never expires";
    jm->DestroyProperties();

    // The next sheet shows the area file, and its application reads the table.
    ASSERT_EQ(jm->EditProperties(), 1);
    sheet = jm->GetPropertySheet();
    EXPECT_TRUE(sheet->m_generalPage.m_bDataFileShown);
    EXPECT_EQ(sheet->m_generalPage.m_strDataFile, "PickingArea.dat");
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_bDataFile0Loaded, 1);
    EXPECT_EQ(jm->GetAreaTable().GetRecordCount(), 1);
    // The row A1,01,02 now counts: stock 02 belongs to the manager's area A1 only through the
    // table just read.
    EXPECT_TRUE(jm->IsStockInWorkingArea("02"));
    jm->DestroyProperties();

    // Switched off: the table goes.
    ASSERT_EQ(jm->EditProperties(), 1);
    sheet = jm->GetPropertySheet();
    // Multi-area picking is still on, but the table is already loaded, so the file field is hidden
    // again.
    EXPECT_FALSE(sheet->m_generalPage.m_bDataFileShown);
    sheet->m_parameterPage.m_nSelect[2] = 0;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_bMultiAreaPicking, 0);
    EXPECT_EQ(jm->GetAreaTable().GetRecordCount(), 0);
    jm->DestroyProperties();
}

// The flat list is compared by its end only, because the base class puts its own entries in front;
// the grouped list is compared as a whole. A new or renamed setting has to be entered here as
// well.
TEST_F(BypassPickingTest, ParameterListsNameTheManagersSettings) {
    CGLBypassPickingJM* jm = AddPicking("PTM", "D4", "01");
    CPtrList list;
    jm->BuildParameterList(&list);
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(static_cast<CGLElementParamProperty*>(list.GetNext(pos))->GetName().str());
    // The list holds plain pointers to allocated entries, so they are freed explicitly. The names
    // were copied to strings before that.
    DeleteParameterList(&list);
    const std::vector<std::string> tail = {"MultiJobCount", "TimeOut", "SortByLocation", "SaveMultiAreaEnable",
                                           "Data1Filename"};
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - tail.size(), names.end()), tail);
    for (const char* gone : {"Color2", "Color3"})
        for (const std::string& n : names) EXPECT_EQ(n.find(gone), std::string::npos) << n;

    CPtrList grouped;
    jm->BuildGroupedParameterList(&grouped);
    names.clear();
    for (POSITION pos = grouped.GetHeadPosition(); pos;)
        names.push_back(static_cast<CGLElementParamProperty*>(grouped.GetNext(pos))->GetName().str());
    DeleteParameterList(&grouped);
    EXPECT_EQ(names, (std::vector<std::string>{"Dimention", "Position", "Rotate", "Color1", "Color2", "Color3", "Power",
                                               "Lock", "Form2", "Form", "Visible", "Layer", "HansouKigu",
                                               "EmployeeCode", "WithCartMan", "DirectBatchMode"}));

    // The area file arriving by message must lie inside the model's folder.
    CMessageValue inside, outside;
    inside.SetString("Areas/North.dat");
    outside.SetString("../North.dat");
    // A refused value returns 0 and leaves the old name in place, which the next line checks; an
    // accepted one returns something other than 0.
    EXPECT_EQ(jm->SetValueByName("Data1Filename", outside), 0);
    EXPECT_EQ(jm->GetAreaFileName(), "PickingArea.dat");
    EXPECT_NE(jm->SetValueByName("Data1Filename", inside), 0);
    EXPECT_EQ(jm->GetAreaFileName(), "Areas/North.dat");
    CMessageValue count;
    count.SetInt(4);
    EXPECT_NE(jm->SetValueByName("MultiJobCount", count), 0);
    EXPECT_EQ(jm->GetMultiJobCount(), 4);
}

} // namespace
