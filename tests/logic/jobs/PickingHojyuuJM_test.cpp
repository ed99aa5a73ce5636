// The picking and replenishment job manager: its defaults, its record in every version, the
// column map a pattern gives, the data files, the areas it serves, the batch file read by picking
// type, the sub-command file and its sections, and the sheet. Managers, karioki and zone managers
// are the real classes in a real document; files are written to the scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "JobManagerTestBase.h"
#include "PickingHojyuuTestSupport.h"
#include "common/LittleEndianBytes.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/CodePage.h"
#include "fw/ui/CommandTable.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/GLZoneManager.h"
#include "logic/jobs/GenerateWorkerPage.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/SuccessiveJobCtrlPage.h"
#include "logic/picking/PickingPatternInfo.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage2.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/PatternSelectPage1.h"

namespace {

using PHJM = CGLPickingHojyuuJM;

// Copies the list into a vector, so a failed comparison prints the texts and their order counts.
std::vector<std::string> Texts(const CStringList& list) { return ListTexts(list); }

// An absent key and a key with an empty list both come back as an empty vector. Tests that expect
// an empty result therefore don't tell the two apart. The list itself stays with the table; its
// texts are copied out.
std::vector<std::string> Table(CStringToStringListJMTable& table, const char* key) {
    CStringList* list = nullptr;
    return table.Lookup(key, list) ? Texts(*list) : std::vector<std::string>{};
}

// Runs the object's own Serialize on a storing archive and returns the result as a string, so that
// records can be joined with +, cut with substr and compared in one step. Anything with a
// Serialize method will do, which lets the tests build expected bytes from parts.
template <class T>
std::string Bytes(T& object) {
    CArchive out;
    object.Serialize(out);
    const std::vector<uint8_t> b = out.TakeBuffer();
    return std::string(b.begin(), b.end());
}

// A text as the archive stores it: one length byte, then the characters, so "L12" becomes 03 4C 31
// 32. It suits short texts alone, as the length must fit that single byte.
std::string Str(const std::string& s) { return char(s.size()) + s; }

class PickingHojyuuTest : public JobManagerTestBase {
protected:
    // The fixed time decides the name of the log file that Errors() opens: day 07, hour 14 and
    // minute 02 appear in model_071402.LOG. A change here must be made there too.
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    // Built from clock, so it must be declared after it; members are also destroyed in reverse
    // order, which ends the scope before the clock goes.
    fw::ScopedClock scopedClock{clock};

    void SetUp() override {
        JobManagerTestBase::SetUp();
        doc.SetLogSettings(&logSettings);
        // The log is opened in the scratch folder after the base set-up and under the fixed clock,
        // so that Errors() finds it by a known name.
        doc.GetLogFiles().Open(scratch.path().c_str(), "model", TRUE);
    }
    // The log files are closed while the base class's state still stands, the reverse of SetUp.
    void TearDown() override {
        doc.GetLogFiles().Close();
        JobManagerTestBase::TearDown();
    }

    // The shared counter is raised before use, so managers and kariokis placed in one test get
    // different element numbers.
    PHJM* AddPicking(const char* name, const char* type = "", const char* area = "") {
        return PlacePickingManager(doc, ++number, name, type, area);
    }
    // The karioki is handed to the document before its work area is set. The pointer returned is
    // for the test to look at; nothing here deletes it.
    CGLKarioki* AddKarioki(const char* name, const char* area) {
        auto* k = new CGLKarioki(0, 0, 0, name, ++number, &doc);
        doc.AddElement(k, TRUE);
        k->SetWorkArea(area);
        return k;
    }
    // Texts are converted to the system code page, which the reading side expects. Binary mode
    // keeps the CR LF exactly as written on any platform.
    static void WriteLines(const std::string& path, std::initializer_list<const char*> lines) {
        std::ofstream out(path, std::ios::binary);
        for (const char* line : lines) out << fw::ToSystem(line) << "\r\n";
    }
    // The error lines of the event log as "TYPE,source,text".
    std::vector<std::string> Errors() {
        // Events may still be waiting to be written, so they are flushed before the file is opened
        // for reading.
        CEventLog::FlushAll();
        std::ifstream f(scratch.file("model_071402.LOG"), std::ios::binary);
        std::vector<std::string> out;
        for (std::string line; std::getline(f, line);) {
            // Binary reading leaves the CR of each CR LF at the end of the line, and it would
            // otherwise end up in the message text.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line = fw::FromSystem(line);
            std::vector<std::string> fields;
            size_t pos = 0;
            // Six fields are split off and the rest of the line is kept whole as the message,
            // because a message can hold commas itself, as "Command error [FOO,1]." does.
            for (int i = 0; i < 6; ++i) {
                const size_t comma = line.find(',', pos);
                fields.push_back(line.substr(pos, comma - pos));
                pos = comma + 1;
            }
            // Field 0 is the kind of line, fields 4 and 5 are the type and the source; other kinds
            // of line are passed over.
            if (fields[0] == "E") out.push_back(fields[4] + "," + fields[5] + "," + line.substr(pos));
        }
        return out;
    }
    // Reads a manager back from its bytes. The caller must append the number 0x5A5A5A5A: finding
    // it directly after the record, with nothing behind it, proves that Serialize took exactly the
    // bytes of the record. One field too many or too few would shift it.
    std::unique_ptr<PHJM> Read(const std::string& bytes) {
        auto read = std::make_unique<PHJM>();
        CArchive in(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        // The manager is default-constructed and not added to the document, so the archive is
        // where it gets its document from. It has to be set before Serialize runs.
        in.m_pDocument = &doc;
        read->Serialize(in);
        int32_t sentinel = 0;
        in >> sentinel;
        EXPECT_EQ(sentinel, 0x5A5A5A5A);
        EXPECT_TRUE(in.IsAtEnd());
        return read;
    }
};

// ---- Defaults -------------------------------------------------------------------------------------------

TEST_F(PickingHojyuuTest, TheAddDeviceRowPlacesAManagerWithItsDefaults) {
    const AddDeviceRow* row = FindAddDeviceRow(33323);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    doc.OnAddDevice(33323);
    // Choosing the device and placing it are two steps; after the click the new element is looked
    // for at the tail of the model list.
    doc.OnPlacementClick();
    auto* jm = DynamicDownCast<PHJM>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(jm, nullptr);
    // The first 18 characters are the fixed part of the name; what follows them is left out of the
    // comparison.
    EXPECT_EQ(jm->GetName().Left(18), "PICKING_HOJYUU_JM_");
    EXPECT_FLOAT_EQ(jm->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(jm->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(jm->GetHeight(), 1.3f);
    for (const CString& empty : {jm->m_strPickingType, jm->GetJobType(), jm->GetJobProcess(), jm->GetLocationName()})
        EXPECT_EQ(empty, "");
    EXPECT_EQ(jm->GetManForm(), 0);
    const std::vector<std::string> files = {jm->m_strPickingAreaFile.str(),     jm->m_strSubcommandFile.str(),
                                            jm->m_strPickingTimeFile.str(),     jm->m_strKenpinKonpouTimeFile.str(),
                                            jm->m_strHojyuuTimeFile.str(),      jm->m_strPickingLocationFile.str()};
    EXPECT_EQ(files, (std::vector<std::string>{"PickingArea.dat", "JobSubcommands.dat", "pickingtime.dat",
                                               "kenpinkonpoutime.dat", "hojyuutime.dat", "pickinglocation.dat"}));
    EXPECT_FLOAT_EQ(jm->m_fTimeOut, 10.0f);
    // The time-out is on by default, so the collection timer must carry the limit and the same
    // 10.0 as m_fTimeOut.
    EXPECT_EQ(jm->GetTimeOut(), 1);
    EXPECT_TRUE(jm->m_timerCollect.m_bHasLimit);
    EXPECT_FLOAT_EQ(jm->m_timerCollect.m_fLimit, 10.0f);
    EXPECT_EQ(jm->GetMultiJobCount(), 3);
    EXPECT_EQ(jm->m_nShotAndPickingCount, 1);
    EXPECT_EQ(jm->m_nKVTCaseGenerator, 2);
    // Without a pattern, column k of the record is read at position k.
    for (int k = 0; k < kPickingColumnCount; ++k) EXPECT_EQ(jm->m_nColumnMap[k], k);
    EXPECT_STREQ(jm->GetRuntimeClass()->m_pBaseClass->m_lpszClassName, "CGLJobManager");
}

TEST_F(PickingHojyuuTest, TheParameterListEndsWithTheManagersSettingsAndHasNoSecondOrThirdColour) {
    PHJM* jm = AddPicking("PJM");
    CPtrList list;
    jm->BuildParameterList(&list);
    std::vector<std::string> names;
    // The names are copied out as strings because the parameter objects are freed with the list
    // just after the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(static_cast<CGLElementParamProperty*>(list.GetNext(pos))->GetName().str());
    DeleteParameterList(&list);
    // Names and order are compared exactly, so "EmplyeeID" must stay spelled as the manager gives
    // it.
    const std::vector<std::string> tail = {
        "EmplyeeID",  "JobFileName1",       "JobFileName2", "JobFileName3", "JobArea",       "JobType",
        "JobProcess", "ContinuousJobCount", "CartForm",     "BatchID",      "MultiJobCount", "TimeOut",
        "SortByLocation", "SaveMultiAreaEnable"};
    // Guards the subtraction below: with fewer names than the tail has, names.end() - tail.size()
    // would point before the beginning.
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - tail.size(), names.end()), tail);
    for (const std::string& n : names) {
        EXPECT_EQ(n.find("Color2"), std::string::npos) << n;
        EXPECT_EQ(n.find("Color3"), std::string::npos) << n;
    }
    CMessageValue off;
    off.SetBool(FALSE);
    // A nonzero answer means that the name was found and the value taken; the next check shows
    // that it reached the setting.
    EXPECT_NE(jm->SetValueByName("TimeOut", off), 0);
    EXPECT_EQ(jm->GetTimeOut(), 0);
}

// ---- Record -------------------------------------------------------------------------------------------------

TEST_F(PickingHojyuuTest, TheRecordRoundTripsAndSetsEverySectionsUsageFlags) {
    PHJM* jm = AddPicking("PJM", "F4", "01");
    WriteLines(scratch.file("pickingtime.dat"), {"01,2.5,0,4.0,1"});
    ASSERT_EQ(jm->LoadDataFile(1, "pickingtime.dat"), 1);
    // O1 lies in area 01, which is the manager's, and O2 in area 02. The tables written to the
    // record should therefore hold O1 and G1 alone.
    WriteLines(scratch.file("batch.csv"), {"O1,x,x,01-01-01-01,G1", "O2,x,x,02-01-01-01,G2"});
    ASSERT_TRUE(jm->LoadBatchFile("batch.csv"));
    // Sections 0 and 30 are the first and the last, so an error in the count at either end would
    // show.
    jm->m_listSectionLines[0].AddTail("WAIT,1");
    jm->m_strSectionHeader[0] = "[S0]";
    jm->m_listSectionLines[30].AddTail("WAIT,2");
    // One flag of the 93 is set, so its place in the written record can be told from the others.
    jm->m_bSectionUsesPickingInfo[0] = 1;
    jm->m_listIDKeys.AddTail("O9");
    jm->m_nBarcodeWorkRequest = 1;
    jm->m_nKVTReserveTarget = 4;
    jm->m_listSubcommandComments.AddTail("//note");
    auto* parked = new CJobInfo(jm, nullptr);
    parked->m_strRequestDeviceName = "STATION";
    jm->m_listParkedRequests.AddTail(parked);
    // A pattern counts columns from 1, so an ID column of 7 becomes 6 in the column map, as
    // checked after reading.
    CPickingPatternInfo pattern;
    pattern.m_nColID = 7;
    jm->SetPickingPattern(&pattern);
    const std::string bytes = Bytes(*jm);

    // The class's block follows the job manager's: version 20, then the collection timer.
    CArchive base;
    // The qualified call writes the base class's part alone. That gives both the expected first
    // bytes and the offset at which this class's block begins.
    jm->CGLJobManager::Serialize(base);
    const std::vector<uint8_t> prefix = base.TakeBuffer();
    ASSERT_GT(bytes.size(), prefix.size() + 4);
    EXPECT_EQ(bytes.substr(0, prefix.size()), std::string(prefix.begin(), prefix.end()));
    // The two twenties differ in meaning: U32(20) is the version number, held in four bytes, and
    // the 20 added to 4 is the length of the timer's record.
    EXPECT_EQ(bytes.substr(prefix.size(), 4 + 20), le::U32(20) + Bytes(jm->m_timerCollect));
    // It ends with the pattern, the 93 usage flags and the column map.
    std::string tail = le::U32(1) + Bytes(*jm->GetPickingPattern());
    // The flags go out section by section, three at a time with the picking flag first: 31 times 3
    // gives 93 numbers, or 372 bytes. They are written as they stand, so section 0 gives 1, 0, 0.
    for (int s = 0; s < 31; ++s) tail += le::U32(s == 0 ? 1 : 0) + le::U32(0) + le::U32(0);
    for (int k = 0; k < 28; ++k) tail += le::U32(uint32_t(jm->m_nColumnMap[k]));
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    std::unique_ptr<PHJM> read = Read(bytes + le::U32(0x5A5A5A5A));
    EXPECT_EQ(read->m_nPickingArchiveVersion, 20);
    // Reading sets the flags to 1 whatever the record holds: 92 of the 93 were written as 0. A
    // stored flag therefore can't be relied on after loading.
    for (int s = 0; s < 31; ++s) {
        EXPECT_EQ(read->m_bSectionUsesPickingInfo[s], 1) << s;
        EXPECT_EQ(read->m_bSectionUsesDeliverInfo[s], 1) << s;
        EXPECT_EQ(read->m_bSectionUsesRecordList[s], 1) << s;
    }
    EXPECT_EQ(Texts(read->m_listSectionLines[30]), std::vector<std::string>{"WAIT,2"});
    EXPECT_EQ(read->m_strSectionHeader[0], "[S0]");
    EXPECT_EQ(Texts(read->m_listGroupKeys), (std::vector<std::string>{"G1"}));
    EXPECT_EQ(Table(read->m_tableGroupToIDs, "G1"), std::vector<std::string>{"O1"});
    // The work-time table travels in the record: 2.5 with flag 0 counts per piece, so 4 pieces
    // give 10.0. The file is not read again.
    EXPECT_FLOAT_EQ(read->LookupWorkTime(1, 1, "01", 4), 10.0f);
    ASSERT_EQ(read->m_listParkedRequests.GetCount(), 1);
    EXPECT_EQ(static_cast<CJobInfo*>(read->m_listParkedRequests.GetHead())->m_strRequestDeviceName, "STATION");
    ASSERT_NE(read->GetPickingPattern(), nullptr);
    EXPECT_EQ(read->GetPickingPattern()->m_nColID, 7);
    EXPECT_EQ(read->m_nColumnMap[0], 6);
    EXPECT_EQ(read->m_nKVTReserveTarget, 4);
    EXPECT_EQ(read->GetDocument(), &doc);

    // With every flag set the record is written again byte for byte.
    for (int s = 0; s < 31; ++s)
        jm->m_bSectionUsesPickingInfo[s] = jm->m_bSectionUsesDeliverInfo[s] = jm->m_bSectionUsesRecordList[s] = 1;
    // The flags had to be raised first, because the read manager has them at 1 and would otherwise
    // write different bytes from the original.
    const std::string all = Bytes(*jm);
    EXPECT_EQ(Bytes(*Read(all + le::U32(0x5A5A5A5A))), all);
}

// An older block, item by item as each version wrote it: sections k hold "L<k>" under "[H<k>]".
std::string OldBlock(int v, const std::string& emptyReader, const std::string& emptyTable,
                     const std::string& pattern) {
    // The version comes first, and the items up to the three t file names belong to every version.
    // What follows is added by version, in the order in which the reader takes it, so neither the
    // items nor the conditions may be rearranged.
    std::string b = le::U32(v) + le::U32(1) + le::U32(1) + le::U32(0) + le::F32(0.0f) + le::F32(7.0f);
    // The 5 is the multi-job count, which the test reads back through GetMultiJobCount().
    b += le::U32(1) + le::U32(1) + le::F32(7.0f) + le::U32(1) + le::U32(5) + le::U32(0);
    b += Str("Areas.dat") + le::U32(0) + le::U32(1) + emptyReader + emptyReader + Str("Sub.dat");
    // The number of sections depends on the version: 4 below version 5, 8 from 5 to 15, and 31
    // from 16 on.
    const int sections = v > 15 ? 31 : v >= 5 ? 8 : 4;
    // The lists of all sections come first and their headers follow in a second run. A list is a
    // 16-bit count and then its texts.
    for (int s = 0; s < sections; ++s) b += le::U16(1) + Str("L" + std::to_string(s));
    for (int s = 0; s < sections; ++s) b += Str("[H" + std::to_string(s) + "]");
    b += le::U16(1) + Str("G1") + Str("t1.dat") + Str("t2.dat") + Str("t3.dat");
    if (v > 1) b += le::U16(1) + Str("I1");
    if (v > 2) b += emptyTable + emptyTable + emptyTable;
    if (v > 3) b += le::U16(0);
    if (v > 5) b += le::U32(1);
    // From version 7 on a second set of time tables and names follows. u1.dat is read after t1.dat
    // and replaces it, which is why the cases below expect different names.
    if (v > 6) b += emptyReader + emptyReader + emptyReader + Str("u1.dat") + Str("u2.dat") + Str("u3.dat");
    // This 4 is the shot-and-picking count; versions up to 7 don't hold it and leave the default
    // of 1.
    if (v > 7) b += le::U32(4);
    if (v > 8) b += emptyReader + le::U32(0) + emptyReader + le::U32(1);
    if (v > 9) b += le::U16(0) + le::U32(1);
    if (v > 10) b += le::U32(1);
    if (v > 11) b += le::U16(0) + le::U32(2) + le::U32(3);
    if (v > 12) b += Str("loc.dat");
    if (v > 13) b += le::U32(1);
    if (v > 14) b += le::U16(1) + Str("//c");
    // A number says whether a pattern follows: 0 stands alone, 1 is followed by the pattern's
    // bytes. The usage flags and the column map of a version 20 record are not built here.
    if (v > 16) b += pattern.empty() ? le::U32(0) : le::U32(1) + pattern;
    return b;
}

TEST_F(PickingHojyuuTest, OlderRecordsAreReadByTheirVersion) {
    PHJM* jm = AddPicking("PJM");
    CArchive base;
    // The base part is taken from a present-day manager, so only the block behind it is old.
    jm->CGLJobManager::Serialize(base);
    const std::vector<uint8_t> p = base.TakeBuffer();
    const std::string prefix(p.begin(), p.end());
    CBatchFileReader reader;
    CStringToStringListJMTable table;
    CPickingPatternInfo pattern;
    pattern.m_nColID = 3;
    // Empty readers and tables have bytes of their own, so they are serialized here and not
    // written out by hand in the block.
    const std::string emptyReader = Bytes(reader), emptyTable = Bytes(table), patternBytes = Bytes(pattern);
    const struct Case {
        int version;
        int sections;         // section lists and headers read
        const char* idKey;    // the ID key list
        int barcode;          // the barcode radio
        const char* timeFile; // the time-table file name read last
        int shot;             // the shot-and-picking count
        bool pattern;         // a pattern was read
        // A mark only: non-empty text puts the real pattern bytes into the block, as these are
        // known at run time and can't stand in the table.
        const char* patternBytes;
    } cases[] = {
        {4, 4, "I1", 0, "t1.dat", 1, false, ""},
        {5, 8, "I1", 0, "t1.dat", 1, false, ""},
        {10, 8, "I1", 1, "u1.dat", 4, false, ""},
        {16, 31, "I1", 1, "u1.dat", 4, false, ""},
        {17, 31, "I1", 1, "u1.dat", 4, true, "p"},
    };
    for (const Case& c : cases) {
        // Names the version in a failure, since the same checks run for each case.
        SCOPED_TRACE(c.version);
        const std::string block =
            OldBlock(c.version, emptyReader, emptyTable, *c.patternBytes ? patternBytes : std::string());
        std::unique_ptr<PHJM> read = Read(prefix + block + le::U32(0x5A5A5A5A));
        // The member holds the present version after an old record was read, so the next save
        // writes the new form.
        EXPECT_EQ(read->m_nPickingArchiveVersion, 20);
        for (int s = 0; s < 31; ++s) {
            // Sections that the old record doesn't hold must come out empty. In version 5 these
            // are sections 8 to 30.
            const bool held = s < c.sections;
            EXPECT_EQ(Texts(read->m_listSectionLines[s]),
                      held ? std::vector<std::string>{"L" + std::to_string(s)} : std::vector<std::string>{})
                << s;
            EXPECT_EQ(read->m_strSectionHeader[s], held ? CString(("[H" + std::to_string(s) + "]").c_str()) : "");
            // Old records have no usage flags, yet reading sets them to 1 just as for a new one.
            EXPECT_EQ(read->m_bSectionUsesRecordList[s], 1);
        }
        EXPECT_EQ(Texts(read->m_listIDKeys), std::vector<std::string>{c.idKey});
        EXPECT_EQ(read->m_nBarcodeWorkRequest, c.barcode);
        EXPECT_EQ(read->m_strPickingTimeFile, c.timeFile);
        EXPECT_EQ(read->m_nShotAndPickingCount, c.shot);
        EXPECT_EQ(read->GetPickingPattern() != nullptr, c.pattern);
        // The pattern pointer is null in the other cases and must not be followed there.
        if (c.pattern) { EXPECT_EQ(read->GetPickingPattern()->m_nColID, 3); }
        EXPECT_EQ(read->m_strPickingAreaFile, "Areas.dat");
        EXPECT_EQ(read->GetMultiJobCount(), 5);
    }
}

// ---- Pattern ---------------------------------------------------------------------------------------------------

TEST_F(PickingHojyuuTest, APatternRemapsTheColumnsExceptTheTimesAndNoneGivesTheIdentity) {
    PHJM* jm = AddPicking("PJM");
    // Columns 5 to 7 get 45, 46 and 47 beforehand; these values can be left in place only if
    // setting a pattern skips the time columns.
    for (int k = 5; k <= 7; ++k) jm->m_nColumnMap[k] = 40 + k;
    CPickingPatternInfo pattern;
    pattern.m_nColID = 7;
    // An item maximum of 20 moves the columns from 18 on: column k goes to 20 + (k - 18), so 18
    // gives 20 and 27 gives 29.
    pattern.m_nItemMaxCount = 20;
    jm->SetPickingPattern(&pattern);
    ASSERT_NE(jm->GetPickingPattern(), nullptr);
    // The manager keeps a copy of its own, so later changes to the caller's pattern don't reach it
    // until it is set again.
    EXPECT_NE(jm->GetPickingPattern(), &pattern);
    const int* map = jm->m_nColumnMap;
    EXPECT_EQ(map[0], 6);
    EXPECT_EQ(map[3], 3);
    EXPECT_EQ(map[4], 4);
    EXPECT_EQ(map[18], 20);
    for (int k = 19; k < 28; ++k) EXPECT_EQ(map[k], k + 2) << k;
    for (int k = 5; k <= 7; ++k) EXPECT_EQ(map[k], 40 + k) << k;
    // Taking the pattern away puts back the whole identity, including the three time columns that
    // setting one leaves alone.
    jm->SetPickingPattern(nullptr);
    EXPECT_EQ(jm->GetPickingPattern(), nullptr);
    for (int k = 0; k < 28; ++k) EXPECT_EQ(map[k], k) << k;
}

TEST_F(PickingHojyuuTest, AColumnOutsideTheRecordIsAMissingEntry) {
    PHJM* jm = AddPicking("PJM");
    CPickingPatternInfo pattern;
    pattern.m_nColID = 0;          // a user-edited pattern: no column
    pattern.m_nColLocationA = 30;  // past the record
    jm->SetPickingPattern(&pattern);
    CStringArray record;
    // Three fields, so neither column 0 nor column 30 of the pattern names a position in the
    // record.
    for (const char* t : {"a", "b", "c"}) record.Add(t);
    EXPECT_EQ(jm->RecordField(record, 0), "");
    EXPECT_EQ(jm->RecordField(record, 3), "");
    // Writing to a missing column does nothing: the array doesn't grow and no neighbouring field
    // is changed.
    jm->SetRecordField(record, 0, "x");
    jm->SetRecordField(record, 3, "x");
    EXPECT_EQ(record.GetSize(), 3);
    EXPECT_EQ(record[0], "a");
    // The picking location of a product does not write past the record either.
    WriteLines(scratch.file("pickinglocation.dat"), {"01020304,a,b,c"});
    ASSERT_EQ(jm->LoadDataFile(4, "pickinglocation.dat"), 1);
    jm->ApplyPickingLocation(record);
    EXPECT_EQ(record.GetSize(), 3);
}

// ---- Data files ------------------------------------------------------------------------------------------------

TEST_F(PickingHojyuuTest, WorkTimesArePerPieceWithFlagZeroAndOnceOtherwise) {
    PHJM* jm = AddPicking("PJM");
    // A row is a key followed by pairs of time and flag. Flag 0 multiplies the time by the piece
    // count, another number counts it once, and the empty flag in row 03 acts like 0.
    WriteLines(scratch.file("pickingtime.dat"), {"01,2.5,0,4.0,1", "02,1.5,5,3.0,0", "03,2.0,,1.0,1"});
    // A file that can't be read leaves the name and the loaded flag as they were.
    EXPECT_EQ(jm->LoadDataFile(1, "missing.dat"), 0);
    EXPECT_EQ(jm->m_strPickingTimeFile, "pickingtime.dat");
    EXPECT_EQ(jm->m_bDataFile1Loaded, 0);
    ASSERT_EQ(jm->LoadDataFile(1, "pickingtime.dat"), 1);
    EXPECT_EQ(jm->m_bDataFile1Loaded, 1);
    const struct {
        // The file number, which of the row's pairs to take, the row's key and the piece count, in
        // the order in which LookupWorkTime takes them.
        int type, n;
        const char* key;
        int count;
        float expected;
    } cases[] = {
        {1, 1, "01", 4, 10.0f}, {1, 2, "01", 4, 4.0f}, {1, 1, "02", 3, 1.5f}, {1, 2, "02", 3, 9.0f},
        {1, 1, "03", 3, 6.0f},  {1, 1, "09", 4, 0.0f}, {4, 1, "01", 4, 0.0f}, {1, 3, "01", 4, 0.0f},
        {2, 1, "01", 4, 0.0f},
    };
    // Row 01 with 4 pieces gives 2.5 x 4 = 10.0 from its first pair and 4.0 once from its second.
    // An unknown key, a third pair, file 4 and file 2, which isn't loaded yet, give 0.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(jm->LookupWorkTime(c.type, c.n, c.key, c.count), c.expected)
            << c.type << "/" << c.n << "/" << c.key;
    // The data files loaded this way end at number 4; a higher number is refused even though the
    // file exists.
    EXPECT_EQ(jm->LoadDataFile(5, "pickingtime.dat"), 0);

    // The file reset forgets the tables and their names.
    WriteLines(scratch.file("kenpin.dat"), {"01,1.0,1"});
    // A second table is loaded so that the reset has more than one to forget.
    ASSERT_EQ(jm->LoadDataFile(2, "kenpin.dat"), 1);
    // This call does the resetting: the tables are dropped, the loaded flags cleared and the file
    // names set back to their defaults.
    jm->GetDataFilePath();
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(1, 1, "01", 4), 0.0f);
    EXPECT_EQ(jm->m_strKenpinKonpouTimeFile, "kenpinkonpoutime.dat");
    EXPECT_EQ(jm->m_bDataFile1Loaded + jm->m_bDataFile2Loaded, 0);
}

TEST_F(PickingHojyuuTest, APickingLocationReplacesLocationAAndAMissingOneIsLogged) {
    PHJM* jm = AddPicking("PJM");
    // A row holds the location first and the product code in the fourth field. The first location
    // is written without hyphens and must come out as 01-02-03-04.
    WriteLines(scratch.file("pickinglocation.dat"), {"01020304,a,b,P1", "02-03-04-05,a,b,P2"});
    ASSERT_EQ(jm->LoadDataFile(4, "pickinglocation.dat"), 1);
    EXPECT_EQ(jm->m_bPickingLocationLoaded, 1);
    // Builds a record with the location in field 3 and the product in field 8, where the identity
    // map looks for them. The 99 location shows whether it was replaced.
    auto record = [](const char* product) {
        auto* r = new CStringArrayObject;
        for (int k = 0; k < 11; ++k) r->m_texts.Add("");
        r->m_texts[3] = "99-99-99-99";
        r->m_texts[8] = product;
        return r;
    };
    CJobInfo request(jm, nullptr);
    // One record is the request's own and two go to its record list, so both places are covered by
    // the single call below.
    request.SetRecord(record("P1"));
    request.AddRecord(record("P2"));
    request.AddRecord(record("P3"));
    jm->ApplyPickingLocations(request);
    EXPECT_EQ(request.m_pRecord->m_texts[3], "01-02-03-04");
    std::vector<std::string> locations;
    for (CObject* o : *request.m_pRecordList) locations.push_back(static_cast<CStringArrayObject*>(o)->m_texts[3].str());
    // P3 isn't in the file: its record keeps the old location, the error is logged and the other
    // records are still handled.
    EXPECT_EQ(locations, (std::vector<std::string>{"02-03-04-05", "99-99-99-99"}));
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "UNDEFINED,PJM,商品コード　P3　の不足ピッキングのピッキングロケーションが見つかりません"});

    // The last text has the right length of 11 but its hyphens are in the wrong places, so a test
    // of the length alone would accept it.
    for (auto [text, expected] : {std::pair{"01-02-03-04", true}, std::pair{"01-02-03-4", false},
                                  std::pair{"0102-03-040", false}})
        EXPECT_EQ(jm->IsLocationCode(text), expected) << text;
}

// ---- Areas ----------------------------------------------------------------------------------------------------

TEST_F(PickingHojyuuTest, TheAreasComeFromTheJobAreaTheAreaFileOrTheZone) {
    PHJM* jm = AddPicking("PJM", "", "01");
    auto areas = [&] {
        CStringList out(10);
        jm->GetWorkingAreas(out);
        return Texts(out);
    };
    EXPECT_TRUE(jm->IsMyArea("01"));
    // Areas are compared as text, so "1" is not "01".
    EXPECT_FALSE(jm->IsMyArea("1"));
    EXPECT_EQ(areas(), std::vector<std::string>{"01"});

    // Multi-area picking with the area file read.
    WriteLines(scratch.file("PickingArea.dat"), {"W1,01,02", "W2,03,07", "W1,04,08"});
    jm->m_bMultiAreaPicking = 1;
    jm->m_nSaveMultiAreaEnable = 1;
    // Multi-area picking was on before this call, so the area file is read here, under its default
    // name.
    ASSERT_EQ(jm->ApplyProperties(), 1);
    ASSERT_EQ(jm->m_bDataFile0Loaded, 1);
    jm->SetJobArea("W1");
    // W1 has two rows in the file, and the areas of both are joined in file order.
    EXPECT_EQ(areas(), (std::vector<std::string>{"01", "02", "04", "08"}));
    EXPECT_TRUE(jm->IsMyArea("08"));
    EXPECT_FALSE(jm->IsMyArea("03"));
    // A job area that isn't in the loaded file gives no areas, and the manager doesn't fall back
    // on the zone or the job area itself.
    jm->SetJobArea("W9");
    EXPECT_TRUE(areas().empty());
    EXPECT_FALSE(jm->IsMyArea("01"));

    // Not read: the members of the manager's zone.
    auto* zones = new CGLZoneManager;
    zones->SetDeviceNameEx("ZONES", FALSE);
    zones->SetElementNumberOnly(++number);
    zones->SetDocument(&doc);
    doc.AddElement(zones, TRUE);
    CStringList members(10);
    members.AddTail("05");
    members.AddTail("06");
    // The zone set under "Z:Z" is the one the manager finds by its zone name "Z".
    zones->SetZone("Z:Z", members);
    // Clearing the flag by hand puts the manager in the state in which the area file has not been
    // read, while multi-area picking stays on.
    jm->m_bDataFile0Loaded = 0;
    jm->m_strZoneName = "Z";
    EXPECT_EQ(areas(), (std::vector<std::string>{"05", "06"}));
    EXPECT_TRUE(jm->IsMyArea("06"));

    // Switched off: the zone first, the job area when the zone gives none.
    jm->m_bMultiAreaPicking = 0;
    jm->SetJobArea("01");
    EXPECT_EQ(areas(), (std::vector<std::string>{"05", "06"}));
    // No zone has this name, so the job area set above is used.
    jm->m_strZoneName = "NONE";
    EXPECT_EQ(areas(), std::vector<std::string>{"01"});

    // The karioki's location text and the crane's location name.
    AddKarioki("KA", "03");
    // The area comes from a karioki found by name. An unknown name gives an empty text, and so
    // does a device without an area text, here the manager itself.
    EXPECT_EQ(jm->GetDeviceAreaText("KA"), "03");
    EXPECT_EQ(jm->GetDeviceAreaText("NOBODY"), "");
    EXPECT_EQ(jm->GetDeviceAreaText("PJM"), "");
}

// ---- Batch file -----------------------------------------------------------------------------------------------

TEST_F(PickingHojyuuTest, TheBatchFileIsGroupedByThePickingType) {
    // Columns: 0 ID, 3 LOCATION_A, 4 RENZOKU_SAGYOU_KUBUN.
    PHJM* f2 = AddPicking("F2JM", "F2", "01");
    // All three records lie in area 01 and share two keys, so type F2 makes two groups and from
    // them two requests.
    WriteLines(scratch.file("f2.csv"), {"O1,x,x,01-01-01-01,K1", "O2,x,x,01-01-01-02,K2", "O3,x,x,01-01-01-03,K1"});
    ASSERT_TRUE(f2->LoadBatchFile("f2.csv"));
    EXPECT_EQ(Texts(f2->m_listGroupKeys), (std::vector<std::string>{"K1", "K2"}));
    ASSERT_EQ(f2->m_listJobRequests.GetCount(), 2);
    for (CObject* o : f2->m_listJobRequests) {
        auto* request = static_cast<CJobInfo*>(o);
        EXPECT_EQ(request->m_strRequestDeviceName, "F2JM");
        EXPECT_EQ(request->m_strTrueRequestDeviceName, "F2JM");
        EXPECT_EQ(request->m_strRequestLocation, "");
        EXPECT_EQ(request->m_nJobType, 1);
    }
    CObList records;
    // The answer is 1 for found and 0 for not found; it is not the number of records, which is 2
    // for K1.
    EXPECT_EQ(f2->GetRecordsByKey(records, "K1"), 1);
    EXPECT_EQ(records.GetCount(), 2);
    EXPECT_EQ(f2->GetRecordsByKey(records, "K9"), 0);

    PHJM* f4 = AddPicking("F4JM", "F4", "01");
    // Must be placed before the file is loaded, as the fourth record gives its location by this
    // name.
    AddKarioki("KA", "03");
    // Tested against area 01: O1 and O3 belong to it, O2 is in 02, KA stands in 03 and NOPLACE
    // can't be resolved. No record of G3 is left, so the group doesn't appear, and G1 keeps O1
    // alone.
    WriteLines(scratch.file("f4.csv"), {"O1,x,x,01-01-01-01,G1", "O2,x,x,02-01-01-01,G1", "O3,x,x,01-02-01-01,G2",
                          "O1,x,x,KA,G3", "O4,x,x,NOPLACE,G3"});
    ASSERT_TRUE(f4->LoadBatchFile("f4.csv"));
    EXPECT_EQ(Texts(f4->m_listGroupKeys), (std::vector<std::string>{"G1", "G2"}));
    EXPECT_EQ(Table(f4->m_tableIDToGroups, "O1"), std::vector<std::string>{"G1"});
    EXPECT_EQ(Table(f4->m_tableIDToGroups, "O3"), std::vector<std::string>{"G2"});
    EXPECT_EQ(Table(f4->m_tableIDToGroupsAll, "O1"), std::vector<std::string>{"G1"});
    EXPECT_EQ(Table(f4->m_tableGroupToIDs, "G1"), std::vector<std::string>{"O1"});
    EXPECT_EQ(Table(f4->m_tableGroupToIDs, "G2"), std::vector<std::string>{"O3"});
    EXPECT_TRUE(Table(f4->m_tableIDToGroups, "O2").empty());
    // Type F4 fills the tables but makes no requests while loading.
    EXPECT_TRUE(f4->m_listJobRequests.IsEmpty());

    PHJM* f3 = AddPicking("F3JM", "F3", "01");
    ASSERT_TRUE(f3->LoadBatchFile("f4.csv"));
    // Type F3 lists the IDs without an area test, so O2 and O4 are there too, and O1 appears once
    // although two records have it.
    EXPECT_EQ(Texts(f3->m_listIDKeys), (std::vector<std::string>{"O1", "O2", "O3", "O4"}));

    // Another type reads with key column 0 and answers the read.
    PHJM* other = AddPicking("Z9JM", "Z9", "01");
    ASSERT_EQ(other->ReadDataFile("f4.csv"), 1);
    // Five records but four different IDs in column 0.
    EXPECT_EQ(other->m_readerBatchFile.GetKeys().GetCount(), 4);
    EXPECT_EQ(other->ReadDataFile("missing.csv"), 0);

    // A batch start drops the batch file.
    f4->ActivateBatch();
    EXPECT_EQ(f4->m_readerBatchFile.GetRecordCount(), 0);
}

TEST_F(PickingHojyuuTest, APatternReadsTheBatchFileByItsProcessingUnit) {
    PHJM* jm = AddPicking("PJM", "F4", "01");
    CPickingPatternInfo pattern;
    pattern.m_nProcessUnit = 1;
    pattern.m_nBatchStart = 1;
    pattern.m_bLocationAIsTMArea = 1;
    jm->SetPickingPattern(&pattern);
    WriteLines(scratch.file("p.csv"), {"O1,x,x,01-01-01-01,G1", "O2,x,x,02-01-01-01,G1", "O3,x,x,01-02-01-01,G2"});
    ASSERT_TRUE(jm->LoadBatchFile("p.csv"));
    // Records outside the manager's area are not read.
    EXPECT_EQ(Texts(jm->m_listIDKeys), (std::vector<std::string>{"O1", "O3"}));
    // With this processing unit the requests follow the IDs: two IDs are left after the area test,
    // so there are two requests.
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 2);

    // Without areas the area filter is switched off in the manager's copy.
    jm->SetJobArea("");
    // Emptied by hand, so the list checked below comes from the second reading.
    jm->m_listIDKeys.RemoveAll();
    ASSERT_TRUE(jm->LoadBatchFile("p.csv"));
    EXPECT_EQ(jm->GetPickingPattern()->m_bLocationAIsTMArea, 0);
    EXPECT_EQ(Texts(jm->m_listIDKeys), (std::vector<std::string>{"O1", "O2", "O3"}));

    // Continuous-work keys with ID requests: the tables without an area test.
    pattern.m_nProcessUnit = 0;
    pattern.m_nBatchStart = 2;
    pattern.m_bLocationAIsTMArea = 0;
    // The changed settings take effect only through this call, since the manager works on its own
    // copy.
    jm->SetPickingPattern(&pattern);
    ASSERT_TRUE(jm->LoadBatchFile("p.csv"));
    EXPECT_EQ(Texts(jm->m_listGroupKeys), (std::vector<std::string>{"G1", "G2"}));
    // O2 lies in area 02 and is still listed, which shows that no area test was made.
    EXPECT_EQ(Table(jm->m_tableGroupToIDs, "G1"), (std::vector<std::string>{"O1", "O2"}));
}

// ---- Sub-command file -----------------------------------------------------------------------------------------

TEST_F(PickingHojyuuTest, TheSubcommandFileIsSplitIntoThirtyOneSections) {
    PHJM* jm = AddPicking("PJM");
    {
        // The inner block closes the stream, so the whole file is on disk before the manager reads
        // it.
        std::ofstream out(scratch.file("sub.dat"), std::ios::binary);
        // A line before the first header belongs to no section and must not turn up in section 0.
        out << "WAIT,1\r\n";
        // Writes 32 sections, one more than the manager holds; [S31] has to be dropped without
        // harm to section 30. The spaces around the headers must be trimmed.
        for (int s = 0; s < 32; ++s)
            out << "  [S" << s << "]  \r\n" << (s == 0 ? "SET_VALUE,@a,@@PickingInfoList" : "WAIT," + std::to_string(s))
                << "\r\n";
    }
    jm->GetSubCommandFileName("SubCommandFile1", "sub.dat");
    EXPECT_EQ(jm->m_strSubcommandFile, "sub.dat");
    for (int s = 0; s < 31; ++s) {
        EXPECT_EQ(jm->m_strSectionHeader[s], CString(("[S" + std::to_string(s) + "]").c_str()));
        EXPECT_EQ(Texts(jm->m_listSectionLines[s]),
                  std::vector<std::string>{s == 0 ? "SET_VALUE,@a,@@PickingInfoList" : "WAIT," + std::to_string(s)});
    }
    // The name @@PickingInfoList in a line of section 0 raises that section's picking flag; a
    // plain WAIT raises none.
    EXPECT_EQ(jm->m_bSectionUsesPickingInfo[0], 1);
    EXPECT_EQ(jm->m_bSectionUsesDeliverInfo[0] + jm->m_bSectionUsesRecordList[0] + jm->m_bSectionUsesPickingInfo[1], 0);
    EXPECT_FALSE(jm->AreSectionsEmpty());
    // Another name is not the sub-command file.
    jm->GetSubCommandFileName("SubCommandFile2", "other.dat");
    EXPECT_EQ(jm->m_strSubcommandFile, "sub.dat");

    // An unknown keyword stops the reading.
    WriteLines(scratch.file("bad.dat"), {"[A]", "WAIT,1", "FOO,1", "WAIT,2", "[B]", "WAIT,3"});
    jm->GetSubCommandFileName("SubCommandFile1", "bad.dat");
    // The lines before the unknown keyword are kept; the rest of the file, including section [B],
    // is not read.
    EXPECT_EQ(Texts(jm->m_listSectionLines[0]), std::vector<std::string>{"WAIT,1"});
    // This header was "[S1]" from the previous file, so the old contents are cleared before a new
    // file is read.
    EXPECT_EQ(jm->m_strSectionHeader[1], "");
    EXPECT_EQ(jm->m_bSectionUsesPickingInfo[0], 0);
    EXPECT_EQ(BoxTexts(), std::vector<CString>{"Command error [FOO,1]."});
    // The message holds a comma and still arrives whole, as Errors() splits off only the leading
    // fields.
    EXPECT_EQ(Errors(), std::vector<std::string>{"CMD_UNDEFINED,PJM,Command error [FOO,1]."});

    // Clearing, the manager's own command 33662, asks first.
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The command acts on the selected element, so the manager must be selected before the command
    // is enabled.
    doc.SelectElement(jm);
    ASSERT_TRUE(commands.Update(33662).m_bEnabled);
    jm->m_listSectionLines[5].AddTail("WAIT,5");
    // The answer is set beforehand, because the message box is asked and answered inside
    // Execute().
    ui.AnswerMessageBox(IDCANCEL);
    commands.Execute(33662);
    EXPECT_EQ(BoxTexts().back(), "清除有section的命令清单、命令清单1。");
    // Cancelling leaves the file name and the sections as they were.
    EXPECT_EQ(jm->m_strSubcommandFile, "bad.dat");
    EXPECT_FALSE(jm->AreSectionsEmpty());
    ui.AnswerMessageBox(IDOK);
    commands.Execute(33662);
    // After OK the default file name is back, and lists and headers are empty.
    EXPECT_EQ(jm->m_strSubcommandFile, "JobSubcommands.dat");
    EXPECT_TRUE(jm->AreSectionsEmpty());
    EXPECT_EQ(jm->m_strSectionHeader[0], "");
}

// ---- Sheet ----------------------------------------------------------------------------------------------------

TEST_F(PickingHojyuuTest, TheSheetShowsTheManagersRowsAndItsApplicationReadsTheAreaFileLater) {
    PHJM* jm = AddPicking("PJM", "F1", "A1");
    WriteLines(scratch.file("PickingArea.dat"), {"A1,01,02"});
    ASSERT_EQ(jm->EditProperties(), 1);
    CGeneralDialog* sheet = jm->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Picking & Hojyuu Job manager parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "PickingHojyuu JM");
    const std::vector<std::string> files = {
        sheet->m_generalPage.m_strDataFileLabel[1].str(), sheet->m_generalPage.m_strDataFileLabel[2].str(),
        sheet->m_generalPage.m_strDataFileLabel[3].str(), sheet->m_generalPage.m_strDataFileLabel[4].str()};
    EXPECT_EQ(files, (std::vector<std::string>{"拣选时间", "检品捆包时间", "补充时间", "分拣位置"}));
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    std::vector<std::string> labels;
    for (int row = 9; row <= 15; ++row) labels.push_back(page.m_strParamLabel[row].str());
    EXPECT_EQ(labels, (std::vector<std::string>{"作业区域", "ZOON", "拣选类型", "批量处理ID", "批量处理ID",
                                                "作业要求小组", "作业要求组合参照TM"}));
    EXPECT_EQ(page.m_strSelectTitle[1], "Select path decision");
    EXPECT_EQ(page.m_strSelectTitle[2], "多域拣选");
    EXPECT_EQ(page.m_strSelectTitle[3], "作业要求条形码");
    const CPatternSelectPage1& kvt = sheet->m_patternSelectPage;
    EXPECT_EQ(kvt.m_strGroupCaption[1], "KVT 开捆预约对象");
    EXPECT_EQ(kvt.m_strChoiceLabel[2][5], "目标7");
    EXPECT_EQ(kvt.m_strCheckLabel[1], "更改拣选位置");
    EXPECT_EQ(sheet->m_jobManagerPage2.m_strFileName, "JobSubcommands.dat");
    // The row for the area file is hidden while multi-area picking is off.
    EXPECT_FALSE(sheet->m_generalPage.m_bDataFileShown);
    const int pages = sheet->GetPageCount();
    EXPECT_EQ(sheet->GetPage(pages - 2), FindSheetPage<CSuccessiveJobCtrlPage>(sheet));
    EXPECT_EQ(sheet->GetPage(pages - 1), FindSheetPage<CGenerateWorkerPage>(sheet));

    // Multi-area picking switched on is not read at that apply; time-out off clears the limit.
    page.m_nSelect[2] = 1;
    page.m_bCheck[1] = 0;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_bMultiAreaPicking, 1);
    EXPECT_EQ(jm->m_bDataFile0Loaded, 0);
    EXPECT_EQ(jm->GetTimeOut(), 0);
    EXPECT_FALSE(jm->m_timerCollect.m_bHasLimit);
    jm->DestroyProperties();
    ASSERT_EQ(jm->EditProperties(), 1);
    // The earlier sheet went with DestroyProperties(), so the pointer has to be fetched again.
    sheet = jm->GetPropertySheet();
    EXPECT_TRUE(sheet->m_generalPage.m_bDataFileShown);
    EXPECT_EQ(sheet->m_generalPage.m_strDataFile, "PickingArea.dat");
    // Multi-area picking is now on before the apply, so this one reads the file; job area A1 then
    // covers 01 and 02.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_bDataFile0Loaded, 1);
    EXPECT_TRUE(jm->IsMyArea("02"));
    jm->DestroyProperties();

    // Off again: the table goes.
    ASSERT_EQ(jm->EditProperties(), 1);
    jm->GetPropertySheet()->m_parameterPage.m_nSelect[2] = 0;
    EXPECT_EQ(jm->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_bDataFile0Loaded, 0);
    EXPECT_EQ(jm->m_readerPickingArea.GetRecordCount(), 0);
    jm->DestroyProperties();
}

TEST_F(PickingHojyuuTest, AContinuousJobCountBelowOneIsReportedAndSetToOneExceptMinusOne) {
    PHJM* jm = AddPicking("PJM");
    // The entered count, the count expected after applying and the number of message boxes. 0 and
    // -2 are raised to 1 with a message, while -1 is kept silently.
    for (auto [count, expected, boxes] : {std::tuple{0, 1, 1}, std::tuple{-2, 1, 1}, std::tuple{-1, -1, 0}}) {
        ASSERT_EQ(jm->EditProperties(), 1);
        auto* page = FindSheetPage<CSuccessiveJobCtrlPage>(jm->GetPropertySheet());
        ASSERT_NE(page, nullptr);
        page->m_bMaxSuccessive = 1;
        page->m_nMaxSuccessive = count;
        // The boxes of earlier rounds stay in the list, so the difference is counted.
        const size_t before = ui.MessageBoxes().size();
        EXPECT_EQ(jm->ApplyProperties(), 1);
        EXPECT_EQ(jm->GetContinuousJobCount(), expected) << count;
        EXPECT_EQ(ui.MessageBoxes().size() - before, size_t(boxes)) << count;
        if (boxes) { EXPECT_EQ(BoxTexts().back(), "连续作业数是1以上的整数。当前设定为1。"); }
        jm->DestroyProperties();
    }
}

TEST_F(PickingHojyuuTest, TheDataFileRowsLoadTheChosenFileAtOnce) {
    PHJM* jm = AddPicking("PJM");
    WriteLines(scratch.file("times.dat"), {"01,2.0,1"});
    CString path = "times.dat";
    // Despite its name, this call takes the file for number 3: it stores the name, reads the table
    // and sets the loaded flag, with no apply needed.
    jm->ReleaseMemory(3, &path);
    EXPECT_EQ(jm->m_strHojyuuTimeFile, "times.dat");
    // Flag 1 counts the time once, so 5 pieces still give 2.0.
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(3, 1, "01", 5), 2.0f);
    EXPECT_EQ(jm->m_bDataFile3Loaded, 1);
}

TEST_F(PickingHojyuuTest, ResetDropsTheRunStateAndKeepsTheTables) {
    PHJM* jm = AddPicking("PJM", "F4", "01");
    WriteLines(scratch.file("pickingtime.dat"), {"01,2.5,0"});
    ASSERT_EQ(jm->LoadDataFile(1, "pickingtime.dat"), 1);
    WriteLines(scratch.file("b.csv"), {"O1,x,x,01-01-01-01,G1"});
    ASSERT_TRUE(jm->LoadBatchFile("b.csv"));
    // Each of the four request lists gets an entry, so a list that the reset passes over would
    // show.
    jm->m_listParkedRequests.AddTail(new CJobInfo(jm, nullptr));
    jm->m_listShortageRequests.AddTail(new CJobInfo(jm, nullptr));
    jm->m_listReserveWaiting.AddTail(new CJobInfo(jm, nullptr));
    jm->m_listParkedForMatch.AddTail(new CJobInfo(jm, nullptr));
    jm->m_listConsumedKeys.AddTail("K");
    CPickingPatternInfo pattern;
    jm->SetPickingPattern(&pattern);
    jm->m_bBatchActive = 1;
    EXPECT_EQ(jm->Reset(), 1);
    EXPECT_EQ(jm->m_readerBatchFile.GetRecordCount(), 0);
    EXPECT_TRUE(jm->m_tableGroupToIDs.IsEmpty());
    EXPECT_TRUE(jm->m_listParkedRequests.IsEmpty());
    EXPECT_TRUE(jm->m_listShortageRequests.IsEmpty());
    EXPECT_TRUE(jm->m_listReserveWaiting.IsEmpty());
    EXPECT_TRUE(jm->m_listParkedForMatch.IsEmpty());
    EXPECT_TRUE(jm->m_listConsumedKeys.IsEmpty());
    EXPECT_EQ(jm->GetPickingPattern(), nullptr);
    EXPECT_EQ(jm->m_bBatchActive, 0);
    // The work-time table outlives the reset: 2.5 per piece for 2 pieces gives 5.0.
    EXPECT_FLOAT_EQ(jm->LookupWorkTime(1, 1, "01", 2), 5.0f);
}

} // namespace
