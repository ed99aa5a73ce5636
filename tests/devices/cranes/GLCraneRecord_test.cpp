// The stacker crane's defaults, copy and model-file record: the current record byte for byte, the
// version gates of older records, the layout of files without the model header, and a full
// crane (pallets, queued work, a disabled cell, markers) written, read and written again.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CraneTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/HostProgram.h"
#include "common/ModelFileFixture.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/GLEditLocationBox.h"
#include "fw/Archive.h"

namespace {

// The crane's own values that a fixture varies; the rest are the defaults.
struct CraneValues {
    int bays = 10, levels = 5;
    int storageOrder = 0;
    int craneNo = 1;
    int bankStart = 1;
    int rows = 2, columns = 10;
    CString area;
    // One byte per cell: 2 banks * 10 bays * 5 levels = 100. A test that changes the bays or
    // levels must resize this too if its record version includes the status block.
    std::vector<uint8_t> status = std::vector<uint8_t>(100, 0);
    float colour1[3] = {0, 0, 0}, colour2[3] = {0, 0, 0}, colour3[3] = {0, 0, 0};  // old blocks: blue, green, red
};

// Each value is cast to 32 bits, so the field width in the record does not depend on the type of
// the argument.
void Ints(CArchive& ar, std::initializer_list<int> values) {
    for (int v : values) ar << int32_t(v);
}
void Floats(CArchive& ar, std::initializer_list<float> values) {
    for (float v : values) ar << v;
}
// The archive stores a null object pointer as a 16-bit zero tag, so n empty pointers take 2 * n
// bytes.
void Nulls(CArchive& ar, int n) {
    while (n--) ar << uint16_t(0);
}

// The crane's record of version v as the record table lists it, after the element base record of
// `model` (whose axis profiles supply the profile records).
std::vector<uint8_t> CraneRecord(CGLCrane& model, int v, const CraneValues& c, bool legacy = false) {
    // The blocks are appended in file order, each behind the version that introduced it. Moving a
    // line or changing a gate shifts everything after it. The legacy layout has neither the base
    // record nor a version number, and ends after block 9.
    CArchive ar;
    if (!legacy) {
        // The qualified call bypasses the virtual override and writes just the element part of the
        // model.
        model.CGLElement::Serialize(ar);
        Ints(ar, {v});                                                      // 2
    }
    Ints(ar, {1, 0, 1, 0, 0});                                              // 3 axis flags
    // Below version 9 the colours sit in two places: the first two before the float block and the
    // third after it. Each is stored as blue, green, red.
    if (!legacy && v < 9) Floats(ar, {c.colour1[0], c.colour1[1], c.colour1[2], c.colour2[0], c.colour2[1], c.colour2[2]});
    // The 2.5 and 3.5 in this block are the travel and lift positions, the same values that
    // Configure sets.
    Floats(ar, {0.13f, 1.7f, 0.2f, 0.15f, 5.0f, 2.5f, 0.7f, 0.05f, 1.2f, 1.1f, 3.5f, 0.7f});  // 4
    if (!legacy && v < 9) Floats(ar, {c.colour3[0], c.colour3[1], c.colour3[2]});
    Floats(ar, {0.1f, 0.8f, 1.1f, 1.1f, 1.1f, 0.4f, 0.2f, 2.3f});          // 5 rack, colour 4 (b, g, r)
    Ints(ar, {2, c.bays, 2, 3, 4, 0, c.levels});                           // 6 counts, target cell, state
    Nulls(ar, 5);                                                          // 7 sections, job pallet
    ar << CString("JOB");                                                  // 8
    Ints(ar, {0, 0});                                                      // 9 event messages
    if (legacy) {
        ar.WriteCount(0);                                                  // work list
        return ar.GetBuffer();
    }
    // Height of the first level. Version 1 lacks it, and the reader then derives it as a quarter
    // of the cell height: 1.1 * 0.25 = 0.275.
    if (v > 1) Floats(ar, {0.275f});                                       // 10
    if (v > 2) Ints(ar, {6});                                              // 11
    // The section tables are written at full size whatever rows and columns are in use: 2 * 10 * 2
    // = 40 pointers before version 7, and 2 * 16 * 4 = 128 from then on.
    if (v > 3) Nulls(ar, v < 7 ? 2 * 10 * 2 : 2 * 16 * 4);                 // 12
    if (v > 4) Floats(ar, {2.0f, 2.4f, 1.6f, 0.6f, 0.1f, 0.6f}), Ints(ar, {1});  // 13
    // The group number, fixed at 7 to match Configure.
    if (v > 5) Ints(ar, {7});                                              // 14
    if (v > 6) Ints(ar, {0}), Nulls(ar, 2), Ints(ar, {c.rows, c.columns}); // 15
    if (v > 7) {                                                           // 16
        Ints(ar, {1, 0});
        Floats(ar, {0.5f, 0.5f, 0.1f, 0.5f, 0.0f});
        Ints(ar, {1, 1});
        Floats(ar, {0.0f, 0.2f, 0.0f});
    }
    if (v > 9) {                                                           // 17
        Floats(ar, {0.4f, 1.0f, 0.05f, 0.4f, 1.0f, 0.05f});
        // Both profiles come from the model passed in, so an exact comparison needs the very crane
        // that is being written.
        model.GetTravelMotion().Serialize(ar);
        model.GetLiftMotion().Serialize(ar);
    }
    if (v > 10) Floats(ar, {1.1f}), Ints(ar, {0, 0});                      // 18
    if (v > 11) Ints(ar, {0, 0}), Floats(ar, {1.1f, 0.01f, 0.5f});         // 19
    if (v > 12) Ints(ar, {1});                                             // 20
    if (v > 13) ar.WriteCount(0);                                          // 21
    if (v > 14) ar << c.area, Ints(ar, {c.craneNo});                       // 22
    if (v > 15) {                                                          // 23
        // The bytes run through the bays first, then the levels, then the banks.
        ar.WriteCount(uint32_t(c.status.size()));
        for (uint8_t b : c.status) ar << b;
        ar.WriteCount(0);
        Ints(ar, {0});
    }
    if (v > 16) Nulls(ar, 1);                                              // 24
    if (v > 18) Ints(ar, {c.storageOrder});                                // 25
    if (v > 19) {                                                          // 26
        Ints(ar, {0});
        // The rack length is split in two by integer division, so an odd count leaves the larger
        // part in the second half: 3 bays give 1 * 1.1 and 2 * 1.1.
        const float half = float(c.bays / 2) * 1.1f, rest = float(c.bays - c.bays / 2) * 1.1f;
        ar.WriteCount(2), Floats(ar, {half, rest});
        ar.WriteCount(uint32_t(c.levels + 1));
        float base = 0.275f;
        // One base more than there are levels, each 1.2 above the last (cell height 1.1 plus gap
        // 0.1). The sum runs in float, and the result is compared byte by byte, so even the
        // rounding counts.
        for (int i = 0; i <= c.levels; ++i, base += 1.2f) Floats(ar, {base});
    }
    // Version 22 alone has this block. Versions 23 and later go straight on from block 26.
    if (v == 22) Ints(ar, {1, 2, 3}), ar.WriteCount(0), ar.WriteCount(0), Ints(ar, {4, 5, 6, 7});
    if (v >= 24) Ints(ar, {c.bankStart});                                  // 27
    if (v >= 25) Ints(ar, {1, 1});                                         // 28
    if (v >= 27) Ints(ar, {1, 1});                                         // 29
    if (v >= 28) Ints(ar, {0, 0, 0});                                      // 30
    if (v >= 29) Ints(ar, {1, 17});                                        // 31
    if (v >= 30) Ints(ar, {0, 1});                                         // 32
    if (v >= 31) Floats(ar, {0.4f, 0.0f, 0.0f, 0.4f, 0.0f, 0.0f});         // 33
    ar.WriteCount(0);                                                      // 34
    return ar.GetBuffer();
}

// The values the fixture's fields stand for, set on a crane through its own operations.
void Configure(CGLCrane& crane, const CraneValues& c) {
    // The counts are set before UpdateRackLayout, so that the layout is worked out from the new
    // bays and levels. The numbers below repeat the constants in CraneRecord and must change
    // together with them.
    crane.SetBayCount(c.bays);
    crane.SetLevelCount(c.levels);
    crane.UpdateRackLayout();
    crane.SetTravelPosition(2.5f);
    crane.SetLiftPosition(3.5f);
    crane.SetJobArea(c.area);
    crane.SetCraneNo(c.craneNo);
    crane.SetBankStartNumber(c.bankStart);
    crane.SetStorageOrder(c.storageOrder);
    crane.SetGroupNo(7);
    crane.SetSectionTableSize(c.rows, c.columns);
}

void ReadInto(CGLCrane& crane, const std::vector<uint8_t>& bytes, CKorvexDoc* doc = nullptr) {
    CArchive in(bytes);
    // The document is attached before reading, because the reader takes from it whether the file
    // has the model header and so which layout to expect.
    in.m_pDocument = doc;
    crane.Serialize(in);
    // The read must use up the record exactly. A block skipped or read twice would otherwise go
    // unnoticed as long as the fields checked later still looked right.
    EXPECT_TRUE(in.IsAtEnd());
}

}  // namespace

TEST(GLCraneRecord, InitSetsTheDefaultsAndCopyTakesOnlyTheSharedSettings) {
    ScratchDir dir;
    CGLCrane crane;
    EXPECT_EQ(crane.GetBayCount(), 10);
    EXPECT_EQ(crane.GetLevelCount(), 5);
    EXPECT_EQ(crane.GetArmMode(), 1);
    EXPECT_FLOAT_EQ(crane.GetRack1stLevelHeight(), 0.275f);
    // First level 0.275 + 5 levels * 1.2 = 6.275.
    EXPECT_FLOAT_EQ(crane.GetCraneHeight(), 6.275f);
    EXPECT_EQ(crane.GetLocationFlags(), 17);
    EXPECT_EQ(crane.GetSectionRows(), 2);
    EXPECT_EQ(crane.GetSectionColumns(), 10);

    crane.SetVerticalSpeed(1.5f);
    crane.SetBayCount(7);
    crane.SetColor4Red(0.9f);
    // The target must keep its own default of 0.5 for the arm speed and 0 for the storage order.
    crane.SetArmSpeed(0.9f);  // not a shared setting
    crane.SetStorageOrder(3);  // nor this
    CGLCrane target;
    // These pallets live on the stack and are destroyed before the target, which was declared
    // earlier. Its rack list is therefore emptied at the end of the test, while the held pallet is
    // already released by Copy.
    CGLPallet held, stored;
    target.SetLoad(&held);
    target.GetRackSide(1).AddTail(&stored);
    target.SetTravelPosition(4.0f);
    // The copy goes from the crane into its argument. It also resets the target's positions and
    // load, but leaves the pallets in its rack alone.
    crane.Copy(&target);
    EXPECT_FLOAT_EQ(target.GetVerticalSpeed(), 1.5f);
    EXPECT_EQ(target.GetBayCount(), 7);
    EXPECT_FLOAT_EQ(target.GetColor4Red(), 0.9f);
    EXPECT_FLOAT_EQ(target.GetArmSpeed(), 0.5f);
    EXPECT_EQ(target.GetStorageOrder(), 0);
    EXPECT_FLOAT_EQ(target.GetTravelPosition(), 0.0f);
    EXPECT_FLOAT_EQ(target.GetLiftPosition(), 0.0f);
    EXPECT_EQ(target.GetLoad(), nullptr);
    EXPECT_EQ(target.GetRackSide(1).GetCount(), 1);
    target.GetRackSide(1).RemoveAll();
}

TEST(GLCraneRecord, TheCurrentRecordIsWrittenFieldByFieldAsTheTableGivesIt) {
    ScratchDir dir;
    CraneValues values;
    values.bays = 4, values.levels = 3;
    // 2 banks * 4 bays * 3 levels = 24 cells.
    values.status.assign(24, 0);
    values.status[5] = 1;
    values.area = "A1";
    values.craneNo = 2;
    values.bankStart = 3;
    values.storageOrder = 5;
    values.rows = 3, values.columns = 12;
    CGLCrane crane;
    // The first record takes its base part and profiles from the other crane. The expected bytes
    // further down take them from the model itself, which is the crane being written by then.
    CGLCrane model;
    Configure(model, values);
    // The axis flags of the fixture (travel forward, travel arrived) are not settable: read them in.
    ReadInto(model, CraneRecord(crane, CGLCrane::kCraneVersion, values));
    EXPECT_EQ(model.GetSectionRows(), 3);
    // Index 5 is bank 1, bay 2, level 2: (2 - 1) * 4 bays + (2 - 1) = 5.
    EXPECT_EQ(model.GetCellStatus(1, 2, 2), 1);
    EXPECT_EQ(model.GetJobArea(), "A1");
    CArchive again;
    model.Serialize(again);
    // Every byte counts here, so a new field in the crane's record needs a new line in CraneRecord
    // as well.
    EXPECT_EQ(again.GetBuffer(), CraneRecord(model, CGLCrane::kCraneVersion, values));
    // Both copies of the fork side agree.
    EXPECT_EQ(model.GetArmSide(), 1);
    EXPECT_EQ(model.GetArmOut(), 1);
}

TEST(GLCraneRecord, OlderVersionsReadWhatTheyHeld) {
    ScratchDir dir;
    struct Case {
        int version;
        // The values change the crane's own fields, while the base crane supplies the element
        // record in front of them, such as its form and second colour.
        std::function<void(CraneValues&, CGLCrane& base)> prepare;
        std::function<void(CGLCrane&)> check;
    };
    // Most cases come in pairs around a gate. Storage order 2 reads as 4 in version 25 and stays 2
    // in 26. Versions 18 and 23 hold no bank start, so it follows from the crane number at two
    // banks per crane: crane 2 starts at bank 3, crane 3 at bank 5. A status byte is dropped in
    // version 17 and kept in 18; index 3 is bank 1, bay 4, level 1. A form of 1 is reset in
    // version 20 and kept in 21.
    const Case cases[] = {
        {25, [](CraneValues& c, CGLCrane&) { c.storageOrder = 2; },
         [](CGLCrane& k) { EXPECT_EQ(k.GetStorageOrder(), 4); }},
        {26, [](CraneValues& c, CGLCrane&) { c.storageOrder = 2; },
         [](CGLCrane& k) { EXPECT_EQ(k.GetStorageOrder(), 2); }},
        {18, [](CraneValues& c, CGLCrane&) { c.craneNo = 2; },
         [](CGLCrane& k) { EXPECT_EQ(k.GetBankStartNumber(), 3); }},
        {23, [](CraneValues& c, CGLCrane&) { c.craneNo = 3; },
         [](CGLCrane& k) { EXPECT_EQ(k.GetBankStartNumber(), 5); }},
        {14, [](CraneValues& c, CGLCrane&) { c.craneNo = 2; },
         [](CGLCrane& k) {
             // Version 14 does not hold the crane number, so the 2 set above never reaches the
             // record. The crane keeps number 1, and its banks start at 1.
             EXPECT_EQ(k.GetBankStartNumber(), 1);
             EXPECT_EQ(k.GetCraneNo(), 1);
         }},
        {17, [](CraneValues& c, CGLCrane&) { c.status[3] = 1; },
         [](CGLCrane& k) { EXPECT_EQ(k.GetCellStatus(1, 4, 1), 0); }},
        {18, [](CraneValues& c, CGLCrane&) { c.status[3] = 1; },
         [](CGLCrane& k) { EXPECT_EQ(k.GetCellStatus(1, 4, 1), 1); }},
        {8,
         [](CraneValues& c, CGLCrane& base) {
             // Colour 2 stays all zero in the record, while the base crane has it at 0.9, so the
             // check can tell which of the two the reader used.
             c.colour1[0] = 0.1f, c.colour1[1] = 0.2f, c.colour1[2] = 0.3f;  // blue, green, red
             c.colour3[0] = 0.7f;
             base.SetColor2(0.9f, 0.9f, 0.9f);
         },
         [](CGLCrane& k) {
             EXPECT_FLOAT_EQ(k.GetColor1Red(), 0.3f);
             EXPECT_FLOAT_EQ(k.GetColor1Green(), 0.2f);
             EXPECT_FLOAT_EQ(k.GetColor1Blue(), 0.1f);
             EXPECT_FLOAT_EQ(k.GetColor2Red(), 0.9f);  // all zeros: kept
             EXPECT_FLOAT_EQ(k.GetColor3Blue(), 0.7f);
             // One non-zero part is enough for a colour to count as set, so colour 3 is taken
             // whole, with its red at 0.
             EXPECT_FLOAT_EQ(k.GetColor3Red(), 0.0f);
             EXPECT_EQ(k.GetGroupNo(), 7);
         }},
        {22, [](CraneValues&, CGLCrane&) {}, [](CGLCrane& k) { EXPECT_EQ(k.GetBankStartNumber(), 1); }},
        {20, [](CraneValues&, CGLCrane& base) { base.SetForm(1); }, [](CGLCrane& k) { EXPECT_EQ(k.GetForm(), 0); }},
        {21, [](CraneValues&, CGLCrane& base) { base.SetForm(1); }, [](CGLCrane& k) { EXPECT_EQ(k.GetForm(), 1); }},
        {5, [](CraneValues&, CGLCrane&) {},
         [](CGLCrane& k) {
             // The group number starts with version 6, so an older record leaves it at 0.
             EXPECT_EQ(k.GetGroupNo(), 0);
             // Levels count from 1 here: 0.275 + one step of 1.2 = 1.475.
             EXPECT_FLOAT_EQ(k.GetLevelBase(2), 1.475f);  // the level table rebuilt from the settings
         }},
        {1, [](CraneValues&, CGLCrane&) {},
         [](CGLCrane& k) { EXPECT_FLOAT_EQ(k.GetRack1stLevelHeight(), 1.1f * 0.25f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CraneValues values;
        CGLCrane base;
        // The case must be prepared before the record is built, since CraneRecord reads both the
        // values and the base crane. Fresh objects for each case keep one case from leaking into
        // the next.
        c.prepare(values, base);
        CGLCrane crane;
        ReadInto(crane, CraneRecord(base, c.version, values));
        c.check(crane);
        // Every version holds the travel position near the start of the crane's part, so a wrong
        // offset in the early blocks shows up here whatever the case checks.
        EXPECT_FLOAT_EQ(crane.GetTravelPosition(), 2.5f);
    }
}

TEST(GLCraneRecord, SectionTableSizesAreClampedToTheTables) {
    ScratchDir dir;
    // The tables have 4 rows and 16 columns. Larger sizes are cut to that, negative ones become 0,
    // and sizes within the limits, the limits included, are kept.
    const struct { int rows, columns, wantRows, wantColumns; } cases[] = {
        {9, 40, 4, 16}, {-1, -5, 0, 0}, {4, 16, 4, 16}, {3, 7, 3, 7}};
    for (const auto& c : cases) {
        CraneValues values;
        values.rows = c.rows, values.columns = c.columns;
        CGLCrane base, crane;
        ReadInto(crane, CraneRecord(base, CGLCrane::kCraneVersion, values));
        EXPECT_EQ(crane.GetSectionRows(), c.wantRows) << c.rows;
        EXPECT_EQ(crane.GetSectionColumns(), c.wantColumns) << c.columns;
    }
}

TEST(GLCraneRecord, FilesWithoutTheModelHeaderHoldTheOldLayout) {
    ScratchDir dir;
    CKorvexDoc doc;
    // This flag alone selects the old layout. It applies to writing as well as reading, which is
    // why the same document is attached to both archives.
    doc.SetVersionHeader(FALSE);
    CraneValues values;
    values.bays = 6, values.levels = 2;
    CGLCrane model;
    ReadInto(model, CraneRecord(model, 0, values, true), &doc);
    // Reading also ties the crane to the archive's document.
    EXPECT_EQ(model.GetDocument(), &doc);
    EXPECT_EQ(model.GetBayCount(), 6);
    EXPECT_EQ(model.GetLevelCount(), 2);
    EXPECT_FLOAT_EQ(model.GetLiftPosition(), 3.5f);
    EXPECT_EQ(model.GetArmMode(), 1);
    CArchive out;
    out.m_pDocument = &doc;
    model.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), CraneRecord(model, 0, values, true));
}

TEST(GLCraneRecord, AFullCraneIsWrittenReadAndWrittenAgainToTheSameBytes) {
    ScratchDir dir;
    CKorvexDoc doc;
    auto* crane = new CGLCrane;
    crane->SetDocument(&doc);
    doc.AddElement(crane, TRUE);
    crane->SetBayCount(4);
    crane->SetLevelCount(3);
    crane->UpdateRackLayout();
    // The side serves as bank and level at once, which gives the cells 1-2-1 and 2-2-2. Each
    // pallet is entered in the document, in the rack list and in the cell table.
    for (int side : {1, 2}) {
        auto* pallet = new CGLPallet;
        pallet->SetBankBayLevel(side, 2, side);
        doc.AddElement(pallet, TRUE);
        crane->GetRackSide(side).AddTail(pallet);
        crane->SetCellLoad(side, 2, side, pallet);
    }
    for (int type : {1, 4}) {
        auto* message = new CMessage;
        message->SetInt("m_nMessageType", type);
        crane->GetWorkList().AddTail(message);
    }
    crane->SetCellStatus(2, 4, 3, 1);
    crane->ShowLocationMarkers(1);
    // One marker per cell, 2 * 4 * 3 = 24, the disabled cell included.
    ASSERT_EQ(crane->GetLocationMarkers().GetCount(), 24);

    CArchive out;
    out.m_pDocument = &doc;
    out.WriteObject(crane);
    CArchive in(out.GetBuffer());
    auto* read = in.ReadObjectOf<CGLCrane>();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read->GetWorkList().GetCount(), 2);
    EXPECT_EQ(read->GetLocationMarkers().GetCount(), 24);
    EXPECT_EQ(read->GetMarkersShown(), 1);
    EXPECT_EQ(read->GetCellStatus(2, 4, 3), 1);
    ASSERT_EQ(read->GetRackSide(2).GetCount(), 1);
    // The cell and the rack list must share one pallet object after reading. Two equal copies
    // would pass a check of the counts but not this one.
    EXPECT_EQ(read->GetCellLoad(2, 2, 2), read->GetRackSide(2).GetHead());
    CArchive again;
    again.m_pDocument = &doc;
    again.WriteObject(read);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    // The copy read here belongs to no document: let go of what it holds.
    CObList markers(read->GetLocationMarkers());
    for (CObject* o : markers) delete o;
    EXPECT_TRUE(read->GetLocationMarkers().IsEmpty());
    for (int side : {1, 2}) {
        CObList pallets(read->GetRackSide(side));
        // The pallets are taken out of the rack list before they are deleted, so the crane holds
        // no dead pointers when it is deleted last.
        read->GetRackSide(side).RemoveAll();
        for (CObject* o : pallets) delete o;
    }
    delete read;
}

TEST(GLCraneRecord, AModelWithACraneSavesOpensAndSavesTheSameBytes) {
    ScratchDir dir;
    std::vector<uint8_t> saved, editing, editingOff;
    {
        // The inner scope closes and destroys the source document before anything is loaded, so
        // just the bytes carry over.
        CKorvexDoc doc;
        auto* crane = new CGLCrane;
        crane->SetDeviceNameEx("CRANE_00001", FALSE);
        crane->SetDocument(&doc);
        doc.AddElement(crane, TRUE);
        crane->SetBayCount(3);
        crane->SetLevelCount(2);
        crane->SetJobArea("A1");
        crane->UpdateRackLayout();
        auto* pallet = new CGLPallet;
        pallet->SetDeviceNameEx("PALLET_00001", FALSE);
        pallet->SetBankBayLevel(2, 3, 1);
        doc.AddElement(pallet, TRUE);
        crane->GetRackSide(2).AddTail(pallet);
        crane->SetCellLoad(2, 3, 1, pallet);
        auto* message = new CMessage;
        message->SetInt("m_nMessageType", 1);
        crane->GetWorkList().AddTail(message);
        crane->SetCellStatus(1, 2, 2, 1);
        // This save comes before the markers are ever shown and is expected to come back
        // unchanged.
        saved = doc.SaveToBytes();
        // Saved with location editing on, the model opens with it off (below).
        crane->ShowLocationMarkers(1);
        // 2 banks * 3 bays * 2 levels = 12 cells.
        ASSERT_EQ(crane->GetLocationMarkers().GetCount(), 12);
        editing = doc.SaveToBytes();
        // What the model is once editing is switched off again.
        crane->ShowLocationMarkers(0);
        editingOff = doc.SaveToBytes();
        doc.OnCloseDocument();
    }
    // Each pair is the file to load and the bytes expected when it is saved again. The file saved
    // while editing is compared with the save made after editing was switched off, because loading
    // switches it off as well.
    for (auto [file, expected] : {std::pair{&saved, &saved}, std::pair{&editing, &editingOff}}) {
        CKorvexDoc again;
        ASSERT_TRUE(again.LoadFromBytes(*file));
        CObList cranes;
        again.GetElementsOfClass(RUNTIME_CLASS(CGLCrane), cranes);
        ASSERT_EQ(cranes.GetCount(), 1);
        auto* crane = static_cast<CGLCrane*>(cranes.GetHead());
        EXPECT_EQ(crane->GetDocument(), &again);
        EXPECT_EQ(crane->GetMarkersShown(), 0);
        EXPECT_EQ(crane->GetLocationMarkers().GetCount(), 0);
        // The markers are elements of the model too, so they must be gone from its list and not
        // just from the crane's.
        for (CObject* o : again.GetModelList())
            EXPECT_FALSE(static_cast<CGLElement*>(o)->GetName().str().starts_with("EDIT_"));
        EXPECT_EQ(crane->GetWorkList().GetCount(), 1);
        ASSERT_EQ(crane->GetRackSide(2).GetCount(), 1);
        EXPECT_EQ(crane->GetCellLoad(2, 3, 1), crane->GetRackSide(2).GetHead());
        // The status of 1 set before saving still makes this cell invalid.
        EXPECT_FALSE(crane->IsValidLocation(1, 2, 2));
        EXPECT_EQ(again.SaveToBytes(), *expected);
        again.OnCloseDocument();
    }
}

// A crane record as other writers of the format store it (class schema 2) opens, reads to the
// values of its fields and runs in the headless host; so does one that this program wrote before
// it gave the crane schema 2 (schema 1). Saved again, the crane's class record carries schema 2.
TEST(GLCraneRecord, ModelFilesWithTheCraneOfEitherSchemaOpenAndRun) {
    ScratchDir dir;
    CGLCrane model;
    model.SetDeviceNameEx("CRANE_00001", FALSE);
    CraneValues c;
    c.bays = 6, c.levels = 3, c.craneNo = 2, c.bankStart = 3, c.area = "A2";
    // Sized again for 6 bays and 3 levels, since the default of 100 bytes would not match the
    // counts in the record.
    c.status.assign(2 * 6 * 3, 0);
    const std::vector<uint8_t> record = CraneRecord(model, CGLCrane::kCraneVersion, c);
    // The record bytes are the same for both schemas; just the number in the class record around
    // them differs.
    for (uint16_t schema : {uint16_t(2), uint16_t(1)}) {
        SCOPED_TRACE(schema);
        const std::vector<uint8_t> file = ModelFileWithOneObject("CGLCrane", schema, record);
        CKorvexDoc doc;
        ASSERT_TRUE(doc.LoadFromBytes(file)) << doc.GetLoadError().c_str();
        CObList cranes;
        doc.GetElementsOfClass(RUNTIME_CLASS(CGLCrane), cranes);
        ASSERT_EQ(cranes.GetCount(), 1);
        auto* crane = static_cast<CGLCrane*>(cranes.GetHead());
        EXPECT_EQ(crane->GetBayCount(), 6);
        EXPECT_EQ(crane->GetLevelCount(), 3);
        EXPECT_EQ(crane->GetCraneNo(), 2);
        EXPECT_EQ(crane->GetBankStartNumber(), 3);
        EXPECT_EQ(crane->GetGroupNo(), 7);
        EXPECT_EQ(crane->GetJobArea(), "A2");
        EXPECT_FLOAT_EQ(crane->GetTravelPosition(), 2.5f);
        EXPECT_FLOAT_EQ(crane->GetLiftPosition(), 3.5f);
        EXPECT_EQ(crane->GetSectionRows(), 2);
        EXPECT_EQ(crane->GetSectionColumns(), 10);
        // Whatever schema was read, the crane is written with schema 2.
        EXPECT_EQ(ClassSchemaInFile(doc.SaveToBytes(), "CGLCrane"), 2);
        doc.OnCloseDocument();

        const std::string path = dir.file("crane.emu");
        // The host program gets the file as it was built, not the one saved again, so it has to
        // read the given schema itself.
        ASSERT_TRUE(fw::WriteFileBytes(path, file));
        // Starts at -1, so a run that never reports a status cannot pass for a success.
        int status = -1;
        RunHostProgram(dir, path + " --step 0.1 --seconds 30", status);
        EXPECT_EQ(status, 0);
    }
}

namespace {
// The bytes of a model with one crane of the bays and levels, built further by the function.
std::vector<uint8_t> SavedCraneModel(int bays, int levels, const std::function<void(CKorvexDoc&, CGLCrane*)>& build) {
    CKorvexDoc doc;
    CGLCrane* crane = AddCraneToDocument(doc, bays, levels);
    build(doc, crane);
    std::vector<uint8_t> saved = doc.SaveToBytes();
    doc.OnCloseDocument();
    return saved;
}
}  // namespace

// The crane tells its input sections how to build their work when a model opens.
TEST(GLCraneRecord, AnOpenedCraneHandsItsInputModeToItsInputSections) {
    ScratchDir dir;
    const std::vector<uint8_t> saved = SavedCraneModel(10, 5, [](CKorvexDoc& doc, CGLCrane* crane) {
        for (int column : {1, 3}) {
            auto* section = new CGLInputSection(0.0f, 0.0f, 0.0f, column == 1 ? "INPUT_00001" : "INPUT_00002", column,
                                                &doc, crane);
            doc.AddElement(section, TRUE);
            EXPECT_EQ(crane->AttachInputSectionAt(section, column, 0), 1);
            // The sections get mode 0 and the crane gets 1 below, the value that both sections
            // must show once the model has been loaded.
            section->SetWorkListMode(0);
        }
        crane->SetInputSectionMode(1);
    });
    CKorvexDoc again;
    ASSERT_TRUE(again.LoadFromBytes(saved));
    for (const char* name : {"INPUT_00001", "INPUT_00002"}) {
        auto* section = DynamicDownCast<CGLInputSection>(again.FindElementByName(name));
        ASSERT_NE(section, nullptr) << name;
        EXPECT_EQ(section->GetWorkListMode(), 1) << name;
    }
    again.OnCloseDocument();
}

// A file whose pallet stands outside its crane's cells opens with the pallet still listed, and
// says so once.
TEST(GLCraneRecord, APalletWithoutItsCellIsKeptAndReportedWhenTheModelOpens) {
    ScratchDir dir;
    const std::vector<uint8_t> saved = SavedCraneModel(4, 2, [](CKorvexDoc& doc, CGLCrane* crane) {
        // The crane has 4 bays, so bay 2 is a real cell and bay 7 lies outside the rack. Both
        // pallets still go into the rack list.
        for (int bay : {2, 7}) {
            CGLPallet* pallet = AddPalletToDocument(doc, bay == 2 ? "PALLET_IN" : "PALLET_OUT", 1, bay, 1);
            crane->GetRackSide(1).AddTail(pallet);
            crane->SetCellLoad(1, bay, 1, pallet);
        }
    });
    // Declared before the document so that it outlives it, and attached before loading because the
    // messages come up while the model opens.
    RecordingHost host;
    CKorvexDoc again;
    again.SetHost(&host);
    ASSERT_TRUE(again.LoadFromBytes(saved));
    auto* crane = DynamicDownCast<CGLCrane>(again.FindElementByName("CRANE_00001"));
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->GetRackSide(1).GetCount(), 2);
    int reports = 0;
    for (const std::string& m : host.messages) {
        EXPECT_EQ(m.find("PALLET_IN"), std::string::npos) << m;
        // The comparison adds 1 for each matching message, so a repeated report would fail the
        // check below. The location reads bank-bay-level: 1-7-1.
        reports += m.find("PALLET_OUT Not In Its Location 1-7-1") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    again.OnCloseDocument();
    again.SetHost(nullptr);
}
