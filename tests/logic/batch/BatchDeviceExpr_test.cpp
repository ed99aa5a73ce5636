// The rule language of batch devices: compiling conditions, evaluating them without reading what
// the outcome no longer needs, typed terms and actions, and device variables reached through the
// value protocol or the typed parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchDeviceModel.h"
#include "core/ElementParamCache.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "logic/batch/BatchDeviceExprObj.h"
#include "logic/batch/BatchDeviceValues.h"

namespace {

// Builds rules from small tables of term shapes, compiles them to a flat list of instructions and
// checks that list, the answer and the message. Evaluation then runs the compiled list against a
// device that counts its reads, so a skipped term shows up as a count of 0. Other tests work below
// the rule level, comparing two values, running single action terms and reading or writing device
// variables by name. Compile has to come before Evaluate, because evaluation works from the
// program and not from the terms. The last test covers copying a rule and detaching it from a
// device.
struct TermShape {
    // The tables fill these fields by position and leave the rest at their defaults. {} is a plain
    // valid term with nothing after it, while {1, 3, 0, OR, 0} is a negated term with three
    // opening brackets, joined by OR and marked invalid.
    int negate = 0, open = 0, close = 0, conjunction = 0, valid = 1;
};

// The program as text: "0:n" for a term instruction, the code alone for the others.
std::string ProgramText(const CBatchDeviceExpr& rule) {
    // The cast below is unchecked, so the program list may hold nothing but CBatchDeviceExprObj
    // records. An empty program gives an empty text, which is how the tables express that no
    // condition was compiled.
    std::string text;
    for (CObject* o : rule.m_Program) {
        auto* op = static_cast<CBatchDeviceExprObj*>(o);
        if (!text.empty()) text += ' ';
        text += op->m_nOp == 0 ? "0:" + std::to_string(op->m_nTerm) : std::to_string(op->m_nOp);
    }
    return text;
}

// A rule whose IF terms have the shapes; term i reads variable "T<i>" of the device.
std::unique_ptr<CBatchDeviceExpr> RuleOfShapes(CGLElement* device, const std::vector<TermShape>& shapes) {
    auto rule = std::make_unique<CBatchDeviceExpr>();
    int i = 0;
    for (const TermShape& s : shapes) {
        // The number rises for invalid terms too, so variable names, the term numbers in the
        // program and the positions in the IF list stay in step.
        const std::string name = "T" + std::to_string(++i);
        CBatchDeviceExprTerm* t = Condition(device, name.c_str(), "==", "BOOL", "TRUE");
        t->m_bNot = s.negate, t->m_nOpenParen = s.open, t->m_nCloseParen = s.close;
        t->m_nConjunction = s.conjunction, t->m_bValid = s.valid;
        rule->m_IfTerms.AddTail(t);
    }
    return rule;
}

// These are the stored conjunction codes, not list indexes: index 2 is stored as 3, as the end of
// the last test shows. 0 means that no term follows.
constexpr int AND = 2, OR = 3;

} // namespace

// The answer is 0 on success and otherwise the number, counted from 1, of the term where the fault
// was noticed. A missing closing bracket or a dangling AND can only be noticed at the end, so it
// is reported at the last term.
TEST(BatchDeviceExpr, CompilesConditionsAndReportsWhereTheyAreWrong) {
    struct Case {
        const char* what;
        std::vector<TermShape> terms;
        int answer;
        const char* program;
        const char* message;
    };
    // In the expected programs 3 follows the left operand of an AND and 4 its right operand, with
    // 5 and 6 doing the same for OR and 1 and 2 enclosing what a NOT covers. AND binds tighter: "A
    // OR B AND C" gives 0:1 5 0:2 3 0:3 4 6, so the AND is finished by 4 before the OR by 6. An
    // invalid term drops out with its NOT, brackets and conjunction, so in "A AND (invalid) B" the
    // first term's AND joins term 3 directly.
    const Case cases[] = {
        {"(A OR B) AND C", {{0, 1, 0, OR}, {0, 0, 1, AND}, {}}, 0, "0:1 5 0:2 6 3 0:3 4", ""},
        {"A AND NOT (B OR C)", {{0, 0, 0, AND}, {1, 1, 0, OR}, {0, 0, 1, 0}}, 0, "0:1 3 1 0:2 5 0:3 6 2 4", ""},
        {"A AND B OR C", {{0, 0, 0, AND}, {0, 0, 0, OR}, {}}, 0, "0:1 3 0:2 4 5 0:3 6", ""},
        {"A OR B AND C", {{0, 0, 0, OR}, {0, 0, 0, AND}, {}}, 0, "0:1 5 0:2 3 0:3 4 6", ""},
        {"NOT ((A OR B)) AND C", {{1, 2, 0, OR}, {0, 0, 2, AND}, {}}, 0, "1 0:1 5 0:2 6 2 3 0:3 4", ""},
        {"A AND (invalid) B", {{0, 0, 0, AND}, {1, 3, 0, OR, 0}, {}}, 0, "0:1 3 0:3 4", ""},
        {"A OR B AND C)", {{0, 0, 0, OR}, {0, 0, 0, AND}, {0, 0, 1, 0}}, 3, "", "右扩号没有对应的左扩号。"},
        {"(A OR B AND C", {{0, 1, 0, OR}, {0, 0, 0, AND}, {}}, 3, "", "没有右扩号。"},
        {"A AND B AND", {{0, 0, 0, AND}, {0, 0, 0, AND}}, 2, "", "没有左扩号或者AND／OR的指定有误。"},
        {"no valid term", {{1, 2, 0, AND, 0}, {0, 0, 3, OR, 0}}, 0, "", ""},
    };
    // The device holds no values here, since compiling is judged by the program, the answer and
    // the message alone.
    ReadCountingDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rule = RuleOfShapes(&device, c.terms);
        rule->AppendOp(0, 99);  // a program left from before is replaced
        CString message;
        EXPECT_EQ(rule->Compile(message), c.answer);
        EXPECT_EQ(ProgramText(*rule), c.program);
        EXPECT_EQ(message, CString(c.message));
        // A refused condition and one without a valid term both leave the program empty, so
        // HasCondition is false although the answer is 0 only for the latter.
        EXPECT_EQ(rule->HasCondition(), *c.program ? TRUE : FALSE);
    }
}

// Nothing is closed in this condition, so pending entries only pile up: fifty terms account for 50
// * 6 = 300 of them, and term 51 is the one refused. The missing closing brackets would be
// reported only at the last term, so an answer of 51 shows that the depth stopped the compiler
// first.
TEST(BatchDeviceExpr, AConditionDeeperThanTheCompilerHoldsIsRefusedAtTheTermThatOverflows) {
    ReadCountingDevice device;
    // Each term opens five groups and is joined by AND: six pending entries a term.
    std::vector<TermShape> shapes(60, TermShape{0, 5, 0, AND});
    // The last term must not end in AND, or the condition would have a second fault that has
    // nothing to do with depth.
    shapes.back().conjunction = 0;
    auto rule = RuleOfShapes(&device, shapes);
    CString message;
    EXPECT_EQ(rule->Compile(message), 51);
    EXPECT_TRUE(rule->m_Program.IsEmpty());
    EXPECT_FALSE(message.IsEmpty());
    // With no program to run, evaluation answers false, so a rule whose condition was refused does
    // not count as fulfilled.
    EXPECT_FALSE(rule->Evaluate());
}

// Reading fewer variables must not change the truth. With A false in "A AND B OR C", B is skipped
// but C is still read, because the OR depends on it: the reads are 1, 0, 1 and the result is true.
TEST(BatchDeviceExpr, EvaluatingSkipsTermsTheResultNoLongerDependsOn) {
    struct Case {
        const char* what;
        std::vector<TermShape> shapes;
        std::vector<const char*> values;  // T1, T2, T3
        BOOL truth;
        std::vector<int> reads;
    };
    // The last case gives the invalid term's variable the value FALSE. The result is still true
    // with no read of T2, so the term is neither evaluated nor treated as a false operand, and the
    // third term still reads T3.
    const Case cases[] = {
        {"(A OR B) AND C, A true", {{0, 1, 0, OR}, {0, 0, 1, AND}, {}}, {"TRUE", "TRUE", "TRUE"}, TRUE, {1, 0, 1}},
        {"(A OR B) AND C, A B false", {{0, 1, 0, OR}, {0, 0, 1, AND}, {}}, {"FALSE", "FALSE", "TRUE"}, FALSE, {1, 1, 0}},
        {"A AND NOT (B OR C), A B true", {{0, 0, 0, AND}, {1, 1, 0, OR}, {0, 0, 1, 0}}, {"TRUE", "TRUE", "FALSE"},
         FALSE, {1, 1, 0}},
        {"A AND NOT (B OR C), A false", {{0, 0, 0, AND}, {1, 1, 0, OR}, {0, 0, 1, 0}}, {"FALSE", "FALSE", "FALSE"},
         FALSE, {1, 0, 0}},
        {"A AND NOT (B OR C), A true B C false", {{0, 0, 0, AND}, {1, 1, 0, OR}, {0, 0, 1, 0}},
         {"TRUE", "FALSE", "FALSE"}, TRUE, {1, 1, 1}},
        {"A AND B OR C, A false", {{0, 0, 0, AND}, {0, 0, 0, OR}, {}}, {"FALSE", "TRUE", "TRUE"}, TRUE, {1, 0, 1}},
        {"A AND B OR C, A B true", {{0, 0, 0, AND}, {0, 0, 0, OR}, {}}, {"TRUE", "TRUE", "FALSE"}, TRUE, {1, 1, 0}},
        {"A, invalid, B: B keeps its number", {{0, 0, 0, AND}, {0, 0, 0, AND, 0}, {}}, {"TRUE", "FALSE", "TRUE"},
         TRUE, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case starts the read counts at zero. Reads answers 0 for a name
        // that was not read, so skipped terms need no special handling.
        ReadCountingDevice device;
        for (int i = 0; i < 3; ++i) device.values["T" + std::to_string(i + 1)] = c.values[size_t(i)];
        auto rule = RuleOfShapes(&device, c.shapes);
        CString message;
        ASSERT_EQ(rule->Compile(message), 0);
        EXPECT_EQ(rule->Evaluate(), c.truth);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(device.Reads("T" + std::to_string(i + 1)), c.reads[size_t(i)]) << i;
    }
}

// The type decides how both texts are read. "10" < "9" is false as integers but true as strings,
// because '1' sorts before '9'. An unknown type, or an operator the type does not have, makes the
// comparison false and not an error.
TEST(BatchDeviceExpr, ComparesByTypeWithTheLeftOperandOnTheLeft) {
    struct Case {
        const char* type;
        const char* op;
        const char* left;
        const char* right;
        BOOL holds;
    };
    // FLOAT treats 0.1 and 0.10000000001 as equal because their difference of 1e-11 is below float
    // precision, while DOUBLE tells them apart. BOOL ignores surrounding spaces but not case. For
    // REGEXP the right operand is the pattern and a match may not start later in the text, yet a
    // left text identical to the pattern also holds.
    const Case cases[] = {
        {"INTEGER", "<", "10", "9", FALSE},   {"STRING", "<", "10", "9", TRUE},
        {"INTEGER", ">=", " 12abc", "12", TRUE}, {"FLOAT", "==", "0.1", "0.10000000001", TRUE},
        {"DOUBLE", "==", "0.1", "0.10000000001", FALSE}, {"BOOL", "==", " 1 ", "TRUE", TRUE},
        {"BOOL", "!=", "0", "FALSE", FALSE},  {"BOOL", "==", "true", "TRUE", FALSE},
        {"STRING", "REGEXP", "A12", "A[0-9]+", TRUE}, {"STRING", "REGEXP", "XA12", "A[0-9]+", FALSE},
        {"STRING", "REGEXP", "A[0-9]+", "A[0-9]+", TRUE}, {"BOOL", "<", "1", "0", FALSE},
        {"TEXT", "==", "a", "a", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.left + " " + c.op + " " + c.right);
        CMessageValue left, right;
        left.SetString(c.left);
        right.SetString(c.right);
        EXPECT_EQ(CompareValues(c.type, c.op, &left, &right), c.holds);
    }
}

// The cases share one device, so each first writes its own starting value and then reads the
// variable back by name. An action that is refused must leave that starting value in place, as the
// divisions by 0 do with 7.
TEST(BatchDeviceExpr, ActionsAssignThroughTheTargetDevicesVariables) {
    BatchModel m;
    CGLBatchDevice* ip = m.Device("IP2_00001");
    struct Case {
        const char* what;
        const char* variable;
        const char* type;
        const char* op;
        const char* before;
        const char* right;
        const char* function;
        int midStart, midCount;
        BOOL acted;
        const char* after;
    };
    // MID counts from 0: start 1 and count 4 take "AREH" from "WAREHOUSE". Start 5 and count 9 in
    // "ABCDEFG" take only the "FG" that is there, and a start past the end gives an empty text
    // that is still assigned. INTEGER arithmetic on a Float variable gives 7 % 4 = 3, which reads
    // back as 3.000000.
    const Case cases[] = {
        {"MID 1, 4", "Str1", "STRING", "=", "", "WAREHOUSE", "MID", 1, 4, TRUE, "AREH"},
        {"MID past the end", "Str1", "STRING", "=", "X", "ABC", "MID", 20, 3, TRUE, ""},
        {"MID clamped", "Str1", "STRING", "+=", "X", "ABCDEFG", "MID", 5, 9, TRUE, "XFG"},
        {"append", "Str2", "STRING", "+=", "AB", "C", "", 0, 0, TRUE, "ABC"},
        {"integer divide by 0", "Float1", "INTEGER", "/=", "7", "0", "", 0, 0, FALSE, "7.000000"},
        {"integer remainder by 0", "Float1", "INTEGER", "%=", "7", "0", "", 0, 0, FALSE, "7.000000"},
        {"integer remainder", "Float1", "INTEGER", "%=", "7", "4", "", 0, 0, TRUE, "3.000000"},
        {"float times", "Float2", "FLOAT", "*=", "1.5", "2", "", 0, 0, TRUE, "3.000000"},
        {"float remainder is no operator", "Float2", "FLOAT", "%=", "1.5", "2", "", 0, 0, FALSE, "1.500000"},
        {"bool from 1", "Flag1", "BOOL", "=", "FALSE", " 1 ", "", 0, 0, TRUE, "TRUE"},
        {"unknown operator", "Str3", "STRING", "-=", "A", "B", "", 0, 0, FALSE, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessageValue before;
        before.SetString(c.before);
        ASSERT_TRUE(SetDeviceValue(ip, c.variable, "", &before));
        // Action takes the operator before the type, while the table lists the type first. Both
        // are plain strings, so swapping them would compile without complaint.
        std::unique_ptr<CBatchDeviceExprTerm> term(Action(ip, c.variable, c.op, c.type, c.right));
        term->m_strFunction = c.function;
        term->m_nMidStart = c.midStart, term->m_nMidCount = c.midCount;
        EXPECT_EQ(ExecuteAction(term.get()), c.acted);
        CMessageValue after;
        ASSERT_TRUE(GetDeviceValue(ip, c.variable, "", &after));
        EXPECT_EQ(after.GetText(), CString(c.after));
        // None of these operators is the pulse "P", so the mark that a pulse leaves behind has to
        // stay clear.
        EXPECT_FALSE(term->m_bPulsePending);
    }
}

TEST(BatchDeviceExpr, APulseSetsTrueAndIsMarkedAndResetCallsTheDevicesReset) {
    BatchModel m;
    CGLBatchDevice* ip = m.Device("IP2_00001");
    std::unique_ptr<CBatchDeviceExprTerm> pulse(Action(ip, "Flag4", "P", "BOOL", ""));
    EXPECT_TRUE(ExecuteAction(pulse.get()));
    // Names count from 1 and items from 0, so Flag4 is item 3.
    EXPECT_EQ(ip->GetFlagItem(3), 1);
    EXPECT_TRUE(pulse->m_bPulsePending);

    // A value other than 0 is needed here, or the check after the reset would pass without any
    // reset having run.
    ip->SetFloatItem(0, 5.0f);
    std::unique_ptr<CBatchDeviceExprTerm> reset(Action(ip, "RESET", "", "COMMAND", ""));
    EXPECT_TRUE(ExecuteAction(reset.get()));
    EXPECT_EQ(ip->GetFloatItem(0), 0.0f);

    // An invalid term and one without a device do nothing.
    ip->SetFloatItem(0, 5.0f);
    reset->m_bValid = 0;
    EXPECT_FALSE(ExecuteAction(reset.get()));
    // The term is made valid again so that the missing device is the only reason left for the next
    // refusal.
    reset->m_bValid = 1;
    reset->m_pDevice = nullptr;
    EXPECT_FALSE(ExecuteAction(reset.get()));
    EXPECT_FALSE(ExecuteAction(nullptr));
    EXPECT_FALSE(EvaluateTerm(nullptr));
    EXPECT_EQ(ip->GetFloatItem(0), 5.0f);
}

// The device has 32 items of a kind, so Float32 is item 31 and Float33 is not found. A timer
// counter is a group whose parts are named by the member, and its counter reads as whole seconds:
// 7.9 comes back as "7".
TEST(BatchDeviceExpr, VariablesAreReachedByItemNamesGroupMembersAndTheValueProtocol) {
    BatchModel m;
    CGLBatchDevice* ip = m.Device("IP2_00001");
    ip->SetFloatItem(2, 4.5f);
    ip->SetCounterSeconds(4, 7.9f);
    ip->SetStrItem(31, "last");
    auto* conveyor = m.Add(new CGLConveyer, "CONV_1");
    conveyor->SetSpeed(0.75f);
    struct Case {
        CGLElement* device;
        const char* variable;
        const char* member;
        BOOL found;
        const char* text;
    };
    const Case cases[] = {
        {ip, "Float3", "", TRUE, "4.500000"},        {ip, "TimerCounter5", "Counter", TRUE, "7"},
        {ip, "TimerCounter5", "CountUpEnabled", TRUE, "FALSE"}, {ip, "Str32", "", TRUE, "last"},
        {ip, "Float33", "", FALSE, ""},              {ip, "TimerCounter5", "Missing", FALSE, ""},
        {ip, "Division", "", TRUE, "24"},            {conveyor, "Speed", "", TRUE, "0.750000"},
        {nullptr, "Float1", "", FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable + std::string("/") + c.member);
        // A new value for each case keeps text from the previous one out of the check that a
        // failed read leaves the value empty.
        CMessageValue value;
        EXPECT_EQ(GetDeviceValue(c.device, c.variable, c.member, &value), c.found);
        EXPECT_EQ(value.GetText(), CString(c.text));
    }
    // Writing converts to the member's kind; an item outside the device's items writes nothing.
    CMessageValue three;
    three.SetString("3");
    EXPECT_TRUE(SetDeviceValue(ip, "TimerCounter2", "Counter", &three));
    EXPECT_EQ(ip->GetCounterSeconds(1), 3.0f);
    EXPECT_FALSE(SetDeviceValue(ip, "Float33", "", &three));
    EXPECT_EQ(ip->GetFloatItem(32), 0.0f);
    ip->SetFloatItem(32, 1.0f);
    EXPECT_EQ(ip->GetFloatItem(32), 0.0f);
    EXPECT_EQ(ip->GetStrItem(-1), CString());
}

// The first evaluation stores the parameter it found in the term, and later ones may reuse it only
// while it still fits. Float1 is 1 on the first device and 2 on the second, so a read that still
// went to the first would wrongly answer true after the switch.
TEST(BatchDeviceExpr, ATermFindsItsParameterOnceAndFollowsAChangedDevice) {
    BatchModel m;
    CGLBatchDevice* a = m.Device("IP2_A");
    CGLBatchDevice* b = m.Device("IP2_B");
    a->SetFloatItem(0, 1.0f);
    b->SetFloatItem(0, 2.0f);
    std::unique_ptr<CBatchDeviceExprTerm> term(Condition(a, "Float1", "==", "FLOAT", "1"));
    EXPECT_TRUE(EvaluateTerm(term.get()));
    EXPECT_TRUE(term->m_leftLookup.property != nullptr);
    // Another device, another variable and a rebuilt parameter cache are each found anew.
    term->m_pDevice = b;
    EXPECT_FALSE(EvaluateTerm(term.get()));
    term->m_strConstant = "2";
    EXPECT_TRUE(EvaluateTerm(term.get()));
    b->SetStrItem(0, "2");
    term->m_strVariable = "Str1";
    term->m_strType = "STRING";
    EXPECT_TRUE(EvaluateTerm(term.get()));
    // Nothing in the term itself changes here, so comparing its device and variable with those of
    // the last lookup would not be enough to notice that the stored lookup is out of date.
    CElementParamCache::Instance().Clear();
    EXPECT_TRUE(EvaluateTerm(term.get()));
}

TEST(BatchDeviceExpr, RecordsCopyDeepAndForgetDeletedDevices) {
    BatchModel m;
    CGLBatchDevice* ip = m.Device("IP2_00001");
    auto* other = m.Add(new ReadCountingDevice, "CONV_7");
    other->values["V"] = "1";
    auto rule = RuleOfShapes(other, {{0, 0, 0, AND}, {}});
    static_cast<CBatchDeviceExprTerm*>(rule->m_IfTerms.GetHead())->m_pDevice = ip;
    static_cast<CBatchDeviceExprTerm*>(rule->m_IfTerms.GetHead())->m_strVariable = "Flag1";
    rule->m_ThenTerms.AddTail(Action(other, "V", "=", "STRING", "2"));
    rule->m_pSourceDevice = other;
    rule->m_bOnEvent = 1;
    rule->m_ElseOutcome.m_pDevice = other;
    rule->m_ElseOutcome.m_bNextDevice = 1;
    CString message;
    // The rule is compiled before it is copied, because the copy is expected to have the program
    // without being compiled itself.
    ASSERT_EQ(rule->Compile(message), 0);
    ASSERT_EQ(ProgramText(*rule), "0:1 3 0:2 4");

    CBatchDeviceExpr copy(*rule);
    EXPECT_NE(copy.m_IfTerms.GetHead(), rule->m_IfTerms.GetHead());
    EXPECT_EQ(ProgramText(copy), "0:1 3 0:2 4");

    // RemoveReference clears what depends on the device along with the pointer: the event flag
    // goes with the source device, and the next-device flag with the outcome's device. It answers
    // true only when it found something to detach, so the second call returns false.
    EXPECT_TRUE(rule->RemoveReference(other));
    EXPECT_EQ(rule->m_pSourceDevice, nullptr);
    EXPECT_EQ(rule->m_bOnEvent, 0);
    EXPECT_EQ(rule->m_ElseOutcome.m_bNextDevice, 0);
    // Compiled again, the condition ends in a dangling AND: no condition is left.
    EXPECT_EQ(ProgramText(*rule), "");
    // The action stays in the list and is only marked invalid, and ExecuteAction refuses invalid
    // terms.
    EXPECT_FALSE(static_cast<CBatchDeviceExprTerm*>(rule->m_ThenTerms.GetHead())->m_bValid);
    EXPECT_FALSE(rule->RemoveReference(other));
    // The copy still names the device.
    EXPECT_EQ(copy.m_pSourceDevice, other);

    CBatchDeviceExprTerm term;
    // The setters take list indexes and bring bad input back to 0: index 2 is stored as 3, the
    // unknown index 7 becomes 0, and so does a bracket count of -2.
    term.SetConjunctionIndex(2);
    EXPECT_EQ(term.m_nConjunction, 3);
    EXPECT_EQ(term.GetConjunctionIndex(), 2);
    term.SetConjunctionIndex(7);
    EXPECT_EQ(term.m_nConjunction, 0);
    term.SetOpenParen(-2);
    EXPECT_EQ(term.m_nOpenParen, 0);
    term.SetNotIndex(1);
    EXPECT_EQ(term.m_bNot, 1);
}
