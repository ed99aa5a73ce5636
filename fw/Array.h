/*
 * Wraps a std::vector behind signed int indexes and gives such arrays a binary form in an archive.
 * Reading or replacing an existing element outside the range throws, while the calls that change
 * the size ignore, clip or grow to fit an odd index. The three serialize functions work in both
 * directions: the archive's mode decides whether the array is written or has its contents
 * replaced. On loading, each checks the count against the bytes left before it sizes or fills the
 * array.
 */
#pragma once
// Growable array in the old framework's manner (SetSize, GetAt, Add, InsertAt, RemoveAt).
// CObArray, CPtrArray, CStringArray, CDWordArray, CUIntArray and the numeric arrays are
// instances. Typed numeric arrays serialise as a count and raw little-endian values.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fw/Archive.h"
#include "fw/String.h"

template <class T>
class CArrayT {
public:
    // Elements are plain values to the array: one of pointers never deletes what they point to, on
    // removal or destruction.
    CArrayT() = default;

    int GetSize() const { return int(m_v.size()); }
    int GetCount() const { return int(m_v.size()); }
    // An empty array answers -1, so a loop running up to and including this bound does nothing.
    int GetUpperBound() const { return int(m_v.size()) - 1; }
    bool IsEmpty() const { return m_v.empty(); }
    void SetSize(int n, int /*growBy*/ = -1) { m_v.resize(n > 0 ? size_t(n) : 0); }
    void RemoveAll() { m_v.clear(); }
    void FreeExtra() { m_v.shrink_to_fit(); }

    // A negative index becomes a huge size_t, so at() throws std::out_of_range for it just as for
    // one past the end.
    T& GetAt(int i) { return m_v.at(size_t(i)); }
    const T& GetAt(int i) const { return m_v.at(size_t(i)); }
    T& ElementAt(int i) { return m_v.at(size_t(i)); }
    void SetAt(int i, const T& v) { m_v.at(size_t(i)) = v; }
    // Sets element i, growing the array to reach it.
    void SetAtGrow(int i, const T& v) {
        if (i < 0) return;
        if (size_t(i) >= m_v.size()) m_v.resize(size_t(i) + 1);
        m_v[size_t(i)] = v;
    }
    T& operator[](int i) { return m_v.at(size_t(i)); }
    const T& operator[](int i) const { return m_v.at(size_t(i)); }

    int Add(const T& v) { m_v.push_back(v); return int(m_v.size()) - 1; }
    int Append(const CArrayT& o) {
        int first = GetSize();
        m_v.insert(m_v.end(), o.m_v.begin(), o.m_v.end());
        return first;
    }
    void Copy(const CArrayT& o) { m_v = o.m_v; }
    void InsertAt(int i, const T& v, int count = 1) {
        if (i < 0 || count <= 0) return;
        // An insert beyond the end first fills the gap with default elements: inserting at 5 in an
        // array of 3 adds elements 3 and 4, then puts v at 5.
        if (size_t(i) > m_v.size()) m_v.resize(size_t(i));
        m_v.insert(m_v.begin() + i, size_t(count), v);
    }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || count <= 0 || size_t(i) >= m_v.size()) return;
        // The range is clipped to the end: with 5 elements, removing 10 from index 3 erases the
        // last 2.
        size_t end = std::min(m_v.size(), size_t(i) + size_t(count));
        m_v.erase(m_v.begin() + i, m_v.begin() + long(end));
    }

    std::vector<T>& vec() { return m_v; }
    const std::vector<T>& vec() const { return m_v; }
    auto begin() { return m_v.begin(); }
    auto end() { return m_v.end(); }
    auto begin() const { return m_v.begin(); }
    auto end() const { return m_v.end(); }

    friend bool operator==(const CArrayT& a, const CArrayT& b) { return a.m_v == b.m_v; }

private:
    std::vector<T> m_v;
};

using CObArray = CArrayT<CObject*>;
using CPtrArray = CArrayT<void*>;
using CStringArray = CArrayT<CString>;
using CDWordArray = CArrayT<uint32_t>;
using CUIntArray = CArrayT<uint32_t>;
using CWordArray = CArrayT<uint16_t>;
using CByteArray = CArrayT<uint8_t>;
using CIntArray = CArrayT<int32_t>;
using CFloatArray = CArrayT<float>;
using CDoubleArray = CArrayT<double>;

// Numeric array: count, then the raw values.
template <class T>
void SerializeValueArray(CArchive& ar, CArrayT<T>& a) {
    static_assert(std::is_arithmetic_v<T>);
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(a.GetSize()));
        if (a.GetSize()) ar.Write(a.vec().data(), sizeof(T) * size_t(a.GetSize()));
    } else {
        uint32_t n = ar.ReadCount();
        // This must come before SetSize, so that a damaged count throws instead of allocating:
        // 1000 doubles need 8000 bytes still unread.
        ar.CheckCount(n, sizeof(T));
        a.SetSize(int(n));
        if (n) ar.ReadExact(a.vec().data(), sizeof(T) * n);
    }
}

// Object array: count, then object references.
template <class T>
void SerializeObArray(CArchive& ar, CArrayT<T*>& a) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(a.GetSize()));
        for (T* p : a) ar.WriteObject(p);
    } else {
        uint32_t n = ar.ReadCount();
        // The shortest reference, a null one, takes 2 bytes, hence the least size per item.
        ar.CheckCount(n, 2);
        a.RemoveAll();
        // ReadObject refuses an object of another class, which is what the static_cast relies on.
        // Null references become null elements.
        for (uint32_t i = 0; i < n; ++i) a.Add(static_cast<T*>(ar.ReadObject(RUNTIME_CLASS(T))));
    }
}

// String array: count, then the texts.
inline void SerializeStringArray(CArchive& ar, CStringArray& a) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(a.GetSize()));
        for (const CString& s : a) ar << s;
    } else {
        uint32_t n = ar.ReadCount();
        // Even an empty text has its 1-byte length prefix.
        ar.CheckCount(n, 1);
        a.SetSize(int(n));
        for (uint32_t i = 0; i < n; ++i) ar >> a[int(i)];
    }
}
