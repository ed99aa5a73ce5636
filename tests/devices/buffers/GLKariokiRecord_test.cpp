// The temporary-placement area's record: the current version round trip, and files of versions 8,
// 1 and 20 assembled field by field after the element's part.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/ScratchDir.h"
#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/stations/StationRecordSupport.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Writes areas to bytes or to a model file, reads them back into new areas and compares the
// values. An old record is built in two steps: ElementPart writes the base class's values, then
// WriteCommonPart and the test itself add the area's own. Reading goes by position, so a value
// left out or moved shifts everything behind it.
class KariokiRecordTest : public ::testing::Test {
protected:
    // With Ctrl held a new area keeps its built-in values and leaves the settings file alone, so
    // the numbers expected in the tests do not depend on a file.
    KariokiRecordTest() { ui.SetKeyHeld(UiKey::Control, true); }
    ~KariokiRecordTest() override { doc.OnCloseDocument(); }

    // The returned pointer is borrowed: the area is handed to the document, and no test deletes
    // it.
    CGLKarioki* Area(const char* name, int number) {
        auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, name, number, &doc);
        doc.AddElement(area, TRUE);
        return area;
    }
    // The element's part of the record of an area, then the area's own values of an old version.
    std::vector<uint8_t> ElementPart(CGLKarioki& area) {
        CArchive out;
        out.m_pDocument = &doc;
        out.m_bVersionHeader = true;
        // The qualified call skips the area's own override, so the bytes end where the area's
        // version number would begin.
        area.CGLElement::Serialize(out);
        return out.TakeBuffer();
    }
    static void Append(std::vector<uint8_t>& bytes, CArchive& tail) {
        const std::vector<uint8_t> more = tail.TakeBuffer();
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    // Values 2 .. 7 of every version: limit, the legacy running state, the kinds, the flags and
    // directions, the frame.
    static void WriteCommonPart(CArchive& ar, int version, int kinds, const float legacy[8]) {
        // With six kinds this part has 2 + 8 + 36 + 6 + 9 = 61 values of four bytes, or 244 bytes.
        // The casts fix the width of what is written.
        ar << int32_t(version) << int32_t(1);
        for (int i = 0; i < 8; ++i) ar << legacy[i];
        // Each kind gets the same six numbers. In the version 8 test the 2 comes back as the job
        // manager entry "2" and the 3 as the reserve target index.
        for (int k = 0; k < kinds; ++k) ar << int32_t(1) << int32_t(2) << int32_t(1) << int32_t(3) << int32_t(0) << int32_t(0);
        for (int i = 0; i < 6; ++i) ar << int32_t(i == 0 ? 0 : 1);  // rearrange 0, take from head and directions 1
        // Counting up from 0 gives each slot its own value: slot 8 must come back as 8.0, so a
        // shift by one place shows.
        for (int i = 0; i < 9; ++i) ar << float(i);
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Stands after ui, which it refers to, and before doc. Members are destroyed in reverse order,
    // so the document goes while the headless host is still in place.
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
};

TEST_F(KariokiRecordTest, TheCurrentRecordKeepsEveryValueAndSavesTheSameBytes) {
    CGLKarioki* area = Area("KARIOKI_00001", 1);
    area->SetLimitFlag(1);
    // Kind 6 is switched off and has an empty job manager list by default, so these entries can
    // come back only if the record holds the seventh kind. Two entries also show that a whole list
    // is kept, not one index.
    area->m_bJobRequestEnabled[6] = 1;
    area->m_JobManagerIndexList[6].AddTail("0");
    area->m_JobManagerIndexList[6].AddTail("2");
    area->m_nReserveTargetIndex[3] = 4;
    area->m_bBulkReserve[5] = 1;
    area->m_bPickingRequest[6] = 1;
    area->m_nMaxReserveCount = 7;
    area->m_strJobRequestGroup = "G1";
    area->m_CommandSenderList.AddTail("OP");
    area->m_strWorkArea = "A1";
    area->m_strWorkType = "FULL_CASE_ONLY";
    area->m_nMinReserveCount = 3;
    area->m_CommandQueue.AddTail("CMD2");
    area->m_strCurrentCommand = "CMD1";
    area->m_strBatchProcessId = "B9";
    area->m_fOutputPositionAdjust = 0.25f;
    area->m_bSkipPendingLoads = 1;
    area->m_RecorderLoadNames.AddTail("PALLET_1");
    area->m_fYGap = 0.1f;
    // The built-in value is 1, so a record that lost this flag would bring back 1 and fail the
    // check below.
    area->m_bHoseiOfDestination = 0;
    area->m_strDataFileName = "codes.csv";
    area->SetDataTableEntry("S1", "D1");
    area->m_nArrangeDirection = 5;
    area->m_bShowArrangeDirection = 1;
    area->m_bAutoIDSet = 1;
    // Comes after the direction is set and before the first load arrives, so the loads are placed
    // with the values given above.
    area->SetupArrange();
    // Two loads placed: the running state goes on after reading.
    for (int i = 0; i < 2; ++i) {
        auto* box = new CDummyBox;
        box->SetDimensions(0.5f, 0.5f, 0.5f);
        area->AcceptLoad(box);
    }
    // The version is the first value behind the element's part. It is below 256, so its low byte,
    // found at that offset, is the whole number.
    EXPECT_EQ(StationRecordOf(*area, doc)[ElementRecordSize(*area, doc)], 22);
    // As an object of a file, so that the loads' references to the area are resolved.
    auto write = [this](CGLKarioki* e) {
        CArchive out;
        out.m_pDocument = &doc;
        out.m_bVersionHeader = true;
        out.WriteObject(e);
        return out.TakeBuffer();
    };
    const std::vector<uint8_t> bytes = write(area);
    CArchive in(bytes);
    in.m_pDocument = &doc;
    in.m_bVersionHeader = true;
    // The area read back is not added to the document, so the test owns it. It is deleted at the
    // end of the test body, before the fixture closes the document.
    std::unique_ptr<CGLKarioki> owned(in.ReadObjectOf<CGLKarioki>());
    CGLKarioki* copy = owned.get();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildList()->GetCount(), 2);
    // The parent has to be the new area. A reference still leading to the original would pass a
    // mere null check.
    EXPECT_EQ(static_cast<CGLElement*>(copy->GetChildList()->GetHead())->GetParent(), copy);
    EXPECT_EQ(copy->GetLimitFlag(), 1);
    EXPECT_EQ(copy->m_JobManagerIndexList[6].GetCount(), 2);
    EXPECT_EQ(copy->m_JobManagerIndexList[6].GetTail(), "2");
    EXPECT_EQ(copy->m_nReserveTargetIndex[3], 4);
    EXPECT_EQ(copy->m_bBulkReserve[5], 1);
    EXPECT_EQ(copy->m_bPickingRequest[6], 1);
    EXPECT_EQ(copy->GetLimit(), 7);
    EXPECT_EQ(copy->GetJobText(), "G1");
    EXPECT_TRUE(copy->HasCommandSender("OP"));
    EXPECT_EQ(copy->GetLocationText(), "A1");
    EXPECT_EQ(copy->GetWorkType(), "FULL_CASE_ONLY");
    EXPECT_EQ(copy->GetMinReserveCount(), 3);
    EXPECT_EQ(copy->m_strCurrentCommand, "CMD1");
    EXPECT_EQ(copy->m_strBatchProcessId, "B9");
    EXPECT_FLOAT_EQ(copy->m_fOutputPositionAdjust, 0.25f);
    EXPECT_EQ(copy->m_bSkipPendingLoads, 1);
    EXPECT_FLOAT_EQ(copy->GetYGap(), 0.1f);
    EXPECT_EQ(copy->GetHoseiOfDestination(), 0);
    EXPECT_EQ(copy->GetDataFileNameText(), "codes.csv");
    CString destination;
    EXPECT_TRUE(copy->LookupDataKey("S1", destination));
    EXPECT_EQ(copy->m_nArrangeDirection, 5);
    EXPECT_EQ(copy->GetShowArrangeDirection(), 1);
    EXPECT_EQ(copy->GetAutoIDSet(), 1);
    // Bound again to the reader, its list and its direction; placing goes on beside the loads.
    CKariokiArrange& a = copy->GetArrange();
    EXPECT_EQ(a.GetOwner(), copy);
    EXPECT_EQ(a.GetList(), copy->GetChildList());
    EXPECT_EQ(a.GetDirection(), 5);
    // Compared with the original's cursor instead of fixed numbers, so the check does not depend
    // on how far two boxes of 0.5 move it.
    EXPECT_FLOAT_EQ(a.GetCursorZ(), area->GetArrange().GetCursorZ());
    EXPECT_FLOAT_EQ(a.GetCursorX(), area->GetArrange().GetCursorX());
    // Saved again: the same bytes.
    EXPECT_EQ(write(copy), bytes);
}

TEST_F(KariokiRecordTest, AModelFileBindsTheSecondLinksAndTheLoadsAgain) {
    CGLKarioki* area = Area("KARIOKI_00001", 1);
    CGLKarioki* linked = Area("KARIOKI_00002", 2);
    // Just the first area's map gets an entry here. The last link check expects the opened second
    // area to know the first as well, so the link must come back in both directions.
    area->GetNamedLinks2().SetAt(linked->GetName(), linked);
    auto* box = new CDummyBox;
    box->SetDimensions(0.5f, 0.5f, 0.5f);
    // CountReservedMarks goes by this flag, so the count of 1 after opening shows that the load's
    // flag went through the file.
    box->SetMarkFlag(1);
    area->AcceptLoad(box);
    ASSERT_TRUE(doc.OnSaveDocument(scratch.file("karioki.emu")));
    CKorvexDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(scratch.file("karioki.emu")));
    // The cast gives null both for a name that was not found and for an element of another class,
    // so the assertion below covers both cases.
    auto* copy = dynamic_cast<CGLKarioki*>(opened.FindElementByName("KARIOKI_00001"));
    auto* other = dynamic_cast<CGLKarioki*>(opened.FindElementByName("KARIOKI_00002"));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(other, nullptr);
    void* found = nullptr;
    ASSERT_TRUE(copy->GetNamedLinks2().Lookup("KARIOKI_00002", found));
    EXPECT_EQ(found, other);
    EXPECT_TRUE(other->GetNamedLinks2().Lookup("KARIOKI_00001", found));
    EXPECT_EQ(found, copy);
    ASSERT_EQ(copy->GetChildList()->GetCount(), 1);
    EXPECT_EQ(copy->CountReservedMarks(), 1);
    EXPECT_EQ(copy->GetArrange().GetOwner(), copy);
    // The fixture closes its own document only, so this second one is closed here.
    opened.OnCloseDocument();
}

TEST_F(KariokiRecordTest, AVersionEightRecordHoldsSixKindsWithOneJobManagerEach) {
    CGLKarioki* source = Area("KARIOKI_00001", 1);
    std::vector<uint8_t> bytes = ElementPart(*source);
    CArchive tail;
    // The first three values and the next three add up to the built-in size: 0.1 + 2.9 = 3.0 long,
    // 0.0 + 1.0 = 1.0 high, 0.2 + 5.8 = 6.0 wide.
    const float legacy[8] = {0.1f, 0.0f, 0.2f, 2.9f, 1.0f, 5.8f, 0.0f, 0.0f};
    WriteCommonPart(tail, 8, 6, legacy);
    tail << int32_t(5) << int32_t(2);                        // reservation maximum, free places
    tail << 0.5f << 0.6f << 0.7f << int32_t(0);              // default place, full
    tail << CString("G8");                                   // job request group
    tail << int32_t(1);                                      // batch ids
    // Just kind 2 is set, so a flag read into the wrong kind is noticed.
    for (int k = 0; k < 6; ++k) tail << int32_t(k == 2 ? 1 : 0);  // bulk reservations
    // The list is stored as a count followed by its strings, so the count must match the number of
    // names written after it.
    tail.WriteCount(1);
    tail << CString("SENDER");
    tail << CString("AREA8") << CString("TYPE8") << int32_t(4);
    Append(bytes, tail);

    CGLKarioki* area = Area("KARIOKI_00002", 2);
    size_t consumed = 0;
    ReadStationRecord(*area, bytes, doc, &consumed);
    // Equal sizes mean that the reader took every value of version 8 and did not go on to look for
    // values of later versions.
    EXPECT_EQ(consumed, bytes.size());
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(area->m_bJobRequestEnabled[k], 1);
        ASSERT_EQ(area->m_JobManagerIndexList[k].GetCount(), 1);
        // The single number 2 of the old record becomes a list with the one text entry "2".
        EXPECT_EQ(area->m_JobManagerIndexList[k].GetHead(), "2");
        EXPECT_EQ(area->m_nReserveTargetIndex[k], 3);
        EXPECT_EQ(area->m_bReserveBySize[k], 0);
        EXPECT_EQ(area->m_bBulkReserve[k], k == 2 ? 1 : 0);
    }
    // Kind 6 keeps what Init gave it.
    EXPECT_EQ(area->m_bJobRequestEnabled[6], 0);
    EXPECT_TRUE(area->m_JobManagerIndexList[6].IsEmpty());
    EXPECT_EQ(area->m_bReserveBySize[6], 1);
    EXPECT_EQ(area->m_bReserveByBarcode[6], 1);
    EXPECT_EQ(area->GetRearrange(), 0);
    EXPECT_EQ(area->m_bTakeFromHead, 1);
    EXPECT_FLOAT_EQ(area->m_fAxisPoints[8], 8.0f);
    EXPECT_EQ(area->m_nFreePlaceCount, 2);
    EXPECT_FLOAT_EQ(area->GetChildWidth(), 0.6f);
    EXPECT_EQ(area->GetJobText(), "G8");
    EXPECT_TRUE(area->HasCommandSender("SENDER"));
    EXPECT_EQ(area->GetWorkType(), "TYPE8");
    EXPECT_EQ(area->GetMinReserveCount(), 4);
    // Values of later versions keep their built-in values.
    EXPECT_FLOAT_EQ(area->GetXGap(), 0.02f);
    EXPECT_EQ(area->GetHoseiOfDestination(), 1);
    EXPECT_EQ(area->m_bPickingRequest[0], 0);
    // Saved again, the record is of the current version.
    EXPECT_EQ(StationRecordOf(*area, doc)[ElementRecordSize(*area, doc)], 22);
}

TEST_F(KariokiRecordTest, AVersionOneRecordCountsItsFreePlacesAndATwentyGoesOnFromTheLegacyState) {
    CGLKarioki* source = Area("KARIOKI_00001", 1);
    // Gap flags 1, 0, 1 come with mark flags 0, 1, 0. Counting gaps gives 2 and counting marks
    // gives 1, so the result tells which flag was counted.
    for (int gap : {1, 0, 1}) {
        auto* box = new CDummyBox;
        box->SetGapFlag(gap);
        box->SetMarkFlag(1 - gap);
        // Goes straight into the child list, past AcceptLoad, so nothing is placed or put in
        // another order.
        source->GetChildList()->AddTail(box);
    }
    std::vector<uint8_t> bytes = ElementPart(*source);
    CArchive tail;
    const float legacy[8] = {0.1f, 0.0f, 0.2f, 2.9f, 1.0f, 5.8f, 0.0f, 0.0f};
    // Version 1 ends with the common part. It has no stored number of free places, so the count
    // must come from the loads in the element's part.
    WriteCommonPart(tail, 1, 6, legacy);
    Append(bytes, tail);
    CGLKarioki* area = Area("KARIOKI_00002", 2);
    ReadStationRecord(*area, bytes, doc);
    EXPECT_EQ(area->GetChildList()->GetCount(), 3);
    EXPECT_EQ(area->m_nFreePlaceCount, 2);

    // Version 20: the current record without the arrangement and the automatic id, and the
    // arrangement's running state from the legacy values.
    CGLKarioki* twenty = Area("KARIOKI_00003", 3);
    twenty->m_fLegacyCursorX = 1.1f, twenty->m_fLegacyCursorY = 0.0f, twenty->m_fLegacyCursorZ = 0.2f;
    twenty->m_fLegacyRestX = 1.8f, twenty->m_fLegacyRestY = 1.0f, twenty->m_fLegacyRestZ = 5.8f;
    twenty->m_fLegacyRowWidth = 0.5f;
    twenty->GetChildList()->AddTail(new CDummyBox);  // a placed load: the placing does not restart
    std::vector<uint8_t> current = StationRecordOf(*twenty, doc);
    const size_t at = ElementRecordSize(*twenty, doc);
    // Cuts 4 + 4 + 44 + 4 = 56 bytes off the end. A change to the end of the current record has to
    // be followed here, or the size check below fails.
    current.resize(current.size() - (4 + 4 + 44 + 4));
    // Overwriting one byte is enough, since 22 and 20 both fit in the low byte of the version.
    current[at] = 20;
    CGLKarioki* read = Area("KARIOKI_00004", 4);
    size_t consumed = 0;
    ReadStationRecord(*read, current, doc, &consumed);
    EXPECT_EQ(consumed, current.size());
    CKariokiArrange& a = read->GetArrange();
    EXPECT_FLOAT_EQ(a.GetCursorX(), 1.1f);
    EXPECT_FLOAT_EQ(a.GetRestX(), 1.8f);
    // The next load placed goes on from there: its near face at the legacy cursor. (Taken in, it
    // would lay everything out again from the corner.)
    auto* box = new CDummyBox;
    box->SetDimensions(0.4f, 0.4f, 0.2f);
    ASSERT_EQ(read->PlaceAndAdopt(box), 1);
    // The cursor at 1.1 plus half the box, 0.2, is measured from the area's end. Taking off half
    // of the length 3.0 gives the position from its middle: -0.2.
    EXPECT_FLOAT_EQ(box->GetX(), 1.1f + 0.2f - 1.5f);
}

}  // namespace
