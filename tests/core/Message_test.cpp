/*
 * Exercises the message as a container of named parameters, report conditions with their
 * variables, and attached objects. Parameters and condition variables are kept apart, and
 * conditions naming the same variable share one value. Copying carries over parameters and
 * conditions and links the conditions to the new message's variables, while copying onto a filled
 * message merges into it. The remaining tests cover the walks by position, the repeat timer and
 * who deletes attached objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/Message.h"

namespace {

// Counts destructions in an int owned by the test, which lets a test tell a deleted object from
// one merely forgotten. The counter has to outlive the object, since the destructor writes to it.
class CAttached : public CObject {
public:
    explicit CAttached(int* deleted) : m_deleted(deleted) {}
    ~CAttached() override { ++*m_deleted; }
    int* m_deleted;
};

TEST(Message, SettersReuseOneValuePerName) {
    CMessage m;
    m.SetInt("X", 5);
    CMessageValue* first = m.GetValueObject("X");
    m.SetString("X", "5");
    EXPECT_EQ(m.GetValueObject("X"), first);
    EXPECT_EQ(m.GetParameterCount(), 1);
    EXPECT_EQ(first->GetTypeName(), "STRING");
    // The type went from INTEGER to STRING, but the text is still "5", and the flag compares text
    // alone.
    EXPECT_FALSE(first->IsChanged());

    m.SetFloat("F", 2.5f);
    m.SetBool("B", TRUE);
    EXPECT_DOUBLE_EQ(m.GetFloat("F"), 2.5);
    // The text "2.500000" is read up to the decimal point, so the fraction is cut off.
    EXPECT_EQ(m.GetInt("F"), 2);
    EXPECT_TRUE(m.GetBool("B"));
    m.SetString("T", "true");
    EXPECT_FALSE(m.GetBool("T"));

    // Missing names.
    EXPECT_EQ(m.GetInt("none"), 0);
    EXPECT_EQ(m.GetFloat("none"), 0.0);
    EXPECT_FALSE(m.GetBool("none"));
    EXPECT_EQ(m.GetString("none"), "");
    EXPECT_EQ(m.GetValueObject("none"), nullptr);
    EXPECT_EQ(m.GetSubMessage("none"), nullptr);
    EXPECT_FALSE(m.RemoveParameter("none"));

    // SetVariable always replaces.
    m.SetVariable("X");
    EXPECT_NE(m.GetValueObject("X"), nullptr);
    EXPECT_EQ(m.GetValueObject("X")->GetTypeName(), "VARIABLE");
    // The old text is gone, whereas SetVariable called on a value itself keeps it. The name now
    // has a new value object, so the pointer in first must not be used from here on.
    EXPECT_EQ(m.GetString("X"), "");
    EXPECT_TRUE(m.RemoveParameter("X"));
    // X, F, B and T made four and X was removed. The lookups of "none" above added no entry.
    EXPECT_EQ(m.GetParameterCount(), 3);
}

TEST(Message, ListItemsAndSubMessages) {
    CMessage m;
    auto item = std::make_unique<CMessageValue>();
    item->SetInt(1);
    EXPECT_TRUE(m.AddListItem("L", "first", std::move(item)));
    // The first item was moved into the list, so the pointer is empty and needs a new object
    // before it is used again.
    item = std::make_unique<CMessageValue>();
    item->SetInt(2);
    m.AddListItem("L", "second", std::move(item));
    CMessageValue* list = m.GetValueObject("L");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetTypeName(), "LIST");
    EXPECT_EQ(list->GetListItemCount(), 2);

    CMessage inner;
    inner.SetCommand("Inner");
    m.SetSubMessage("S", &inner);
    auto back = m.GetSubMessage("S");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetCommand(), "Inner");
    // A value of type LIST is not parsed as a message, so the answer is null.
    EXPECT_EQ(m.GetSubMessage("L"), nullptr);
    m.SetSubMessage("Empty", nullptr);
    EXPECT_EQ(m.GetString("Empty"), "");
}

// Walks the conditions with the message's own iteration.
std::vector<std::pair<CString, CString>> WalkConditions(CMessage& m) {
    std::vector<std::pair<CString, CString>> seen;
    POSITION pos = m.GetStartConditionPosition();
    while (pos) {
        CString variable;
        CMessageReportCondition* condition = nullptr;
        // The call advances pos and fills both outputs; pos becomes null after the last condition
        // and ends the loop.
        m.GetNextCondition(pos, variable, condition);
        EXPECT_EQ(condition->GetVariableName(), variable);
        seen.emplace_back(variable, condition->GetCompareValue().GetText());
        // The cap turns a walk that never ends into a wrong count instead of a hanging test.
        if (seen.size() > 100) break;
    }
    return seen;
}

// A's conditions are added with B's between them, so the walk has to group by variable and cannot
// simply follow the order of adding. The order among the variables themselves is left open, which
// is why the test searches for the first A.
TEST(Message, ConditionIterationYieldsEachConditionOnceWithItsVariable) {
    CMessage m;
    m.AddReportCondition("A", ">", 1);
    m.AddReportCondition("B", "==", 10);
    m.AddReportCondition("A", ">", 2);
    m.AddReportCondition("A", ">", 3);
    m.AddReportCondition("C", "!=", 20);
    EXPECT_EQ(m.GetConditionCount(), 5);

    auto seen = WalkConditions(m);
    ASSERT_EQ(seen.size(), 5u);
    // A's three conditions come consecutively and in the order they were added.
    size_t a = 0;
    while (a < seen.size() && seen[a].first != "A") ++a;
    // Guards the three indexed reads below; without it, a missing or late A would read past the
    // end of the vector.
    ASSERT_LE(a + 3, seen.size());
    EXPECT_EQ(seen[a].second, "1");
    EXPECT_EQ(seen[a + 1].second, "2");
    EXPECT_EQ(seen[a + 2].second, "3");
    std::map<std::string, int> perVariable;
    for (auto& s : seen) perVariable[s.first.str()]++;
    EXPECT_EQ(perVariable["B"], 1);
    EXPECT_EQ(perVariable["C"], 1);

    // A second walk starts afresh.
    EXPECT_EQ(WalkConditions(m).size(), 5u);

    // Parameters walk in map order too.
    m.SetInt("P", 1);
    m.SetInt("Q", 2);
    int count = 0;
    // The loop has no increment because GetNextParameter moves pos itself.
    for (POSITION pos = m.GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value;
        m.GetNextParameter(pos, name, value);
        EXPECT_EQ(m.GetValueObject(name), value);
        ++count;
    }
    // Only P and Q are counted: the condition variables A, B and C are not parameters.
    EXPECT_EQ(count, 2);
}

TEST(Message, AddingAConditionByValueCopiesItAndAnswersZero) {
    CMessageReportCondition source;
    source.SetVariableName("Level");
    source.SetOperator("<");
    CMessageValue five;
    five.SetInt(5);
    source.SetCompareValue(five);
    CMessage m;
    // FALSE is no sign of failure here. The condition is stored all the same, as the count of four
    // below shows, while the other overloads answer TRUE.
    EXPECT_FALSE(m.AddReportCondition(source));
    EXPECT_TRUE(m.AddReportConditionBool("Busy", "==", TRUE));
    EXPECT_TRUE(m.AddReportCondition("Speed", "<=", 1.5));
    EXPECT_TRUE(m.AddReportCondition("Length", "<=", 2.5f));
    EXPECT_EQ(m.GetConditionCount(), 4);
    ASSERT_TRUE(m.GetReportVariable("Level"));
    EXPECT_EQ(m.GetReportVariable("Level")->GetTypeName(), "");  // untyped until filled
    // Level now holds 4, which meets "< 5", but one met condition is not enough for the combined
    // result.
    m.GetReportVariable("Level")->SetInt(4);
    BOOL allMet, report;
    m.EvaluateReportConditions(allMet, report);
    EXPECT_FALSE(allMet);  // the others are untyped
}

// Fills the caller's message and returns the same reference. It ends up with three conditions on
// two variables, because both ChildCount conditions test one value.
CMessage& Subscription(CMessage& m) {
    m.SetGateway("SOCKET_1");
    m.SetSender("HOST");
    m.SetDestination("CONVEYER_00001");
    m.SetCommand("SetReportEvent");
    m.SetReportEventName("ConditionChange");
    m.SetUpdateEventName("AddToWorkList");
    m.SetInt("Priority", 2);
    auto item = std::make_unique<CMessageValue>();
    item->SetString("x");
    m.AddListItem("Items", "I1", std::move(item));
    m.AddReportCondition("ChildCount", ">=", 3);
    m.AddReportCondition("ChildCount", "<", 9);
    m.AddReportCondition("State", "==", CString("RUN"));
    return m;
}

TEST(Message, CopyBuildsAnIndependentMessageWithLinkedConditions) {
    CMessage source;
    Subscription(source);
    source.SetRepeatInterval(2.0f);
    source.AddRepeatElapsed(1.0f);
    int deleted = 0;
    CAttached load(&deleted);
    source.SetNamedObject("Load", &load);
    BOOL allMet, report;
    // Evaluating first gives the source a condition state, so the check for 0 on the copy below
    // has something to tell apart.
    source.EvaluateReportConditions(allMet, report);

    auto copy = source.Copy();
    EXPECT_EQ(copy->GetGateway(), "SOCKET_1");
    EXPECT_EQ(copy->GetSender(), "HOST");
    EXPECT_EQ(copy->GetDestination(), "CONVEYER_00001");
    EXPECT_EQ(copy->GetCommand(), "SetReportEvent");
    EXPECT_EQ(copy->GetReportEventName(), "ConditionChange");
    EXPECT_EQ(copy->GetUpdateEventName(), "AddToWorkList");
    EXPECT_EQ(copy->GetConditionCount(), 3);
    EXPECT_EQ(copy->CountConditions(), 3);
    EXPECT_EQ(copy->GetInt("Priority"), 2);
    // SetInt on a new value raised the source's flag, but a copied parameter starts out unchanged.
    EXPECT_FALSE(copy->GetValueObject("Priority")->IsChanged());
    EXPECT_NE(copy->GetValueObject("Priority"), source.GetValueObject("Priority"));
    EXPECT_EQ(copy->GetValueObject("Items")->GetListItemCount(), 1);
    // Not copied: attached objects, repeat timer, condition state.
    EXPECT_EQ(copy->GetNamedObject("Load"), nullptr);
    EXPECT_EQ(copy->GetRepeatInterval(), 0.0f);
    EXPECT_EQ(copy->GetConditionState(), 0);

    // The copy's conditions test the copy's own variables.
    copy->GetReportVariable("ChildCount")->SetInt(5);
    copy->GetReportVariable("State")->SetString("RUN");
    copy->EvaluateReportConditions(allMet, report);
    EXPECT_TRUE(allMet);
    source.EvaluateReportConditions(allMet, report);
    EXPECT_FALSE(allMet);
}

TEST(Message, CopyOntoAMessageKeepsWhatTheSourceLacks) {
    CMessage source;
    source.SetInt("A", 1);
    CMessage target;
    target.SetInt("A", 7);
    target.SetInt("Own", 3);
    target.AddReportCondition("Mine", "==", 1);
    target.CopyFrom(source);
    // The shared name takes the source's value, 7 becoming 1, while Own and the condition on Mine
    // stay.
    EXPECT_EQ(target.GetInt("A"), 1);
    EXPECT_EQ(target.GetInt("Own"), 3);
    EXPECT_EQ(target.CountConditions(), 1);
    // The running count is copied; the text form still writes the conditions it holds.
    EXPECT_EQ(target.GetConditionCount(), 0);
    CMessage back;
    EXPECT_TRUE(back.FromText(target.ToText()));
    EXPECT_EQ(back.CountConditions(), 1);
}

TEST(Message, RepeatTimer) {
    CMessage m;
    m.SetRepeatInterval(1.0f);
    EXPECT_FALSE(m.IsRepeatDue());
    m.AddRepeatElapsed(0.5f);
    m.AddRepeatElapsed(0.5f);
    // Two halves add up to exactly 1.0, so reaching the interval already counts as due.
    EXPECT_TRUE(m.IsRepeatDue());
    m.ResetRepeatElapsed();
    EXPECT_FALSE(m.IsRepeatDue());
}

TEST(Message, AttachedObjectsOwnedOnlyWhenHandedOver) {
    int deleted = 0;
    CAttached load(&deleted);
    {
        // The inner block ends the message's life before the last check, so what its destructor
        // deletes is included in the count.
        CMessage m;
        // SetNamedObject takes a plain pointer and leaves ownership with the test. Deleting this
        // object through the message would be an error, as it lives on the stack.
        m.SetNamedObject("Load", &load);
        EXPECT_EQ(m.GetNamedObject("Load"), &load);
        auto list = std::make_unique<CAttached>(&deleted);
        CObject* raw = list.get();
        m.AttachObject("OrderList", std::move(list));
        EXPECT_EQ(m.GetNamedObject("OrderList"), raw);
        m.AttachObject("OrderList", std::make_unique<CAttached>(&deleted));  // replaces and deletes
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(m.GetNamedObject("none"), nullptr);
    }
    EXPECT_EQ(deleted, 2);  // the owned one went with the message; the load stays
}

} // namespace
