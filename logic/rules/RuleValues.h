#pragma once
// Comparisons and value operations of rule terms and expressions, and the whole-text pattern
// match. A comparison takes one of "==", "!=", "<", ">", "<=", ">="; an operation one of "=",
// "+=", "-=", "*=", "/=", "%=". An operator that does not apply answers false and changes nothing.
// Integer arithmetic wraps in 32 bits; "/=" and "%=" by 0 leave the value as it was.
#include "fw/String.h"

class CMessageValue;

// Texts read the C runtime's way: leading blanks and one sign, then the digits up to the first
// other character (0 when there are none); a decimal text may carry a fraction and an exponent.
int RuleTextToInt(const char* text);
double RuleTextToDouble(const char* text);

bool CompareInt(const CString& op, int a, int b);
bool CompareFloat(const CString& op, float a, float b);
bool CompareDouble(const CString& op, double a, double b);
// Byte-wise unsigned order; a text that begins the other orders first.
bool CompareText(const CString& op, const CString& a, const CString& b);
// "==" and "!=" only.
bool CompareBool(const CString& op, int a, int b);

// Integer operation on a plain int (the counters); false for an unknown operator.
bool ApplyIntValue(const CString& op, int& value, int operand);

// Each reads the value by its typed getter, applies the operator with the operand and writes the
// result back with its typed setter (INTEGER, FLOAT, DOUBLE, STRING, BOOL).
bool ApplyIntOperation(const CString& op, CMessageValue& value, int operand);
bool ApplyFloatOperation(const CString& op, CMessageValue& value, float operand);  // no "%="
bool ApplyDoubleOperation(const CString& op, CMessageValue& value, double operand);  // no "%="
bool ApplyTextOperation(const CString& op, CMessageValue& value, const CString& operand);  // "=", "+="
bool ApplyBoolOperation(const CString& op, CMessageValue& value, int operand);  // "=" only

// A message value against a term's value text by value type (1 INTEGER, 2 STRING, 3 FLOAT,
// 4 DOUBLE, 5 BOOL; any other type answers false). A BOOL text other than "TRUE" or "FALSE"
// equals neither truth value.
bool CompareTypedValue(const CString& op, const CMessageValue& value, int valueType, const CString& valueText);
// The operation by value type; DOUBLE is computed in single precision and stored as FLOAT.
bool ApplyTypedValueOperation(const CString& op, CMessageValue& value, int valueType, const CString& valueText);

// True when the pattern's first match in the text starts at its first character and covers it
// whole. A pattern holding a double-byte character compares the texts byte for byte. Compiled
// patterns are kept per pattern text. A match that gives up on the matcher's bounds is no match;
// gaveUp (when given) tells whether that happened.
bool MatchPattern(const CString& text, const CString& pattern, bool* gaveUp = nullptr);
