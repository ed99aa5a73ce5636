/*
 * The longer CString methods, all working on the bytes of the one std::string inside. Positions
 * and counts out of range are mostly clamped rather than refused, and searches turn npos into -1.
 * The formatting functions all end in FormatV.
 */
#include "fw/String.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {
// A fixed ASCII set, independent of the locale; bytes of multi-byte UTF-8 characters never match.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
// strchr also finds the terminating NUL, so without the test a NUL inside the text would count as
// a member of every set.
bool InSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }
} // namespace

// Stops at the first NUL, whereas operator== between two CStrings compares all the bytes.
int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }
int CString::CompareNoCase(const char* s) const { return ::strcasecmp(m_s.c_str(), s ? s : ""); }

CString CString::Left(int n) const {
    if (n <= 0) return CString();
    return CString(m_s.substr(0, size_t(n)));
}

CString CString::Right(int n) const {
    if (n <= 0) return CString();
    // Also keeps the subtraction below from wrapping when n exceeds the length.
    if (n >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - size_t(n)));
}

// A start past the end gives a negative count, which the other overload turns into an empty
// result.
CString CString::Mid(int first) const { return Mid(first, GetLength() - (first < 0 ? 0 : first)); }

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    // substr throws for a start beyond the end, but cuts an excessive count itself: Mid(4, 10) of
    // "abcdef" is "ef".
    if (first >= GetLength()) return CString();
    return CString(m_s.substr(size_t(first), size_t(count)));
}

CString CString::SpanIncluding(const char* set) const {
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set)) ++n;
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
    size_t n = 0;
    while (n < m_s.size() && !InSet(m_s[n], set)) ++n;
    return CString(m_s.substr(0, n));
}

int CString::Find(char ch, int start) const {
    if (start < 0) start = 0;
    if (start >= GetLength()) return -1;
    auto p = m_s.find(ch, size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* sub, int start) const {
    if (start < 0) start = 0;
    // Unlike the search for a character, a start equal to the length is allowed, so an empty text
    // is found there: in "abc" from 3 the answer is 3.
    if (start > GetLength()) return -1;
    auto p = m_s.find(sub ? sub : "", size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char ch) const {
    auto p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : int(p);
}

int CString::FindOneOf(const char* set) const {
    auto p = m_s.find_first_of(set ? set : "");
    return p == std::string::npos ? -1 : int(p);
}

// Changes ASCII letters only; other UTF-8 characters and the length stay as they are.
CString& CString::MakeUpper() {
    for (auto& c : m_s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

CString& CString::TrimLeft() {
    size_t n = 0;
    while (n < m_s.size() && IsSpace(m_s[n])) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char ch) {
    size_t n = 0;
    while (n < m_s.size() && m_s[n] == ch) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char* set) {
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set)) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_s.empty() && IsSpace(m_s.back())) m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(char ch) {
    while (!m_s.empty() && m_s.back() == ch) m_s.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* set) {
    while (!m_s.empty() && InSet(m_s.back(), set)) m_s.pop_back();
    return *this;
}

int CString::Replace(char from, char to) {
    int n = 0;
    for (auto& c : m_s)
        if (c == from) { c = to; ++n; }
    return n;
}

int CString::Replace(const char* from, const char* to) {
    // An empty search text would match at every position and the loop would not end.
    if (!from || !*from) return 0;
    // Copies, because either pointer may lead into this string's own buffer, which the loop
    // changes.
    std::string f(from), t(to ? to : "");
    int n = 0;
    size_t p = 0;
    while ((p = m_s.find(f, p)) != std::string::npos) {
        m_s.replace(p, f.size(), t);
        // Goes on behind the inserted text, so replacing "a" by "aa" in "aba" ends with "aabaa"
        // and a count of 2.
        p += t.size();
        ++n;
    }
    return n;
}

int CString::Remove(char ch) {
    auto before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return int(before - m_s.size());
}

int CString::Insert(int index, char ch) {
    if (index < 0) index = 0;
    // An index past the end appends.
    if (index > GetLength()) index = GetLength();
    m_s.insert(size_t(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* s) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    m_s.insert(size_t(index), s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    // erase cuts a count that runs past the end.
    if (count > 0 && index < GetLength()) m_s.erase(size_t(index), size_t(count));
    return GetLength();
}

// Tries a stack buffer first and allocates only for longer results. The text is replaced after the
// formatting is done, so an argument may point into this same string. A formatting error leaves it
// empty.
void CString::FormatV(const char* fmt, va_list args) {
    va_list copy;
    // The first pass uses up its argument list, and the second needs a fresh one.
    va_copy(copy, args);
    char buf[256];
    int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    if (n < 0) { m_s.clear(); return; }
    // n leaves out the NUL: 255 bytes still fit, while 256 were cut short and are formatted again.
    if (size_t(n) < sizeof buf) { m_s.assign(buf, size_t(n)); return; }
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(size_t(n));
    m_s = std::move(out);
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
    // Formatted apart, so that the arguments may point into this text and an error appends
    // nothing.
    CString tail;
    va_list args;
    va_start(args, fmt);
    tail.FormatV(fmt, args);
    va_end(args);
    m_s += tail.m_s;
}

// With "a,,b" and ",", pos 0 gives "a" and pos 2, then "b" and pos 4, then an empty text and pos
// -1. The last token thus still comes with a valid pos, and loops must test pos after each call.
CString CString::Tokenize(const char* set, int& pos) const {
    if (pos < 0) return CString();
    size_t p = size_t(pos);
    while (p < m_s.size() && InSet(m_s[p], set)) ++p;
    if (p >= m_s.size()) { pos = -1; return CString(); }
    size_t e = p;
    while (e < m_s.size() && !InSet(m_s[e], set)) ++e;
    pos = int(e < m_s.size() ? e + 1 : e);
    return CString(m_s.substr(p, e - p));
}

CString FormatString(const char* fmt, ...) {
    CString s;
    va_list args;
    va_start(args, fmt);
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}
