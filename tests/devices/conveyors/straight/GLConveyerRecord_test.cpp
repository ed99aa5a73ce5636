/*
 * Checks that conveyor records of successive layout versions are read into the right members, and
 * that a current record survives writing and reading unchanged. OldRecord builds the bytes of an
 * older version by hand, and Read passes them to SerializeOwnRecord and expects nothing to be left
 * over. Write goes through Serialize instead, which puts the base element's record in front.
 * Further tests expect an exception for damaged bytes, and only the base record in files without
 * the version header.
 */
#include <algorithm>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/Message.h"
#include "fw/Archive.h"
#include "fw/StringArrayObject.h"

namespace {

// Writes the fields of a conveyor record of version v, field by field, with distinct values; the
// fields of later versions are left out as the record layout gates them.
std::vector<uint8_t> OldRecord(int v, const std::vector<uint32_t>& oldPassControl = {}) {
    CArchive ar;
    ar << int32_t(v);
    // Versions below 10 alone carry these two values, so every later field sits 8 bytes further on
    // in them than in newer records.
    if (v < 10) ar << 0.5f << int32_t(4);  // speed, old form code 4 (chain)
    ar << int32_t(0);                      // legs
    ar << int32_t(0) << int32_t(0);        // no report subscriptions, no second messages
    if (v > 1) ar << int32_t(1) << -90.0f;
    if (v > 2) ar << int32_t(1) << 0.7f << int32_t(2) << 45.0f;
    if (v > 3) ar << int32_t(3);
    if (v > 4) ar << 0.25f;
    if (v > 5) ar << CString("JG");
    if (v > 6) ar << CString("CH") << int32_t(5);
    if (v > 7) ar << CString("LC");
    if (v > 8) ar << int32_t(1);
    if (v > 9) {
        ar << int32_t(2) << int32_t(1) << int32_t(1) << int32_t(3) << int32_t(1) << 0.5f;
        // Version 11 is therefore version 10 without these four bytes.
        if (v == 10) ar << int32_t(777);  // the value of that version only
        ar << 0.05f;
    }
    // No field is gated on version 12, so versions 12 and 13 have the same layout and differ only
    // in how the reader treats the third colour.
    if (v > 11) ar << int32_t(2) << int32_t(4);
    if (v > 13) ar << int32_t(1);
    if (v > 14) ar << int32_t(1) << int32_t(2) << 1.0f << 2.0f << 3.0f;
    if (v > 15) ar << int32_t(1);
    if (v > 16) ar << CString("AREA-1");
    if (v > 17) ar << int32_t(1) << 0.125f;
    if (v > 18) {
        ar << 20.0f << int32_t(1);
        ar << int32_t(1) << int32_t(1) << int32_t(0) << 2.5f << 20.0f;  // the timer's record
    }
    if (v > 19) ar << int32_t(1);
    // Tested for equality, not with a lower bound: this counted list belongs to version 21 alone.
    // The current version 22 is not built here; the tests get it by writing a conveyor.
    if (v == 21) {
        ar.WriteCount(uint32_t(oldPassControl.size()));
        for (uint32_t x : oldPassControl) ar << x;
    }
    return ar.TakeBuffer();
}

class ConveyorRecordTest : public ConveyorTest {
protected:
    // Calls SerializeOwnRecord because OldRecord's bytes hold no base element part. The end check
    // catches a reader that takes too few bytes for the version, even when the members a test
    // looks at happen to be right.
    void Read(CGLConveyer& c, std::vector<uint8_t> bytes) {
        CArchive in(std::move(bytes));
        c.SerializeOwnRecord(in);
        EXPECT_TRUE(in.IsAtEnd());
    }
    static std::vector<uint8_t> Write(CGLConveyer& c) {
        CArchive out;
        c.Serialize(out);
        return out.TakeBuffer();
    }
};

TEST_F(ConveyorRecordTest, Version9CarriesSpeedAndOldForm) {
    CGLConveyer c;
    Read(c, OldRecord(9));
    EXPECT_FLOAT_EQ(c.GetSpeed(), 0.5f);
    // The old form code 4 is split on reading: form becomes 0 and form2 becomes 1.
    EXPECT_EQ(c.GetForm2(), 1);
    EXPECT_EQ(c.GetForm(), 0);
    EXPECT_EQ(c.GetLegs(), 0);
    EXPECT_EQ(c.GetInputRotation(), 1);
    EXPECT_FLOAT_EQ(c.GetCutLength(), 0.25f);
    EXPECT_EQ(c.GetChuteNo(), CString("CH"));
    EXPECT_EQ(c.GetFullCount(), 5);
    EXPECT_EQ(c.GetLoadCode(), CString("LC"));
    EXPECT_EQ(c.GetCutLengthMode(), 1);
    EXPECT_FLOAT_EQ(c.GetGap(), 0.03f);  // not in the record yet
    // Records before version 13 get the old full-load colour.
    EXPECT_FLOAT_EQ(c.GetColor3Red(), 0.8f);
    EXPECT_FLOAT_EQ(c.GetColor3Green(), 0.0f);
}

TEST_F(ConveyorRecordTest, OldFormCodes) {
    // Code 2 stays in form, 4 and 5 move to form2 as 1 and 2, and 7 leaves both at 0.
    struct {
        int code, form, form2;
    } cases[] = {{2, 2, 0}, {4, 0, 1}, {5, 0, 2}, {7, 0, 0}};
    for (const auto& k : cases) {
        std::vector<uint8_t> bytes = OldRecord(1);
        // Version and speed fill bytes 0 to 7, so byte 8 is the low byte of the code; the other
        // three are already zero, as the code written was 4.
        bytes[8] = uint8_t(k.code);  // the old form code follows the version and the speed
        CGLConveyer c;
        Read(c, bytes);
        EXPECT_EQ(c.GetForm(), k.form) << k.code;
        EXPECT_EQ(c.GetForm2(), k.form2) << k.code;
    }
}

TEST_F(ConveyorRecordTest, Version10SkipsOneValueBeforeTheGap) {
    CGLConveyer c;
    Read(c, OldRecord(10));
    // If the 777 were not skipped, its bits would be read as the gap and four bytes would be left
    // over.
    EXPECT_FLOAT_EQ(c.GetGap(), 0.05f);
    EXPECT_EQ(c.GetForm2(), 2);
    EXPECT_EQ(c.GetBoxCountDef(), 3);
    EXPECT_EQ(c.GetCallCount(), 1);  // not in the record yet
}

TEST_F(ConveyorRecordTest, Version13KeepsColour3) {
    CGLConveyer c;
    // Set before reading, so that a reader that forced the old 0.8 red on version 13 would be
    // noticed.
    c.SetColor3(0.1f, 0.2f, 0.3f);
    Read(c, OldRecord(13));
    EXPECT_FLOAT_EQ(c.GetColor3Red(), 0.1f);
    EXPECT_EQ(c.GetCallCount(), 4);
    EXPECT_EQ(c.GetCallCountMode(), 0);
}

TEST_F(ConveyorRecordTest, Version21OldPassControl) {
    CGLConveyer c;
    // The four old values become pass control 1 and a single condition of three texts, with the 3
    // carried over as its second text.
    Read(c, OldRecord(21, {1, 0, 3, 0}));
    EXPECT_EQ(c.GetPassControl(), 1);
    ASSERT_EQ(c.GetPassConditions().GetCount(), 1);
    const CStringArray& entry = static_cast<CStringArrayObject*>(c.GetPassConditions().GetHead())->m_texts;
    ASSERT_EQ(entry.GetSize(), 3);
    EXPECT_EQ(entry[0], CString("USE_BUNKI"));
    EXPECT_EQ(entry[1], CString("3"));
    EXPECT_EQ(entry[2], CString("0 的时侯，通过"));
    EXPECT_TRUE(c.IsReversed());
    EXPECT_EQ(c.GetLocationText(), CString("AREA-1"));

    CGLConveyer stop;
    // Here the result is 4 alone, without the 1 that the first list gave.
    Read(stop, OldRecord(21, {0, 0, 1, 1}));
    EXPECT_EQ(stop.GetPassControl(), 4);
}

TEST_F(ConveyorRecordTest, CurrentRecordRoundTripsByteForByte) {
    CGLConveyer c;
    Read(c, OldRecord(20));
    c.SetPassControl(3);
    c.AddPassCondition("USE_DEST", "A*", "一致的时侯，通过");
    c.AddPassCondition("USE_BUNKI", "2", "0 的时侯，通过");
    auto* subscription = new CMessage;
    subscription->SetCommand("SetReportEvent");
    c.GetReportEvents().AddTail(subscription);
    const std::vector<uint8_t> first = Write(c);

    CGLConveyer back;
    {
        CArchive in(first);
        back.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
    }
    // Comparing whole buffers also covers the fields that have no check of their own below.
    EXPECT_EQ(Write(back), first);
    EXPECT_EQ(back.GetPassControl(), 3);
    EXPECT_EQ(back.GetPassConditions().GetCount(), 2);
    ASSERT_EQ(back.GetReportEvents().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(back.GetReportEvents().GetHead())->GetCommand(), CString("SetReportEvent"));
    EXPECT_FLOAT_EQ(back.GetCarryLength(), 0.125f);
    // The conveyor was filled from a version 20 record, yet what it writes is version 22.
    EXPECT_EQ(back.GetRecordVersion(), 22);
}

TEST_F(ConveyorRecordTest, DamagedRecordsAreRefused) {
    // A pass-condition entry of an unknown class, and a message count beyond the record.
    CArchive out;
    CGLConveyer c;
    c.AddPassCondition("USE_DEST", "A", "x");
    c.SerializeOwnRecord(out);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    std::vector<uint8_t> wrongClass = bytes;
    const std::string name = "CStringArray";
    auto at = std::search(wrongClass.begin(), wrongClass.end(), name.begin(), name.end());
    ASSERT_NE(at, wrongClass.end());
    // Eight letters and four zeros replace exactly the twelve characters found, so the bytes after
    // them keep their places and only the class name is wrong.
    std::copy_n("CMessage\0\0\0\0", 12, at);
    CGLConveyer r1;
    CArchive in1(wrongClass);
    EXPECT_THROW(r1.SerializeOwnRecord(in1), CArchiveException);

    std::vector<uint8_t> bigCount = bytes;
    // A current record has no speed or old form code, so the count follows the version and the
    // legs at byte 8. Setting two bytes turns the count of 0 into 65535.
    bigCount.at(8) = 0xFF;  // the number of report subscriptions
    bigCount.at(9) = 0xFF;
    CGLConveyer r2;
    CArchive in2(bigCount);
    EXPECT_THROW(r2.SerializeOwnRecord(in2), CArchiveException);
}

}  // namespace

namespace {

// A document reading or writing a file without the version header.
struct LegacyDocument {
    CKorvexDoc doc;
    LegacyDocument() {
        doc.SetVersionHeader(FALSE);
        doc.SetFileVersion(1);
    }
    // The archive keeps a pointer to doc, so the LegacyDocument must outlive each archive attached
    // to it.
    void Attach(CArchive& ar) {
        ar.m_pDocument = &doc;
        ar.m_bVersionHeader = false;
    }
};

} // namespace

TEST_F(ConveyorRecordTest, FilesWithoutTheVersionHeaderHoldOnlyTheElementsLegacyRecord) {
    LegacyDocument legacy;
    CGLConveyer& c = *AddConveyor("CONV_1");
    c.SetCutLength(0.4f);
    CArchive out;
    legacy.Attach(out);
    c.Serialize(out);
    CArchive base;
    legacy.Attach(base);
    // The qualified call bypasses the conveyor's override and writes the base part alone; equal
    // buffers then prove that Serialize added nothing to it.
    c.CGLElement::Serialize(base);
    EXPECT_EQ(out.GetBuffer(), base.GetBuffer());

    // Reading takes the element's record and leaves the conveyor's own fields at their defaults.
    CGLConveyer loaded;
    CArchive in(out.GetBuffer());
    legacy.Attach(in);
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetName(), CString("CONV_1"));
    // Compared with a fresh conveyor, so the test holds if the default changes, as long as it is
    // not the 0.4 set above.
    EXPECT_FLOAT_EQ(loaded.GetCutLength(), CGLConveyer().GetCutLength());

    // The same conveyor through a current document carries its own record after the base.
    CArchive current;
    current.m_pDocument = &m_doc;
    c.Serialize(current);
    EXPECT_GT(current.GetBuffer().size(), base.GetBuffer().size());
    CGLConveyer again;
    CArchive in2(current.GetBuffer());
    in2.m_pDocument = &m_doc;
    again.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    EXPECT_FLOAT_EQ(again.GetCutLength(), 0.4f);
}
