#pragma once
// Integer window texts: an edit control's text read as a number the C runtime's way (atol, atoi:
// leading blanks and sign, digits up to the first other character, 0 when there are none) and a
// number written into it with "%ld". Each answers 1.
#include "fw/Types.h"

class CDialog;

int GetWindowTextAsLong(const CDialog& dialog, UINT id, long& value);
int GetWindowTextAsInt(const CDialog& dialog, UINT id, int& value);
int SetWindowTextAsLong(CDialog& dialog, UINT id, long value);
