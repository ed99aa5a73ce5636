#include "core/LoadTexts.h"

int IsFlagCharSet(const CString& text, int position) {
    if (position < 0 || position >= text.GetLength()) return 0;
    return text.GetAt(position) == '1' ? 1 : 0;
}

int SetFlagCharClear(CString& text, int position) {
    if (position < 0 || position >= text.GetLength()) return 0;
    text.SetAt(position, '0');
    return 1;
}

int FlagTextRangeIsClear(const CString& text, int from, int to) {
    CString part;
    if (from < 1 || to < 1 || to < from) {
        part = text;
    } else if (from > text.GetLength()) {
        return 1;
    } else {
        if (to > text.GetLength()) to = text.GetLength();
        part = text.Mid(from - 1, to - from + 1);
    }
    return part.Find('1') < 0 ? 1 : 0;
}

int AccessStringMap(CMapStringToString& map, int operation, const CString& key, CString& value) {
    switch (operation) {
    case 0:
        return map.Lookup(key, value) ? 1 : 0;
    case 1:
        if (key.IsEmpty()) return 0;
        map.SetAt(key, value);
        return 1;
    case 2:
        if (key.IsEmpty()) map.RemoveAll();
        else map.RemoveKey(key);
        return 1;
    default:
        return 0;
    }
}
