#pragma once
// Fixed-width text fields, as the host telegrams of the sorter and the warehouse host's files
// carry them. A layout is an array of unsigned integers: element 0 the number of fields n,
// elements 1..n the widths, element n+1 the total length of the text. Widths and lengths count
// bytes of the system code page; a field is cut on whole characters.
#include <span>

#include "fw/Array.h"
#include "fw/String.h"

// The text's bytes from first on, at most count of them (system code page, whole characters).
CString MidSystemBytes(const CString& text, int first, int count);

// Empties the array; with skip set answers true at once. A text whose length differs from the
// layout's total answers false. Otherwise the array gets n+2 elements: the text's length as a
// decimal, the n fields, and an empty last element; true.
bool SplitFixedFields(const CString& text, std::span<const unsigned> layout, CStringArray& fields, bool skip = false);
// Elements 1..n of an array of n+2 elements joined; false (text untouched) for another size.
bool JoinFixedFields(const CStringArray& fields, std::span<const unsigned> layout, CString& text);
// An array of n+2 elements: n as a decimal, n fields (blanks of each width with blank set, else
// empty) and the total length as a decimal.
void MakeFixedFieldArray(std::span<const unsigned> layout, CStringArray& fields, bool blank);
// The text count times (empty for a count of 0 or less).
CString RepeatText(int count, const CString& text);
