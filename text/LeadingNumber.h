#pragma once
// Numbers at the start of a text, read the way the data files of the customer modules give them:
// leading white space skipped, an optional sign, then the decimal digits up to the first other
// character; 0 without digits. A value past the range of an int stops at its bound.
#include <string>

#include "fw/String.h"

int ReadLeadingNumber(const std::string& text);
inline int ReadLeadingNumber(const CString& text) { return ReadLeadingNumber(text.str()); }
