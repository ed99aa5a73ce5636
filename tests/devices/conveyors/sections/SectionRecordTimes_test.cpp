// The records of the crane I/O, input and output sections: the record has no field for the
// process time, which travels in the block at the file's end; a record of the Windows program runs
// with the time the section was made with and keeps its element part's float as read. Records of
// earlier saves of this program (one version higher) held the time in that float. A section's entry
// space is half its length from the moment it is made, so that a new or resized section reads back
// to the bytes it was written with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLIOSection3.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "fw/Archive.h"
#include "fw/RecordExtras.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// A section class: how a bare one (as the object factory makes it) and a placed one are made, and
// the last record version of the Windows program.
struct SectionClass {
    const char* name;
    std::function<CGLElement*()> bare;
    std::function<CGLElement*(CKorvexDoc*)> placed;
    int windowsVersion;
};

const SectionClass kTimedClasses[] = {
    {"CGLIOSection", [] { return new CGLIOSection; },
     [](CKorvexDoc* d) { return new CGLIOSection(1.0f, 0.0f, 2.0f, "IOSECTION_00001", 1, d, nullptr); }, 4},
    {"CGLInputSection", [] { return new CGLInputSection; },
     [](CKorvexDoc* d) { return new CGLInputSection(1.0f, 0.0f, 2.0f, "INPUT_00001", 1, d, nullptr); }, 11},
    {"CGLOutputSection", [] { return new CGLOutputSection; },
     [](CKorvexDoc* d) { return new CGLOutputSection(1.0f, 0.0f, 2.0f, "OUTPUT_00001", 1, d, nullptr); }, 9},
};

float ProcessTimeOf(CGLElement* e) { return static_cast<CInOutputSectionCommon*>(e)->GetProcessTime(); }
void SetProcessTimeOf(CGLElement* e, float t) { static_cast<CInOutputSectionCommon*>(e)->SetProcessTime(t); }

// The record without the class tag, as Serialize writes it.
std::vector<uint8_t> RecordOf(CGLElement& e, CKorvexDoc* doc) {
    CArchive out;
    out.m_pDocument = doc;
    e.Serialize(out);
    return out.TakeBuffer();
}

// The record with its section version replaced: the int right after the element part.
std::vector<uint8_t> WithVersion(CGLElement& e, CKorvexDoc* doc, int version) {
    std::vector<uint8_t> bytes = RecordOf(e, doc);
    CArchive elementPart;
    elementPart.m_pDocument = doc;
    e.CGLElement::Serialize(elementPart);
    const size_t at = elementPart.GetBuffer().size();
    const int32_t v = version;
    std::memcpy(bytes.data() + at, &v, sizeof v);
    return bytes;
}

// Reads the record into a bare section of the class.
std::unique_ptr<CGLElement> ReadRecord(const SectionClass& c, const std::vector<uint8_t>& bytes, CKorvexDoc* doc) {
    std::unique_ptr<CGLElement> read(c.bare());
    CArchive in(bytes);
    in.m_pDocument = doc;
    read->Serialize(in);
    read->SetDocument(nullptr);
    return read;
}

class SectionRecordTimes : public InOutSectionFixture {
protected:
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
};

}  // namespace

TEST_F(SectionRecordTimes, TheProcessTimeTravelsInTheBlockAndTheElementFloatStaysAsRead) {
    doc.SetVersionHeader(TRUE);
    for (const SectionClass& c : kTimedClasses) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CGLElement> written(c.bare());
        // The Windows program's record: its element float whatever that program left there.
        written->SetHoldTime(7.5f);
        const std::vector<uint8_t> windows = RecordOf(*written, &doc);
        EXPECT_EQ(windows, WithVersion(*written, &doc, c.windowsVersion));
        std::unique_ptr<CGLElement> read = ReadRecord(c, windows, &doc);
        EXPECT_FLOAT_EQ(ProcessTimeOf(read.get()), 2.0f);
        EXPECT_FLOAT_EQ(read->GetHoldTime(), 7.5f);
        EXPECT_EQ(RecordOf(*read, &doc), windows);
        // With the block the section's time comes back, 0 included.
        for (float saved : {7.5f, 0.0f}) {
            SetProcessTimeOf(written.get(), saved);
            std::vector<uint8_t> bytes;
            {
                CArchive out;
                out.m_pDocument = &doc;
                fw::RecordExtrasBlock extras(out);
                written->Serialize(out);
                extras.Write();
                bytes = out.TakeBuffer();
            }
            std::unique_ptr<CGLElement> back(c.bare());
            CArchive in(bytes);
            in.m_pDocument = &doc;
            fw::RecordExtrasBlock extras(in);
            back->Serialize(in);
            EXPECT_TRUE(extras.Read());
            EXPECT_TRUE(in.IsAtEnd());
            extras.Apply();
            back->SetDocument(nullptr);
            EXPECT_FLOAT_EQ(ProcessTimeOf(back.get()), saved);
            EXPECT_EQ(RecordOf(*back, &doc), windows);
        }
        // An earlier save of this program kept the time in the element's float.
        written->SetHoldTime(4.0f);
        read = ReadRecord(c, WithVersion(*written, &doc, c.windowsVersion + 1), &doc);
        EXPECT_FLOAT_EQ(ProcessTimeOf(read.get()), 4.0f);
        EXPECT_EQ(RecordOf(*read, &doc), RecordOf(*written, &doc));
    }
}

TEST_F(SectionRecordTimes, FilesWithoutTheModelHeaderHoldNoProcessTime) {
    doc.SetVersionHeader(FALSE);
    for (const SectionClass& c : kTimedClasses) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CGLElement> written(c.bare());
        SetProcessTimeOf(written.get(), 0.0f);
        EXPECT_FLOAT_EQ(ProcessTimeOf(ReadRecord(c, RecordOf(*written, &doc), &doc).get()), 2.0f);
    }
    doc.SetVersionHeader(TRUE);
}

// An output section read from the Windows program's record holds its load for 2.0 s, not 0.
TEST_F(SectionRecordTimes, AnOutputSectionOfTheWindowsProgramsRecordRestsTwoSeconds) {
    doc.SetVersionHeader(TRUE);
    CGLOutputSection written;
    written.SetProcessTime(0.0f);
    const std::vector<uint8_t> bytes = WithVersion(written, &doc, 9);
    auto* section = new CGLOutputSection;
    {
        CArchive in(bytes);
        in.m_pDocument = &doc;
        section->Serialize(in);
    }
    Add(section, "OUTPUT_00001");
    auto* station = Add(new WaitingCarrier, "STATION_1");
    section->SetParent(station);
    struct Next : CGLElement {
        bool IsSteppable() override { return false; }
        float GetEntrySpace(CGLElement*, CGLElement*) override { return 5.0f; }
        BOOL AcceptLoad(CGLElement* load) override {
            load->SetParent(this);
            taken = load;
            return 1;
        }
        CGLElement* taken = nullptr;
    };
    auto* next = Add(new Next, "NEXT");
    section->SetNextDevice(next);
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX_1")));
    int left = 0;
    for (int step = 1; step <= 20 && !left; ++step) {
        section->UpdateStep(0.25f, FALSE, nullptr);
        if (next->taken) left = step;
    }
    EXPECT_EQ(left, 8);
}

TEST_F(SectionRecordTimes, ANewOrResizedSectionKeepsItsBytesOverTwoReopenings) {
    doc.SetVersionHeader(TRUE);
    std::vector<SectionClass> classes(std::begin(kTimedClasses), std::end(kTimedClasses));
    classes.push_back({"CGLIOSection2", [] { return new CGLIOSection2; },
                       [](CKorvexDoc* d) { return new CGLIOSection2(1.0f, 0.0f, 2.0f, "IOSECTION2_00001", 1, d); }, 0});
    classes.push_back({"CGLIOSection3", [] { return new CGLIOSection3; },
                       [](CKorvexDoc* d) { return new CGLIOSection3(1.0f, 0.0f, 2.0f, "IOSECTION3_00001", 1, d); }, 0});
    for (const SectionClass& c : classes) {
        for (float length : {0.0f, 2.4f}) {
            SCOPED_TRACE(std::string(c.name) + (length > 0.0f ? " resized" : " new"));
            for (bool bare : {false, true}) {
                std::unique_ptr<CGLElement> made(bare ? c.bare() : c.placed(&doc));
                if (length > 0.0f) made->SetLength(length);
                const std::vector<uint8_t> first = RecordOf(*made, &doc);
                std::unique_ptr<CGLElement> once = ReadRecord(c, first, &doc);
                std::unique_ptr<CGLElement> twice = ReadRecord(c, RecordOf(*once, &doc), &doc);
                EXPECT_EQ(RecordOf(*once, &doc), first) << (bare ? "bare" : "placed");
                EXPECT_EQ(RecordOf(*twice, &doc), first) << (bare ? "bare" : "placed");
                made->SetDocument(nullptr);
            }
        }
    }
}
