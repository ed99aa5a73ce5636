#include "propsheet/CommentMerger.h"

#include <cstdlib>

namespace {
constexpr const char kLineEnd[] = "\r\n";
}  // namespace

int ClassifyCommentEntry(const CString& entry, int* number) {
    const char* text = entry.c_str();
    if (entry.Left(2) == "//") return kCommentLine;
    if (entry.Left(6) == "DEFINE") return kCommentDefinition;
    if (entry.Left(5) == "AFTER") {
        if (number) *number = std::atoi(text + 5);
        return kCommentInline;
    }
    if (number) *number = std::atoi(text);
    return kCommentMarker;
}

CCommentMerger::CCommentMerger(const CStringList* comments) : m_pComments(comments) { Restart(); }

void CCommentMerger::Restart() {
    m_pos = m_pComments ? m_pComments->GetHeadPosition() : nullptr;
    m_nMark = 0;
}

void CCommentMerger::EmitComments(CString& target, int n) {
    while (m_pos && m_nMark == n) {
        POSITION here = m_pos;
        const CString& entry = m_pComments->GetNext(m_pos);
        int number = 0;
        switch (ClassifyCommentEntry(entry, &number)) {
        case kCommentLine:
        case kCommentDefinition:
            target += entry;
            target += kLineEnd;
            break;
        case kCommentMarker:
            m_nMark = number;
            break;
        default:  // an inline entry waits for its line
            m_nMark = number;
            m_pos = here;
            return;
        }
    }
}

void CCommentMerger::TakeInlineComment(CString& target, int n) {
    if (!m_pos) return;
    POSITION next = m_pos;
    const CString& entry = m_pComments->GetNext(next);
    if (entry.GetLength() < 5 || entry.Left(5) != "AFTER") return;
    const int slashes = entry.Find("//");
    const CString digits = slashes >= 0 ? entry.Mid(5, slashes - 5) : entry.Mid(5);
    if (std::atoi(digits.c_str()) != n) return;
    m_pos = next;
    m_nMark = n;
    if (slashes >= 0) target += entry.Mid(slashes);
}

void CCommentMerger::SkipComments(int n) {
    if (n <= 0) return;
    while (m_pos) {
        POSITION here = m_pos;
        const CString& entry = m_pComments->GetNext(m_pos);
        int number = 0;
        const int kind = ClassifyCommentEntry(entry, &number);
        if (kind != kCommentMarker && kind != kCommentInline) continue;
        m_nMark = number;
        if (number > n) {
            if (kind == kCommentInline) m_pos = here;
            return;
        }
    }
}

int CCommentMerger::WriteLines(CString& target, const CStringList* lines, int first) {
    int n = first;
    if (!lines) return n;
    const int last = first + lines->GetCount();
    for (POSITION pos = lines->GetHeadPosition(); pos;) {
        target += lines->GetNext(pos);
        ++n;
        if (n == last && !m_pos) break;
        TakeInlineComment(target, n);
        target += kLineEnd;
        EmitComments(target, n);
    }
    return n;
}
