#pragma once
// The pattern box of the log options: at most eight patterns, the most recently entered first,
// without duplicates, and the index of the current entry (-1 for none).
#include "fw/Array.h"
#include "fw/String.h"

class CLogPatternHistory {
public:
    static constexpr int kMaxPatterns = 8;

    // The pattern filter switched on selects the top entry, switched off none.
    void SetFilter(bool on) { m_nCurrent = on ? 0 : -1; }
    // The user picked an entry of the list.
    void Select(int index) { m_nCurrent = index; }
    // The edit field's text is taken (the box loses the focus or drops its list down): an empty
    // text deletes the current entry; any other text moves to, or is inserted at, the top.
    void Commit(const CString& text);

    int GetCurrent() const { return m_nCurrent; }
    const CStringArray& GetPatterns() const { return m_patterns; }
    CStringArray& GetPatterns() { return m_patterns; }

private:
    CStringArray m_patterns;
    int m_nCurrent = -1;
};
