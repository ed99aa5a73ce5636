// Elements removed together (at the end of a tick, or after the sub-steps when a step asked for
// the removal) leave every device table that holds them: links, the asking device, the last next
// device and rule outcomes, also for the loads a removed pallet carries.
#include <gtest/gtest.h>

#include <memory>

#include "logic/batch/BatchDeviceModel.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "logic/rules/GLIntelligentDevice2.h"

namespace {

// Removes its target during its own step, so that the removal waits for the end of the sub-steps.
class RemovingDevice : public CGLElement {
public:
    CGLElement* target = nullptr;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override {
        if (target && m_pDocument) m_pDocument->RemoveElement(target, 0);
        target = nullptr;
        return CGLElement::UpdateStep(dt, logFlag, source);
    }
};

// Device tables around X: LINKED has X before it, ASKED was last asked by X, RULED names X in
// a rule's outcome; BYSTANDER holds none of it.
struct Tables {
    BatchModel m;
    CGLIntelligentDevice2* x = m.Add(new CGLIntelligentDevice2, "X");
    CGLIntelligentDevice2* linked = m.Add(new CGLIntelligentDevice2, "LINKED");
    CGLBatchDevice* asked = m.Device("ASKED");
    CGLBatchDevice* ruled = m.Device("RULED");
    CGLIntelligentDevice2* bystander = m.Add(new CGLIntelligentDevice2, "BYSTANDER");
    CBatchDeviceExpr* rule = nullptr;

    Tables() {
        BatchModel::Connect(x, linked);
        asked->GetEntrySpace(x, nullptr);
        auto owned = ArrivalRule("RuleX", "SELECT_DEVICE", "FIRST");
        owned->m_ThenOutcome.m_pDevice = x;
        rule = owned.get();
        ruled->GetRules().AddTail(owned.release());
        m.doc.OnFixedInterval();
        m.doc.SetFixedStep(0.1);
        m.doc.SetRunLength(0);
    }
    void Run(int ticks) {
        m.doc.OnStartStop();
        for (int i = 0; i < ticks; ++i) m.doc.Tick(0.0);
        m.doc.OnStartStop();
    }
    void ExpectXForgotten() {
        EXPECT_EQ(linked->GetPreviousDeviceMap().GetOrderCount(), 0);
        EXPECT_EQ(asked->GetAsker(), nullptr);
        EXPECT_EQ(rule->m_ThenOutcome.m_pDevice, nullptr);
        EXPECT_TRUE(m.Logged("RuleX からデバイス X が削除されました"));
    }
};

CGLBoxOfCarton* Carton(BatchModel& m, const char* name) { return m.Add(new CGLBoxOfCarton, name); }

} // namespace

TEST(DeviceTableRemovals, ElementsRemovedTogetherAtTheEndOfATickLeaveEveryTableHoldingThem) {
    Tables t;
    ASSERT_EQ(t.asked->GetAsker(), t.x);
    // X goes with two loads nobody holds, and a pallet whose carton the bystander was asked by.
    auto* pallet = t.m.Add(new CGLPalletOfBara, "PALLET");
    CGLBoxOfCarton* carried = Carton(t.m, "CARRIED");
    ASSERT_TRUE(pallet->AcceptLoad(carried));
    ASSERT_EQ(pallet->GetChildList2()->GetCount(), 1);
    auto* askedByCarton = t.m.Device("ASKED_BY_CARTON");
    askedByCarton->GetEntrySpace(carried, nullptr);
    for (CGLElement* e : {static_cast<CGLElement*>(Carton(t.m, "L1")), static_cast<CGLElement*>(t.x),
                          static_cast<CGLElement*>(Carton(t.m, "L2")), static_cast<CGLElement*>(pallet)})
        t.m.doc.ScheduleDeletion(e);
    t.Run(1);
    t.ExpectXForgotten();
    EXPECT_EQ(askedByCarton->GetAsker(), nullptr);
    for (const char* gone : {"X", "L1", "L2", "PALLET", "CARRIED"}) EXPECT_EQ(t.m.doc.FindElementByName(gone), nullptr) << gone;
    EXPECT_NE(t.m.doc.FindElementByName("BYSTANDER"), nullptr);
}

TEST(DeviceTableRemovals, ARemovalAskedForDuringTheStepsLeavesEveryTableAfterThem) {
    Tables t;
    auto* remover = t.m.Add(new RemovingDevice, "REMOVER");
    remover->target = t.x;
    t.Run(2);
    t.ExpectXForgotten();
    EXPECT_EQ(t.m.doc.FindElementByName("X"), nullptr);
}
