// The picking manager's job scripts: the fixed oricon script, the expansion of a section line, the
// sections by picking type, the picking and delivery lists, and the pattern's record selection and
// section steps. Managers, workers and records are the real classes in a real document.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "JobManagerTestBase.h"
#include "PickingHojyuuTestSupport.h"
#include "fw/ObListObject.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/DeliveryInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/ParametersOfILM.h"

namespace {

using PHJM = CGLPickingHojyuuJM;

std::vector<std::string> Texts(const CStringList& list) { return ListTexts(list); }

// A record of the given entries, padded with empty ones to at least size entries.
CStringArrayObject* Record(std::initializer_list<const char*> entries, int size = 0) {
    // The caller owns the new record. Only Records() puts it on the list the fixture frees, so a
    // record made without it needs another owner.
    auto* r = new CStringArrayObject;
    for (const char* e : entries) r->m_texts.Add(e);
    while (r->m_texts.GetSize() < size) r->m_texts.Add("");
    // Padding only lengthens: Record({"a", "X", "10"}, 5) gets two empty entries, while a record
    // with more entries than size keeps them all. Record({}, 22) gives 22 empty entries, so
    // writing to entries 18 to 21 stays in range.
    return r;
}

// Fixture for the script tests. It owns the records, whereas the lists passed to the manager only
// point at them, so a test may empty such a list with RemoveAll without losing or freeing a
// record.
class PickingScriptTest : public JobManagerTestBase {
protected:
    CObList owned{10};  // records the test made
    ~PickingScriptTest() override {
        // A derived destructor body runs before the base destructor, so the records go while what
        // JobManagerTestBase holds still exists.
        for (CObject* o : owned) delete o;
    }
    PHJM* AddPicking(const char* name, const char* type) {
        // The number is raised before each placement, so several managers in one test, such as
        // PJM, F1JM and F3JM, do not share one.
        PHJM* jm = PlacePickingManager(doc, ++number, name, type, "01");
        jm->BuildVariableMap();
        return jm;
    }
    // Takes ownership of the records and returns a second list with the same pointers. A pointer
    // must be passed only once in the fixture's lifetime, because the destructor deletes every
    // entry of owned. Equal contents are fine as long as they are separate objects.
    CObList Records(std::initializer_list<CStringArrayObject*> records) {
        CObList list{10};
        for (CStringArrayObject* r : records) {
            owned.AddTail(r);
            list.AddTail(r);
        }
        return list;
    }
    // Returns the object the worker holds under that name, as a plain CObject. Callers cast it
    // with DynamicDownCast and assert on null before reading it, and they do not delete it.
    static CObject* Variable(CGLInstructionListMan* w, const char* name) { return w->GetParameters().GetObject(name); }
    static void WriteLines(const std::string& path, std::initializer_list<const char*> lines) {
        // Binary mode writes the \r\n as it stands; text mode on Windows would turn it into
        // \r\r\n. The stream closes when the function returns, so the file is complete before a
        // test loads it.
        std::ofstream out(path, std::ios::binary);
        for (const char* line : lines) out << line << "\r\n";
    }
};

// ---- The oricon script ----------------------------------------------------------------------------------

TEST_F(PickingScriptTest, TheOriconScriptPicksEveryKeyWaitsAndDeliversTheOricons) {
    PHJM* jm = AddPicking("PJM", "D5");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    w->SetPickTime(1.0f);
    // ID, x, x, LOCATION_A, x, take, pick, out.
    CObList records = Records({Record({"K1", "", "", "01-02-03-04", "", "2.0", "1.5", "0.5"}),
                               Record({"K1", "", "", "01-05-06-07", "", "1.0", "2.5", "0.25"}),
                               Record({"K2", "", "", "02-01-01-01", "", "0.5", "3.0", "1.0"})});
    // Two keys for three records: the barcode pickups and deliveries come per key, the location
    // pickups per record.
    CStringList keys{10};
    keys.AddTail("K1");
    keys.AddTail("K2");
    jm->BuildOriconScript(w, &records, &keys, nullptr);
    const std::vector<std::string> lines = Texts(jm->m_listJobCommands1);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "SET_LOG_AT_STARTPOINT,1,GOTO_ORICON");
    EXPECT_EQ(lines[1], "PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,K1,@@Null,4.000000,2,GET_ORICON_ID");
    EXPECT_EQ(lines[3], "PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,K2,@@Null,1.500000,2,GET_ORICON_ID");
    EXPECT_EQ(lines[4], "SET_LOG_AT_START_AND_ARRIVED,3,PICKUP_TO_STOCK,4,PICKUP_PRODUCT");
    // The location is cut at its first dash: 01-02-03-04 becomes the device STOCK01 and the place
    // 02-03-04. The time is the record's own pick entry, here 1.5, without the worker's pick time.
    EXPECT_EQ(lines[5], "PICKUP_LOCATION_WITH_TIME_LOG,STOCK01,02-03-04,1,K1,1.500000, @@Null, @@Null");
    EXPECT_EQ(lines[9], "PICKUP_LOCATION_WITH_TIME_LOG,STOCK02,01-01-01,1,K2,3.000000, @@Null, @@Null");
    // One wait covers the out times of all records of both keys: 0.5 + 0.25 + 1.0 = 1.75.
    EXPECT_EQ(lines[10], "WAIT,1.750000,6,PIKUP_ORICON");
    EXPECT_EQ(lines[11], "SET_LOG_AT_START_AND_ARRIVED,7,DELIVER_TO_CONVEYER,8-1,DELIVER_ORICON");
    EXPECT_EQ(lines[12], "DELIVER_CONTENTS_BY_BARCODE_WITH_TIME_LOG,@@TargetDeviceName1,@@TargetDeviceName2,K1,0.0,8-2,"
                         "DELIVER_ORICON");
    EXPECT_EQ(lines[15], "REQUEST_NEXT_JOB, @@ThisDeviceName");

    // Emptied first, so that the check below can only see lines from the second call. Without
    // records even the fixed first and last lines are left out, although the keys are still
    // passed.
    jm->m_listJobCommands1.RemoveAll();
    CObList none{10};
    jm->BuildOriconScript(w, &none, &keys, nullptr);
    EXPECT_TRUE(jm->m_listJobCommands1.IsEmpty());
}

// ---- One section line --------------------------------------------------------------------------------------

TEST_F(PickingScriptTest, ASectionLineIsExpandedAtTheCounter) {
    PHJM* jm = AddPicking("PJM", "F1");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // The process ID and the batch key are not part of the record. They are set here because the
    // record variable checked below carries them in entries 22 and 23.
    jm->m_strBatchProcessID = "BP";
    jm->SetCurrentBatchKey("BK");
    // Positions count from 0: the location is entry 3, the product code P7 entry 8, and the two
    // numbers are entries 9 and 10. The cases below name these positions either by a @@BFPOS_ name
    // or by the number itself.
    CStringArrayObject* record = Record({"O1", "", "", "01-01-01-01", "", "", "", "", "P7", "12", "3"});
    CObList records = Records({record});
    // The counter becomes part of the variable names. Data variables get it after an underscore,
    // as in @_BFRecordDataP_4, and the record and list variables directly, as in @_BFRecord4. A
    // @@BFPOS_ name turns into the position, not the content, and an unknown one drops out
    // together with its comma.
    jm->m_nSectionCounter = 4;
    const struct {
        const char* line;
        const char* expanded;
    } cases[] = {
        {"GET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_SYOUHIN_CODE,STRING,@@BFRecordDataP", "SET_VALUE,@_BFRecordDataP_4,P7"},
        {"GET_BATCH_RECORD_DATA,@@BFRecord,9,INT,@@BFRecordDataN", "SET_INT_VALUE,@_BFRecordDataN_4,12"},
        {"GET_BATCH_RECORD_DATA,@@BFRecord,10,FLOAT,@@PickingInfoList", "SET_FLOAT_VALUE,@_PickingInfoList_4,3"},
        {"PICKUP,@@BFPOS_LOCATION_A,@@BFRecordDataX", "PICKUP,3,@_BFRecordDataX_4"},
        {"SET_VALUE,@a,@@BFPOS_NOPE", "SET_VALUE,@a"},
        {"SET_VALUE,@p,@@PickingInfoList,@@PickingInfoList", "SET_VALUE,@p,@_PickingInfoList4,@_PickingInfoList4"},
        {"SET_VALUE,@r,@@BFRecord", "SET_VALUE,@r,@_BFRecord4"},
        {"SET_VALUE,@l,@@RecordList", "SET_VALUE,@l,@_RecordList4"},
    };
    // The worker and the counter stay the same over all cases, so the variables set by the last
    // three are still there after the loop. The picking list is built anew each time, because a
    // case that names it hands it over.
    for (const auto& c : cases) {
        jm->m_listJobCommands1.RemoveAll();
        CObList pickingInfos{10}, deliveryInfos{10};
        jm->BuildPickingInfoList(records, pickingInfos);
        int pickingUsed = 0, deliveryUsed = 0, recordUsed = 0, recordListUsed = 0;
        // The return value 1 means the line has been dealt with. The four int arguments come back
        // set when the matching object was used, and pickingUsed decides below who frees the
        // picking infos.
        EXPECT_EQ(jm->ExpandSectionLine(c.line, &records, &record->m_texts, &pickingInfos, pickingUsed, &deliveryInfos,
                                        deliveryUsed, w, recordUsed, nullptr, recordListUsed),
                  1)
            << c.line;
        EXPECT_EQ(Texts(jm->m_listJobCommands1), std::vector<std::string>{c.expanded}) << c.line;
        // A list handed over belongs to the worker; one that was not is freed here.
        if (!pickingUsed)
            for (CObject* o : pickingInfos) delete o;
    }
    // The case names @@PickingInfoList twice but both arguments became the same variable, so one
    // list with the single record's info is expected.
    auto* picks = DynamicDownCast<CObListObject>(Variable(w, "@_PickingInfoList4"));
    ASSERT_NE(picks, nullptr);
    ASSERT_EQ(picks->m_objects.GetCount(), 1);
    EXPECT_EQ(static_cast<CPickingInfo*>(picks->m_objects.GetHead())->m_strSyouhinCode, "P7");
    auto* copy = DynamicDownCast<CStringArrayObject>(Variable(w, "@_BFRecord4"));
    ASSERT_NE(copy, nullptr);
    // The record was built with 11 entries. The variable has 24, filled up so that the process ID
    // and the batch key land at 22 and 23, while the earlier entries keep their places.
    ASSERT_EQ(copy->m_texts.GetSize(), 24);
    EXPECT_EQ(copy->m_texts[22], "BP");
    EXPECT_EQ(copy->m_texts[23], "BK");
    EXPECT_EQ(copy->m_texts[8], "P7");
    auto* list = DynamicDownCast<CObListObject>(Variable(w, "@_RecordList4"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_objects.GetCount(), 1);

    // Another record variable or too few arguments: the caller keeps the line.
    int u1 = 0, u2 = 0, u3 = 0, u4 = 0;
    jm->m_listJobCommands1.RemoveAll();
    // With 0 the line is not dealt with and nothing is emitted for it. The two calls after it
    // return 1 and emit nothing either, so a caller can tell a foreign line from one that was
    // dropped.
    EXPECT_EQ(jm->ExpandSectionLine("GET_BATCH_RECORD_DATA,@@Other,1,STRING,@@BFRecordDataA", &records,
                                    &record->m_texts, nullptr, u1, nullptr, u2, w, u3, nullptr, u4),
              0);
    // Data naming no variable, or an unknown data type, emits nothing.
    EXPECT_EQ(jm->ExpandSectionLine("GET_BATCH_RECORD_DATA,@@BFRecord,1,STRING,@x", &records, &record->m_texts,
                                    nullptr, u1, nullptr, u2, w, u3, nullptr, u4),
              1);
    EXPECT_EQ(jm->ExpandSectionLine("GET_BATCH_RECORD_DATA,@@BFRecord,1,TEXT,@@BFRecordDataA", &records,
                                    &record->m_texts, nullptr, u1, nullptr, u2, w, u3, nullptr, u4),
              1);
    // The list was emptied once before the three calls, so this one check covers all of them.
    EXPECT_TRUE(jm->m_listJobCommands1.IsEmpty());
}

// ---- Sections by picking type ------------------------------------------------------------------------------

TEST_F(PickingScriptTest, AnF2RequestEmitsItsGroupSectionBySection) {
    PHJM* jm = AddPicking("PJM", "F2");
    // Entry 0 the ID, entry 4 the continuous-work key.
    WriteLines(scratch.file("f2.csv"), {"O1,x,x,x,K1", "O2,x,x,x,K1", "O3,x,x,x,K2"});
    ASSERT_TRUE(jm->LoadBatchFile("f2.csv"));
    // Section 0 is emitted once per group with its first record, section 1 once for each record of
    // the group, and section 3 once at the end. Each pass takes the next counter value: K1 at 1,
    // then O1 at 2 and O2 at 3.
    jm->m_listSectionLines[0].AddTail("GET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_RENZOKU_SAGYOU_KUBUN,STRING,@@BFRecordDataK");
    jm->m_listSectionLines[1].AddTail("GET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_ID,STRING,@@BFRecordDataI");
    jm->m_listSectionLines[1].AddTail("WAIT,2,N,pick");
    // @@ThisDeviceName is not one of the names expanded here, so the line passes through as
    // written.
    jm->m_listSectionLines[3].AddTail("REQUEST_NEXT_JOB,@@ThisDeviceName");
    CJobInfo request(jm, nullptr);
    EXPECT_EQ(jm->PrepareJobScript(nullptr, "", &request), 1);
    EXPECT_EQ(Texts(jm->m_listJobCommands1),
              (std::vector<std::string>{"SET_VALUE,@_BFRecordDataK_1,K1", "SET_VALUE,@_BFRecordDataI_2,O1",
                                        "WAIT,2,N,pick", "SET_VALUE,@_BFRecordDataI_3,O2", "WAIT,2,N,pick",
                                        "REQUEST_NEXT_JOB,@@ThisDeviceName"}));
    // The request took the key K1 with both of its records. K2 stays for the next request.
    EXPECT_EQ(Texts(jm->m_listGroupKeys), std::vector<std::string>{"K2"});

    // F1 with the barcode as the key: a barcode no key names does not start.
    PHJM* f1 = AddPicking("F1JM", "F1");
    f1->m_nBarcodeWorkRequest = 1;
    // No batch file has been loaded into this manager yet, so there are no keys and even K1 does
    // not start.
    EXPECT_EQ(f1->PrepareJobScript(nullptr, "K1", &request), 0);
    ASSERT_TRUE(f1->LoadBatchFile("f2.csv"));
    EXPECT_EQ(f1->PrepareJobScript(nullptr, "K9", &request), 0);
    // The barcode picks its key from anywhere in the list, not just the head: K2 is taken and K1
    // remains.
    EXPECT_EQ(f1->PrepareJobScript(nullptr, "K2", &request), 1);
    EXPECT_EQ(Texts(f1->m_listGroupKeys), std::vector<std::string>{"K1"});

    // F3: once per ID key.
    PHJM* f3 = AddPicking("F3JM", "F3");
    ASSERT_TRUE(f3->LoadBatchFile("f2.csv"));
    EXPECT_EQ(f3->PrepareJobScript(nullptr, "O2", &request), 1);
    // The first call used up the key O2, so the same barcode finds nothing the second time.
    EXPECT_EQ(f3->PrepareJobScript(nullptr, "O2", &request), 0);
}

TEST_F(PickingScriptTest, ACollectedJobGivesTheWorkerEachRecordsLinesOnceAfterTheParameterCommands) {
    PHJM* jm = AddPicking("PJM", "F2");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    jm->m_strParam1Name[0] = "@Speed";
    jm->m_strParam1Value[0] = "2";
    jm->m_nParam1Used[0] = 1;
    jm->m_nParam1OwnerFile[0] = 3;  // a row of job file 3: reading the sub-command file keeps it
    // Each start uses a request of its own and sets the active flag again, then returns the
    // compiled instructions the worker received.
    auto start = [&] {
        CJobInfo request(jm, nullptr);
        request.m_nJobType = 1;
        jm->m_bShotAndPickingActive = 1;
        EXPECT_TRUE(jm->StartNextJob(w, &request));
        return TakeInstructionTexts(w);
    };
    // Without sections the job file's lines are the job.
    jm->m_listJobCommands1.AddTail("WAIT,3");
    const std::vector<std::string> plain = start();
    ASSERT_EQ(plain.size(), 2u);
    // rfind with position 0 matches only at the very start of the text, so this is a prefix check.
    // The compiled text has a blank after the command name where the script line has a comma.
    EXPECT_EQ(plain[0].rfind("SET_VALUE ", 0), 0u) << plain[0];
    EXPECT_EQ(plain[1].rfind("WAIT ", 0), 0u) << plain[1];

    // With sections every record's lines were compiled as they were collected: they come once each.
    WriteLines(scratch.file("f2.csv"), {"O1,x,x,x,K1", "O2,x,x,x,K1"});
    ASSERT_TRUE(jm->LoadBatchFile("f2.csv"));
    // The bracketed headings select the section that the lines below them go to. [S0] and [S2]
    // stay empty, so one line for each record and one closing line are expected.
    WriteLines(scratch.file("sub.dat"), {"[S0]", "[S1]", "GET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_ID,STRING,@@BFRecordDataI",
                                         "[S2]", "[S3]", "WAIT,5"});
    jm->GetSubCommandFileName("SubCommandFile1", "sub.dat");
    ASSERT_FALSE(jm->AreSectionsEmpty());
    const std::vector<std::string> collected = start();
    // One parameter command, one line each for O1 and O2, and one WAIT. Records compiled twice, or
    // the job file's own WAIT kept beside the section's, would raise the count.
    ASSERT_EQ(collected.size(), 4u);
    EXPECT_EQ(collected[0], plain[0]) << "the parameter commands first";
    EXPECT_NE(collected[1].find("O1"), std::string::npos) << collected[1];
    EXPECT_NE(collected[2].find("O2"), std::string::npos) << collected[2];
    EXPECT_EQ(collected[3].rfind("WAIT ", 0), 0u) << collected[3];
}

TEST_F(PickingScriptTest, PickingInfosFollowTheRecordsAndDeliveryInfosGoInReverse) {
    PHJM* jm = AddPicking("PJM", "F1");
    // Record A fills the entries up to 15 so that each field can be traced to its position: 6 is
    // the time, 9 and 10 the counts, 13 the third of the k values. B and C stop after the counts,
    // and D stops at entry 8.
    CObList records =
        Records({Record({"A", "", "S", "L1", "", "", "1.5", "", "PA", "4", "2", "k1", "k2", "k3", "LB", "SY"}),
                 Record({"B", "", "", "L2", "", "", "", "", "PB", "5", "1"}),
                 Record({"C", "", "", "L3", "", "", "", "", "PC", "6", "0"}), Record({"D", "", "", "L4", "", "", "", "", "PD"})});
    CObList picks{10}, deliveries{10};
    jm->BuildPickingInfoList(records, picks);
    jm->BuildDeliveryInfoList(records, deliveries);
    std::vector<std::string> ids;
    for (CObject* o : picks) ids.push_back(static_cast<CPickingInfo*>(o)->m_strCaseID.str());
    // D is kept here although entries 9 and 10 are missing; the delivery list built from the same
    // records leaves it out.
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "C", "D"}));
    auto* a = static_cast<CPickingInfo*>(picks.GetHead());
    EXPECT_EQ(a->m_strLocation, "L1");
    EXPECT_EQ(a->m_nPickingCount, 4);
    EXPECT_EQ(a->m_nOuterCount, 2);
    EXPECT_FLOAT_EQ(a->m_fPickingTime, 1.5f);
    EXPECT_EQ(a->m_strKubun3, "k3");
    EXPECT_EQ(a->m_strShiwakeCode, "S");
    EXPECT_EQ(a->m_strDestDevice, "");
    ids.clear();
    for (CObject* o : deliveries) ids.push_back(static_cast<CDeliveryInfo*>(o)->m_strTextF.str());
    EXPECT_EQ(ids, (std::vector<std::string>{"C", "B", "A"}));  // D lacks its counts
    auto* da = static_cast<CDeliveryInfo*>(deliveries.GetTail());
    EXPECT_EQ(da->m_strTextG, "L1");
    EXPECT_EQ(da->m_strTextH, "LB");
    EXPECT_EQ(da->m_strTextB, "PA");
    EXPECT_EQ(da->m_nValueC, 4);
    EXPECT_EQ(da->m_nValueE, 2);
    EXPECT_EQ(da->m_strTextI, "k1");
    EXPECT_EQ(da->m_strTextL, "SY");
    // These infos were not handed to a section or a worker, so the test frees them itself.
    for (CObject* o : picks) delete o;
    for (CObject* o : deliveries) delete o;

    // A section whose lines name no list frees the lists it was given.
    jm->m_listSectionLines[4].AddTail("WAIT,1");
    CObList p2{10}, d2{10};
    jm->BuildPickingInfoList(records, p2);
    jm->BuildDeliveryInfoList(records, d2);
    // The infos are deleted and both lists are emptied inside the call, so the test must not
    // delete them again afterwards.
    jm->EmitSectionForGroup(4, &records, &static_cast<CStringArrayObject*>(records.GetHead())->m_texts, &p2, &d2,
                            nullptr);
    EXPECT_TRUE(p2.IsEmpty());
    EXPECT_TRUE(d2.IsEmpty());
}

// ---- Pattern: the records of a request --------------------------------------------------------------------------

class PatternScriptTest : public PickingScriptTest {
protected:
    PHJM* jm = nullptr;
    // Kept as a member so that it lives as long as the test; the manager is given its address.
    CPickingPatternInfo pattern;
    void SetUp() override {
        PickingScriptTest::SetUp();
        jm = AddPicking("PJM", "");
        // Entry 0 the ID, entry 4 the continuous-work key.
        WriteLines(scratch.file("p.csv"), {"O1,x,x,x,A", "O2,x,x,x,B", "O3,x,x,x,C"});
    }
    // A unit of 0 works by the continuous-work key and 1 by the ID. An end of 1 turns repeat mode
    // on. The key lists are emptied before the file is loaded, since keys left from an earlier
    // Load would mix with the new ones and emptying later would drop those just read.
    void Load(int unit, int start, int end) {
        pattern.m_nProcessUnit = unit;
        pattern.m_nBatchStart = start;
        pattern.SetRepeatFlag(end);
        jm->SetPickingPattern(&pattern);
        jm->m_listGroupKeys.RemoveAll();
        jm->m_listIDKeys.RemoveAll();
        jm->m_listConsumedKeys.RemoveAll();
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still go
        // on.
        ASSERT_TRUE(jm->LoadBatchFile("p.csv"));
    }
    // Gives the IDs of the taken records in one string, or "none" if the call returned 0. With
    // takeHead 1 and an empty key the group key at the head of the list is used.
    std::string Take(int takeHead, const char* key, CJobInfo* request = nullptr) {
        CObList out{10};
        if (!jm->TakeRecordsForKey(out, key, &jm->m_listGroupKeys, takeHead, 0, request)) return "none";
        std::string ids;
        for (CObject* o : out) ids += static_cast<CStringArrayObject*>(o)->m_texts[0].str();
        return ids;
    }
};

TEST_F(PatternScriptTest, RepeatModeWorksTheKeysAgainAndAgain) {
    Load(0, 0, 1);
    std::string taken;
    for (int i = 0; i < 6; ++i) {
        taken += Take(1, "");
        EXPECT_FALSE(jm->m_listGroupKeys.IsEmpty());
    }
    // Three keys and six takes: after C the order begins again with A, and the key list was not
    // empty after any take.
    EXPECT_EQ(taken, "O1O2O3O1O2O3");

    // Batch start 1: each head take issues a request of the manager's own.
    Load(0, 1, 1);
    // Counted after Load, so that the difference shows only the request issued by the take.
    const int queued = jm->m_listJobRequests.GetCount();
    Take(1, "");
    ASSERT_EQ(jm->m_listJobRequests.GetCount(), queued + 1);
    EXPECT_EQ(static_cast<CJobInfo*>(jm->m_listJobRequests.GetTail())->m_strRequestDeviceName, "PJM");

    // Batch start 3: a key not among the keys does not start; in repeat mode a taken key stays.
    Load(0, 3, 1);
    CJobInfo request(jm, nullptr);
    EXPECT_EQ(jm->BuildPatternScript(nullptr, "Z", &request), 0);
    EXPECT_EQ(jm->BuildPatternScript(nullptr, "B", &request), 1);
    EXPECT_EQ(jm->BuildPatternScript(nullptr, "B", &request), 1);
    Load(0, 3, 0);
    // Without repeat mode the key is used up, so the second request for B is refused.
    EXPECT_EQ(jm->BuildPatternScript(nullptr, "B", &request), 1);
    EXPECT_EQ(jm->BuildPatternScript(nullptr, "B", &request), 0);

    // The ID unit never starts with batch start 3.
    Load(1, 3, 0);
    // O1 is an ID in the file, so the refusal comes from the combination of unit and batch start,
    // not from an unknown key.
    EXPECT_EQ(jm->BuildPatternScript(nullptr, "O1", &request), 0);
}

TEST_F(PatternScriptTest, AMergedRequestWritesItsTextsIntoTheRecordsOfItsGroups) {
    Load(0, 0, 0);
    jm->m_bPatternMultiJob = 1;
    CJobInfo merged(jm, nullptr);
    // Entries 18 to 21 carry the request's texts. They are written to the same positions of the
    // batch records.
    auto* s1 = Record({}, 22);
    s1->m_texts[18] = "REQ1";
    s1->m_texts[19] = "LOC1";
    s1->m_texts[20] = "LOAD1";
    s1->m_texts[21] = "RES1";
    auto* s2 = Record({}, 22);
    s2->m_texts[18] = "REQ2";
    merged.AddRecord(s1);
    merged.AddRecord(s2);
    CObList out{10};
    // One group is taken for each record of the request: two records take A and B in one call,
    // although takeHead is 1. The first request record goes to the records of A, the second to
    // those of B.
    ASSERT_EQ(jm->TakeRecordsForKey(out, "", &jm->m_listGroupKeys, 1, 0, &merged), 1);
    ASSERT_EQ(out.GetCount(), 2);
    const CStringArray& first = static_cast<CStringArrayObject*>(out.GetHead())->m_texts;
    // The line in the file has 5 entries; the record was lengthened to 22 to hold the texts.
    ASSERT_EQ(first.GetSize(), 22);
    EXPECT_EQ(first[18], "REQ1");
    EXPECT_EQ(first[21], "RES1");
    EXPECT_EQ(static_cast<CStringArrayObject*>(out.GetTail())->m_texts[18], "REQ2");
    EXPECT_EQ(Texts(jm->m_listGroupKeys), std::vector<std::string>{"C"});
    CObList none{10};
    // With the multi-job flag set, a call without a request takes nothing, even though the key C
    // is still waiting.
    EXPECT_EQ(jm->TakeRecordsForKey(none, "", &jm->m_listGroupKeys, 1, 0, nullptr), 0);
}

// ---- Pattern: the sections ---------------------------------------------------------------------------------------

TEST_F(PatternScriptTest, SectionsSortClearSelectAndGroupTheRecords) {
    // Column numbers in the pattern count from 1, entries in a record from 0: column 1 is entry 0,
    // the ID.
    pattern.m_nColID = 1;
    pattern.m_nColLocationA = 2;
    pattern.m_nColLocationAOrder = 3;
    jm->SetPickingPattern(&pattern);
    CObList records = Records({Record({"a", "X", "10"}, 5), Record({"b", "Y", "9"}, 5), Record({"c", "X", "10"}, 5)});
    CPickingPatternInfo& p = *jm->GetPickingPattern();
    // Section 0 groups by location, giving {a, c} for X and {b} for Y, so its line comes twice.
    // Section 2 sorts by the move order as a number, so 9 comes before 10; a and c are equal there
    // and keep their order.
    p.m_Sections[0].m_nArrangeRule = 2;
    p.m_Sections[2].m_nSortKey1 = 3;
    jm->m_listSectionLines[0].AddTail("SET_VALUE,@g,@@PickingInfoList");
    jm->m_listSectionLines[2].AddTail("GET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_ID,STRING,@@BFRecordDataI");
    // The section lines are added by hand, so the mark that section 0 names the picking list is
    // set by hand as well.
    jm->m_bSectionUsesPickingInfo[0] = 1;
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    jm->BuildPatternSections(&records, w, &p);
    EXPECT_EQ(Texts(jm->m_listJobCommands1),
              (std::vector<std::string>{"SET_VALUE,@g,@_PickingInfoList1", "SET_VALUE,@g,@_PickingInfoList2",
                                        "SET_VALUE,@_BFRecordDataI_6,b", "SET_VALUE,@_BFRecordDataI_7,a",
                                        "SET_VALUE,@_BFRecordDataI_8,c"}));
    auto* group = DynamicDownCast<CObListObject>(Variable(w, "@_PickingInfoList1"));
    ASSERT_NE(group, nullptr);
    std::vector<std::string> ids;
    for (CObject* o : group->m_objects) ids.push_back(static_cast<CPickingInfo*>(o)->m_strCaseID.str());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c"}));
    // Sections 3 to 9 without lines moved the counter on, 10 to 30 are not used.
    EXPECT_EQ(jm->m_nSectionCounter, 1 + 10 * 3 - 1);
}

TEST_F(PatternScriptTest, EachSectionStepAlone) {
    pattern.m_nColID = 1;
    pattern.m_nColLocationA = 2;
    pattern.m_nColLocationAOrder = 3;
    pattern.m_nColRenzokuSagyouKubun = 4;
    jm->SetPickingPattern(&pattern);
    CPickingPatternInfo& p = *jm->GetPickingPattern();
    // All steps below work on this one section, and its settings carry over from block to block,
    // so each block sets the fields it depends on.
    CPickingPatternSectionInfo& s = p.m_Sections[0];
    // Reads its elements as records, while groups expects lists of records. The casts are
    // unchecked, so the two must not be swapped.
    auto ids = [](const CObList& list) {
        std::string out;
        for (CObject* o : list) out += static_cast<CStringArrayObject*>(o)->m_texts[0].str();
        return out;
    };
    auto groups = [&](const CObList& list) {
        std::string out;
        for (CObject* g : list) out += "{" + ids(static_cast<CObListObject*>(g)->m_objects) + "}";
        return out;
    };
    using Step = void (PHJM::*)(CObList&, CObList&, CPickingPatternInfo*, int);
    // A data member cannot be named in a lambda capture, so the pointer is copied to a local
    // first.
    PHJM* manager = jm;
    auto run = [manager, &p](Step step, CObList& in, CObList& out) { (manager->*step)(in, out, &p, 0); };

    // ID, LOCATION_A, LOCATION_A_ORDER, RENZOKU.
    CObList orders = Records({Record({"1", "10", "10"}), Record({"2", "9", "9"})});
    CObList sorted{10};
    s.m_nSortKey1 = 5;  // location A as text: "10" before "9"
    run(&PHJM::SortBySectionKeys, orders, sorted);
    EXPECT_EQ(ids(sorted), "12");
    // Only the pointers are dropped; the records stay in owned and are sorted again.
    sorted.RemoveAll();
    s.m_nSortKey1 = 3;  // the move order as a number
    run(&PHJM::SortBySectionKeys, orders, sorted);
    EXPECT_EQ(ids(sorted), "21");

    CObList runs = Records({Record({"1", "", "", "A"}), Record({"2", "", "", "A"}), Record({"3", "", "", "B"}),
                            Record({"4", "", "", "A"})});
    CObList selected{10};
    s.m_nSortKey1 = 2;
    s.m_nSelectRule = 2;
    run(&PHJM::SelectRecordsBySection, runs, selected);
    // Rule 2 takes the first record of each run of equal keys. In A A B A the last A starts a new
    // run, so 1, 3 and 4 are selected. Rule 1 takes just the first record of all.
    EXPECT_EQ(ids(selected), "134");
    selected.RemoveAll();
    s.m_nSelectRule = 1;
    run(&PHJM::SelectRecordsBySection, runs, selected);
    EXPECT_EQ(ids(selected), "1");

    CObList blanks = Records({Record({"1", "  "}), Record({"2", "X"}), Record({"3"}), Record({"2", "X"})});
    CObList cleared{10};
    s.m_nClearRule = 1;
    run(&PHJM::ClearRecordsBySection, blanks, cleared);
    // Rule 1 drops records whose location is blank or missing, here 1 and 3, and keeps both copies
    // of 2. Rule 3 does the opposite: blank ones stay and the second copy of 2 goes.
    EXPECT_EQ(ids(cleared), "22");
    cleared.RemoveAll();
    s.m_nClearRule = 3;
    run(&PHJM::ClearRecordsBySection, blanks, cleared);
    EXPECT_EQ(ids(cleared), "123");

    CObList xs = Records({Record({"1", "X", "", "1"}), Record({"2", "X", "", "2"}), Record({"3", "X", "", "2"})});
    CObList grouped{10};
    s.m_nArrangeRule = 2;
    s.m_nSortKey1 = 2;
    run(&PHJM::GroupForSection, xs, grouped);
    // All three share location X, but the sort key 2 also splits by the continuous-work key: 1
    // stands alone, and 2 and 3 stay together.
    EXPECT_EQ(groups(grouped), "{1}{23}");
    // The group objects are new and belong to the test, unlike the records in them. They must be
    // deleted before RemoveAll, which would lose the pointers.
    for (CObject* g : grouped) delete g;
    grouped.RemoveAll();
    CObList xyx = Records({Record({"1", "X"}), Record({"2", "Y"}), Record({"3", "X"})});
    s.m_nSortKey1 = 0;
    run(&PHJM::GroupForSection, xyx, grouped);
    // Without a sort key only the location counts, and records need not be neighbours: 1 and 3
    // join across 2. The groups come in the order in which their locations first appear.
    EXPECT_EQ(groups(grouped), "{13}{2}");
    for (CObject* g : grouped) delete g;
}

} // namespace
