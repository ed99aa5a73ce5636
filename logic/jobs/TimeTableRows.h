#pragma once
// The rows of the job managers' work-time files: a line cut at every "," into its fields, empty
// fields kept so that every field stays at its place.
#include <vector>

#include "fw/String.h"

std::vector<CString> SplitTimeTableLine(const CString& line);
