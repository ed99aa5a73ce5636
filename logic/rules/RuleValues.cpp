/*
 * Evaluates the operators of rules on numbers, texts and truth values. The typed entry points pick
 * a case by value type, turn the rule's text into an operand and pass it to the matching compare
 * or apply function; comparisons of ordered types meet in one template, floating operations in
 * another. An apply function works on a local copy and writes to the message value only after the
 * operator was recognised, so a refused operator leaves it untouched. MatchPattern stands apart
 * and keeps its own per-thread cache of compiled patterns.
 */
#include "logic/rules/RuleValues.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/MessageValue.h"
#include "core/TextHelpers.h"
#include "text/RegularExpression.h"

namespace {

enum class Cmp { Eq, Ne, Lt, Gt, Le, Ge, None };

// The operator text must match exactly: surrounding blanks or a single "=" give None, which makes
// the comparison false.
Cmp ComparisonOf(const CString& op) {
    if (op == "==") return Cmp::Eq;
    if (op == "!=") return Cmp::Ne;
    if (op == "<") return Cmp::Lt;
    if (op == ">") return Cmp::Gt;
    if (op == "<=") return Cmp::Le;
    if (op == ">=") return Cmp::Ge;
    return Cmp::None;
}

template <class T>
bool CompareOrdered(const CString& op, const T& a, const T& b) {
    // With a NaN on either side only "!=" holds, since the language's own operators decide.
    switch (ComparisonOf(op)) {
    case Cmp::Eq: return a == b;
    case Cmp::Ne: return a != b;
    case Cmp::Lt: return a < b;
    case Cmp::Gt: return a > b;
    case Cmp::Le: return a <= b;
    case Cmp::Ge: return a >= b;
    case Cmp::None: break;
    }
    return false;
}

// "=", "+=", "-=", "*=", "/=" on a floating value; false for anything else.
template <class T>
bool ApplyReal(const CString& op, T& v, T operand) {
    // Division by 0 is left to floating-point arithmetic and gives an infinity or NaN, unlike the
    // integer version, which keeps the value.
    if (op == "=") v = operand;
    else if (op == "+=") v += operand;
    else if (op == "-=") v -= operand;
    else if (op == "*=") v *= operand;
    else if (op == "/=") v /= operand;
    else return false;
    return true;
}

} // namespace

// "-12abc" gives -12. Only one sign is taken, so "+-5" stops at the minus and gives 0.
int RuleTextToInt(const char* text) {
    if (!text) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Unsigned arithmetic makes too many digits wrap instead of being undefined: "4294967297"
    // gives 1.
    uint32_t v = 0;
    while (*text >= '0' && *text <= '9') v = v * 10u + uint32_t(*text++ - '0');
    return int32_t(negative ? 0u - v : v);
}

double RuleTextToDouble(const char* text) { return text ? std::atof(text) : 0.0; }

bool CompareInt(const CString& op, int a, int b) { return CompareOrdered(op, a, b); }
bool CompareFloat(const CString& op, float a, float b) { return CompareOrdered(op, a, b); }
bool CompareDouble(const CString& op, double a, double b) { return CompareOrdered(op, a, b); }

bool CompareText(const CString& op, const CString& a, const CString& b) {
    const int order = std::strcmp(a.c_str(), b.c_str());  // unsigned bytes, like memcmp
    // Only the sign of order matters. For "abc" and "abd" it is negative, so "<" asks whether a
    // negative number is below 0 and answers true.
    return CompareOrdered(op, order, 0);
}

bool CompareBool(const CString& op, int a, int b) {
    // The two are compared as plain numbers, so 2 and 1 differ although both are true in C;
    // callers should pass 0 or 1.
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    return false;
}

bool ApplyIntValue(const CString& op, int& value, int operand) {
    // Sums, differences and products are formed unsigned, where overflow is defined: 2147483647 +=
    // 1 gives -2147483648.
    const uint32_t a = uint32_t(value), b = uint32_t(operand);
    if (op == "=") value = operand;
    else if (op == "+=") value = int32_t(a + b);
    else if (op == "-=") value = int32_t(a - b);
    else if (op == "*=") value = int32_t(a * b);
    else if (op == "/=") {
        // The operator is known, so the answer is true even though nothing changes.
        if (operand == 0) return true;
        // Dividing the smallest int by -1 overflows and can trap; negating it unsigned wraps it
        // back to itself. Other quotients are cut towards zero: -7 /= 2 gives -3.
        value = (operand == -1) ? int32_t(0u - a) : value / operand;
    } else if (op == "%=") {
        if (operand == 0) return true;
        // The remainder by -1 is 0 for every value, and the shortcut avoids the same overflow. The
        // result otherwise takes the sign of the value: -7 %= 2 gives -1.
        value = (operand == -1) ? 0 : value % operand;
    } else return false;
    return true;
}

bool ApplyIntOperation(const CString& op, CMessageValue& value, int operand) {
    int v = value.GetInt();
    if (!ApplyIntValue(op, v, operand)) return false;
    // The value is also written back after a division by 0, with the number it had.
    value.SetInt(v);
    return true;
}

bool ApplyFloatOperation(const CString& op, CMessageValue& value, float operand) {
    float v = float(value.GetFloat());
    if (!ApplyReal(op, v, operand)) return false;
    value.SetFloat(v);
    return true;
}

bool ApplyDoubleOperation(const CString& op, CMessageValue& value, double operand) {
    double v = value.GetFloat();
    if (!ApplyReal(op, v, operand)) return false;
    value.SetDouble(v);
    return true;
}

bool ApplyTextOperation(const CString& op, CMessageValue& value, const CString& operand) {
    if (op == "=") value.SetString(operand);
    else if (op == "+=") value.SetString(value.GetText() + operand);
    else return false;
    return true;
}

bool ApplyBoolOperation(const CString& op, CMessageValue& value, int operand) {
    if (op != "=") return false;
    value.SetBool(operand ? TRUE : FALSE);
    return true;
}

bool CompareTypedValue(const CString& op, const CMessageValue& value, int valueType, const CString& valueText) {
    switch (valueType) {
    case 1: return CompareInt(op, value.GetInt(), RuleTextToInt(valueText.c_str()));
    case 2: return CompareText(op, value.GetText(), valueText);
    case 3: return CompareFloat(op, float(value.GetFloat()), float(RuleTextToDouble(valueText.c_str())));
    case 4: return CompareDouble(op, value.GetFloat(), RuleTextToDouble(valueText.c_str()));
    case 5: {
        // A text that is neither truth value equals neither of them.
        const int other = valueText == "TRUE" ? 1 : valueText == "FALSE" ? 0 : -1;
        // The -1 makes "==" false and "!=" true for a text such as "true", because the spelling is
        // case-sensitive.
        return CompareBool(op, value.GetBool() ? 1 : 0, other);
    }
    default: return false;
    }
}

bool ApplyTypedValueOperation(const CString& op, CMessageValue& value, int valueType, const CString& valueText) {
    switch (valueType) {
    case 1: return ApplyIntOperation(op, value, RuleTextToInt(valueText.c_str()));
    case 2: return ApplyTextOperation(op, value, valueText);
    case 3:
    case 4: return ApplyFloatOperation(op, value, float(RuleTextToDouble(valueText.c_str())));
    // Here a text other than "TRUE" counts as false, whereas CompareTypedValue keeps unknown texts
    // apart from both truth values.
    case 5: return ApplyBoolOperation(op, value, valueText == "TRUE" ? 1 : 0);
    default: return false;
    }
}

bool MatchPattern(const CString& text, const CString& pattern, bool* gaveUp) {
    if (gaveUp) *gaveUp = false;
    if (ContainsDoubleByteChar(pattern)) return text == pattern;
    // Compiled programs by pattern text; the rules of a model use few distinct patterns.
    thread_local std::unordered_map<std::string, std::unique_ptr<CRegularExpression>> compiled;
    // The look-up inserts an empty slot for a new pattern, so the size tested below already counts
    // it.
    auto& matcher = compiled[pattern.str()];
    if (!matcher) {
        if (compiled.size() > 4096) {
            // Clearing destroys the slot that matcher refers to, so the reference must not be used
            // again. The nested call makes a fresh slot in the emptied map and cannot come back
            // here.
            compiled.clear();
            return MatchPattern(text, pattern, gaveUp);
        }
        matcher = std::make_unique<CRegularExpression>();
        matcher->Compile(pattern.c_str());
    }
    if (matcher->Match(text.c_str()) != 0) {
        if (gaveUp) *gaveUp = matcher->GaveUp();
        return false;
    }
    const char* start = matcher->GetGroupStart(0);
    const char* end = matcher->GetGroupEnd(0);
    // Equal length is enough, since a match as long as the text must start at its first character.
    // Pattern "b" finds a match in "ab", but 1 is not 2, so the answer is false.
    return start && end && size_t(end - start) == size_t(text.GetLength());
}
