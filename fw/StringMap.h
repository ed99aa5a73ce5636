#pragma once
// String-keyed map that iterates in the old framework's order: the key's hash
// (h = h * 33 + signed char, over the key's bytes) modulo the table size (17 unless set), buckets
// in ascending order, the newest entry first within a bucket. Look-up is a hash look-up.
#include <cstdint>
#include <string>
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
        Node* next = nullptr;   // next in the bucket (older)
        Node* prev = nullptr;   // previous in the bucket (newer)
        uint32_t bucket = 0;
        CString key;
        V value{};
    };

public:
    explicit CMapStringT(int /*blockSize*/ = 10) {}
    CMapStringT(const CMapStringT&) = delete;
    CMapStringT& operator=(const CMapStringT&) = delete;
    ~CMapStringT() { RemoveAll(); }

    int GetCount() const { return int(m_index.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_index.empty(); }
    uint32_t GetHashTableSize() const { return m_tableSize; }
    // Only while the map is empty, as in the old framework.
    void InitHashTable(uint32_t size) {
        if (IsEmpty() && size > 0) { m_tableSize = size; m_buckets.clear(); }
    }

    bool Lookup(const char* key, V& out) const {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        out = it->second->value;
        return true;
    }
    bool Contains(const char* key) const { return m_index.count(key) != 0; }
    // Pointer to the stored value, or null.
    V* Find(const char* key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &it->second->value;
    }
    V& operator[](const char* key) { return GetOrAdd(key)->value; }
    void SetAt(const char* key, const V& v) { GetOrAdd(key)->value = v; }
    bool RemoveKey(const char* key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        Node* n = it->second;
        m_index.erase(it);
        Unlink(n);
        delete n;
        return true;
    }
    void RemoveAll() {
        if (m_index.empty() && m_buckets.empty()) return;  // most maps die as they were made
        for (Node* head : m_buckets)
            while (head) {
                Node* next = head->next;
                delete head;
                head = next;
            }
        m_buckets.clear();
        m_index.clear();
    }

    POSITION GetStartPosition() const { return IsEmpty() ? nullptr : FirstFrom(0); }
    void GetNextAssoc(POSITION& pos, CString& key, V& value) const {
        Node* n = reinterpret_cast<Node*>(pos);
        key = n->key;
        value = n->value;
        pos = n->next ? reinterpret_cast<POSITION>(n->next) : FirstFrom(n->bucket + 1);
    }

private:
    POSITION FirstFrom(uint32_t bucket) const {
        for (uint32_t b = bucket; b < m_buckets.size(); ++b)
            if (m_buckets[b]) return reinterpret_cast<POSITION>(m_buckets[b]);
        return nullptr;
    }
    Node* GetOrAdd(const char* key) {
        auto it = m_index.find(key);
        if (it != m_index.end()) return it->second;
        if (m_buckets.empty()) m_buckets.assign(m_tableSize, nullptr);
        Node* n = new Node;
        n->key = key;
        n->bucket = OldFrameworkStringHash(key) % m_tableSize;
        n->next = m_buckets[n->bucket];
        if (n->next) n->next->prev = n;
        m_buckets[n->bucket] = n;
        m_index.emplace(n->key.str(), n);
        return n;
    }
    void Unlink(Node* n) {
        if (n->prev) n->prev->next = n->next; else m_buckets[n->bucket] = n->next;
        if (n->next) n->next->prev = n->prev;
    }

    uint32_t m_tableSize = 17;
    std::vector<Node*> m_buckets;
    std::unordered_map<std::string, Node*> m_index;
};

using CMapStringToPtr = CMapStringT<void*>;
using CMapStringToOb = CMapStringT<CObject*>;
using CMapStringToString = CMapStringT<CString>;
