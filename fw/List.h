#pragma once
// Doubly linked list with positions, in the old framework's manner: a position stays valid while
// its node exists. CObList, CPtrList and CStringList are instances; object lists serialise as a
// count and object references.
//
// Nodes come from blocks the list keeps: a removed node goes on the list's own free list and the
// next added one takes it, so a list that values pass through (a queue, a conveyor's loads) stops
// asking the heap once it has held its most. Blocks grow from two nodes to the list's block size;
// RemoveAll and the destructor give them back.
#include <cstddef>
#include <new>

#include "fw/Archive.h"
#include "fw/Sanitizers.h"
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
    // A node's room while it is free: the link to the next free one.
    union Slot {
        Slot* nextFree;
        alignas(Node) unsigned char room[sizeof(Node)];
    };
    struct Block {
        Block* next;
        int capacity;
    };
    static constexpr std::size_t kSlotsOffset = (sizeof(Block) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);
    static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static constexpr int kFirstBlock = 2;
    static constexpr int kDefaultBlockSize = 64;

public:
    CListT() = default;
    // Nodes are taken from the heap at most blockSize at a time.
    explicit CListT(int blockSize) : m_blockSize(blockSize > 0 ? blockSize : 1) {}
    CListT(const CListT& o) : m_blockSize(o.m_blockSize) { AddTail(o); }
    CListT& operator=(const CListT& o) {
        if (this != &o) { RemoveAll(); AddTail(o); }
        return *this;
    }
    ~CListT() { RemoveAll(); }

    int GetCount() const { return m_count; }
    // Goes up with every node added or removed and every value set through SetAt: positions taken
    // while it stays the same still name the nodes (and, unless written through a reference, the
    // values) they named.
    unsigned GetChangeCount() const { return m_changes; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    T& GetHead() { return m_head->data; }
    const T& GetHead() const { return m_head->data; }
    T& GetTail() { return m_tail->data; }
    const T& GetTail() const { return m_tail->data; }

    POSITION AddHead(const T& v) {
        Node* n = NewNode(m_head, nullptr, v);
        if (m_head) m_head->prev = n; else m_tail = n;
        m_head = n;
        ++m_count;
        ++m_changes;
        return Pos(n);
    }
    POSITION AddTail(const T& v) {
        Node* n = NewNode(nullptr, m_tail, v);
        if (m_tail) m_tail->next = n; else m_head = n;
        m_tail = n;
        ++m_count;
        ++m_changes;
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
            n->~Node();
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
        ++m_changes;
        m_free = nullptr;
        while (Block* b = m_blocks) {
            m_blocks = b->next;
#ifdef KX_ADDRESS_SANITIZER
            ASAN_UNPOISON_MEMORY_REGION(b, kSlotsOffset + std::size_t(b->capacity) * sizeof(Slot));
#endif
            ::operator delete(b);
        }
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
    void SetAt(POSITION pos, const T& v) {
        N(pos)->data = v;
        ++m_changes;
    }
    void RemoveAt(POSITION pos) { RemoveNode(N(pos)); }

    POSITION InsertBefore(POSITION pos, const T& v) {
        if (!pos) return AddHead(v);
        Node* at = N(pos);
        Node* n = NewNode(at, at->prev, v);
        if (at->prev) at->prev->next = n; else m_head = n;
        at->prev = n;
        ++m_count;
        ++m_changes;
        return Pos(n);
    }
    POSITION InsertAfter(POSITION pos, const T& v) {
        if (!pos) return AddTail(v);
        Node* at = N(pos);
        Node* n = NewNode(at->next, at, v);
        if (at->next) at->next->prev = n; else m_tail = n;
        at->next = n;
        ++m_count;
        ++m_changes;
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
        --m_count;
        ++m_changes;
        FreeNode(n);
    }

    // A node in a free slot, taking a new block when none is free.
    Node* NewNode(Node* next, Node* prev, const T& v) {
        if (!m_free) AddBlock();
        Slot* slot = m_free;
#ifdef KX_ADDRESS_SANITIZER
        ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
#endif
        m_free = slot->nextFree;
        try {
            return ::new (static_cast<void*>(slot)) Node{next, prev, v};
        } catch (...) {
            slot->nextFree = m_free;
            m_free = slot;
            throw;
        }
    }
    void FreeNode(Node* n) {
        n->~Node();
        Slot* slot = ::new (static_cast<void*>(n)) Slot;
        slot->nextFree = m_free;
        m_free = slot;
#ifdef KX_ADDRESS_SANITIZER
        ASAN_POISON_MEMORY_REGION(slot, sizeof(Slot));
#endif
    }
    // A block twice the size of the last (up to the block size), its slots free in address order.
    void AddBlock() {
        int capacity = m_blocks ? m_blocks->capacity * 2 : kFirstBlock;
        if (capacity > m_blockSize) capacity = m_blockSize;
        void* bytes = ::operator new(kSlotsOffset + std::size_t(capacity) * sizeof(Slot));
        Block* block = ::new (bytes) Block{m_blocks, capacity};
        m_blocks = block;
        Slot* first = reinterpret_cast<Slot*>(static_cast<unsigned char*>(bytes) + kSlotsOffset);
        for (int i = capacity; i-- > 0;) {
            Slot* slot = ::new (static_cast<void*>(first + i)) Slot;
            slot->nextFree = m_free;
            m_free = slot;
        }
#ifdef KX_ADDRESS_SANITIZER
        ASAN_POISON_MEMORY_REGION(first, std::size_t(capacity) * sizeof(Slot));
#endif
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Slot* m_free = nullptr;
    Block* m_blocks = nullptr;
    int m_count = 0;
    int m_blockSize = kDefaultBlockSize;
    unsigned m_changes = 0;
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
