#pragma once
// Doubly linked list with positions, in the old framework's manner: a position stays valid while
// its node exists. CObList, CPtrList and CStringList are instances; object lists serialise as a
// count and object references.
#include <cstddef>

#include "fw/Archive.h"
#include "fw/String.h"

struct __POSITION {};
using POSITION = __POSITION*;

template <class T>
class CListT {
    struct Node {
        Node* next;
        Node* prev;
        T data;
    };

public:
    CListT() = default;
    explicit CListT(int /*blockSize*/) {}
    CListT(const CListT& o) { AddTail(o); }
    CListT& operator=(const CListT& o) {
        if (this != &o) { RemoveAll(); AddTail(o); }
        return *this;
    }
    ~CListT() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    T& GetHead() { return m_head->data; }
    const T& GetHead() const { return m_head->data; }
    T& GetTail() { return m_tail->data; }
    const T& GetTail() const { return m_tail->data; }

    POSITION AddHead(const T& v) {
        Node* n = new Node{m_head, nullptr, v};
        if (m_head) m_head->prev = n; else m_tail = n;
        m_head = n;
        ++m_count;
        return Pos(n);
    }
    POSITION AddTail(const T& v) {
        Node* n = new Node{nullptr, m_tail, v};
        if (m_tail) m_tail->next = n; else m_head = n;
        m_tail = n;
        ++m_count;
        return Pos(n);
    }
    void AddTail(const CListT& o) {
        for (Node* n = o.m_head; n; n = n->next) AddTail(n->data);
    }
    void AddHead(const CListT& o) {
        for (Node* n = o.m_tail; n; n = n->prev) AddHead(n->data);
    }
    T RemoveHead() {
        Node* n = m_head;
        T v = n->data;
        RemoveNode(n);
        return v;
    }
    T RemoveTail() {
        Node* n = m_tail;
        T v = n->data;
        RemoveNode(n);
        return v;
    }
    void RemoveAll() {
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    T& GetNext(POSITION& pos) {
        Node* n = N(pos);
        pos = Pos(n->next);
        return n->data;
    }
    const T& GetNext(POSITION& pos) const {
        Node* n = N(pos);
        pos = Pos(n->next);
        return n->data;
    }
    T& GetPrev(POSITION& pos) {
        Node* n = N(pos);
        pos = Pos(n->prev);
        return n->data;
    }
    const T& GetPrev(POSITION& pos) const {
        Node* n = N(pos);
        pos = Pos(n->prev);
        return n->data;
    }
    T& GetAt(POSITION pos) { return N(pos)->data; }
    const T& GetAt(POSITION pos) const { return N(pos)->data; }
    void SetAt(POSITION pos, const T& v) { N(pos)->data = v; }
    void RemoveAt(POSITION pos) { RemoveNode(N(pos)); }

    POSITION InsertBefore(POSITION pos, const T& v) {
        if (!pos) return AddHead(v);
        Node* at = N(pos);
        Node* n = new Node{at, at->prev, v};
        if (at->prev) at->prev->next = n; else m_head = n;
        at->prev = n;
        ++m_count;
        return Pos(n);
    }
    POSITION InsertAfter(POSITION pos, const T& v) {
        if (!pos) return AddTail(v);
        Node* at = N(pos);
        Node* n = new Node{at->next, at, v};
        if (at->next) at->next->prev = n; else m_tail = n;
        at->next = n;
        ++m_count;
        return Pos(n);
    }

    // First position at or after start holding a value equal to v.
    POSITION Find(const T& v, POSITION start = nullptr) const {
        for (Node* n = start ? N(start)->next : m_head; n; n = n->next)
            if (n->data == v) return Pos(n);
        return nullptr;
    }
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index--) n = n->next;
        return Pos(n);
    }
    // Removes the first occurrence of v; answers whether it was there.
    bool RemoveValue(const T& v) {
        POSITION p = Find(v);
        if (!p) return false;
        RemoveAt(p);
        return true;
    }

    // Range-for support (values in order).
    class iterator {
    public:
        explicit iterator(Node* n) : m_n(n) {}
        T& operator*() const { return m_n->data; }
        iterator& operator++() { m_n = m_n->next; return *this; }
        bool operator!=(const iterator& o) const { return m_n != o.m_n; }
        bool operator==(const iterator& o) const { return m_n == o.m_n; }
    private:
        Node* m_n;
    };
    iterator begin() const { return iterator(m_head); }
    iterator end() const { return iterator(nullptr); }

private:
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
    void RemoveNode(Node* n) {
        if (n->prev) n->prev->next = n->next; else m_head = n->next;
        if (n->next) n->next->prev = n->prev; else m_tail = n->prev;
        delete n;
        --m_count;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

using CObList = CListT<CObject*>;
using CPtrList = CListT<void*>;
using CStringList = CListT<CString>;

// Object list in the archive: count, then each object as a reference. Reading appends to the
// list; every object read is checked to be of class T (or derived), and a null reference (which no
// list holds) is damage.
// Objects of class expected (or derived) are accepted; by default T.
inline CObject* ReadListedObject(CArchive& ar, const CRuntimeClass* expected) {
    CObject* obj = ar.ReadObject(expected);
    if (!obj) CArchive::Throw(CArchiveException::badIndex, "null reference in a list");
    return obj;
}
template <class T>
void SerializeObList(CArchive& ar, CListT<T*>& list, const CRuntimeClass* expected = RUNTIME_CLASS(T)) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(list.GetCount()));
        for (POSITION p = list.GetHeadPosition(); p;) ar.WriteObject(list.GetNext(p));
    } else {
        uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 2);
        while (n--) list.AddTail(static_cast<T*>(ReadListedObject(ar, expected)));
    }
}
// An object list that owns its objects: the same bytes; on reading, an object that another owner
// of the archive already took, or one listed twice (a damaged archive), is an archive error.
template <class T>
void SerializeOwnedObList(CArchive& ar, CListT<T*>& list, const CRuntimeClass* expected = RUNTIME_CLASS(T)) {
    if (ar.IsStoring()) {
        SerializeObList(ar, list);
        return;
    }
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    // Into a list of its own first: a failed read deletes the objects it took and leaves the list
    // as it was.
    CListT<T*> read;
    try {
        while (n--) {
            auto* obj = static_cast<T*>(ReadListedObject(ar, expected));
            if (!ar.ClaimObject(obj)) CArchive::Throw(CArchiveException::badIndex, "object owned twice");
            read.AddTail(obj);
        }
    } catch (...) {
        for (T* obj : read) delete obj;
        throw;
    }
    for (T* obj : read) list.AddTail(obj);
}
// String list: count, then the texts.
inline void SerializeStringList(CArchive& ar, CStringList& list) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(list.GetCount()));
        for (POSITION p = list.GetHeadPosition(); p;) ar << list.GetNext(p);
    } else {
        uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 1);
        while (n--) list.AddTail(ar.ReadString());
    }
}
