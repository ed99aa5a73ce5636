#pragma once
// A hash map keyed by address, kept in one flat table (open addressing, linear probing): reading
// and writing a model looks up every object a few times, and a table of nodes costs a cache miss
// and an allocation per entry where this costs about one miss. Values are small and copyable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace fw {

template <class V>
class PointerMap {
public:
    PointerMap() = default;
    PointerMap(const PointerMap&) = delete;
    PointerMap& operator=(const PointerMap&) = delete;
    PointerMap(PointerMap&& other) noexcept { Swap(other); }
    PointerMap& operator=(PointerMap&& other) noexcept {
        PointerMap moved(std::move(other));
        Swap(moved);
        return *this;
    }

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }

    // The value of key, or null.
    V* Find(const void* key) {
        if (!m_size || !key) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == key) return &m_slots[i].value;
            if (!m_slots[i].key) return nullptr;
        }
    }
    const V* Find(const void* key) const { return const_cast<PointerMap*>(this)->Find(key); }
    bool Contains(const void* key) const { return Find(key) != nullptr; }

    // Adds key with value; false (and the value stays as it was) when key is present. The null
    // address is never a key.
    bool Insert(const void* key, const V& value) {
        if (!key) return false;
        if ((m_size + 1) * 4 > Capacity() * 3) Grow();
        size_t i = Home(key);
        for (; m_slots[i].key; i = (i + 1) & m_mask)
            if (m_slots[i].key == key) return false;
        m_slots[i].key = key;
        m_slots[i].value = value;
        ++m_size;
        return true;
    }

    // Removes key; false when it was not present.
    bool Erase(const void* key) {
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

    // Room for n entries without growing.
    void Reserve(size_t n) {
        while (n * 4 > Capacity() * 3) Grow();
    }

    template <class F>
    void ForEach(F&& f) const {
        for (size_t i = 0; i < Capacity(); ++i)
            if (m_slots[i].key) f(m_slots[i].key, m_slots[i].value);
    }

private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };

    size_t Capacity() const { return m_slots ? m_mask + 1 : 0; }
    size_t Home(const void* key) const {
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 20) & m_mask;
    }
    void Grow() {
        const size_t oldCapacity = Capacity();
        const size_t capacity = oldCapacity ? oldCapacity * 2 : 64;
        std::unique_ptr<Slot[]> old = std::move(m_slots);
        m_slots = std::make_unique<Slot[]>(capacity);
        m_mask = capacity - 1;
        m_size = 0;
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].key) Insert(old[i].key, old[i].value);
    }
    void Swap(PointerMap& other) noexcept {
        std::swap(m_slots, other.m_slots);
        std::swap(m_mask, other.m_mask);
        std::swap(m_size, other.m_size);
    }

    std::unique_ptr<Slot[]> m_slots;
    size_t m_mask = 0;
    size_t m_size = 0;
};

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
