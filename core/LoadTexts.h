#pragma once
// Text helpers that loads share: flag strings of '0' and '1' characters (positions from 0 for
// single characters, 1-based ranges) and the run-time attribute map of a load.
#include "fw/String.h"
#include "fw/StringMap.h"

// 1 when 0 <= position < length and the character there is '1'.
int IsFlagCharSet(const CString& text, int position);
// Sets the character at the position to '0' and answers 1 when 0 <= position < length; otherwise
// answers 0 and changes nothing.
int SetFlagCharClear(CString& text, int position);
// 1 when characters from..to (1-based, inclusive) hold no '1'. The whole text is tested when
// from < 1, to < 1 or to < from; nothing (hence 1) when from lies past the end; to is cut at the end.
int FlagTextRangeIsClear(const CString& text, int from, int to);

// Operation 0 looks the key up into value (1 when found); 1 sets the key to value (0, refused, for
// an empty key); 2 removes the key, or every key when the key is empty. Other operations answer 0.
int AccessStringMap(CMapStringToString& map, int operation, const CString& key, CString& value);
