#pragma once
// Name patterns of device names, load conditions and the event-log filter.
#include "fw/String.h"

// 1 when the text fits the pattern. A pattern holding a double-byte character (here: any
// character outside ASCII) is compared exactly; any other pattern is a regular expression that
// must match a non-empty part of the text. A malformed pattern matches nothing.
int MatchNamePattern(const CString& text, const CString& pattern);
