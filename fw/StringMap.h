#pragma once
// String-keyed map that iterates in the old framework's order: the key's hash
// (h = h * 33 + signed char, over the key's bytes) modulo the table size (17 unless set), buckets
// in ascending order, the newest entry first within a bucket.
//
// A small map (most of them: a message's parameters, a device's few names) keeps its entries in
// one chain already in that order and finds a key by walking it; it needs no table. Past
// kChainedMost entries the map splits the chain into the buckets, and a map whose buckets grow
// long also keeps an index by key. A look-up allocates nothing.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fw/List.h"
#include "fw/String.h"

inline uint32_t OldFrameworkStringHash(const char* key) {
    uint32_t h = 0;
    while (*key) h = (h << 5) + h + uint32_t(int32_t(static_cast<signed char>(*key++)));
    return h;
}

template <class V>
class CMapStringT {
    struct Node {
        Node* next = nullptr;   // next in the order (older within the bucket)
        Node* prev = nullptr;   // previous in the order (newer within the bucket)
        uint32_t hash = 0;
        uint32_t bucket = 0;
        CString key;
        V value{};
    };
    // The most entries kept in the one ordered chain.
    static constexpr int kChainedMost = 8;
    // Buckets longer than this on average get the index by key.
    static constexpr uint32_t kIndexedChain = 4;

public:
    explicit CMapStringT(int /*blockSize*/ = 10) {}
    CMapStringT(const CMapStringT&) = delete;
    CMapStringT& operator=(const CMapStringT&) = delete;
    ~CMapStringT() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_count == 0; }
    uint32_t GetHashTableSize() const { return m_tableSize; }
    // Only while the map is empty, as in the old framework.
    void InitHashTable(uint32_t size) {
        if (IsEmpty() && size > 0) { m_tableSize = size; m_buckets.clear(); }
    }

    bool Lookup(const char* key, V& out) const {
        const Node* n = FindNode(key);
        if (!n) return false;
        out = n->value;
        return true;
    }
    bool Contains(const char* key) const { return FindNode(key) != nullptr; }
    // Pointer to the stored value, or null.
    V* Find(const char* key) {
        Node* n = FindNode(key);
        return n ? &n->value : nullptr;
    }
    V& operator[](const char* key) { return GetOrAdd(key)->value; }
    void SetAt(const char* key, const V& v) { GetOrAdd(key)->value = v; }
    bool RemoveKey(const char* key) {
        Node* n = FindNode(key);
        if (!n) return false;
        if (m_index) m_index->erase(n->key.view());
        Unlink(n);
        --m_count;
        delete n;
        return true;
    }
    void RemoveAll() {
        if (m_count == 0 && m_buckets.empty()) return;  // most maps die as they were made
        if (m_buckets.empty()) {
            DeleteChain(m_first);
        } else {
            for (Node* head : m_buckets) DeleteChain(head);
        }
        m_first = nullptr;
        m_buckets.clear();
        m_index.reset();
        m_count = 0;
    }

    POSITION GetStartPosition() const {
        if (IsEmpty()) return nullptr;
        return m_buckets.empty() ? reinterpret_cast<POSITION>(m_first) : FirstFrom(0);
    }
    void GetNextAssoc(POSITION& pos, CString& key, V& value) const {
        Node* n = reinterpret_cast<Node*>(pos);
        key = n->key;
        value = n->value;
        pos = n->next || m_buckets.empty() ? reinterpret_cast<POSITION>(n->next) : FirstFrom(n->bucket + 1);
    }

private:
    static void DeleteChain(Node* n) {
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
    }
    POSITION FirstFrom(uint32_t bucket) const {
        for (uint32_t b = bucket; b < m_buckets.size(); ++b)
            if (m_buckets[b]) return reinterpret_cast<POSITION>(m_buckets[b]);
        return nullptr;
    }
    Node* FindNode(const char* key) const {
        if (m_count == 0) return nullptr;
        if (m_index) {
            auto it = m_index->find(std::string_view(key));
            return it == m_index->end() ? nullptr : it->second;
        }
        const uint32_t hash = OldFrameworkStringHash(key);
        Node* n = m_buckets.empty() ? m_first : m_buckets[hash % m_tableSize];
        for (; n; n = n->next)
            if (n->hash == hash && std::strcmp(n->key.c_str(), key) == 0) return n;
        return nullptr;
    }
    Node* GetOrAdd(const char* key) {
        if (Node* found = FindNode(key)) return found;
        auto owned = std::make_unique<Node>();
        Node* n = owned.get();
        n->key = key;
        n->hash = OldFrameworkStringHash(key);
        n->bucket = n->hash % m_tableSize;
        if (m_buckets.empty() && m_count >= kChainedMost) SplitIntoBuckets();
        if (m_index) m_index->emplace(n->key.view(), n);
        owned.release();
        if (m_buckets.empty()) {
            // Before the first entry of the same or a later bucket.
            Node* after = nullptr;
            Node* before = m_first;
            while (before && before->bucket < n->bucket) {
                after = before;
                before = before->next;
            }
            n->prev = after;
            n->next = before;
            if (after) after->next = n; else m_first = n;
            if (before) before->prev = n;
        } else {
            n->next = m_buckets[n->bucket];
            if (n->next) n->next->prev = n;
            m_buckets[n->bucket] = n;
        }
        ++m_count;
        if (!m_index && !m_buckets.empty() && uint32_t(m_count) > kIndexedChain * m_tableSize) BuildIndex();
        return n;
    }
    // The ordered chain becomes the buckets: each bucket's run is already newest first.
    void SplitIntoBuckets() {
        m_buckets.assign(m_tableSize, nullptr);
        for (Node* n = m_first; n;) {
            Node* next = n->next;
            if (!n->prev || n->prev->bucket != n->bucket) {
                n->prev = nullptr;
                m_buckets[n->bucket] = n;
            }
            if (next && next->bucket != n->bucket) n->next = nullptr;
            n = next;
        }
        m_first = nullptr;
    }
    void BuildIndex() {
        auto index = std::make_unique<std::unordered_map<std::string_view, Node*>>();
        index->reserve(size_t(m_count) * 2);
        for (Node* head : m_buckets)
            for (Node* n = head; n; n = n->next) index->emplace(n->key.view(), n);
        m_index = std::move(index);
    }
    void Unlink(Node* n) {
        if (n->prev) n->prev->next = n->next;
        else if (m_buckets.empty()) m_first = n->next;
        else m_buckets[n->bucket] = n->next;
        if (n->next) n->next->prev = n->prev;
    }

    uint32_t m_tableSize = 17;
    int m_count = 0;
    Node* m_first = nullptr;        // the ordered chain while there are no buckets
    std::vector<Node*> m_buckets;
    std::unique_ptr<std::unordered_map<std::string_view, Node*>> m_index;
};

using CMapStringToPtr = CMapStringT<void*>;
using CMapStringToOb = CMapStringT<CObject*>;
using CMapStringToString = CMapStringT<CString>;

// Calls f(key, value) for the entries of the map in the map's order until f answers false; false
// when it stopped there.
template <class V, class F>
bool VisitMapEntries(const CMapStringT<V>& map, F&& f) {
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        V value{};
        map.GetNextAssoc(pos, key, value);
        if (!f(key, value)) return false;
    }
    return true;
}

// Calls f(key, value) for every entry of the map, in the map's order.
template <class V, class F>
void ForEachMapEntry(const CMapStringT<V>& map, F&& f) {
    VisitMapEntries(map, [&f](const CString& key, V& value) {
        f(key, value);
        return true;
    });
}
