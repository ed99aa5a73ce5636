// "PICKUP_BY_NAME" and "LOAD_BY_NAME": the named element comes off its carrier into the worker's
// hand or onto its load of the child level; an unknown name fails at once, a refusal waits.
#include <gtest/gtest.h>

#include <string>

#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

class NamedLoadTest : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;
    CGLPallet* source = nullptr;
    CGLBox* named = nullptr;
    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker("W1");
        source = AddLoad<CGLPallet>("SRC", "SRC");
        named = AddLoad<CGLBox>("NB", "NB");
        source->AcceptLoad(named);
    }
    // Starts the keyword and runs its completion once; the completion's answer.
    int Run(const char* keyword, const char* level, const char* name = "NB") {
        Queue(w, keyword, {{"Device", "SRC"}, {"ToChildLevel", level}, {"CaseName", name}});
        if (w->DispatchNextInstruction(1.0f) != 1) return -1;
        w->m_nState = 4;
        float remaining = 0.1f;
        return w->StepTransfer(remaining, FALSE);
    }
};

}  // namespace

TEST_F(NamedLoadTest, LoadByNameTakesTheElementIntoTheHandOrOntoTheCarriedLoad) {
    Run("LOAD_BY_NAME", "0");
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(w->GetLoad(), named);
    EXPECT_TRUE(source->GetChildList()->IsEmpty());
    w->EndInstruction();

    // With a pallet in hand, level 1 puts the element onto it.
    w->SetLoad(nullptr);
    source->AcceptLoad(named);
    auto* pallet = AddLoad<CGLPallet>("HELD", "HELD");
    w->TakeIntoHand(pallet, 1);
    Run("LOAD_BY_NAME_WITH_TIME_LOG", "1");
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(named->GetParent(), pallet);
    EXPECT_EQ(pallet->GetChildList()->Find(named) != nullptr, true);
    EXPECT_TRUE(source->GetChildList()->IsEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NamedLoadTest, AnUnknownNameFailsAtOnceAndARefusalLeavesTheElementWithItsCarrier) {
    EXPECT_EQ(Run("PICKUP_BY_NAME", "0", "NOBODY"), -1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(PICKUP_BY_NAME)。");

    // The worker's load of level 1 is full: the element stays on its carrier, the worker waits.
    auto* pallet = AddLoad<CGLPallet>("HELD", "HELD");
    pallet->AcceptLoad(AddLoad<CGLBox>("FILL", "FILL"));
    pallet->SetLimit(1);
    w->TakeIntoHand(pallet, 1);
    EXPECT_EQ(Run("PICKUP_BY_NAME", "1"), 5);
    EXPECT_EQ(w->m_nState, 4);
    EXPECT_EQ(named->GetParent(), source);
    EXPECT_NE(source->GetChildList()->Find(named), nullptr);
}
