// The job request record: what each constructor fills, the copy, the keys written into its row,
// its archive layout at every stored version, and the requests devices send to the job managers
// linked to them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/JobRequests.h"
#include "logic/picking/PickingInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lets a test write a row as a literal list, which then goes to the functions that take a
// CStringArray.
CStringArray Texts(std::initializer_list<const char*> texts) {
    CStringArray out;
    for (const char* t : texts) out.Add(t);
    return out;
}

std::vector<std::string> TextsOf(const CStringArray& array) {
    std::vector<std::string> out;
    for (const CString& t : array) out.push_back(t.str());
    return out;
}

// Expects every entry to be a CStringArrayObject, as the cast is unchecked. The texts are copied
// out, so two lists compare by content even when their row objects differ.
std::vector<std::vector<std::string>> RowsOf(const CObList& rows) {
    std::vector<std::vector<std::string>> out;
    for (CObject* row : rows) out.push_back(TextsOf(static_cast<CStringArrayObject*>(row)->m_texts));
    return out;
}

// Takes the job without const because the same Serialize both writes and reads. Two records count
// as equal here when their bytes are.
Bytes Write(CJobInfo& job) {
    CArchive out;
    job.Serialize(out);
    return out.GetBuffer();
}

// A load L (barcode "B7") on a pallet (barcode "P3"), in a document.
class JobInfoTest : public ::testing::Test {
protected:
    CKorvexDoc doc;
    CGLPallet* pallet = nullptr;
    CGLBoxOfCarton* load = nullptr;

    // The load is not put on the pallet here, so each test decides whether it has a carrier. The
    // names are set after the elements join the document, so that the tests can expect exact
    // texts.
    void SetUp() override {
        pallet = new CGLPallet;
        doc.AddElement(pallet, TRUE);
        pallet->SetDeviceNameEx("PALLET_00001", FALSE);
        pallet->SetBarcode("P3");
        load = new CGLBoxOfCarton;
        doc.AddElement(load, TRUE);
        load->SetDeviceNameEx("L", FALSE);
        load->SetBarcode("B7");
        load->SetSequenceId("SEQ9");
    }
};

TEST_F(JobInfoTest, TheFullConstructorFillsItsFieldsAndTakesTheBarcodesOfTheLoadAndItsCarrier) {
    // Has to come before the constructor, which takes the barcodes at that moment.
    load->SetParent(pallet);
    CJobInfo job(pallet, load, "RQ1", "02-05-01", 3, "L", 7, "G2");
    EXPECT_EQ(job.m_strRequestDeviceName, "RQ1");
    EXPECT_EQ(job.m_strRequestLocation, "02-05-01");
    EXPECT_EQ(job.m_nJobType, 3);
    EXPECT_EQ(job.m_strTrueRequestDeviceName, "L");
    EXPECT_EQ(job.m_nJobPriority, 7);
    EXPECT_EQ(job.m_strJobRequestGroup, "G2");
    EXPECT_EQ(job.m_nRecordVersion, 14);
    EXPECT_EQ(job.m_strLoadBarcode, "B7");
    EXPECT_EQ(job.m_strParentBarcode, "P3");
    // Pointers to the fields let one loop check the texts for which the constructor has no
    // argument, without copying them.
    for (const CString* text : {&job.m_strBatchID, &job.m_strSplitKey, &job.m_strNote, &job.m_strLoadDestination,
                                &job.m_strPickingListNo, &job.m_strReserveDeviceName, &job.m_strProductCode})
        EXPECT_EQ(*text, "");
    for (const CString& target : job.m_strTargetDeviceName) EXPECT_EQ(target, "");
    EXPECT_EQ(job.m_pPickingInfoList, nullptr);
    EXPECT_EQ(job.m_pRecord, nullptr);
    EXPECT_EQ(job.m_pRecordList, nullptr);
    EXPECT_EQ(job.m_pPickingPattern, nullptr);
    EXPECT_TRUE(job.m_listObjects.IsEmpty());
    EXPECT_EQ(job.m_nQuantity, 0);
    EXPECT_EQ(job.m_nJobDetailType, 0);
    EXPECT_EQ(job.m_bHasRecordList, 0);

    load->SetParent(nullptr);
    // The pallet is still passed as the requesting device, yet its barcode stays out: the parent
    // barcode comes from what carries the load, not from the sender. The arguments left out give
    // job type 1.
    CJobInfo alone(pallet, load);
    EXPECT_EQ(alone.m_strLoadBarcode, "B7");
    EXPECT_EQ(alone.m_strParentBarcode, "");
    EXPECT_EQ(alone.m_nJobType, 1);
    // Without a device and a load there is nothing to take barcodes from, and both stay empty.
    CJobInfo none;
    EXPECT_EQ(none.m_strLoadBarcode, "");
    EXPECT_EQ(none.m_strParentBarcode, "");
    EXPECT_EQ(none.m_nJobPriority, 0);
}

TEST_F(JobInfoTest, EachLinkedManagerGetsItsOwnRequestAtTheBackOfItsQueue) {
    auto* first = new CGLJobManager;
    auto* second = new CGLJobManager;
    doc.AddElement(first, TRUE);
    doc.AddElement(second, TRUE);
    load->SetParent(pallet);
    // The order in which the links are made decides which manager counts as the first when only
    // one is asked.
    pallet->AddControlLink1("JobRequestConnect1", first);
    pallet->AddControlLink1("JobRequestConnect1", second);
    // A request of the same priority already queued shows that the new one goes behind it.
    auto* queued = new CJobInfo;
    queued->m_nJobPriority = 5;
    first->ReceiveJobRequest(queued, 0);

    // The result is the number of managers that got a request, one for each of the two links.
    EXPECT_EQ(SendJobRequestToManagers("JobRequestConnect1", pallet, load, 5, "GRP", TRUE), 2);
    // The first queue holds the earlier request and the new one, the second only the new one, so
    // the tail is the new request in both.
    ASSERT_EQ(first->m_listJobRequests.GetCount(), 2);
    ASSERT_EQ(second->m_listJobRequests.GetCount(), 1);
    for (CGLJobManager* manager : {first, second}) {
        const auto* job = static_cast<CJobInfo*>(manager->m_listJobRequests.GetTail());
        EXPECT_EQ(job->m_strRequestDeviceName, "PALLET_00001");
        // The call has no argument for a location, so the field stays empty; device and load names
        // come from the elements passed in.
        EXPECT_EQ(job->m_strRequestLocation, "");
        EXPECT_EQ(job->m_nJobType, 1);
        EXPECT_EQ(job->m_strTrueRequestDeviceName, "L");
        EXPECT_EQ(job->m_nJobPriority, 5);
        EXPECT_EQ(job->m_strJobRequestGroup, "GRP");
        // The batch id is the load's sequence id, SEQ9.
        EXPECT_EQ(job->m_strBatchID, "SEQ9");
        EXPECT_EQ(job->m_strLoadBarcode, "B7");
        EXPECT_EQ(job->m_strParentBarcode, "P3");
    }
    // Without the all flag only the first manager is asked.
    EXPECT_EQ(SendJobRequestToManagers("JobRequestConnect1", pallet, nullptr, 0, "", FALSE), 1);
    // The first queue grows from 2 to 3 while the second stays at 1, although both links are still
    // in place.
    EXPECT_EQ(first->m_listJobRequests.GetCount(), 3);
    EXPECT_EQ(second->m_listJobRequests.GetCount(), 1);
    // No load was given, so there is no sequence id to use as a batch id.
    EXPECT_EQ(static_cast<CJobInfo*>(first->m_listJobRequests.GetTail())->m_strBatchID, "");
}

// A record with every field set: two picking records, a row of four texts, a record list of two
// rows, a pattern and eight targets.
void FillEveryField(CJobInfo& job) {
    job.m_strSplitKey = "K";
    job.m_strRequestDeviceName = "RQ";
    job.m_strRequestLocation = "01-02-03";
    job.m_nJobType = 2;
    job.m_strBatchID = "X";
    job.m_strPickingListNo = "PL1";
    job.m_strLoadDestination = "D";
    job.m_strNote = "N";
    job.m_nJobPriority = 9;
    job.m_strTrueRequestDeviceName = "LOAD";
    job.m_strReserveDeviceName = "RES";
    job.m_strProductCode = "PC";
    // Eight different texts, T1 to T8, so that a target stored or read at the wrong index would
    // show.
    for (int i = 0; i < CJobInfo::kTargetCount; ++i) job.m_strTargetDeviceName[i] = FormatString("T%d", i + 1);
    job.m_strJobRequestGroup = "GRP";
    job.m_nQuantity = 12;
    job.m_nJobDetailType = 4;
    CObList infos;
    for (const char* location : {"A-1", "A-2"}) {
        auto* info = new CPickingInfo;
        info->m_strLocation = location;
        info->m_strSyouhinCode = "S1";
        info->m_nPickingCount = 3;
        info->m_fPickingTime = 1.5f;
        info->m_strShiwakeCode = "SW";
        infos.AddTail(info);
    }
    // The job copies the records, which is why the originals are deleted right after and stay the
    // caller's.
    job.CopyPickingInfoList(infos);
    for (CObject* info : infos) delete info;
    job.CopyRecord(Texts({"r1", "r2", "r3", "r4"}));
    job.AddRecordCopy(Texts({"a1", "a2"}));
    job.AddRecordCopy(Texts({"b1", "b2"}));
    job.m_pPickingPattern = std::make_unique<CPickingPatternInfo>();
    // A value other than the default, so that a pattern created but not filled on reading would be
    // noticed.
    job.m_pPickingPattern->SetRepeatFlag(1);
    // Set by hand because the flag is a field of its own: the copy test ends with rows in the list
    // and the flag at 0.
    job.m_bHasRecordList = 1;
    job.m_strParentBarcode = "P3";
    job.m_strLoadBarcode = "B7";
}

TEST(JobInfoRecord, ARecordWithEveryFieldReadsBackAndWritesTheSameBytes) {
    CJobInfo job;
    FillEveryField(job);
    const Bytes bytes = Write(job);
    CJobInfo back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // Comparing the bytes covers every stored field, including those not looked at one by one
    // below.
    EXPECT_EQ(Write(back), bytes);
    // It was "D" before writing. The bytes still match because the field never enters the record.
    EXPECT_EQ(back.m_strLoadDestination, "");  // the destination is not stored
    EXPECT_EQ(back.m_strBatchID, "X");
    EXPECT_EQ(back.m_strSplitKey, "K");
    EXPECT_EQ(back.m_strTargetDeviceName[7], "T8");
    ASSERT_NE(back.m_pPickingInfoList, nullptr);
    // The fatal checks stand before each use of a pointer, so a missing list ends the test instead
    // of crashing it.
    ASSERT_EQ(back.m_pPickingInfoList->GetCount(), 2);
    const auto* info = static_cast<CPickingInfo*>(back.m_pPickingInfoList->GetTail());
    EXPECT_EQ(info->m_strLocation, "A-2");
    // 1.5 is exact in binary, so plain equality is enough for this float.
    EXPECT_EQ(info->m_fPickingTime, 1.5f);
    EXPECT_EQ(info->m_strShiwakeCode, "SW");
    ASSERT_NE(back.m_pRecord, nullptr);
    EXPECT_EQ(TextsOf(back.m_pRecord->m_texts), (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
    ASSERT_NE(back.m_pRecordList, nullptr);
    EXPECT_EQ(RowsOf(*back.m_pRecordList),
              (std::vector<std::vector<std::string>>{{"a1", "a2"}, {"b1", "b2"}}));
    ASSERT_NE(back.m_pPickingPattern, nullptr);
    EXPECT_EQ(back.m_pPickingPattern->GetRepeatFlag(), 1);
    EXPECT_EQ(back.m_bHasRecordList, 1);
}

// The record's bytes item by item, for a record whose lists, row and pattern are absent.
TEST(JobInfoRecord, ARecordWithoutListsWritesTwoEmptyListsAndReadsBackWithAnEmptyPickingList) {
    CJobInfo job;
    job.m_strRequestDeviceName = "RQ";
    job.m_nJobType = 3;
    job.m_strTrueRequestDeviceName = "L";
    job.m_strTargetDeviceName[0] = "T1";
    job.m_strJobRequestGroup = "G";
    job.m_strBatchID = "B";
    job.m_strLoadBarcode = "B7";

    CArchive fixture;
    // Version, request device, location, job type, picking list number and note, in the order that
    // WriteCommonItems uses too.
    fixture << int32_t(14) << CString("RQ") << CString("") << int32_t(3) << CString("") << CString("");
    fixture.WriteCount(0);                                      // objects
    // The true request device, then reserve device, split key, product code and detail type, all
    // at their defaults after the first.
    fixture << CString("L") << CString("") << CString("") << CString("") << int32_t(0);
    fixture.WriteCount(0);                                      // picking records
    // A zero word takes the place of an absent object, here the row.
    fixture << uint16_t(0);                                     // no row
    fixture << int32_t(0);                                      // quantity
    fixture.WriteCount(0);                                      // record list
    fixture << CString("T1");
    // Eight targets are written whether set or not, so seven empty texts follow T1.
    for (int i = 1; i < 8; ++i) fixture << CString("");
    fixture << CString("G") << CString("B") << int32_t(0);     // group, batch id, no pattern
    fixture << int32_t(0) << CString("") << CString("B7");     // flag, parent and load barcodes
    EXPECT_EQ(Write(job), fixture.GetBuffer());

    CJobInfo back;
    CArchive in(fixture.GetBuffer());
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_NE(back.m_pPickingInfoList, nullptr);
    // An absent picking list does not survive the round trip as absent: it is written as a count
    // of 0 and comes back as an empty list. The record list is written the same way but comes back
    // as null, so code using a loaded job has to allow for both.
    EXPECT_TRUE(back.m_pPickingInfoList->IsEmpty());
    EXPECT_EQ(back.m_pRecordList, nullptr);
    EXPECT_EQ(back.m_pRecord, nullptr);
    EXPECT_EQ(back.m_strBatchID, "B");
}

// The items every version has: version, request device, location, job type, picking list number,
// note and an empty object list.
void WriteCommonItems(CArchive& ar, int version) {
    // The version stands first because it decides how much follows; what a version adds after
    // these items is written by the calling test.
    ar << int32_t(version) << CString("RQ") << CString("LOC") << int32_t(2) << CString("PL") << CString("NOTE");
    ar.WriteCount(0);
}

TEST(JobInfoRecord, AVersionOneRecordNamesTheElementItRefersToAndEndsThere) {
    CKorvexDoc doc;
    // A pallet will do here although it is named like a stock, since the record needs only the
    // name of the element.
    auto* stock = new CGLPallet;
    doc.AddElement(stock, TRUE);
    stock->SetDeviceNameEx("STOCK_00003", FALSE);

    CArchive fixture;
    // With the element already mapped, WriteObject below writes a reference to it and not the
    // element's whole record.
    fixture.MapObject(stock);  // the element's record came earlier in the model
    WriteCommonItems(fixture, 1);
    fixture.WriteObject(stock);
    fixture << int32_t(77);  // whatever follows belongs to the record's owner

    CJobInfo job;
    CArchive in(fixture.GetBuffer());
    // The reading archive keeps a map of its own, so the same element has to be registered in it,
    // in the same place, before the reference can be resolved.
    in.MapObject(stock);
    job.Serialize(in);
    // The old reference is turned into the name of the element, the form in which later versions
    // store it.
    EXPECT_EQ(job.m_strTrueRequestDeviceName, "STOCK_00003");
    EXPECT_EQ(job.m_strRequestDeviceName, "RQ");
    EXPECT_EQ(job.m_strRequestLocation, "LOC");
    EXPECT_EQ(job.m_nJobType, 2);
    EXPECT_EQ(job.m_strPickingListNo, "PL");
    EXPECT_EQ(job.m_strNote, "NOTE");
    EXPECT_EQ(job.m_nJobDetailType, 0);
    EXPECT_EQ(job.m_pPickingInfoList, nullptr);
    // A version 1 record carries no picking records at all, so the list stays null; a current
    // record with none gives an empty list instead.
    EXPECT_EQ(job.m_pRecordList, nullptr);
    // The stored 1 does not replace the job's own version, so a job loaded from an old record
    // still counts as version 14.
    EXPECT_EQ(job.m_nRecordVersion, 14);
    int32_t next = 0;
    in >> next;
    // Reading 77 proves that the job stopped at the end of its own items and left its owner's data
    // untouched.
    EXPECT_EQ(next, 77);
    EXPECT_TRUE(in.IsAtEnd());
}

TEST(JobInfoRecord, AVersionTenRecordHasTargetsAndGroupButNothingLater) {
    CArchive fixture;
    WriteCommonItems(fixture, 10);
    // The same five items as in the current layout, but with a value in each, so that two swapped
    // texts would show.
    fixture << CString("L") << CString("RES") << CString("K") << CString("PC") << int32_t(2);
    fixture.WriteCount(0);
    // No row, then a quantity of 6.
    fixture << uint16_t(0) << int32_t(6);
    fixture.WriteCount(0);
    for (int i = 1; i <= 8; ++i) fixture << FormatString("T%d", i);
    // The group is the last item of version 10; batch id, pattern, flag and barcodes are expected
    // at their defaults below.
    fixture << CString("G10");

    CJobInfo job;
    CArchive in(fixture.GetBuffer());
    job.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(job.m_strTargetDeviceName[i], FormatString("T%d", i + 1));
    EXPECT_EQ(job.m_strJobRequestGroup, "G10");
    EXPECT_EQ(job.m_strReserveDeviceName, "RES");
    EXPECT_EQ(job.m_strSplitKey, "K");
    EXPECT_EQ(job.m_nJobDetailType, 2);
    EXPECT_EQ(job.m_nQuantity, 6);
    EXPECT_EQ(job.m_strBatchID, "");
    EXPECT_EQ(job.m_pPickingPattern, nullptr);
    EXPECT_EQ(job.m_bHasRecordList, 0);
    EXPECT_EQ(job.m_strParentBarcode, "");
    EXPECT_EQ(job.m_strLoadBarcode, "");
}

TEST(JobInfoRecord, ACopySharesNothingAndLeavesBatchIdDestinationAndFlagAtTheirDefaults) {
    CJobInfo job;
    FillEveryField(job);
    // Gives the source an object, so that the empty list of the copy shows it was left out and not
    // merely empty from the start.
    job.m_listObjects.AddTail(new CPickingInfo);
    CJobInfo copy(job);
    EXPECT_EQ(copy.m_strSplitKey, "K");
    EXPECT_EQ(copy.m_strNote, "N");
    EXPECT_EQ(copy.m_nQuantity, 12);
    EXPECT_EQ(copy.m_nJobDetailType, 4);
    EXPECT_EQ(copy.m_strLoadBarcode, "B7");
    EXPECT_EQ(copy.m_strParentBarcode, "P3");
    EXPECT_EQ(copy.m_strTargetDeviceName[3], "T4");
    // The source has "X", "D" and 1 in these three fields. Whoever copies a job and needs them has
    // to carry them over separately.
    EXPECT_EQ(copy.m_strBatchID, "");
    EXPECT_EQ(copy.m_strLoadDestination, "");
    EXPECT_EQ(copy.m_bHasRecordList, 0);
    EXPECT_TRUE(copy.m_listObjects.IsEmpty());

    ASSERT_NE(copy.m_pPickingInfoList, nullptr);
    ASSERT_EQ(copy.m_pPickingInfoList->GetCount(), 2);
    EXPECT_NE(copy.m_pPickingInfoList.get(), job.m_pPickingInfoList.get());
    // Not only the list but its records are separate objects, so changing or freeing one job
    // leaves the other's records alone.
    EXPECT_NE(copy.m_pPickingInfoList->GetHead(), job.m_pPickingInfoList->GetHead());
    EXPECT_EQ(static_cast<CPickingInfo*>(copy.m_pPickingInfoList->GetHead())->m_strLocation, "A-1");
    ASSERT_NE(copy.m_pRecord, nullptr);
    EXPECT_NE(copy.m_pRecord.get(), job.m_pRecord.get());
    EXPECT_EQ(TextsOf(copy.m_pRecord->m_texts), TextsOf(job.m_pRecord->m_texts));
    ASSERT_NE(copy.m_pRecordList, nullptr);
    EXPECT_NE(copy.m_pRecordList->GetHead(), job.m_pRecordList->GetHead());
    EXPECT_EQ(RowsOf(*copy.m_pRecordList), RowsOf(*job.m_pRecordList));
    ASSERT_NE(copy.m_pPickingPattern, nullptr);
    EXPECT_NE(copy.m_pPickingPattern.get(), job.m_pPickingPattern.get());
    EXPECT_EQ(copy.m_pPickingPattern->GetRepeatFlag(), 1);

    // A source without lists, row or pattern gives none.
    CJobInfo bare;
    CJobInfo bareCopy(bare);
    EXPECT_EQ(bareCopy.m_pPickingInfoList, nullptr);
    EXPECT_EQ(bareCopy.m_pRecord, nullptr);
    // Null stays null in a copy, unlike in the archive, where an absent picking list returns as an
    // empty one.
    EXPECT_EQ(bareCopy.m_pRecordList, nullptr);
    EXPECT_EQ(bareCopy.m_pPickingPattern, nullptr);
}

TEST(JobInfoRecord, TheKeysGoIntoTheRowColumnsTheMapNamesAndColumnsOutsideTheRowAreLeftAlone) {
    struct Case {
        int location;  // map entry 19
        std::vector<int> changed;
    };
    // Column 5 lies inside the 20 texts of the row; -1 and 25 lie outside, and then only the
    // request device in column 2 and the true device in column 7 are written.
    const Case cases[] = {{5, {2, 5, 7}}, {-1, {2, 7}}, {25, {2, 7}}};
    for (const Case& c : cases) {
        CJobInfo job;
        job.m_strRequestDeviceName = "REQ";
        job.m_strRequestLocation = "LOC";
        job.m_strTrueRequestDeviceName = "TRUE";
        job.m_strReserveDeviceName = "RES";
        CStringArray row;
        for (int i = 0; i < 20; ++i) row.Add(FormatString("c%d", i));
        job.CopyRecord(row);
        int map[kPickingColumnCount];
        // Every entry starts as a valid column, so a write through any entry other than 18 to 21
        // would change a text and be caught by the check over all columns.
        for (int i = 0; i < kPickingColumnCount; ++i) map[i] = i;
        map[18] = 2;
        map[19] = c.location;
        map[20] = 7;
        // The last text has index 19, so 20 is the first column outside. The reserve device RES
        // may neither appear in the row nor make it grow.
        map[21] = 20;  // past the row's last text
        job.WriteKeysToRecord(map);
        ASSERT_EQ(job.m_pRecord->m_texts.GetSize(), 20);
        for (int i = 0; i < 20; ++i) {
            CString expected = FormatString("c%d", i);
            if (i == 2) expected = "REQ";
            if (i == 5 && c.location == 5) expected = "LOC";
            if (i == 7) expected = "TRUE";
            EXPECT_EQ(job.m_pRecord->m_texts[i], expected) << "column " << i << ", location column " << c.location;
        }
    }
    // Without a row the call has to do nothing, even though the zeroed map names column 0 for
    // every key; it must not create one.
    CJobInfo rowless;
    int map[kPickingColumnCount] = {};
    rowless.WriteKeysToRecord(map);
    EXPECT_EQ(rowless.m_pRecord, nullptr);
}

TEST(JobInfoRecord, TheListOperationsOwnWhatTheyAreGiven) {
    CJobInfo job;
    // The object is handed over as it is and freed by the job, while AddRecordCopy takes the texts
    // and makes its own row. The first call also creates the list, which is null until then.
    job.AddRecord(new CStringArrayObject(Texts({"x"})));
    job.AddRecordCopy(Texts({"y"}));
    EXPECT_EQ(RowsOf(*job.m_pRecordList), (std::vector<std::vector<std::string>>{{"x"}, {"y"}}));
    CObList given;
    given.AddTail(new CStringArrayObject(Texts({"z"})));
    // The adopted rows take the place of x and y instead of following them.
    job.AdoptRecordList(given);
    EXPECT_EQ(RowsOf(*job.m_pRecordList), (std::vector<std::vector<std::string>>{{"z"}}));
    // The given list still points to the row but no longer owns it, so nothing may delete the row
    // through that list.
    EXPECT_EQ(job.m_pRecordList->GetHead(), given.GetHead());  // the row itself, now the record's
    // Source and target are the same list here, so the copies have to be made before the old rows
    // are freed.
    job.CopyRecordList(*job.m_pRecordList);
    EXPECT_EQ(RowsOf(*job.m_pRecordList), (std::vector<std::vector<std::string>>{{"z"}}));
    job.FreeRecordList();
    // Freed means null, the same state as before the first row was added, not an empty list.
    EXPECT_EQ(job.m_pRecordList, nullptr);

    job.SetRecord(new CStringArrayObject(Texts({"a", "b", "c"})));
    // Overwrites from the front and leaves the rest: d replaces a, while b and c stay, because a
    // shorter source does not shrink the row.
    job.CopyRecord(Texts({"d"}));  // copied over the row's first text
    EXPECT_EQ(TextsOf(job.m_pRecord->m_texts), (std::vector<std::string>{"d", "b", "c"}));
    // Null is a valid argument and leaves the job without a row.
    job.SetRecord(nullptr);
    EXPECT_EQ(job.m_pRecord, nullptr);
    job.SetProductCode("P1");
    EXPECT_EQ(job.GetProductCode(), "P1");
}

}  // namespace
