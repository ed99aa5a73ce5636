#pragma once
// A hash map keyed by address (or by a number), kept in one flat table (open addressing, linear
// probing): reading and writing a model looks up every object a few times, and a table of nodes
// costs a cache miss and an allocation per entry where this costs about one miss. Values are small
// and copyable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace fw {

// The table for any key that is an address or an unsigned number; the key 0 (null) marks a free
// slot and is never a key. With `Grouped`, keys that differ only in their last three bits start
// their look-ups in neighbouring slots, a line or two apart at most (for keys made and dropped in
// runs, such as running numbers); otherwise every bit of the key spreads it over the table.
template <class K, class V, bool Grouped = false>
class FlatKeyMap {
public:
    FlatKeyMap() = default;
    FlatKeyMap(const FlatKeyMap&) = delete;
    FlatKeyMap& operator=(const FlatKeyMap&) = delete;
    FlatKeyMap(FlatKeyMap&& other) noexcept { Swap(other); }
    FlatKeyMap& operator=(FlatKeyMap&& other) noexcept {
        FlatKeyMap moved(std::move(other));
        Swap(moved);
        return *this;
    }

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }

    // The value of key, or null.
    V* Find(K key) {
        if (!m_size || !key) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == key) return &m_slots[i].value;
            if (!m_slots[i].key) return nullptr;
        }
    }
    const V* Find(K key) const { return const_cast<FlatKeyMap*>(this)->Find(key); }
    bool Contains(K key) const { return Find(key) != nullptr; }

    // Adds key with value; false (and the value stays as it was) when key is present. The null
    // address (or 0) is never a key.
    bool Insert(K key, const V& value) { return key && FindOrInsert(key, value).second; }

    // The value of key, added with `value` when key was not there (second: whether it was added),
    // in one probe. key must not be null (or 0).
    std::pair<V*, bool> FindOrInsert(K key, const V& value) {
        if ((m_size + 1) * 4 > Capacity() * 3) Grow();
        size_t i = Home(key);
        for (; m_slots[i].key; i = (i + 1) & m_mask)
            if (m_slots[i].key == key) return {&m_slots[i].value, false};
        m_slots[i].key = key;
        m_slots[i].value = value;
        ++m_size;
        return {&m_slots[i].value, true};
    }

    // A cache hint for the slot a look-up of key starts at (reads nothing): a caller that knows a
    // few keys it will look up asks for all of them first, so that their misses overlap.
    void Prefetch(K key) const {
        if (m_slots) __builtin_prefetch(&m_slots[Home(key)]);
    }

    // Removes key; false when it was not present.
    bool Erase(K key) {
        if (!m_size || !key) return false;
        size_t i = Home(key);
        while (m_slots[i].key != key) {
            if (!m_slots[i].key) return false;
            i = (i + 1) & m_mask;
        }
        // Moves back the entries after the hole that probed past it, so that no lookup stops
        // early at the hole.
        for (size_t j = (i + 1) & m_mask; m_slots[j].key; j = (j + 1) & m_mask) {
            const size_t home = Home(m_slots[j].key);
            const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            m_slots[i] = m_slots[j];
            i = j;
        }
        m_slots[i] = Slot{};
        --m_size;
        return true;
    }

    void Clear() {
        m_slots.reset();
        m_mask = 0;
        m_size = 0;
    }

    // Room for n entries without growing (made in one step).
    void Reserve(size_t n) {
        size_t capacity = Capacity() ? Capacity() : 64;
        while (n * 4 > capacity * 3) capacity *= 2;
        if (capacity > Capacity()) Grow(capacity);
    }

    template <class F>
    void ForEach(F&& f) const {
        for (size_t i = 0; i < Capacity(); ++i)
            if (m_slots[i].key) f(m_slots[i].key, m_slots[i].value);
    }

private:
    struct Slot {
        K key{};
        V value{};
    };

    size_t Capacity() const { return m_slots ? m_mask + 1 : 0; }
    static uint64_t Bits(K key) {
        if constexpr (std::is_pointer_v<K>) return uint64_t(reinterpret_cast<uintptr_t>(key));
        else return uint64_t(key);
    }
    size_t Home(K key) const {
        if constexpr (Grouped) {
            const uint64_t h = (Bits(key) >> 3) * 0x9E3779B97F4A7C15ull;
            return (size_t(h >> 20) << 3 | size_t(Bits(key) & 7)) & m_mask;
        } else {
            const uint64_t h = Bits(key) * 0x9E3779B97F4A7C15ull;
            return size_t(h >> 20) & m_mask;
        }
    }
    // To capacity slots (a power of two), or twice the room when 0.
    void Grow(size_t capacity = 0) {
        const size_t oldCapacity = Capacity();
        if (capacity == 0) capacity = oldCapacity ? oldCapacity * 2 : 64;
        std::unique_ptr<Slot[]> old = std::move(m_slots);
        m_slots = std::make_unique<Slot[]>(capacity);
        m_mask = capacity - 1;
        m_size = 0;
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].key) Insert(old[i].key, old[i].value);
    }
    void Swap(FlatKeyMap& other) noexcept {
        std::swap(m_slots, other.m_slots);
        std::swap(m_mask, other.m_mask);
        std::swap(m_size, other.m_size);
    }

    std::unique_ptr<Slot[]> m_slots;
    size_t m_mask = 0;
    size_t m_size = 0;
};

// A map keyed by address.
template <class V>
using PointerMap = FlatKeyMap<const void*, V>;

// A set of addresses in the same form.
class PointerSet {
public:
    size_t Size() const { return m_map.Size(); }
    bool Empty() const { return m_map.Empty(); }
    bool Contains(const void* key) const { return m_map.Contains(key); }
    bool Insert(const void* key) { return m_map.Insert(key, true); }
    bool Erase(const void* key) { return m_map.Erase(key); }
    void Clear() { m_map.Clear(); }
    void Reserve(size_t n) { m_map.Reserve(n); }
    template <class F>
    void ForEach(F&& f) const {
        m_map.ForEach([&f](const void* key, bool) { f(key); });
    }

private:
    PointerMap<bool> m_map;
};

} // namespace fw
