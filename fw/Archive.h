#pragma once
// The binary archive, byte-compatible with the old framework's serialization format:
// little-endian values; texts with a 1/3/7-byte length prefix in the system code page; 16-bit
// counts with the 0xFFFF escape; object references (null 0x0000, new class 0xFFFF + schema +
// name, known class 0x8000|index, back-reference by index, indexes counting classes and objects
// from 1 in order of first appearance).
//
// Loading reads from a byte buffer and checks every read against the bytes present: a damaged
// archive raises CArchiveException, never reads past the end or allocates without bound.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fw/Object.h"
#include "fw/PointerMap.h"
#include "fw/String.h"

class CArchiveException : public std::runtime_error {
public:
    enum Cause { generic = 1, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema, badCount };
    CArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
    Cause m_cause;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive();                                        // storing into memory
    explicit CArchive(std::vector<uint8_t> data);      // loading from these bytes
    CArchive(const void* data, size_t size);           // loading from a copy of these bytes
    // Loading from bytes that stay where they are (a mapped file); they must outlive the archive.
    struct Borrowed {};
    CArchive(Borrowed, const void* data, size_t size);
    // Storing into an open file: the bytes go to it in blocks as they are written, so that a large
    // model never stands whole in memory. Flush() writes the last block and answers whether every
    // write succeeded; the descriptor stays the caller's.
    explicit CArchive(int fileDescriptor);
    bool Flush();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Bytes written so far (storing; into a file: those not yet written to it) or the whole input
    // (loading).
    const std::vector<uint8_t>& GetBuffer() const {
        TrimToWritten();
        return m_buf;
    }
    std::vector<uint8_t> TakeBuffer() {
        TrimToWritten();
        m_end = m_pos = 0;
        m_in = nullptr;
        m_inSize = 0;
        return std::move(m_buf);
    }
    size_t GetPosition() const { return m_flushed + m_pos; }
    void Seek(size_t pos);
    size_t GetRemaining() const { return m_mode == load ? m_inSize - m_pos : 0; }
    bool IsAtEnd() const { return GetRemaining() == 0; }

    // Raw bytes.
    void Write(const void* data, size_t size);
    size_t Read(void* data, size_t size);       // answers the count read (may be short)
    void ReadExact(void* data, size_t size);     // throws endOfFile when short

    // Values.
    CArchive& operator<<(uint8_t v) { return WriteValue(v); }
    CArchive& operator<<(int8_t v) { return WriteValue(v); }
    CArchive& operator<<(uint16_t v) { return WriteValue(v); }
    CArchive& operator<<(int16_t v) { return WriteValue(v); }
    CArchive& operator<<(int32_t v) { return WriteValue(v); }
    CArchive& operator<<(uint32_t v) { return WriteValue(v); }
    CArchive& operator<<(int64_t v) { return WriteValue(v); }
    CArchive& operator<<(uint64_t v) { return WriteValue(v); }
    CArchive& operator<<(float v) { return WriteValue(v); }
    CArchive& operator<<(double v) { return WriteValue(v); }
    CArchive& operator<<(const CString& s) { WriteString(s); return *this; }
    CArchive& operator<<(const char* s) { WriteString(CString(s)); return *this; }

    CArchive& operator>>(uint8_t& v) { return ReadValue(v); }
    CArchive& operator>>(int8_t& v) { return ReadValue(v); }
    CArchive& operator>>(uint16_t& v) { return ReadValue(v); }
    CArchive& operator>>(int16_t& v) { return ReadValue(v); }
    CArchive& operator>>(int32_t& v) { return ReadValue(v); }
    CArchive& operator>>(uint32_t& v) { return ReadValue(v); }
    CArchive& operator>>(int64_t& v) { return ReadValue(v); }
    CArchive& operator>>(uint64_t& v) { return ReadValue(v); }
    CArchive& operator>>(float& v) { return ReadValue(v); }
    CArchive& operator>>(double& v) { return ReadValue(v); }
    CArchive& operator>>(CString& s) { s = ReadString(); return *this; }

    // Texts in the system code page (a text the code page cannot carry raises CArchiveException).
    void WriteString(const CString& s);
    CString ReadString();
    // Texts as raw bytes, no conversion.
    void WriteRawString(const std::string& bytes);
    std::string ReadRawString();

    // 16-bit count with the 0xFFFF escape to 32 bits.
    void WriteCount(uint32_t n);
    uint32_t ReadCount();
    // Throws badCount unless count items of at least minBytesEach bytes can still be read.
    void CheckCount(uint64_t count, size_t minBytesEach) const;

    // Object references.
    void WriteObject(const CObject* obj);
    // Reads a reference; a new object is created and serialised. The object must be of class
    // expected (or derived) when expected is given. Answers null for the null reference.
    CObject* ReadObject(const CRuntimeClass* expected);
    template <class T>
    T* ReadObjectOf() { return static_cast<T*>(ReadObject(RUNTIME_CLASS(T))); }
    template <class T>
    friend CArchive& operator>>(CArchive& ar, T*& obj) requires std::is_base_of_v<CObject, T> {
        obj = ar.ReadObjectOf<T>();
        return ar;
    }
    friend CArchive& operator<<(CArchive& ar, const CObject* obj) { ar.WriteObject(obj); return ar; }

    // Objects nest their records inside one another; a damaged archive nested deeper than this is
    // refused.
    static constexpr int kMaxObjectDepth = 150000;

    // Registers an object as already present (its reference becomes a back-reference).
    void MapObject(const CObject* obj);

    // Loading: an owner takes an object it read (a record it will delete). Answers false when
    // another owner of this archive already took it, as a back-reference in a damaged archive
    // can make two owners of one object; the second owner must then not keep it.
    bool ClaimObject(const CObject* obj) { return obj && m_claimed.Insert(obj); }
    // The owner gives a claimed object back (a record read a second time claims it again).
    void ReleaseClaim(const CObject* obj) {
        m_claimHolders.Erase(obj);
        m_claimed.Erase(obj);
    }
    // The same, remembering where the object is held (the address of the owner's member), so that
    // an owner that finds it only borrowed the object can give it up again for its real owner.
    bool ClaimObjectFor(const CObject* obj, const void* holder) {
        if (!ClaimObject(obj)) return false;
        if (const void** held = m_claimHolders.Find(obj)) *held = holder;
        else m_claimHolders.Insert(obj, holder);
        return true;
    }
    // Gives up a claim made with ClaimObjectFor by that holder; nothing otherwise.
    void ReleaseClaimOf(const CObject* obj, const void* holder) {
        const void** held = m_claimHolders.Find(obj);
        if (!held || *held != holder) return;
        m_claimHolders.Erase(obj);
        m_claimed.Erase(obj);
    }
    // The archive keeps the object alive until it is destroyed, so that references to it stay
    // valid while the archive lives (stand-in objects written or read for a member).
    void KeepObject(CObject* obj) { if (obj) m_kept.emplace_back(obj); }

    // Schema of the object being read (once per object; VERSIONABLE classes read it in Serialize).
    unsigned GetObjectSchema();
    void SetObjectSchema(unsigned schema) { m_nObjectSchema = schema; }

    // The document being read or written (owner of the model), for classes that need it.
    CObject* m_pDocument = nullptr;
    // False while a model file without the "Version Checker" signature is read (or such a stream is
    // written): classes with a legacy layout (ordered maps, messages) choose it by this flag.
    bool m_bVersionHeader = true;

    [[noreturn]] static void Throw(CArchiveException::Cause cause, const std::string& what);

private:
    // A model file is millions of small values: they go straight to the buffer while it has room.
    template <class T>
    CArchive& WriteValue(T v) {
        if (m_mode == store && sizeof v <= m_buf.size() - m_pos) {
            std::memcpy(m_buf.data() + m_pos, &v, sizeof v);
            m_pos += sizeof v;
            if (m_pos > m_end) m_end = m_pos;
        } else {
            Write(&v, sizeof v);
        }
        return *this;
    }
    template <class T>
    CArchive& ReadValue(T& v) {
        if (m_mode == load && sizeof v <= m_inSize - m_pos) {
            std::memcpy(&v, m_in + m_pos, sizeof v);
            m_pos += sizeof v;
        } else {
            ReadExact(&v, sizeof v);
        }
        return *this;
    }
    // Storing: the buffer is kept larger than what was written (m_end bytes) so that writes need
    // not grow it one value at a time; it is cut to the bytes written when handed out.
    void TrimToWritten() const {
        if (m_mode == store && m_buf.size() != m_end) m_buf.resize(m_end);
        if (m_mode == load && m_in && m_in != m_buf.data()) m_buf.assign(m_in, m_in + m_inSize);
    }
    void WriteBlock();
    void RequireStoring() const;
    void RequireLoading() const;
    uint32_t NewIndex();

    Mode m_mode;
    mutable std::vector<uint8_t> m_buf;
    size_t m_pos = 0;
    size_t m_end = 0;  // storing: the bytes written
    // Loading: the input (m_buf's bytes, or borrowed ones).
    const uint8_t* m_in = nullptr;
    size_t m_inSize = 0;
    // Storing into a file: its descriptor, the bytes already written to it, and whether a write failed.
    int m_fd = -1;
    size_t m_flushed = 0;
    bool m_writeFailed = false;
    unsigned m_nObjectSchema = ~0u;
    int m_nDepth = 0;

    // storing: object or class record -> index
    fw::PointerMap<uint32_t> m_storeMap;
    // loading: index -> object or class
    struct LoadEntry {
        CObject* object = nullptr;
        const CRuntimeClass* cls = nullptr;
        unsigned schema = 0;
    };
    std::vector<LoadEntry> m_loadArray;
    uint32_t m_nextIndex = 1;
    fw::PointerSet m_claimed;
    fw::PointerMap<const void*> m_claimHolders;
    std::vector<std::unique_ptr<CObject>> m_kept;
};

namespace fw {
// Whole-file helpers for archives: false when the file cannot be read or written.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file in one block, read without clearing the memory first (a model file can be tens
// of megabytes); false as ReadFileBytes.
bool ReadFileBlock(const std::string& path, std::unique_ptr<uint8_t[]>& data, size_t& size);
} // namespace fw
