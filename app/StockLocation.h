#pragma once
// Reading a stock location text: "<stock>-<bank>-<bay>-<level>" (the last three dashes counted from
// the end), or an 8-character code of stock, bank, bay and level, two characters each.
#include "fw/String.h"

// Nothing happens for an empty text, for a text without a dash whose length is not 8, or for a
// dashed text whose third dash from the end is missing or first, or whose bank, bay or level is
// empty; the outputs then stay as they were. Numbers are read as leading decimal digits.
void ParseStockLocation(const CString& location, CString& stock, int& bank, int& bay, int& level);
