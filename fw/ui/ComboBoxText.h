#pragma once
// What a combo box shows, as text and as a number. The readers keep no state and change nothing
// in the box.
//
// The text: a box with the drop-down bit in its style (a drop-down combo box or a drop-down list)
// shows its window text — the edit field, or the selected item of a drop-down list. A simple combo
// box shows the text of its selected list item ("" with none); its edit field is not read.
//
// The number is read as the C runtime's atol/atoi read it: leading blanks are skipped, one sign is
// allowed, and the digits up to the first other character make the number ("12%" gives 12). The
// answer is FALSE, with the number 0, when there is no digit at that place (an empty box, "x3",
// "%") or when the number lies outside the 32-bit range; a caller treats that as invalid input.
#include <cstdint>

#include "fw/String.h"
#include "fw/Types.h"

class CComboBox;

// Replaces the text with what the box shows; whatever the string held is discarded.
void GetComboBoxText(const CComboBox& combo, CString& text);
BOOL GetComboBoxTextAsLong(const CComboBox& combo, int32_t* value);
BOOL GetComboBoxTextAsInt(const CComboBox& combo, int* value);
