// Files written here open in the Windows program: every element record keeps its written layout
// and version whatever this program keeps beyond it, and what it keeps goes into the block at the
// file's end, which brings it back when the model is opened here.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/WrittenRecordVersion.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBox.h"
#include "custom/qelvorin/GLShippingControlerForQelvorin.h"
#include "custom/qelvorin/ShippingData.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr char kBlockTag[16] = "Korvex own data";

// The version an element's record writes after the element part.
int WrittenVersion(CKorvexDoc& doc, CGLElement* e) { return WrittenRecordVersions(doc, e).second; }

// Where the block begins in a model file's bytes, or npos.
size_t BlockStart(const std::vector<uint8_t>& bytes) {
    for (size_t at = bytes.size() >= sizeof kBlockTag ? bytes.size() - sizeof kBlockTag + 1 : 0; at-- > 0;)
        if (std::memcmp(bytes.data() + at, kBlockTag, sizeof kBlockTag) == 0) return at;
    return std::string::npos;
}

struct Case {
    const char* name;
    int writtenVersion;
    // Makes the element with the state that its record has no field for.
    std::function<CGLElement*()> make;
    // Checks an element read back (kept: from a file with the block; else from one without).
    std::function<void(CGLElement*, bool kept)> check;
};

std::vector<Case> Cases() {
    auto line = [](std::initializer_list<const char*> texts) {
        auto* l = new COrderLine;
        for (const char* t : texts) l->m_texts.Add(CString(t));
        return l;
    };
    return {
        {"CGLInputSection", 11, [] {
             auto* s = new CGLInputSection;
             s->SetProcessTime(7.5f);
             return s;
         },
         [](CGLElement* e, bool kept) {
             EXPECT_FLOAT_EQ(static_cast<CGLInputSection*>(e)->GetProcessTime(), kept ? 7.5f : 2.0f);
         }},
        {"CGLOutputSection", 9, [] {
             auto* s = new CGLOutputSection;
             s->SetProcessTime(6.0f);
             return s;
         },
         [](CGLElement* e, bool kept) {
             EXPECT_FLOAT_EQ(static_cast<CGLOutputSection*>(e)->GetProcessTime(), kept ? 6.0f : 2.0f);
         }},
        {"CGLIOSection", 4, [] {
             auto* s = new CGLIOSection;
             s->SetProcessTime(5.0f);
             return s;
         },
         [](CGLElement* e, bool kept) {
             EXPECT_FLOAT_EQ(static_cast<CGLIOSection*>(e)->GetProcessTime(), kept ? 5.0f : 2.0f);
         }},
        {"CGLPalletSource", 24, [line] {
             auto* s = new CGLPalletSource;
             s->GetOrderRecords().AddTail(line({"O1", "L1", "B1"}));
             s->GetOrderRecords().AddTail(line({"O2", "L2", "B2"}));
             return s;
         },
         [](CGLElement* e, bool kept) {
             CObList& lines = static_cast<CGLPalletSource*>(e)->GetOrderRecords();
             ASSERT_EQ(lines.GetCount(), kept ? 2 : 0);
             if (kept) {
                 EXPECT_EQ(static_cast<COrderLine*>(lines.GetTail())->m_texts.GetAt(2), "B2");
             }
         }},
        {"CPradolBox", 1, [] {
             auto* b = new CPradolBox;
             b->SetPerCase(3);
             b->SetAreaCode("A-7");
             b->SetShiwakeCode2("BATCH-2");
             return b;
         },
         [](CGLElement* e, bool kept) {
             auto* b = static_cast<CPradolBox*>(e);
             EXPECT_EQ(b->GetBatchNo(), kept ? "BATCH-2" : "UNKNOWN");
         }},
        {"CGLInstructionListMan", 49, [] {
             auto* w = new CGLInstructionListMan;
             w->m_strCaseRefDeviceName = "CASES";
             w->m_bBaraSizeFlag = 1;
             w->m_strShippingCartonType = "ORICON";
             w->m_strShippingProductInfo = "P-17";
             return w;
         },
         [](CGLElement* e, bool kept) {
             auto* w = static_cast<CGLInstructionListMan*>(e);
             EXPECT_EQ(w->m_strCaseRefDeviceName, kept ? "CASES" : "");
             EXPECT_EQ(w->m_bBaraSizeFlag, kept ? 1 : 0);
             EXPECT_EQ(w->m_strShippingCartonType, kept ? "ORICON" : "");
             EXPECT_EQ(w->m_strShippingProductInfo, kept ? "P-17" : "");
         }},
        {"CGLShippingControlerForQelvorin", 5, [] {
             auto* c = new CGLShippingControlerForQelvorin;
             c->GetWorkList(CGLShippingControlerForQelvorin::kFree)->AddTail(new CShippingData("LOT-9", 4, 0));
             c->GetWorkList(CGLShippingControlerForQelvorin::kDirect2)->AddTail(new CShippingData("LOT-3", 1, 0));
             return c;
         },
         [](CGLElement* e, bool kept) {
             auto* c = static_cast<CGLShippingControlerForQelvorin*>(e);
             auto* free = c->GetWorkList(CGLShippingControlerForQelvorin::kFree);
             ASSERT_EQ(free->GetCount(), 1);
             EXPECT_EQ(free->GetHead()->m_strLot, kept ? "LOT-9" : "");
             EXPECT_EQ(free->GetHead()->m_nQuantity, kept ? 4 : 0);
             auto* direct2 = c->GetWorkList(CGLShippingControlerForQelvorin::kDirect2);
             ASSERT_EQ(direct2->GetCount(), 1);
             EXPECT_EQ(direct2->GetHead()->m_strLot, kept ? "LOT-3" : "");
         }},
    };
}

class RecordsInWindowsLayout : public ::testing::Test {
protected:
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    std::vector<uint8_t> SaveModelWith(CKorvexDoc& doc, const Case& c) {
        CGLElement* e = c.make();
        doc.AddElement(e, TRUE);
        e->SetDeviceNameEx("DEVICE", FALSE);
        return doc.SaveToBytes();
    }
};

// Each record, with the state it has no field for, is written in its version; the model reopens
// with that state from the block, and written again gives the same bytes.
TEST_F(RecordsInWindowsLayout, ExtrasTravelInTheBlockAndTheRecordKeepsItsVersion) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        CKorvexDoc doc;
        const std::vector<uint8_t> bytes = SaveModelWith(doc, c);
        CGLElement* original = doc.FindElementByName("DEVICE");
        ASSERT_TRUE(original);
        EXPECT_STREQ(original->GetRuntimeClass()->m_lpszClassName, c.name);
        EXPECT_EQ(WrittenVersion(doc, original), c.writtenVersion);
        ASSERT_NE(BlockStart(bytes), std::string::npos);

        CKorvexDoc reopened;
        ASSERT_TRUE(reopened.LoadFromBytes(bytes)) << reopened.GetLoadError().c_str();
        CGLElement* back = reopened.FindElementByName("DEVICE");
        ASSERT_TRUE(back);
        c.check(back, true);
        EXPECT_EQ(WrittenVersion(reopened, back), c.writtenVersion);
        EXPECT_EQ(reopened.SaveToBytes(), bytes);
        reopened.OnCloseDocument();
        doc.OnCloseDocument();
    }
}

// The file the Windows program reads is the same file without the block: it opens here too, its
// records keep the defaults for what they do not hold, and it is written back byte for byte.
TEST_F(RecordsInWindowsLayout, AFileWithoutTheBlockOpensAndIsWrittenBackAsItWas) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        CKorvexDoc doc;
        std::vector<uint8_t> bytes = SaveModelWith(doc, c);
        const size_t block = BlockStart(bytes);
        ASSERT_NE(block, std::string::npos);
        bytes.resize(block);
        CKorvexDoc windows;
        ASSERT_TRUE(windows.LoadFromBytes(bytes)) << windows.GetLoadError().c_str();
        CGLElement* back = windows.FindElementByName("DEVICE");
        ASSERT_TRUE(back);
        c.check(back, false);
        EXPECT_EQ(windows.SaveToBytes(), bytes);
        windows.OnCloseDocument();
        doc.OnCloseDocument();
    }
}

// A block whose bytes were changed, or one cut short, is damage: the model is refused with a
// message that names the block; bytes after the list that are no block stay damage too.
TEST_F(RecordsInWindowsLayout, ADamagedBlockIsRefused) {
    CKorvexDoc doc;
    const std::vector<uint8_t> bytes = SaveModelWith(doc, Cases()[0]);
    const size_t block = BlockStart(bytes);
    ASSERT_NE(block, std::string::npos);
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
        const char* message;
    };
    const Damage damages[] = {
        {"a changed byte", [&](std::vector<uint8_t>& b) { b[b.size() - 6] ^= 0x40; }, "checksum"},
        {"cut short", [&](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }, "own fields"},
        {"another version", [&](std::vector<uint8_t>& b) { b[block + sizeof kBlockTag] = 9; }, "own fields"},
        {"bytes after it", [&](std::vector<uint8_t>& b) { b.push_back(0); }, "bytes follow"},
        {"no block", [&](std::vector<uint8_t>& b) { b[block] = 'X'; }, "bytes follow"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> damaged = bytes;
        d.apply(damaged);
        CKorvexDoc read;
        EXPECT_FALSE(read.LoadFromBytes(damaged));
        EXPECT_NE(std::string(read.GetLoadError().c_str()).find(d.message), std::string::npos)
            << read.GetLoadError().c_str();
        read.OnCloseDocument();
    }
    doc.OnCloseDocument();
}

// Records of the versions earlier saves of this program wrote (the same layout, a higher version,
// then what is now kept in the block) still read whole, and are written back in their version.
TEST_F(RecordsInWindowsLayout, RecordsOfEarlierSavesStillRead) {
    struct Earlier {
        size_t caseIndex;
        int version;
        // What followed the record (sections: nothing; they kept the time in the element part).
        std::function<void(CArchive&)> tail;
        std::function<void(CGLElement*)> prepare;
        // What the earlier record held, where it is less than the block holds now.
        std::function<void(CGLElement*)> check;
    };
    const std::vector<Case> cases = Cases();
    const Earlier earlier[] = {
        {0, 12, [](CArchive&) {}, [](CGLElement* e) { e->SetHoldTime(7.5f); }, nullptr},
        {1, 10, [](CArchive&) {}, [](CGLElement* e) { e->SetHoldTime(6.0f); }, nullptr},
        {2, 5, [](CArchive&) {}, [](CGLElement* e) { e->SetHoldTime(5.0f); }, nullptr},
        {3, 25,
         [](CArchive& ar) {
             ar.WriteCount(2);
             for (const char* barcode : {"B1", "B2"}) {
                 ar.WriteCount(3);
                 ar << CString("O") << CString("L") << CString(barcode);
             }
         },
         nullptr, nullptr},
        {4, 2,
         [](CArchive& ar) {
             ar << int32_t(3) << CString("BATCH-2") << CString("A-7") << CString("UNKNOWN") << CString("UNKNOWN")
                << CString("UNKNOWN");
         },
         nullptr, nullptr},
        {5, 50, [](CArchive& ar) { ar << CString("CASES") << int32_t(1); }, nullptr,
         [](CGLElement* e) {
             auto* w = static_cast<CGLInstructionListMan*>(e);
             EXPECT_EQ(w->m_strCaseRefDeviceName, "CASES");
             EXPECT_EQ(w->m_bBaraSizeFlag, 1);
         }},
    };
    for (const Earlier& old : earlier) {
        const Case& c = cases[old.caseIndex];
        SCOPED_TRACE(c.name);
        CKorvexDoc doc;
        CGLElement* e = c.make();
        doc.AddElement(e, TRUE);
        e->SetDeviceNameEx("DEVICE", FALSE);
        if (old.prepare) old.prepare(e);
        // The record as written now, without the block: its version patched, the old tail added.
        CArchive now, elementPart;
        now.m_pDocument = elementPart.m_pDocument = &doc;
        now.WriteObject(e);
        elementPart.MapObject(e);
        e->CGLElement::Serialize(elementPart);
        std::vector<uint8_t> bytes = now.TakeBuffer();
        const size_t at = 6 + std::strlen(c.name) + elementPart.GetBuffer().size();
        ASSERT_LT(at + 4, bytes.size());
        const int32_t version = old.version;
        std::memcpy(bytes.data() + at, &version, sizeof version);
        CArchive tail;
        old.tail(tail);
        bytes.insert(bytes.end(), tail.GetBuffer().begin(), tail.GetBuffer().end());
        doc.OnCloseDocument();

        CKorvexDoc read;
        CArchive in(bytes);
        in.m_pDocument = &read;
        auto* back = static_cast<CGLElement*>(in.ReadObject(RUNTIME_CLASS(CGLElement)));
        ASSERT_TRUE(back);
        EXPECT_TRUE(in.IsAtEnd());
        read.AddElement(back, TRUE);
        if (old.check) old.check(back);
        else c.check(back, true);
        EXPECT_EQ(WrittenVersion(read, back), c.writtenVersion);
        read.OnCloseDocument();
    }
}

// Every record whose version follows the element part writes the version its layout gives, also
// for a device fresh from its factory.
TEST_F(RecordsInWindowsLayout, RecordsWriteTheirVersion) {
    const struct {
        const char* cls;
        int version;
    } records[] = {
        {"CGLPalletIDManager", 2},     {"CGLPartSink", 3},           {"CGLPartSource", 11},
        {"CGLFromFilePartSource", 2},  {"CGLCrossConveyer", 4},      {"CGLCrossConveyer2", 3},
        {"CGLLRMergeConveyer", 5},     {"CGLSectionConveyer", 5},    {"CGLRack", 21},
        {"CGLStock", 17},              {"CGLCar", 9},                {"CGLLinearTrackSystem", 14},
        {"CGLLinearTrack", 3},         {"CGLRobot", 2},              {"CGLHoistCrane", 5},
        {"CGLTraverser", 4},           {"CGLShooter", 6},            {"CGLInTrack", 3},            {"CPradolPickingController", 3},
        {"CGLKVTSorterController", 11}, {"CGLFerrowKarioki", 3},     {"CGLFerrowSocketDevice", 2},
        {"CGLPallet", 21},             {"CGLPalletSource", 24},      {"CGLInputSection", 11},
        {"CGLOutputSection", 9},       {"CGLIOSection", 4},          {"CGLStockProductSource", 1},
        {"CPradolBox", 1},             {"CGLInstructionListMan", 49}, {"CGLShippingControlerForQelvorin", 5},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.cls);
        const CRuntimeClass* cls = CRuntimeClass::FromName(r.cls);
        ASSERT_TRUE(cls);
        CKorvexDoc doc;
        auto* e = DynamicDownCast<CGLElement>(cls->CreateObject());
        ASSERT_TRUE(e);
        doc.AddElement(e, TRUE);
        EXPECT_EQ(WrittenVersion(doc, e), r.version);
        doc.OnCloseDocument();
    }
}

// Copy and paste carry the block in the element stream: a pasted section keeps its process time.
TEST_F(RecordsInWindowsLayout, APastedDeviceKeepsWhatTheBlockCarries) {
    CKorvexDoc doc;
    SaveModelWith(doc, Cases()[0]);
    CGLElement* section = doc.FindElementByName("DEVICE");
    doc.SelectElement(section);
    CArchive stream;
    stream.m_pDocument = &doc;
    doc.CopySelection(stream);
    ASSERT_NE(BlockStart(stream.GetBuffer()), std::string::npos);

    CKorvexDoc target;
    CArchive in(stream.GetBuffer());
    in.m_pDocument = &target;
    target.MergeArchive(in, FALSE);
    ASSERT_EQ(target.GetModelList().GetCount(), 1);
    auto* pasted = DynamicDownCast<CGLInputSection>(target.GetModelList().GetHead());
    ASSERT_TRUE(pasted);
    EXPECT_FLOAT_EQ(pasted->GetProcessTime(), 7.5f);
    target.OnCloseDocument();
    doc.OnCloseDocument();
}

} // namespace
