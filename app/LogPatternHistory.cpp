#include "app/LogPatternHistory.h"

void CLogPatternHistory::Commit(const CString& text) {
    if (text.IsEmpty()) {
        if (m_nCurrent < 0) return;
        if (m_nCurrent < m_patterns.GetSize()) m_patterns.RemoveAt(m_nCurrent);
        if (m_nCurrent > 0) --m_nCurrent;
        return;
    }
    int found = -1;
    for (int i = 0; i < m_patterns.GetSize(); ++i) {
        if (m_patterns.GetAt(i) == text) { found = i; break; }
    }
    if (found == 0) return;
    if (found > 0)
        m_patterns.RemoveAt(found);
    else if (m_patterns.GetSize() >= kMaxPatterns)
        m_patterns.RemoveAt(kMaxPatterns - 1);
    m_patterns.InsertAt(0, text);
    m_nCurrent = 0;
}
