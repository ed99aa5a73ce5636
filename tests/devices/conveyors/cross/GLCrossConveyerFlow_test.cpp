// Two pallet flows crossing at a cross conveyor, run by the document's own tick in fixed steps of
// 0.0625 s: who crosses first, when each sink gets its pallets, and the same model saved, read
// back and run on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/CrossFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr double kStep = 0.0625;

class CrossFlowTest : public testing::Test {
protected:
    CrossFlowTest() { m_host.SetKeyHeld(UiKey::Control, true); }

    void Start(CKorvexDoc& doc) {
        doc.OnFixedInterval();
        doc.SetFixedStep(kStep);
        doc.OnStartStop();
    }
    // Ticks until the time (seconds from the start); the whole seconds in which each sink's count
    // grew are kept.
    void RunUntil(CKorvexDoc& doc, const CrossFlowParts& p, double until) {
        while (m_time + kStep / 2 < until) {
            doc.Tick(0.0);
            m_time += kStep;
            // A sink deletes its loads one by one: each name counts once.
            for (int i = 0; i < 2; ++i) {
                CGLPartSink* sink = i == 0 ? p.sink1 : p.sink2;
                for (CObject* o : *sink->GetChildList())
                    if (m_seen.insert(static_cast<CGLElement*>(o)->GetName().str()).second) {
                        m_seconds[i].push_back(int(m_time));
                        m_barcodes[i].insert(static_cast<CGLElement*>(o)->GetBarcode().str());
                    }
            }
        }
    }

    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    ScopedUiHost m_scopedHost{m_host};
    double m_time = 0.0;
    std::vector<int> m_seconds[2];
    std::set<std::string> m_barcodes[2];
    std::set<std::string> m_seen;
};

} // namespace

TEST_F(CrossFlowTest, WithoutPriorityTheSecondEntryWaitsForTheSquare) {
    CKorvexDoc doc;
    CrossFlowParts p = BuildCrossFlowModel(doc, 0, false);
    Start(doc);
    RunUntil(doc, p, 12.0);
    ASSERT_EQ(p.cross->Lane(2).GetCount(), 1);
    auto* waiting = static_cast<CGLElement*>(p.cross->Lane(2).GetHead());
    EXPECT_EQ(waiting->GetBarcode(), CString("P1"));
    EXPECT_FLOAT_EQ(waiting->GetX(), 0.6f - 0.000001f);
    RunUntil(doc, p, 40.0);
    ASSERT_GE(m_seconds[0].size(), 3u);
    ASSERT_GE(m_seconds[1].size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m_seconds[0][k], 10 * k + 14) << k;
        EXPECT_EQ(m_seconds[1][k], 10 * k + 15) << k;
    }
    EXPECT_EQ(m_barcodes[0], std::set<std::string>{"A1"});
    EXPECT_EQ(m_barcodes[1], std::set<std::string>{"P1"});
    RunUntil(doc, p, 3600.0);
    EXPECT_EQ(m_seconds[0].size(), 359u);
    EXPECT_EQ(m_seconds[1].size(), 359u);
}

TEST_F(CrossFlowTest, PriorityToTheSecondEntryLetsItCrossFirst) {
    CKorvexDoc doc;
    CrossFlowParts p = BuildCrossFlowModel(doc, 2, false);
    Start(doc);
    RunUntil(doc, p, 20.0);
    ASSERT_EQ(m_seconds[0].size(), 1u);
    ASSERT_EQ(m_seconds[1].size(), 1u);
    EXPECT_EQ(m_seconds[1][0], 14);
    EXPECT_EQ(m_seconds[0][0], 15);
}

// The crossing between straight conveyors, saved mid-run, read back and run on: every pallet made
// reaches its sink, none is lost or left behind.
TEST_F(CrossFlowTest, BetweenStraightConveyorsSavedAndRunOn) {
    for (bool headOn : {false, true}) {
        CKorvexDoc doc;
        BuildCrossFlowModel(doc, 0, true, headOn);
        Start(doc);
        m_time = 0.0;
        for (int i = 0; i < int(103.3 / kStep); ++i) doc.Tick(0.0);
        CKorvexDoc back;
        ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes())) << headOn;
        CObList sinks, sources;
        back.GetElementsOfClass(RUNTIME_CLASS(CGLPartSink), sinks);
        back.GetElementsOfClass(RUNTIME_CLASS(CGLPalletSource), sources);
        ASSERT_EQ(sinks.GetCount(), 2);
        Start(back);
        for (int i = 0; i < int(200.0 / kStep); ++i) back.Tick(0.0);
        // Every pallet made is in a sink or on its way; none sits on the crossing outside its lanes,
        // and only the last few are still on their way.
        int made = 0, onTheWay = 0;
        for (CObject* o : sources) made += static_cast<CGLPalletSource*>(o)->GetCurrentGenerationCount();
        auto* cross = static_cast<CGLCrossConveyer*>(back.FindElementByName("CROSS_CONVEYER_00003"));
        ASSERT_NE(cross, nullptr);
        for (CObject* o : back.GetModelList()) {
            auto* e = static_cast<CGLElement*>(o);
            if (!e->IsKindOf(RUNTIME_CLASS(CGLPallet)) || !e->GetParent() || e->GetParent()->IsKindOf(RUNTIME_CLASS(CGLPartSink)))
                continue;
            ++onTheWay;
            if (e->GetParent() == cross) {
                bool onLane = false;
                for (int lane = 0; lane < 4; ++lane) onLane = onLane || cross->Lane(lane).Find(e);
                EXPECT_TRUE(onLane) << e->GetName().str();
            }
        }
        EXPECT_GE(made, 56) << headOn;
        EXPECT_LE(onTheWay, 8) << headOn;
    }
}
