// The rack's model-file record: version 21 field by field as the record table gives it, older
// versions with what they held, a byte-exact round trip with loads, flags, lamps and owned
// objects, and the barrier written with a copy only when it is copied too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/LocalMatrixCalculator.h"
#include "core/Vect3f.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/StockLocationFixture.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "fw/Archive.h"

namespace {

void Ints(CArchive& ar, std::initializer_list<int> values) {
    for (int v : values) ar << int32_t(v);
}
void Floats(CArchive& ar, std::initializer_list<float> values) {
    for (float v : values) ar << v;
}

class RackRecordTest : public StockLocationFixture {
protected:
    // A rack of 2 bays x 2 levels with every setting away from its default.
    CGLRack* Model() {
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx("RACK_R", FALSE);
        doc.AddElement(rack, TRUE);
        rack->SetCellLength(1.2f), rack->SetCellHeight(1.0f), rack->SetCellWidth(0.9f);
        rack->SetRackSeparation(2.0f), rack->SetRackBarDiameter(0.05f), rack->SetRack1stLevelHeight(0.3f);
        rack->SetSpanCount(1), rack->SetSpanCellCount(2), rack->SetLevelCount(2), rack->SetBayCount(2);
        rack->SetStockKind(1);
        rack->SetBarrier(0);
        rack->ApplyProperties();
        rack->SetCellFlag(16, 1, 1);
        rack->SetReverseCellOrder(1);
        rack->SetRackInputPosition(0.7f);
        rack->SetAutoPalletGeneration(2);
        rack->SetLampMode(2);
        rack->SetRackColor(0.1f, 0.1f, 0.1f);
        rack->SetCellColor(1, 2, 1, 1.0f, 0.0f, 0.0f);
        rack->SetStreetGroupText("A1");
        rack->SetDisableMaxLevel(1);
        rack->SetStreetAccessLimit(3);
        rack->SetForkAccessLimit(1);
        rack->SetLocationMasterValue2(17);
        return rack;
    }

    // The rack's record of version v after the element base record of the model, as the record
    // table of the rack lists it.
    static std::vector<uint8_t> RackRecord(CGLRack& model, int v) {
        CArchive ar;
        model.CGLElement::Serialize(ar);
        Ints(ar, {v});
        Floats(ar, {1.2f, 1.0f, 0.9f, 2.0f, 0.05f, 0.3f, 1.0f});  // cell sizes .. faces
        Ints(ar, {1, 2, 2, 2});                                    // spans, bays per span, levels, bays
        Ints(ar, {0});                                             // reserved
        Ints(ar, {1, 1});                                          // first bay, stock kind
        if (v > 1) Ints(ar, {0});                                  // barrier
        if (v > 2) Ints(ar, {4, 0, 0, 0, 0});                      // four cells without lists
        if (v > 3) {
            CLocalMatrixCalculator matrix;
            matrix.Serialize(ar);
        }
        if (v > 4) {
            ar.WriteCount(4);
            Ints(ar, {16, 0, 0, 0});                               // bay 1 level 1 reserved
        }
        if (v > 5) Ints(ar, {1});                                  // reversed
        if (v > 6) Floats(ar, {0.7f});                             // input position
        if (v > 8) Ints(ar, {2});                                  // pallet generation
        if (v > 9) {
            Ints(ar, {2});                                         // lamp mode
            Floats(ar, {0.1f, 0.1f, 0.1f});                        // lamp off
            Ints(ar, {4});
            Floats(ar, {0.1f, 0.1f, 0.1f, 1.0f, 0.0f, 0.0f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f});  // bay 2 level 1 lit
            Floats(ar, {1.0f, 0.0f, 0.0f});                        // end lamps
        }
        if (v > 10) {
            Floats(ar, {0.5f, 0.5f, 0.5f, 0.3f, 0.3f, 0.3f});      // post marks
            Ints(ar, {0});                                         // display option
        }
        if (v > 11) ar.WriteCount(0);                              // no virtual stock
        if (v > 12) ar.WriteCount(0);                              // no missing products
        if (v > 13) {
            ar.WriteCount(2);
            Floats(ar, {0.3f, 0.3f + 0.05f + 1.0f});               // level lines
            ar.WriteCount(1);
            Floats(ar, {2.4f});                                    // span widths
            Ints(ar, {0});                                         // lines not edited
        }
        if (v > 14) ar << CString("A1");
        if (v > 15) Ints(ar, {1});                                 // top level left out
        if (v > 16) {
            const double height = 0.25 * 0.25 * double(0.9f);
            ar << height << 0.25 * double(0.9f) << 1.075;          // end lamps: height, width, elevation
        }
        if (v > 17) Ints(ar, {3});                                 // aisle limit
        if (v > 18) {
            ar << uint16_t(0);                                     // no barrier element
            Ints(ar, {1});                                         // fork access limited
        }
        if (v > 19) Ints(ar, {0, 17});                             // location type and use
        if (v > 20) ar.WriteCount(0);                              // no wizard heights
        ar.WriteCount(0);                                          // owned objects
        return ar.GetBuffer();
    }

    static void ReadInto(CGLRack& rack, const std::vector<uint8_t>& bytes) {
        CArchive in(bytes);
        rack.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
    }
};

TEST_F(RackRecordTest, TheCurrentRecordIsWrittenFieldByFieldAsTheTableGivesIt) {
    CGLRack* model = Model();
    CArchive out;
    model->Serialize(out);
    EXPECT_EQ(out.GetBuffer(), RackRecord(*model, 21));

    CGLRack loaded;
    ReadInto(loaded, out.GetBuffer());
    EXPECT_EQ(loaded.GetRackVersion(), 21);
    EXPECT_EQ(loaded.GetBayCount(), 2);
    EXPECT_EQ(loaded.GetCellFlags(1, 1), 16);
    EXPECT_EQ(loaded.GetGroupName(), "A1");
    EXPECT_EQ(loaded.GetStreetAccessLimit(), 3);
    EXPECT_EQ(loaded.GetLocationMasterValue2(), 17);
    EXPECT_FLOAT_EQ(loaded.GetRackInputPosition(), 0.7f);
    float rgb[3];
    loaded.GetCellLampColor(1, 2, 1, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 0.0f);
}

TEST_F(RackRecordTest, OlderRecordsReadWhatTheyHeld) {
    CGLRack* model = Model();
    model->SetDisplayFlag2(0);  // pallets hidden in the element record
    {
        // Version 7 has neither pallet generation nor the pallet switch of its own: pallets show.
        CGLRack loaded;
        ReadInto(loaded, RackRecord(*model, 7));
        EXPECT_EQ(loaded.GetAutoPalletGeneration(), 0);
        EXPECT_EQ(loaded.GetPalletVisible(), 1);
        EXPECT_EQ(loaded.GetReverseCellOrder(), 1);
        EXPECT_EQ(loaded.GetCellFlags(1, 1), 16);
        EXPECT_FLOAT_EQ(loaded.GetRackInputPosition(), 0.7f);
        // Spans, lines and end lamps come from the settings.
        ASSERT_EQ(loaded.GetLevelLines().GetSize(), 2);
        EXPECT_NEAR(loaded.GetLevelLines()[1], 1.35f, 1e-5f);
        EXPECT_NEAR(loaded.GetEndLampWidth(), 0.225, 1e-6);
        // Lamps came later: every cell's lamp is off.
        EXPECT_EQ(loaded.GetLampTableSize(), 4);
    }
    {
        // Version 13 has no lines of its own: they and the spans are recomputed.
        CGLRack loaded;
        ReadInto(loaded, RackRecord(*model, 13));
        EXPECT_EQ(loaded.GetPalletVisible(), 0);
        EXPECT_EQ(loaded.GetAutoPalletGeneration(), 2);
        ASSERT_EQ(loaded.GetLevelLines().GetSize(), 2);
        EXPECT_NEAR(loaded.GetLevelLines()[0], 0.3f, 1e-6f);
        EXPECT_NEAR(loaded.GetLevelLines()[1], 1.35f, 1e-5f);
        ASSERT_EQ(loaded.GetSpanWidths().GetSize(), 1);
        EXPECT_NEAR(loaded.GetSpanWidths()[0], 2.4f, 1e-5f);
        EXPECT_EQ(loaded.GetGroupName(), loaded.GetName());  // no aisle group before version 15
    }
}

// A record older than the end lamps: a rack computes them from its cells, a carrousel keeps its own.
TEST_F(RackRecordTest, AnOldRecordGivesARackComputedEndLampsAndLeavesACarrouselsAlone) {
    CGLRack* model = Model();
    const std::vector<uint8_t> old = RackRecord(*model, 16);
    CGLRack rack;
    ReadInto(rack, old);
    EXPECT_NEAR(rack.GetEndLampWidth(), 0.225, 1e-6);
    CGLCarrousel carrousel;
    const double width = carrousel.GetEndLampWidth(), height = carrousel.GetEndLampHeight();
    ASSERT_GT(std::abs(width - 0.225), 1e-3);
    CArchive in(old);
    carrousel.CGLRack::Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(carrousel.GetEndLampWidth(), width);
    EXPECT_EQ(carrousel.GetEndLampHeight(), height);
}

TEST_F(RackRecordTest, LoadsFlagsLampsAndOwnedObjectsRoundTripByteForByte) {
    CGLRack* model = Model();
    auto* pallet = Store<CGLPallet>(model, 2, 1, "P1");
    pallet->SetParent(nullptr);  // the rack's record carries the load itself
    model->GetOwnedObjects().AddTail(new CVect3f(1.0, 2.0, 3.0));
    CArchive first;
    model->Serialize(first);

    CGLRack loaded;
    ReadInto(loaded, first.GetBuffer());
    ASSERT_TRUE(loaded.GetCellList(2, 1));
    ASSERT_EQ(loaded.GetCellList(2, 1)->GetCount(), 1);
    auto* copy = static_cast<CGLElement*>(loaded.GetCellList(2, 1)->GetHead());
    EXPECT_EQ(copy->GetBarcode(), "P1");
    EXPECT_EQ(loaded.GetCellList(1, 1), nullptr);
    ASSERT_EQ(loaded.GetOwnedObjects().GetCount(), 1);
    CArchive second;
    loaded.Serialize(second);
    EXPECT_EQ(second.GetBuffer(), first.GetBuffer());
    loaded.GetCellList(2, 1)->RemoveAll();
    loaded.GetStoredLoads().RemoveAll();
    delete copy;
}

// Fault mended: a rack whose record broke off after naming a load read before it (the load a
// stream carries ahead of the rack, or the element whose record holds the rack) deleted that load
// as it went; whoever read the load then used or deleted it again.
TEST_F(RackRecordTest, ARecordThatBreaksOffLeavesTheLoadsItNamedToTheirReader) {
    CGLRack* model = Model();
    auto* pallet = Store<CGLPallet>(model, 2, 1, "P1");
    pallet->SetParent(nullptr);  // the stream carries the load ahead of the rack
    model->GetOwnedObjects().AddTail(new CVect3f(1.0, 2.0, 3.0));
    CArchive out;
    out.WriteObject(pallet);
    const size_t rackStart = out.GetBuffer().size();
    out.WriteObject(model);
    const std::vector<uint8_t> whole = out.GetBuffer();
    ASSERT_GT(whole.size(), rackStart + 64) << "the rack's record follows the load's";
    int refused = 0;
    for (size_t cut = rackStart + 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        CArchive in(std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        std::unique_ptr<CGLPallet> load(in.ReadObjectOf<CGLPallet>());
        ASSERT_TRUE(load);
        try {
            delete in.ReadObjectOf<CGLRack>();
            ADD_FAILURE() << "a rack read from a cut record";
        } catch (const CArchiveException&) {
            ++refused;
        }
        // The load is still whole and its reader's (the sanitizer build sees a second delete).
        EXPECT_EQ(load->GetBarcode(), "P1");
        EXPECT_EQ(load->GetParent(), nullptr);
    }
    EXPECT_EQ(refused, int(whole.size() - rackStart - 1));
}

// The records of a cell's list whose read breaks off, or that the rack cannot take, go with the
// read: the leak checker of the sanitizer build sees every record of every cut record freed.
TEST_F(RackRecordTest, ACellRecordListThatBreaksOffOrHoldsAStrangerFreesItsRecords) {
    CGLRack* model = Model();
    model->ResizeMissingProductTable();
    for (const char* code : {"A", "B", "C"}) {
        ASSERT_EQ(model->SetMissingProductQuantity(1, 1, code, 2), 1);
        ASSERT_EQ(model->SetMissingProductQuantity(2, 1, code, 3), 1);
    }
    CArchive out;
    out.WriteObject(model);
    const std::vector<uint8_t> whole = out.GetBuffer();
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        CArchive in(std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        EXPECT_THROW(delete in.ReadObjectOf<CGLRack>(), CArchiveException);
    }
    CArchive in(whole);
    std::unique_ptr<CGLRack> back(in.ReadObjectOf<CGLRack>());
    ASSERT_TRUE(back);
    int quantity = 0;
    EXPECT_EQ(back->GetMissingProductQuantity(2, 1, "C", &quantity), 1);
    EXPECT_EQ(quantity, 3);
}

TEST_F(RackRecordTest, ACopyWithItsConnectionsWritesTheBarrierOnlyWhenItIsCopiedToo) {
    CGLRack* model = Model();
    auto* barrier = new CGLElement;
    barrier->SetDeviceNameEx("BARRIER_1", FALSE);
    doc.AddElement(barrier, TRUE);
    model->SetBarrierElement(barrier);
    for (bool withBarrier : {false, true}) {
        CObList subset;
        subset.AddTail(model);
        if (withBarrier) subset.AddTail(barrier);
        model->MaskExternalConnections(&subset);
        barrier->MaskExternalConnections(&subset);
        CArchive out;
        out.WriteObject(model);
        for (CGLElement* e : {static_cast<CGLElement*>(model), barrier}) {
            e->SetWriteMask(0);
            e->DeleteConnectionInfo();
        }
        CArchive in(out.GetBuffer());
        std::unique_ptr<CGLRack> loaded(in.ReadObjectOf<CGLRack>());
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(loaded->GetBarrierElement() != nullptr, withBarrier);
        if (CGLElement* copied = loaded->GetBarrierElement()) {
            EXPECT_EQ(copied->GetParent(), loaded.get());
        }
        // The copy deletes its own barrier when it goes.
    }
}

} // namespace
