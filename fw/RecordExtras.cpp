/*
 * Collects the bytes that records keep beyond their own layout into one checksummed block, and
 * gives them back after loading. ExchangeRecordExtras finds the archive's open block through a
 * list held per thread. Storing, it runs the callback at once and queues the bytes until Write;
 * loading, it only queues the callback, Read later parses the block, and Apply joins the two. They
 * are matched by archive position and ordinal, so a record must make its calls at the same
 * positions both ways, and Read must run before Apply.
 */
#include "fw/RecordExtras.h"

#include <array>
#include <cstring>
#include <string>

namespace fw {
namespace {

constexpr char kTag[16] = "Korvex own data";  // 15 characters and the NUL
constexpr int32_t kBlockVersion = 1;
// Smallest entry: place, ordinal, byte count.
constexpr size_t kMinEntry = 8 + 4 + 4;

// The blocks open on this thread, innermost first (an archive read inside another's record has a
// block of its own).
thread_local RecordExtrasBlock* g_innermost = nullptr;

// Table-driven CRC-32, low bit first; the table is built once, on the first call. Empty input
// gives 0, since the start value and the final inversion cancel out.
uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

[[noreturn]] void Damaged(const std::string& what) {
    CArchive::Throw(CArchiveException::generic, "the block of this program's own fields is damaged: " + what);
}

// An archive for one entry, reading or writing as the archive of the file does.
void LikeOuter(CArchive& entry, const CArchive& outer) {
    // Only these two settings are carried over; the entry keeps its own buffer and position.
    entry.m_pDocument = outer.m_pDocument;
    entry.m_bVersionHeader = outer.m_bVersionHeader;
}

} // namespace

// Puts the block at the head of this thread's list. The archive is held by reference and must
// outlive the block, which has to be destroyed on the same thread.
RecordExtrasBlock::RecordExtrasBlock(CArchive& ar) : m_ar(ar), m_pOuter(g_innermost) { g_innermost = this; }

RecordExtrasBlock::~RecordExtrasBlock() {
    // Blocks close in the order they opened; one closed out of turn is taken out where it stands.
    if (g_innermost == this) {
        g_innermost = m_pOuter;
        return;
    }
    // Finds the block that points to this one and links it past it, so that no pointer to a
    // destroyed block stays in the list.
    for (RecordExtrasBlock* b = g_innermost; b; b = b->m_pOuter)
        if (b->m_pOuter == this) {
            b->m_pOuter = m_pOuter;
            break;
        }
}

// Compares archives by address; a block opened on another thread is not found.
RecordExtrasBlock* RecordExtrasBlock::Of(const CArchive& ar) {
    for (RecordExtrasBlock* b = g_innermost; b; b = b->m_pOuter)
        if (&b->m_ar == &ar) return b;
    return nullptr;
}

bool RecordExtrasBlock::StartsAt(const CArchive& ar) {
    // Peeks by reading a copy of the position: the archive is read-only here.
    auto& archive = const_cast<CArchive&>(ar);
    // With fewer than 16 bytes left there can be no tag, and ReadExact is not tried.
    if (!archive.IsLoading() || archive.GetRemaining() < sizeof kTag) return false;
    const size_t at = archive.GetPosition();
    char tag[sizeof kTag];
    archive.ReadExact(tag, sizeof tag);
    // Going back leaves the archive where it was, so that Read can take the tag again or answer
    // false without having moved.
    archive.Seek(at);
    return std::memcmp(tag, kTag, sizeof kTag) == 0;
}

// Numbers the calls made at one position: places 40, 40, 52 get 0, 1, 0. Only the last place is
// remembered, and its starting value SIZE_MAX makes the first call begin at 0.
uint32_t RecordExtrasBlock::NextOrdinal(size_t place) {
    // Calls at one place follow each other: nothing is written or read between them.
    if (place == m_lastPlace) return ++m_nOrdinal;
    m_lastPlace = place;
    return m_nOrdinal = 0;
}

void RecordExtrasBlock::Store(size_t place, const std::function<void(CArchive&)>& exchange) {
    CArchive entry;
    LikeOuter(entry, m_ar);
    exchange(entry);
    // The ordinal is used up even when nothing was written. If the first of two calls at place 40
    // is empty, only (40, 1) is stored, and on loading the second call still finds its own bytes.
    const uint32_t ordinal = NextOrdinal(place);
    std::vector<uint8_t> bytes = entry.TakeBuffer();
    if (!bytes.empty()) m_stored.emplace_back(Key(place, ordinal), std::move(bytes));
}

// Nothing is called yet. The owner must live until Apply or be withdrawn with Forget, because the
// callbacks reach its members.
void RecordExtrasBlock::Keep(size_t place, const void* owner, std::function<void(CArchive&)> exchange,
                             std::function<void()> absent) {
    m_kept.push_back(KeptCall{Key(place, NextOrdinal(place)), owner, std::move(exchange), std::move(absent)});
    m_owners.insert(owner);
}

void RecordExtrasBlock::Forget(const void* owner) {
    if (m_owners.erase(owner) == 0) return;
    // The calls stay in the list without their functions, and Apply passes over them, the absent
    // callback included.
    for (KeptCall& call : m_kept)
        if (call.owner == owner) call.exchange = nullptr, call.absent = nullptr;
}

void RecordExtrasBlock::Write() {
    if (m_stored.empty()) return;
    // The body is built apart because its length goes before it and its checksum after it. One
    // entry of 5 bytes makes a body of 4 + 16 + 5 = 25 bytes and a block of 16 + 4 + 4 + 25 + 4 =
    // 53.
    CArchive body;
    body << uint32_t(m_stored.size());
    for (const auto& [key, bytes] : m_stored) {
        // The casts fix the widths in the file, whatever the size of size_t.
        body << uint64_t(key.first) << key.second << uint32_t(bytes.size());
        body.Write(bytes.data(), bytes.size());
    }
    const std::vector<uint8_t>& b = body.GetBuffer();
    m_ar.Write(kTag, sizeof kTag);
    m_ar << kBlockVersion << uint32_t(b.size());
    m_ar.Write(b.data(), b.size());
    m_ar << Crc32(b.data(), b.size());
    // A second Write without new entries adds nothing.
    m_stored.clear();
}

bool RecordExtrasBlock::Read() {
    if (!StartsAt(m_ar)) return false;
    char tag[sizeof kTag];
    m_ar.ReadExact(tag, sizeof tag);
    int32_t version = 0;
    uint32_t length = 0;
    try {
        m_ar >> version >> length;
    } catch (const CArchiveException&) {
        Damaged("it is cut short");
    }
    if (version != kBlockVersion) Damaged("version " + std::to_string(version));
    // Checked before the buffer is allocated, so a damaged length cannot ask for more than the
    // archive holds. The sum is made in 64 bits, where a length near the 32-bit limit does not
    // wrap; the 4 is the checksum.
    if (m_ar.GetRemaining() < uint64_t(length) + 4) Damaged("it is cut short");
    std::vector<uint8_t> bytes(length);
    m_ar.ReadExact(bytes.data(), bytes.size());
    uint32_t checksum = 0;
    m_ar >> checksum;
    if (checksum != Crc32(bytes.data(), bytes.size())) Damaged("its checksum does not match");
    CArchive body(std::move(bytes));
    bool twice = false, trailing = false;
    try {
        uint32_t count = 0;
        body >> count;
        body.CheckCount(count, kMinEntry);
        for (uint32_t i = 0; i < count && !twice; ++i) {
            uint64_t place = 0;
            uint32_t ordinal = 0, size = 0;
            body >> place >> ordinal >> size;
            body.CheckCount(size, 1);
            std::vector<uint8_t> entry(size);
            body.ReadExact(entry.data(), entry.size());
            // emplace refuses a key that is already there, which ends the loop.
            twice = !m_read.emplace(Key(place, ordinal), std::move(entry)).second;
        }
        trailing = !twice && !body.IsAtEnd();
    } catch (const CArchiveException& e) {
        Damaged(e.what());
    }
    // Both findings are raised out here because inside the try the handler would catch them and
    // wrap the message a second time.
    if (twice) Damaged("two entries name one record");
    if (trailing) Damaged("bytes follow its last entry");
    return true;
}

void RecordExtrasBlock::Apply() {
    // The loop walks a local list, which a callback that registers a further call cannot change.
    auto kept = std::move(m_kept);
    m_kept.clear();
    m_owners.clear();
    for (KeptCall& call : kept) {
        if (!call.exchange) continue;
        auto it = m_read.find(call.key);
        // Without a block in the file m_read is empty, so every call still held ends up here.
        if (it == m_read.end()) {
            if (call.absent) call.absent();
            continue;
        }
        CArchive entry(std::move(it->second));
        LikeOuter(entry, m_ar);
        m_read.erase(it);
        try {
            call.exchange(entry);
        } catch (const CArchiveException& e) {
            Damaged(e.what());
        }
        if (!entry.IsAtEnd()) Damaged("an entry is longer than its record reads");
    }
    // Entries that no call asked for are dropped without an error.
    m_read.clear();
}

void ExchangeRecordExtras(CArchive& ar, const void* owner, std::function<void(CArchive&)> exchange,
                          std::function<void()> absent) {
    RecordExtrasBlock* block = RecordExtrasBlock::Of(ar);
    if (!block) {
        if (ar.IsLoading() && absent) absent();
        return;
    }
    // Storing, the callback has run when this returns and absent is not used; loading, both are
    // moved into the block for Apply.
    if (ar.IsStoring()) block->Store(ar.GetPosition(), exchange);
    else block->Keep(ar.GetPosition(), owner, std::move(exchange), std::move(absent));
}

void ForgetRecordExtras(const void* owner) {
    // The owner does not tell which archive it was read from, so every block open on this thread
    // is asked.
    for (RecordExtrasBlock* b = g_innermost; b; b = b->m_pOuter) b->Forget(owner);
}

} // namespace fw
