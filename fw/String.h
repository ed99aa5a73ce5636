/*
 * A value type around one std::string, with signed int lengths and positions. It converts
 * implicitly from and to C strings, and many operators have a const char* overload that takes null
 * as empty text. Short members are defined here, the longer ones in fw/String.cpp. A hash
 * specialization lets it serve as a key in unordered containers.
 */
#pragma once
// CString: the text class the whole system uses. UTF-8 inside; lengths and offsets are byte
// counts of the UTF-8 text. Code-page conversion happens only at file, archive and socket
// boundaries (fw/CodePage.h).
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    // Copies exactly n bytes, NULs included, so s must have that many readable; n of zero or less
    // gives an empty text.
    CString(const char* s, int n) : m_s(s ? std::string(s, n > 0 ? size_t(n) : 0) : std::string()) {}
    // A repeat of zero or less gives an empty text.
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? size_t(repeat) : 0, ch) {}
    // Taken by value and moved, so a temporary std::string is not copied again.
    CString(std::string s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}

    // access
    int GetLength() const { return int(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // Out of range answers NUL instead of failing, so callers may look at a position without
    // checking the length first.
    char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[size_t(i)] : '\0'; }
    // An index out of range is ignored; the text never grows here.
    void SetAt(int i, char ch) { if (i >= 0 && i < GetLength()) m_s[size_t(i)] = ch; }
    char operator[](int i) const { return GetAt(i); }
    // The pointer belongs to this object and holds only until the text changes or the object goes
    // away. A variadic call does not apply this conversion, so printf-style arguments need
    // c_str().
    operator const char*() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    // Gives direct access for changes; there is no cached length or other state to keep in step.
    std::string& str() { return m_s; }
    // Refers to this object's bytes and must not outlive them or a change to them.
    std::string_view view() const { return m_s; }

    // assignment and concatenation
    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    // Null appends nothing.
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.m_s); }

    // comparison (exact, byte order)
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    // Needed beside the overload above: with conversions both from and to const char*, comparing
    // with a literal would otherwise be ambiguous. Here b ends at its first NUL.
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    // Bytes compare as unsigned values, so for UTF-8 text the order is that of the code points,
    // not that of a language's alphabet.
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_s > b.m_s; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_s <= b.m_s; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_s >= b.m_s; }

    // extraction
    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // search: byte index or -1
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // changes in place
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);
    // The right end goes first, so that the erase at the front has fewer bytes to move.
    CString& Trim() { TrimRight(); return TrimLeft(); }
    CString& Trim(const char* set) { TrimRight(set); return TrimLeft(set); }
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);

    // printf-style formatting (the C library's conversions)
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Uses up args; the caller still ends the list with va_end and must not read from it again.
    void FormatV(const char* fmt, va_list args);
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // Next token delimited by any character of the set, starting at pos; pos moves past it,
    // and is -1 when no token is left (empty tokens are skipped).
    CString Tokenize(const char* set, int& pos) const;

private:
    std::string m_s;
};

CString FormatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Hashes the same bytes that operator== compares, so equal strings get equal hashes, as unordered
// containers require.
template <> struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
