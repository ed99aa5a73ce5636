/*
 * Exercises a message value, which keeps its content as text beside a type name and a changed
 * flag, and the report conditions that test such values. Typed setters write the text, getters
 * parse it back, and the variable's type name decides how a condition compares. The later tests
 * follow a subscription: a device callback fills the message's variables, then an evaluation
 * combines the conditions and answers whether to report. The fill comes before the evaluation,
 * because the conditions read the text and flag it leaves behind.
 */
#include <gtest/gtest.h>

#include "core/Message.h"

namespace {

TEST(MessageValue, TypedSettersWriteTextAndTrackChanges) {
    CMessageValue v;
    EXPECT_FALSE(v.IsChanged());
    v.SetInt(5);
    EXPECT_EQ(v.GetTypeName(), "INTEGER");
    EXPECT_EQ(v.GetText(), "5");
    EXPECT_TRUE(v.IsChanged());
    // The flag describes the latest SetInt and does not accumulate: 5 on an empty value raises it,
    // the same 5 again clears it, and 6 raises it once more.
    v.SetInt(5);
    EXPECT_FALSE(v.IsChanged());
    v.SetInt(6);
    EXPECT_TRUE(v.IsChanged());

    // Floating values are written with six decimals, so the text, not the original binary number,
    // is what later reads and comparisons work from.
    v.SetFloat(10.0f);
    EXPECT_EQ(v.GetText(), "10.000000");
    EXPECT_EQ(v.GetTypeName(), "FLOAT");
    v.SetDouble(0.1);
    EXPECT_EQ(v.GetText(), "0.100000");
    EXPECT_EQ(v.GetTypeName(), "DOUBLE");

    // SetBool never touches the flag: it keeps what the last typed set left.
    v.SetString("x");
    EXPECT_TRUE(v.IsChanged());
    // Any nonzero BOOL is normalized, so 7 is stored as "TRUE", the one text GetBool accepts.
    v.SetBool(7);
    EXPECT_EQ(v.GetText(), "TRUE");
    EXPECT_TRUE(v.IsChanged());
    // Setting "y" twice clears the flag. SetBool then replaces "y" with "FALSE", yet the flag
    // stays clear although the text did change.
    v.SetString("y");
    v.SetString("y");
    v.SetBool(FALSE);
    EXPECT_EQ(v.GetText(), "FALSE");
    EXPECT_FALSE(v.IsChanged());

    // VARIABLE keeps text and flag.
    v.SetVariable();
    EXPECT_EQ(v.GetTypeName(), "VARIABLE");
    EXPECT_EQ(v.GetText(), "FALSE");
}

TEST(MessageValue, GettersReadTextWhateverTheType) {
    CMessageValue v;
    // Numeric getters take the leading number and ignore the rest, so "42abc" gives 42 even though
    // the type is STRING. Text without a leading number gives 0 and no error.
    v.SetString("42abc");
    EXPECT_EQ(v.GetInt(), 42);
    EXPECT_DOUBLE_EQ(v.GetFloat(), 42.0);
    v.SetString("true");
    EXPECT_FALSE(v.GetBool());  // exactly "TRUE" only
    v.SetString("TRUE");
    EXPECT_TRUE(v.GetBool());
    v.SetString("none");
    EXPECT_EQ(v.GetInt(), 0);
}

TEST(MessageValue, SetTypeNameAcceptsOnlyTheEightNames) {
    CMessageValue v;
    v.SetInt(1);
    // The match is case-sensitive, and a rejected name leaves the previous type in place.
    EXPECT_FALSE(v.SetTypeName("Integer"));
    EXPECT_EQ(v.GetTypeName(), "INTEGER");
    EXPECT_TRUE(v.SetTypeName("SUBMESSAGE"));
    EXPECT_EQ(v.GetTypeName(), "SUBMESSAGE");
}

// CopyFrom adds the source's items behind those already present: one old item plus two copied ones
// makes three. Copying a value onto itself has to be a no-op, since appending its own items would
// double the list to six.
TEST(MessageValue, CopyIsDeepAndAppendsItems) {
    CMessageValue list;
    auto a = std::make_unique<CMessageValue>();
    a->SetInt(1);
    list.AddListItem("A", std::move(a));
    auto b = std::make_unique<CMessageValue>();
    b->SetString("two");
    list.AddListItem("B", std::move(b));
    EXPECT_EQ(list.GetTypeName(), "LIST");

    CMessageValue copy;
    copy.AddListItem("OLD", std::make_unique<CMessageValue>());
    copy.CopyFrom(list);
    copy.CopyFrom(copy);  // copying onto itself changes nothing
    ASSERT_EQ(copy.GetListItemCount(), 3);
    POSITION pos = copy.GetListHeadPosition();
    EXPECT_EQ(copy.GetNextListItem(pos)->GetItemName(), "OLD");
    EXPECT_EQ(copy.GetNextListItem(pos)->GetItemName(), "A");
    CMessageValue* second = copy.GetNextListItem(pos);
    EXPECT_EQ(second->GetItemName(), "B");
    EXPECT_EQ(second->GetText(), "two");
    // Changing the copied item must not reach the source. The walk over the source skips "A"
    // first, so the text compared is that of its "B".
    second->SetString("changed");
    pos = list.GetListHeadPosition();
    list.GetNextListItem(pos);
    EXPECT_EQ(list.GetNextListItem(pos)->GetText(), "two");
}

TEST(MessageValue, SubMessageOnlyFromSubMessageType) {
    CMessage inner;
    inner.SetCommand("AddBox");
    inner.SetInt("Count", 3);
    CMessageValue v;
    // The message is stored as text, and GetSubMessage builds a new message from that text, so
    // command and parameters have to survive the round trip.
    v.SetSubMessage(&inner);
    EXPECT_EQ(v.GetTypeName(), "SUBMESSAGE");
    auto back = v.GetSubMessage();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetCommand(), "AddBox");
    EXPECT_EQ(back->GetInt("Count"), 3);

    CMessageValue s;
    s.SetString(v.GetText());  // a valid message text, but not of type SUBMESSAGE
    EXPECT_EQ(s.GetSubMessage(), nullptr);

    // A null message leaves the text.
    v.SetSubMessage(nullptr);
    EXPECT_TRUE(v.GetSubMessage());
    EXPECT_EQ(v.GetText(), s.GetText());
}

// --- report conditions ---------------------------------------------------------------------

struct EvalCase {
    const char* name;
    // Plain function pointers suffice because the table's lambdas capture nothing. A setter that
    // does nothing leaves the value untyped.
    void (*setVariable)(CMessageValue&);
    const char* op;
    void (*setCompare)(CMessageValue&);
    BOOL expected;
};

// The compare value's own type is ignored: 10 against "9x" compares 10 with 9 as integers, whereas
// as text "10" would sort before "9x". The precision cases set the text first and the type name
// afterwards, because SetFloat and SetDouble would round 0.30000001 to six decimals. As floats
// 0.30000001 and 0.3 are the same number, as doubles they differ. "true" reads as FALSE, so TRUE
// is greater than it.
TEST(MessageReportCondition, EvaluatesByTheVariablesType) {
    const EvalCase cases[] = {
        {"int >= equal", [](CMessageValue& v) { v.SetInt(3); }, ">=", [](CMessageValue& v) { v.SetInt(3); }, TRUE},
        {"int < ", [](CMessageValue& v) { v.SetInt(3); }, "<", [](CMessageValue& v) { v.SetInt(3); }, FALSE},
        {"int vs text", [](CMessageValue& v) { v.SetInt(10); }, ">", [](CMessageValue& v) { v.SetString("9x"); }, TRUE},
        {"float 0.1 ==", [](CMessageValue& v) { v.SetFloat(0.1f); }, "==", [](CMessageValue& v) { v.SetFloat(0.1f); }, TRUE},
        {"float single precision", [](CMessageValue& v) { v.SetString("0.30000001"); v.SetTypeName("FLOAT"); }, "==",
         [](CMessageValue& v) { v.SetString("0.3"); }, TRUE},
        {"double keeps precision", [](CMessageValue& v) { v.SetString("0.30000001"); v.SetTypeName("DOUBLE"); }, "==",
         [](CMessageValue& v) { v.SetString("0.3"); }, FALSE},
        {"string B < a", [](CMessageValue& v) { v.SetString("B"); }, "<", [](CMessageValue& v) { v.SetString("a"); }, TRUE},
        {"string !=", [](CMessageValue& v) { v.SetString("a"); }, "!=", [](CMessageValue& v) { v.SetString("a"); }, FALSE},
        {"string <= ", [](CMessageValue& v) { v.SetString("ab"); }, "<=", [](CMessageValue& v) { v.SetString("b"); }, TRUE},
        {"bool ==", [](CMessageValue& v) { v.SetBool(TRUE); }, "==", [](CMessageValue& v) { v.SetBool(TRUE); }, TRUE},
        {"bool true > false", [](CMessageValue& v) { v.SetBool(TRUE); }, ">", [](CMessageValue& v) { v.SetString("true"); }, TRUE},
        {"unknown operator", [](CMessageValue& v) { v.SetInt(1); }, "=<", [](CMessageValue& v) { v.SetInt(1); }, FALSE},
        {"untyped variable", [](CMessageValue&) {}, "==", [](CMessageValue&) {}, FALSE},
        {"VARIABLE type", [](CMessageValue& v) { v.SetVariable(); }, "==", [](CMessageValue& v) { v.SetVariable(); }, FALSE},
        {"every change after change", [](CMessageValue& v) { v.SetInt(1); }, "EveryChange", [](CMessageValue&) {}, TRUE},
        {"every change without", [](CMessageValue& v) { v.SetInt(1); v.SetInt(1); }, "EveryChange", [](CMessageValue&) {}, FALSE},
        {"every change untyped", [](CMessageValue&) {}, "EveryChange", [](CMessageValue&) {}, FALSE},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each case keep a changed flag from leaking into the next one. The
        // variable is declared before the condition that gets its address, so it is destroyed
        // after it.
        CMessageValue variable, compare;
        c.setVariable(variable);
        c.setCompare(compare);
        CMessageReportCondition condition;
        condition.SetOperator(c.op);
        condition.SetCompareValue(compare);
        EXPECT_FALSE(condition.Evaluate());  // not linked yet
        condition.SetVariableValue(&variable);
        EXPECT_EQ(condition.Evaluate(), c.expected);
    }
}

TEST(MessageReportCondition, OperatorIsStoredEvenWhenUnknown) {
    CMessageReportCondition c;
    EXPECT_TRUE(c.SetOperator("EveryChange"));
    // The return value tells whether the operator is known, but the text is kept either way. A
    // caller that ignores the FALSE ends up with a condition that evaluates to FALSE.
    EXPECT_FALSE(c.SetOperator("=>"));
    EXPECT_EQ(c.GetOperator(), "=>");
}

// A subscriber's message kept by a device: it reports on the first evaluation and on each flip
// of the combined result.
TEST(MessageReportCondition, SubscriptionReportsFirstAndOnEachFlip) {
    CMessage subscription;
    subscription.AddReportCondition("ChildCount", ">=", 3);
    subscription.AddReportCondition("Mode", "==", CString("RUN"));
    int childCount = 0;
    CString mode = "RUN";
    // The callback is asked by variable name and answers FALSE for a name it does not know. It
    // captures by reference, so each step's new count and mode are seen by the next fill.
    auto device = [&](const CString& name, CMessageValue& value) -> BOOL {
        if (name == "ChildCount") value.SetInt(childCount);
        else if (name == "Mode") value.SetString(mode);
        else return FALSE;
        return TRUE;
    };
    struct Step {
        int count;
        const char* mode;
        BOOL allMet;
        BOOL report;
    };
    const Step steps[] = {
        {0, "RUN", FALSE, TRUE},   // first evaluation always reports
        {1, "RUN", FALSE, FALSE},  // still not met
        {3, "RUN", TRUE, TRUE},    // flip to met
        {4, "RUN", TRUE, FALSE},
        {4, "STOP", FALSE, TRUE},  // flip to not met
        {5, "RUN", TRUE, TRUE},
    };
    for (const Step& s : steps) {
        childCount = s.count;
        mode = s.mode;
        subscription.FillValuesFrom(device);
        // -1 is neither TRUE nor FALSE, so an output that the evaluation fails to write makes the
        // comparison fail.
        BOOL allMet = -1, report = -1;
        subscription.EvaluateReportConditions(allMet, report);
        EXPECT_EQ(allMet, s.allMet) << s.count << s.mode;
        EXPECT_EQ(report, s.report) << s.count << s.mode;
        // The combined result is also stored in the message as the parameter ConditionValue.
        EXPECT_EQ(subscription.GetBool("ConditionValue"), s.allMet);
    }
}

// With nothing to fail, the combined result is TRUE. The first evaluation reports it, and the
// second does not because the result has not flipped.
TEST(MessageReportCondition, SubscriptionWithoutConditionsIsMetAndReportsOnce) {
    CMessage m;
    BOOL allMet, report;
    m.EvaluateReportConditions(allMet, report);
    EXPECT_TRUE(allMet);
    EXPECT_TRUE(report);
    m.EvaluateReportConditions(allMet, report);
    EXPECT_FALSE(report);
    EXPECT_EQ(m.GetString("ConditionValue"), "TRUE");
}

TEST(MessageReportCondition, EveryChangeFollowsTheDevicesValue) {
    CMessage m;
    // EveryChange looks at the variable's changed flag, so the 0 passed here plays no part in the
    // result.
    m.AddReportCondition("Count", "EveryChange", 0);
    int count = 5;
    auto device = [&](const CString&, CMessageValue& value) -> BOOL {
        value.SetInt(count);
        return TRUE;
    };
    BOOL allMet, report;
    m.FillValuesFrom(device);  // untyped -> "5": a change
    m.EvaluateReportConditions(allMet, report);
    EXPECT_TRUE(allMet);
    m.FillValuesFrom(device);  // 5 again
    m.EvaluateReportConditions(allMet, report);
    EXPECT_FALSE(allMet);
    // The report comes from the combined result flipping to not met, not from a new value.
    // Likewise, if the count went on from 6 to 7, the conditions would stay met and nothing would
    // be reported.
    EXPECT_TRUE(report);
    count = 6;
    m.FillValuesFrom(device);
    m.EvaluateReportConditions(allMet, report);
    EXPECT_TRUE(allMet);
    EXPECT_TRUE(report);
}

} // namespace
