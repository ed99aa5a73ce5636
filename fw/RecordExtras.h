#pragma once
// This program's own block at the end of a model file or element stream.
//
// Every record is written in the layout the Windows program reads. What a class keeps beyond its
// record (a value a mend needs, run state a save in mid-run should carry) goes into one block after
// the file's or stream's last element, where the Windows reader never looks:
//
//   tag        16 bytes, "Korvex own data" and a NUL
//   version    int32 (1)
//   length     uint32, the bytes of the body
//   body       uint32 entry count; per entry: uint64 place (the archive position at which its
//              record made the call), uint32 ordinal (among the calls made at that place), uint32
//              byte count, the bytes
//   checksum   uint32, CRC-32 of the body
//
// A record makes one call, ExchangeRecordExtras, at the same point of its record when storing and
// loading, and makes it whatever it has to keep (calls at one place are told apart by their order). Storing, the call writes the record's extras into the entry of that place; loading, it is
// kept, and once the owner of the archive has read the whole file and its block (the model is
// bound), the kept calls are given their entries' bytes. A record whose entry is absent (a file of
// the Windows program) is not called and keeps what its record read.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fw/Archive.h"

namespace fw {

class RecordExtrasBlock {
public:
    // The block of this archive while the owner writes or reads a whole file or stream.
    explicit RecordExtrasBlock(CArchive& ar);
    ~RecordExtrasBlock();
    RecordExtrasBlock(const RecordExtrasBlock&) = delete;
    RecordExtrasBlock& operator=(const RecordExtrasBlock&) = delete;

    // Storing: writes the block after the last element; nothing when no record kept anything.
    void Write();
    // Loading: reads the block when the bytes left begin with its tag; answers whether there was
    // one. A block cut short, or one whose checksum does not hold, raises CArchiveException.
    bool Read();
    // Loading: each entry read goes to the record that made the call at its place. An entry must
    // be read to its last byte; one that is not is damage.
    void Apply();

    // Called by ExchangeRecordExtras.
    void Store(size_t place, const std::function<void(CArchive&)>& exchange);
    void Keep(size_t place, const void* owner, std::function<void(CArchive&)> exchange, std::function<void()> absent);
    void Forget(const void* owner);
    // The block of an archive, or null when its owner keeps none.
    static RecordExtrasBlock* Of(const CArchive& ar);

private:
    friend void ForgetRecordExtras(const void* owner);
    // The bytes left in this archive begin with the block's tag.
    static bool StartsAt(const CArchive& ar);
    using Key = std::pair<uint64_t, uint32_t>;
    uint32_t NextOrdinal(size_t place);

    CArchive& m_ar;
    RecordExtrasBlock* m_pOuter;
    size_t m_lastPlace = SIZE_MAX;
    uint32_t m_nOrdinal = 0;
    std::vector<std::pair<Key, std::vector<uint8_t>>> m_stored;
    std::map<Key, std::vector<uint8_t>> m_read;
    struct KeptCall {
        Key key;
        const void* owner;
        std::function<void(CArchive&)> exchange;
        std::function<void()> absent;
    };
    std::vector<KeptCall> m_kept;
    // The owners of the kept calls, so that deleting any other object costs nothing.
    std::unordered_set<const void*> m_owners;
};

// A record's extras, written into and read from the block of the archive's owner. `exchange`
// stores or loads them (ar.IsStoring() tells which) in an archive of their own: plain values and
// texts, and objects that belong to the record alone. Storing writes nothing when the archive has
// no block or `exchange` writes nothing. `owner` is the object whose members `exchange` reaches.
// Loading, `absent` (when given) is called instead where there is no entry: at once when the
// archive has no block, else when the block is applied.
void ExchangeRecordExtras(CArchive& ar, const void* owner, std::function<void(CArchive&)> exchange,
                          std::function<void()> absent = nullptr);
// An object that made the call while being read and is deleted before its extras came: nothing is
// given to it (its destructor calls this).
void ForgetRecordExtras(const void* owner);

} // namespace fw
