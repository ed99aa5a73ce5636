#include "core/doc/ModelIndex.h"

#include <cstring>
#include <utility>

#include "core/GLElement.h"

// ---- Entries ----------------------------------------------------------------------------------------

CModelIndex::CModelIndex() = default;
CModelIndex::~CModelIndex() = default;

namespace {
// The name an element was given, which the model knows it by. A device that answers GetName with
// another element's name (the insert belt answers its conveyor's) is still filed under its own,
// so that the name finds one element and the device never clashes with the one it names.
std::string OwnName(CGLElement* element) { return std::move(element->CGLElement::GetName().str()); }

constexpr uint64_t kMix = 0xff51afd7ed558ccdull;
}  // namespace

// The name but its last byte, eight bytes at a time, then mixed through; the last byte gives the
// key's last three bits, so that names that differ only in their last digit (as running numbers
// do) have neighbouring keys, and names that differ anywhere else differ in every other bit.
uint32_t CModelIndex::NameKey(std::string_view whole) {
    const unsigned last = whole.empty() ? 0u : static_cast<unsigned char>(whole.back());
    const std::string_view name = whole.substr(0, whole.empty() ? 0 : whole.size() - 1);
    const size_t n = name.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, name.data() + i, 8);
        h = (h ^ word) * kMix;
        h ^= h >> 32;
    }
    if (i < n) {
        uint64_t tail = 0;
        for (size_t k = 0; i + k < n; ++k) tail |= uint64_t(static_cast<unsigned char>(name[i + k])) << (8 * k);
        h = (h ^ tail) * kMix;
        h ^= h >> 32;
    }
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return (uint32_t(h ^ (h >> 32)) | 1) << 3 | (last & 7);
}

uint32_t CModelIndex::NewSlot() {
    if (!m_free.empty()) {
        const uint32_t slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    if ((m_used >> kBlockShift) == m_blocks.size()) m_blocks.push_back(std::make_unique<Entry[]>(kBlockSize));
    return m_used++;
}

CModelIndex::Entry* CModelIndex::Find(CGLElement* element) {
    const uint32_t* slot = m_slotOf.Find(element);
    return slot ? &At(*slot) : nullptr;
}

CModelIndex::Entry& CModelIndex::Get(CGLElement* element) {
    if (Entry* entry = Find(element)) return *entry;
    const uint32_t slot = NewSlot();
    m_slotOf.Insert(element, slot);
    Entry& entry = At(slot);
    entry.element = element;
    entry.slot = slot;
    return entry;
}

void CModelIndex::Erase(CGLElement* element) {
    const uint32_t* found = m_slotOf.Find(element);
    if (!found) return;
    const uint32_t slot = *found;
    Entry& entry = At(slot);
    UnfileKeys(element, entry);
    entry = Entry{};
    m_slotOf.Erase(element);
    m_free.push_back(slot);
}

void CModelIndex::Clear() {
    m_blocks.clear();
    m_used = 0;
    m_free.clear();
    m_slotOf.Clear();
    m_byName.Clear();
    m_byNumber.Clear();
}

void CModelIndex::Reserve(size_t elements) {
    // Twice the room: the tables stay under a third full, where a look-up for an element or a
    // name not filed (every load made and removed during a run asks for a few) ends at the first
    // or second slot instead of the third or fourth.
    m_slotOf.Reserve(2 * elements);
    m_byName.Reserve(2 * elements);
    m_byNumber.Reserve(2 * elements);
    m_blocks.reserve((elements + kBlockSize - 1) >> kBlockShift);
}

// ---- Names and numbers ------------------------------------------------------------------------------

void CModelIndex::Chain(HeadTable& heads, uint32_t key, uint32_t slot, uint32_t Entry::*older,
                        uint32_t Entry::*newer) {
    Entry& entry = At(slot);
    entry.*newer = kNone;
    entry.*older = kNone;
    const auto [head, added] = heads.FindOrInsert(key, slot);
    if (added) return;
    entry.*older = *head;
    At(*head).*newer = slot;
    *head = slot;
}

void CModelIndex::Unchain(HeadTable& heads, uint32_t key, uint32_t slot, uint32_t Entry::*older,
                          uint32_t Entry::*newer) {
    Entry& entry = At(slot);
    const uint32_t o = entry.*older;
    const uint32_t n = entry.*newer;
    if (o != kNone) At(o).*newer = n;
    if (n != kNone) {
        At(n).*older = o;
    } else if (o != kNone) {
        *heads.Find(key) = o;  // the entry was the newest
    } else {
        heads.Erase(key);
    }
    entry.*older = entry.*newer = kNone;
}

void CModelIndex::FileKeys(CGLElement* element, Entry& entry) {
    if (entry.filed) UnfileKeys(element, entry);
    entry.name = OwnName(element);
    entry.number = element->GetElementNumber();
    entry.nameKey = NameKey(entry.name);
    entry.numberKey = NumberKey(entry.number);
    m_byNumber.Prefetch(entry.numberKey);
    Chain(m_byName, entry.nameKey, entry.slot, &Entry::nameOlder, &Entry::nameNewer);
    Chain(m_byNumber, entry.numberKey, entry.slot, &Entry::numberOlder, &Entry::numberNewer);
    entry.filed = true;
}

void CModelIndex::UnfileKeys(CGLElement*, Entry& entry) {
    if (!entry.filed) return;
    PrefetchUnfile(entry);
    Unchain(m_byName, entry.nameKey, entry.slot, &Entry::nameOlder, &Entry::nameNewer);
    Unchain(m_byNumber, entry.numberKey, entry.slot, &Entry::numberOlder, &Entry::numberNewer);
    entry.filed = false;
}

void CModelIndex::RefileKeys(CGLElement* element) {
    Entry* entry = Find(element);
    if (!entry || !entry->model) return;
    if (entry->filed && entry->name == OwnName(element) && entry->number == element->GetElementNumber())
        return;
    FileKeys(element, *entry);
}

CGLElement* CModelIndex::FindByName(const std::string& name, CGLElement* except) const {
    return FindByNameKey(NameKey(name), name, except);
}

CGLElement* CModelIndex::FindByNumber(int number, CGLElement* except) const {
    return FindByNumberKey(NumberKey(number), number, except);
}

bool CModelIndex::HoldsNameOrNumber(const std::string& name, int number) const {
    const uint32_t nameKey = NameKey(name);
    const uint32_t numberKey = NumberKey(number);
    m_byNumber.Prefetch(numberKey);
    return FindByNameKey(nameKey, name, nullptr) || FindByNumberKey(numberKey, number, nullptr);
}

CGLElement* CModelIndex::FindByNameKey(uint32_t key, const std::string& name, CGLElement* except) const {
    // One chain holds every name of the same key: the names are compared as well.
    const uint32_t* head = m_byName.Find(key);
    for (uint32_t s = head ? *head : kNone; s != kNone;) {
        const Entry& entry = At(s);
        if (entry.element != except && entry.name == name && OwnName(entry.element) == name)
            return entry.element;
        s = entry.nameOlder;
    }
    return nullptr;
}

CGLElement* CModelIndex::FindByNumberKey(uint32_t key, int number, CGLElement* except) const {
    const uint32_t* head = m_byNumber.Find(key);
    for (uint32_t s = head ? *head : kNone; s != kNone;) {
        const Entry& entry = At(s);
        if (entry.element != except && entry.number == number && entry.element->GetElementNumber() == number)
            return entry.element;
        s = entry.numberOlder;
    }
    return nullptr;
}
