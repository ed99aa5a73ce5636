// The carrousel's model-file record: version 2 field by field after the rack's record, a model
// that goes through a file and back, version 1 without the motion fields, and records whose creep
// time or arrow tables do not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "devices/storage/StockLocationFixture.h"
#include "fw/Archive.h"

namespace {

void Ints(CArchive& ar, std::initializer_list<int> values) {
    for (int v : values) ar << int32_t(v);
}
void Floats(CArchive& ar, std::initializer_list<float> values) {
    for (float v : values) ar << v;
}

struct Tail {
    int version = 2;
    int strata = 2;
    int records = 2;
    std::vector<CGLEditLocationArrow*> in, out;
    float slowTime = 1.5f;
};

class CarrouselRecordTest : public StockLocationFixture {
protected:
    // Two strata of 3 levels, 6 spans of 2 cells, every carrousel setting away from its default,
    // stratum 1 turned by 1.5.
    CGLCarrousel* Model() {
        auto* c = new CGLCarrousel(0.0f, 0.0f, 0.0f, "ROTATE_RACK_M", 70, &doc, nullptr);
        doc.AddElement(c, TRUE);
        c->SetWidth(5.0f);
        c->SetRack1stLevelHeight(0.1f);
        c->SetSpanCount(6), c->SetSpanCellCount(2);
        c->SetStratumCount(2), c->SetStratumLevelCount(3);
        c->SetSpanPartition(0.2f), c->SetStratumPartition(0.15f);
        c->ApplyProperties();
        c->SetRotateDirection(2);
        c->SetArrowVisible(1);
        c->SetAutoArrow(0);
        c->SetUseAcceleration(0);
        c->SetHAcceleration(0.3f);
        c->SetSlowLength(0.02f);
        c->SetSlowTime(1.5f);
        c->AdvanceStratum(1.5f, 1);
        return c;
    }

    // The carrousel's fields after the rack's record, as the record table lists them.
    static void WriteTail(CArchive& ar, CGLCarrousel& c, const Tail& t) {
        Ints(ar, {t.version});
        Floats(ar, {0.1f});                                // first level height
        Ints(ar, {t.strata, 3});                           // strata, levels per stratum
        Floats(ar, {0.2f, 0.15f});                         // partitions
        Ints(ar, {2, 1, 0});                               // anticlockwise, arrows shown, not turned
        Floats(ar, {c.GetStraightLength(), c.GetHalfLoopLength(), c.GetSecondTurnStart(), c.GetLoopLength()});
        Ints(ar, {t.records});
        for (const auto* arrows : {&t.in, &t.out}) {
            ar.WriteCount(uint32_t(arrows->size()));
            for (CGLEditLocationArrow* arrow : *arrows) ar.WriteObject(arrow);
        }
        if (t.version > 1) {
            Ints(ar, {0});
            Floats(ar, {0.3f, 0.02f, t.slowTime});
        }
    }
    static Tail TailOf(CGLCarrousel& c) {
        Tail t;
        t.in = {c.GetInArrow(1), c.GetInArrow(2)};
        t.out = {c.GetOutArrow(1), c.GetOutArrow(2)};
        return t;
    }
    // The carrousel is known to the archive as an object already written (its arrows refer to it
    // as their parent), as in a model file.
    static std::vector<uint8_t> Record(CGLCarrousel& c, const Tail& t) {
        CArchive ar;
        ar.MapObject(&c);
        c.CGLRack::Serialize(ar);
        WriteTail(ar, c, t);
        return ar.GetBuffer();
    }
    // A carrousel made by the factory (no document) reads the bytes.
    static std::unique_ptr<CGLCarrousel> ReadBack(const std::vector<uint8_t>& bytes) {
        auto read = std::make_unique<CGLCarrousel>();
        CArchive in(bytes);
        in.MapObject(read.get());
        read->Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        return read;
    }
};

TEST_F(CarrouselRecordTest, TheRecordFollowsTheRacksFieldByField) {
    CGLCarrousel* c = Model();
    CArchive out;
    out.MapObject(c);
    c->Serialize(out);
    EXPECT_EQ(out.GetBuffer(), Record(*c, TailOf(*c)));

    std::unique_ptr<CGLCarrousel> read = ReadBack(out.GetBuffer());
    EXPECT_EQ(read->GetStratumCount(), 2);
    EXPECT_EQ(read->GetStratumLevelCount(), 3);
    EXPECT_EQ(read->GetLevelCount(), 6);
    EXPECT_EQ(read->GetBayCount(), 12);
    EXPECT_FLOAT_EQ(read->GetRack1stLevelHeight(), 0.1f);
    EXPECT_FLOAT_EQ(read->GetSpanPartition(), 0.2f);
    EXPECT_FLOAT_EQ(read->GetStratumPartition(), 0.15f);
    EXPECT_EQ(read->GetRotateDirection(), 2);
    EXPECT_EQ(read->GetArrowVisible(), 1);
    EXPECT_EQ(read->GetAutoArrow(), 0);
    EXPECT_EQ(read->GetUseAcceleration(), 0);
    EXPECT_FLOAT_EQ(read->GetHAcceleration(), 0.3f);
    EXPECT_FLOAT_EQ(read->GetSlowLength(), 0.02f);
    EXPECT_FLOAT_EQ(read->GetSlowTime(), 1.5f);
    EXPECT_FLOAT_EQ(read->GetLoopLength(), c->GetLoopLength());
    EXPECT_FLOAT_EQ(read->GetSpanPosition(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(read->GetSpanPosition(1, 2), 0.0f);
    // The request records come back idle, one per stratum, and the strata can turn.
    EXPECT_EQ(read->GetStratumTableSize(), 2);
    EXPECT_EQ(read->GetStratumState(2), 0);
    ASSERT_TRUE(read->GetInArrow(2));
    EXPECT_EQ(read->GetInArrow(2)->GetName(), c->GetInArrow(2)->GetName());
    EXPECT_FLOAT_EQ(read->GetInArrow(2)->GetY(), c->GetInArrow(2)->GetY());
    EXPECT_EQ(read->GetInArrow(2)->GetParent(), read.get());
    EXPECT_EQ(read->GetBehaviour() != nullptr, true);
}

TEST_F(CarrouselRecordTest, AModelWithACarrouselGoesThroughAFileAndBack) {
    CGLCarrousel* c = Model();
    const CString in2 = c->GetInArrow(2)->GetName(), out1 = c->GetOutArrow(1)->GetName();
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLCarrousel>(loaded.FindElementByName("ROTATE_RACK_M"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetInArrowCount(), 2);
    EXPECT_EQ(read->GetInArrow(2), loaded.FindElementByName(in2));
    EXPECT_EQ(read->GetOutArrow(1), loaded.FindElementByName(out1));
    EXPECT_EQ(read->GetInArrow(2)->GetParent(), read);
    EXPECT_FLOAT_EQ(read->GetSpanPosition(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(read->GetSlowTime(), 1.5f);
    // Written again, the model gives the same bytes.
    EXPECT_EQ(loaded.SaveToBytes(), bytes);
    loaded.OnCloseDocument();
}

TEST_F(CarrouselRecordTest, AVersionOneRecordKeepsTheMotionItWasMadeWith) {
    CGLCarrousel* c = Model();
    Tail t = TailOf(*c);
    t.version = 1;
    std::unique_ptr<CGLCarrousel> read = ReadBack(Record(*c, t));
    EXPECT_EQ(read->GetUseAcceleration(), 1);
    EXPECT_FLOAT_EQ(read->GetHAcceleration(), 0.4f);
    EXPECT_FLOAT_EQ(read->GetSlowLength(), 0.05f);
    EXPECT_FLOAT_EQ(read->GetSlowTime(), 1.0f);
    EXPECT_EQ(read->GetRotateDirection(), 2);
}

TEST_F(CarrouselRecordTest, ACreepTimeOfZeroAndArrowTablesOfAnotherLengthAreSetRight) {
    CGLCarrousel* c = Model();
    const struct {
        float slowTime;
        int inArrows, outArrows, records;
    } cases[] = {
        {0.0f, 1, 2, 2},   // stratum 2 lost its in-arrow
        {-2.0f, 2, 2, 1},  // one request record for two strata
        {1.5f, 2, 2, 3},
    };
    for (const auto& k : cases) {
        Tail t = TailOf(*c);
        t.slowTime = k.slowTime;
        t.in.resize(size_t(k.inArrows));
        t.records = k.records;
        std::unique_ptr<CGLCarrousel> read = ReadBack(Record(*c, t));
        EXPECT_FLOAT_EQ(read->GetSlowTime(), k.slowTime > 0.0f ? k.slowTime : 1.0f);
        EXPECT_EQ(read->GetInArrowCount(), 2);
        EXPECT_EQ(read->GetOutArrowCount(), 2);
        ASSERT_TRUE(read->GetInArrow(2));
        // A remade arrow stands at its stratum's height.
        EXPECT_NEAR(read->GetInArrow(2)->GetY(), c->GetInArrow(2)->GetY(), 1e-5f);
        EXPECT_GE(read->GetStratumTableSize(), 2);
        EXPECT_EQ(read->GetStratumState(2), 0);
    }
    // Three out-arrows for two strata: the third goes.
    auto* extra = new CGLEditLocationArrow;
    extra->SetDeviceNameEx("EDIT_OUT_ARROW_X", FALSE);
    doc.AddElement(extra, TRUE);
    Tail t = TailOf(*c);
    t.out.push_back(extra);
    std::unique_ptr<CGLCarrousel> read = ReadBack(Record(*c, t));
    EXPECT_EQ(read->GetOutArrowCount(), 2);
    EXPECT_EQ(read->GetOutArrow(2)->GetName(), c->GetOutArrow(2)->GetName());
}

TEST_F(CarrouselRecordTest, AModelWhoseStrataAndArrowsDisagreeIsSetRightOnceRead) {
    // Counts set without applying them: the file says 3 strata (then 1) with arrows for 2.
    const struct {
        int strata;
        int arrowsInModel;
    } cases[] = {{3, 6}, {1, 2}};
    for (const auto& t : cases) {
        CKorvexDoc model;
        auto* c = new CGLCarrousel(0.0f, 0.0f, 0.0f, "ROTATE_RACK_F", 10, &model, nullptr);
        model.AddElement(c, TRUE);
        c->SetStratumCount(2);
        c->ApplyProperties();
        c->SetStratumCount(t.strata);
        CKorvexDoc loaded;
        ASSERT_TRUE(loaded.LoadFromBytes(model.SaveToBytes()));
        model.OnCloseDocument();
        auto* read = DynamicDownCast<CGLCarrousel>(loaded.FindElementByName("ROTATE_RACK_F"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetInArrowCount(), t.strata);
        EXPECT_EQ(read->GetOutArrowCount(), t.strata);
        EXPECT_GE(read->GetStratumTableSize(), t.strata);
        int arrows = 0;
        for (CObject* o : loaded.GetModelList())
            if (auto* arrow = DynamicDownCast<CGLEditLocationArrow>(o)) {
                ++arrows;
                EXPECT_EQ(arrow->GetParent(), read);
            }
        EXPECT_EQ(arrows, t.arrowsInModel);
        for (int stratum = 1; stratum <= t.strata; ++stratum) {
            ASSERT_TRUE(read->GetInArrow(stratum)) << stratum;
            EXPECT_TRUE(loaded.GetModelList().Find(read->GetOutArrow(stratum))) << stratum;
        }
        loaded.OnCloseDocument();
    }
}

} // namespace
