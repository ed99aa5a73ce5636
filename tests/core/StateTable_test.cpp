#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/StateTable.h"

namespace {

// A state that records its hooks into a shared journal.
class CJournalState : public CStateTable {
public:
    CJournalState(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}
    void OnEnter(void* pArg) override { m_journal.push_back("enter " + m_name + Arg(pArg)); }
    void OnExit(void* pArg) override { m_journal.push_back("exit " + m_name + Arg(pArg)); }
    void OnUnhandledEvent(int nEvent, void* pArg) override {
        m_journal.push_back("unhandled " + m_name + " " + std::to_string(nEvent) + Arg(pArg));
    }
    std::string m_name;
    std::vector<std::string>& m_journal;

private:
    static std::string Arg(void* p) { return p ? " " + *static_cast<std::string*>(p) : ""; }
};

std::vector<std::string>* g_journal = nullptr;
void LogAction(CStateTable* s, void* pArg) { g_journal->push_back("action " + static_cast<CJournalState*>(s)->m_name); }
void RedirectTo2(CStateTable* s, void*) { s->m_nLastEvent = 2; }
void RedirectTo9(CStateTable* s, void*) { s->m_nLastEvent = 9; }

class StateTableTest : public testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    void TearDown() override { g_journal = nullptr; }
    std::vector<std::string> journal;
    CJournalState idle{"idle", journal}, busy{"busy", journal}, full{"full", journal};
};

} // namespace

TEST_F(StateTableTest, TransitionRunsExitActionEnterInOrder) {
    idle.SetHandler(1, &busy, LogAction);
    std::string arg = "load";
    EXPECT_EQ(idle.ChangeState(1, &arg), &busy);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit idle load", "action idle", "enter busy load"}));
    EXPECT_EQ(idle.m_nLastEvent, 1);

    // A transition to the state itself leaves and re-enters it.
    journal.clear();
    busy.SetHandler(3, &busy, LogAction);
    EXPECT_EQ(busy.ChangeState(3, nullptr), &busy);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit busy", "action busy", "enter busy"}));
}

TEST_F(StateTableTest, UnhandledEventRunsOnlyItsHook) {
    idle.SetHandler(1, &busy, LogAction);
    EXPECT_EQ(idle.ChangeState(4, nullptr), &idle);
    EXPECT_EQ(journal, (std::vector<std::string>{"unhandled idle 4"}));
    EXPECT_EQ(idle.m_nLastEvent, 4);
}

// A transition installed without a target state runs its exit hook and action and stays put.
TEST_F(StateTableTest, TransitionWithoutTargetStays) {
    idle.SetHandler(5, nullptr, LogAction);
    EXPECT_EQ(idle.ChangeState(5, nullptr), &idle);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit idle", "action idle"}));
}

TEST_F(StateTableTest, SetHandlerReplacesAndAnswersTheOldTarget) {
    EXPECT_EQ(idle.SetHandler(1, &busy, nullptr), nullptr);
    idle.SetHandler(2, &full, nullptr);
    EXPECT_EQ(idle.SetHandler(1, &full, nullptr), &busy);
    const CStateTransitionTable& t = idle.GetTransitions();
    ASSERT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.GetAt(0).nEvent, 2);   // the replaced transition moves to the end
    EXPECT_EQ(t.GetAt(1).nEvent, 1);
    EXPECT_EQ(t.GetAt(1).pTarget, &full);
    EXPECT_EQ(idle.ChangeState(1, nullptr), &full);
}

TEST_F(StateTableTest, ActionRedirectsTheTransition) {
    idle.SetHandler(1, &busy, RedirectTo2);
    idle.SetHandler(2, &full, LogAction);
    EXPECT_EQ(idle.ChangeState(1, nullptr), &full);
    // Only the first transition's action runs; the target is the redirected one.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit idle", "enter full"}));

    // Redirected to an event without a transition: the first-found target stays in force.
    journal.clear();
    busy.SetHandler(1, &idle, RedirectTo9);
    EXPECT_EQ(busy.ChangeState(1, nullptr), &idle);
    EXPECT_EQ(busy.m_nLastEvent, 9);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit busy", "enter idle"}));
}

TEST(StateTransitionTable, GrowsBySixKeepingOrder) {
    CStateTransitionTable t;
    EXPECT_EQ(t.GetCapacity(), 0);
    CStateTable targets[7];
    for (int i = 0; i < 6; ++i) t.Add(10 + i, &targets[i], nullptr);
    EXPECT_EQ(t.GetCapacity(), 6);
    t.Add(16, &targets[6], nullptr);
    EXPECT_EQ(t.GetCapacity(), 12);
    ASSERT_EQ(t.GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(t.GetAt(i).nEvent, 10 + i);
        EXPECT_EQ(t.GetAt(i).pTarget, &targets[i]);
    }
    // Duplicates are kept; the first one is found and removed first.
    t.Add(12, &targets[0], nullptr);
    EXPECT_EQ(t.Find(12)->pTarget, &targets[2]);
    EXPECT_EQ(t.Remove(12), &targets[2]);
    EXPECT_EQ(t.Find(12)->pTarget, &targets[0]);
    EXPECT_EQ(t.GetAt(2).nEvent, 13);
    EXPECT_EQ(t.Remove(99), nullptr);
    EXPECT_EQ(t.GetCount(), 7);
}

// An action may install new transitions on the state it leaves while the transition is under way.
TEST_F(StateTableTest, ActionThatGrowsTheTableIsSafe) {
    static CJournalState* s_target = nullptr;
    s_target = &full;
    idle.SetHandler(1, &busy, [](CStateTable* s, void*) {
        for (int e = 100; e < 120; ++e) s->SetHandler(e, s_target, nullptr);
    });
    EXPECT_EQ(idle.ChangeState(1, nullptr), &busy);
    EXPECT_EQ(idle.GetTransitions().GetCount(), 21);
}
