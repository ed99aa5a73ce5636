#pragma once
// Where each element stands in the document's lists and under which name and running number the
// model knows it, so that entering, leaving and look-ups by name or number never walk the model
// list. Names are compared exactly (case-sensitive).
//
// The entries lie in blocks that never move (an entry's address stays valid until it is erased),
// found through one flat table keyed by the element's address. The elements filed under one name
// (or one number) are chained through their entries, the most recently filed first, from a flat
// table of chain heads: filing an element allocates nothing once the room is there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fw/List.h"
#include "fw/PointerMap.h"

class CGLElement;

class CModelIndex {
    static constexpr uint32_t kNone = ~0u;

public:
    struct Entry {
        POSITION model = nullptr;    // position in the model list, null when not in the model
        POSITION step = nullptr;
        int stepSlot = -1;           // slot in the document's step array, -1 when not stepped
        POSITION outline = nullptr;
        POSITION anchor = nullptr;
        POSITION tables = nullptr;   // position in the list of model elements that keep device tables
        std::string name;            // keys the element is filed under (model elements only)
        int number = 0;

    private:
        friend class CModelIndex;
        CGLElement* element = nullptr;
        uint32_t slot = kNone;
        bool filed = false;
        uint32_t nameKey = 0, numberKey = 0;  // the head-table keys it is filed under
        uint32_t nameOlder = kNone, nameNewer = kNone;
        uint32_t numberOlder = kNone, numberNewer = kNone;
    };

    CModelIndex();
    ~CModelIndex();
    CModelIndex(const CModelIndex&) = delete;
    CModelIndex& operator=(const CModelIndex&) = delete;

    Entry* Find(CGLElement* element);
    Entry& Get(CGLElement* element);
    // Drops the entry (and the element's keys).
    void Erase(CGLElement* element);
    // Cache hints for unfiling the entry's keys (reads nothing): its two chain heads.
    void PrefetchUnfile(const Entry& entry) const {
        if (!entry.filed) return;
        m_byName.Prefetch(entry.nameKey);
        m_byNumber.Prefetch(entry.numberKey);
    }
    void Clear();
    // Room for this many elements without growing (a model about to be read).
    void Reserve(size_t elements);

    // Files a model element under its current name and number, or files it again after a rename.
    void FileKeys(CGLElement* element, Entry& entry);
    void UnfileKeys(CGLElement* element, Entry& entry);
    void RefileKeys(CGLElement* element);

    // The most recently filed model element holding that name (or number) now; null if none.
    CGLElement* FindByName(const std::string& name, CGLElement* except = nullptr) const;
    CGLElement* FindByNumber(int number, CGLElement* except = nullptr) const;
    // Whether a model element holds that name or that number (both looked up at once).
    bool HoldsNameOrNumber(const std::string& name, int number) const;

    size_t Size() const { return m_slotOf.Size(); }

private:
    static constexpr unsigned kBlockShift = 10;  // 1,024 entries a block
    static constexpr uint32_t kBlockSize = 1u << kBlockShift;

    // The newest entry filed under a key: a name's hash or a number, never 0. Keys of 32 bits
    // keep the tables small; names or numbers that share a key share a chain, whose look-ups
    // compare the name or the number itself. Running numbers, and names that end in them, have
    // keys that differ in their last bits only, so that loads made (and removed) one after another
    // find their chain heads side by side.
    using HeadTable = fw::FlatKeyMap<uint32_t, uint32_t, true>;

    static uint32_t NameKey(std::string_view name);
    static uint32_t NumberKey(int number) {
        const uint32_t key = uint32_t(number) + 1;
        return key ? key : 1;  // -1 shares 0's chain
    }

    Entry& At(uint32_t slot) const { return m_blocks[slot >> kBlockShift][slot & (kBlockSize - 1)]; }
    uint32_t NewSlot();
    void Unchain(HeadTable& heads, uint32_t key, uint32_t slot, uint32_t Entry::*older, uint32_t Entry::*newer);
    void Chain(HeadTable& heads, uint32_t key, uint32_t slot, uint32_t Entry::*older, uint32_t Entry::*newer);
    CGLElement* FindByNameKey(uint32_t key, const std::string& name, CGLElement* except) const;
    CGLElement* FindByNumberKey(uint32_t key, int number, CGLElement* except) const;

    std::vector<std::unique_ptr<Entry[]>> m_blocks;
    uint32_t m_used = 0;              // slots handed out from the blocks so far
    std::vector<uint32_t> m_free;     // erased slots, used again first
    fw::PointerMap<uint32_t> m_slotOf;
    HeadTable m_byName;
    HeadTable m_byNumber;
};
