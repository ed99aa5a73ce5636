/*
 * Turns values, texts, counts and linked objects into a byte stream and back, each archive either
 * storing or loading. Stored bytes gather in m_buf, which grows in memory or, with a file
 * descriptor, goes out in blocks; loading moves m_pos through m_in. Classes and objects draw
 * numbers from one sequence, and both directions must draw them in the same order, because the
 * stream refers back by number alone. Bad input throws CArchiveException, while a failed file
 * write is only remembered until Flush() answers.
 */
#include "fw/Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "fw/CodePage.h"
#include "fw/FileImage.h"

namespace {
// Each object begins with a 16-bit tag: 0 for null, 0xFFFF for a class met for the first time, the
// top bit plus a number for a known class, or a plain object number.
constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
// Announces a 32-bit tag, for numbers from 0x7FFF up, in which kBigClassTag marks a class.
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kMaxMapCount = 0x3FFFFFFEu;
constexpr size_t kMaxClassName = 64;
} // namespace

CArchive::CArchive() : m_mode(store) {}

namespace {
constexpr size_t kFileBlock = size_t(1) << 20;
} // namespace

// m_in and m_inSize are taken from m_buf after the move, so the class must declare m_buf before
// them.
CArchive::CArchive(std::vector<uint8_t> data)
    : m_mode(load), m_buf(std::move(data)), m_in(m_buf.data()), m_inSize(m_buf.size()) {}

CArchive::CArchive(const void* data, size_t size)
    : m_mode(load),
      m_buf(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size),
      m_in(m_buf.data()),
      m_inSize(m_buf.size()) {}

// Nothing is copied: the caller's bytes must stay in place as long as the archive reads.
CArchive::CArchive(Borrowed, const void* data, size_t size)
    : m_mode(load), m_in(static_cast<const uint8_t*>(data)), m_inSize(size) {}

// The buffer has its full block size from the start, so m_end, not m_buf.size(), tells how much is
// waiting.
CArchive::CArchive(int fileDescriptor) : m_mode(store), m_buf(kFileBlock), m_fd(fileDescriptor) {}

namespace {
// After a failed write the rest is dropped; the archive's Flush() tells.
void WriteOut(int fd, const uint8_t* data, size_t size, bool& failed) {
    for (size_t done = 0; done < size && !failed;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) done += size_t(n);
        else if (n < 0 && errno == EINTR) continue;
        else failed = true;
    }
}
} // namespace

void CArchive::WriteBlock() {
    WriteOut(m_fd, m_buf.data(), m_end, m_writeFailed);
    m_flushed += m_end;
    m_pos = m_end = 0;
}

bool CArchive::Flush() {
    if (m_mode == store && m_fd >= 0) WriteBlock();
    return !m_writeFailed;
}

void CArchive::Throw(CArchiveException::Cause cause, const std::string& what) {
    // Indexed by the value of the cause, so the texts must keep the order of that enum.
    static const char* names[] = {"",           "archive error",     "archive is read-only",
                                  "unexpected end of archive", "archive is write-only", "bad object index",
                                  "bad class in archive",      "bad schema in archive", "bad count in archive"};
    std::string text = names[cause];
    if (!what.empty()) text += ": " + what;
    throw CArchiveException(cause, text);
}

void CArchive::RequireStoring() const {
    if (m_mode != store) Throw(CArchiveException::readOnly, "");
}

void CArchive::RequireLoading() const {
    if (m_mode != load) Throw(CArchiveException::writeOnly, "");
}

// Positions count from the start of the stream. With 1000 bytes flushed and 200 waiting, storing
// can reach 1000 to 1200; what lies below has already gone out.
void CArchive::Seek(size_t pos) {
    if (m_mode == load) {
        if (pos > m_inSize) Throw(CArchiveException::endOfFile, "seek");
        m_pos = pos;
        return;
    }
    // Storing into a file: only within the block not yet written.
    if (pos < m_flushed || pos - m_flushed > m_end) Throw(CArchiveException::endOfFile, "seek");
    m_pos = pos - m_flushed;
}

void CArchive::Write(const void* data, size_t size) {
    RequireStoring();
    if (size == 0) return;
    // Only an append may send the block. After a Seek back the bytes overwrite waiting ones, so
    // the block stays and, if need be, grows.
    if (m_fd >= 0 && m_pos == m_end && m_pos + size > m_buf.size()) {
        WriteBlock();
        if (size >= m_buf.size()) {
            WriteOut(m_fd, static_cast<const uint8_t*>(data), size, m_writeFailed);
            m_flushed += size;
            return;
        }
    }
    const size_t end = m_pos + size;
    if (end > m_buf.size()) {
        // Grow by doubling: a model file is written in millions of small items.
        m_buf.resize(std::max({end, m_buf.size() * 2, size_t(4096)}));
    }
    std::memcpy(m_buf.data() + m_pos, data, size);
    m_pos = end;
    if (m_pos > m_end) m_end = m_pos;
}

size_t CArchive::Read(void* data, size_t size) {
    RequireLoading();
    size_t n = std::min(size, m_inSize - m_pos);
    if (n) std::memcpy(data, m_in + m_pos, n);
    m_pos += n;
    return n;
}

void CArchive::ReadExact(void* data, size_t size) {
    RequireLoading();
    // Compares with what is left rather than adding to m_pos, which a huge size could overflow. On
    // failure the position goes to the end, so later reads cannot pick up in the middle of an
    // item.
    if (size > m_inSize - m_pos) {
        m_pos = m_inSize;
        Throw(CArchiveException::endOfFile, "");
    }
    if (size) std::memcpy(data, m_in + m_pos, size);
    m_pos += size;
}

void CArchive::WriteRawString(const std::string& bytes) {
    size_t n = bytes.size();
    // The length takes one byte below 255, else 0xFF and 16 bits, else 32 bits more: 300 is
    // written as 0xFF, 300. A length of 0xFFFE takes the longest form, since ReadRawString takes
    // that 16-bit value as the mark of UTF-16 text.
    if (n < 255) {
        *this << uint8_t(n);
    } else if (n < 0xFFFE) {
        *this << uint8_t(0xFF) << uint16_t(n);
    } else {
        if (n > 0xFFFFFFFEu) Throw(CArchiveException::generic, "text too long");
        *this << uint8_t(0xFF) << uint16_t(0xFFFF) << uint32_t(n);
    }
    Write(bytes.data(), n);
}

std::string CArchive::ReadRawString() {
    bool wide = false;
    uint8_t b;
    *this >> b;
    uint32_t len = b;
    if (b == 0xFF) {
        uint16_t w;
        *this >> w;
        if (w == 0xFFFE) {  // UTF-16 text follows, with its own length prefix
            wide = true;
            *this >> b;
            len = b;
            if (b == 0xFF) {
                *this >> w;
                len = w;
            }
        } else {
            len = w;
        }
        if ((b == 0xFF && len == 0xFFFF)) {
            uint32_t d;
            *this >> d;
            len = d;
        }
    }
    // The length of wide text counts 16-bit units. The check comes before the allocation, so a
    // false length cannot claim memory the data does not back.
    size_t bytes = wide ? size_t(len) * 2 : size_t(len);
    CheckCount(bytes, 1);
    std::string s(bytes, '\0');
    ReadExact(s.data(), bytes);
    if (!wide) return s;
    // Convert the UTF-16LE text to the system code page form so callers see one kind of text.
    std::string utf8;
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        uint32_t c = uint8_t(s[i]) | (uint32_t(uint8_t(s[i + 1])) << 8);
        // Joins a surrogate pair: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A half
        // without its partner is encoded alone, as three bytes.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes) {
            uint32_t lo = uint8_t(s[i + 2]) | (uint32_t(uint8_t(s[i + 3])) << 8);
            if (lo >= 0xDC00 && lo < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        if (c < 0x80) utf8 += char(c);
        else if (c < 0x800) { utf8 += char(0xC0 | (c >> 6)); utf8 += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            utf8 += char(0xE0 | (c >> 12)); utf8 += char(0x80 | ((c >> 6) & 0x3F)); utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xF0 | (c >> 18)); utf8 += char(0x80 | ((c >> 12) & 0x3F));
            utf8 += char(0x80 | ((c >> 6) & 0x3F)); utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return fw::ToCodePage(utf8, fw::GetSystemCodePage());
}

void CArchive::WriteString(const CString& s) {
    const std::string_view view = s.view();
    if (view.size() < 255 && std::all_of(view.begin(), view.end(), [](char c) { return uint8_t(c) < 0x80; })) {
        // ASCII reads the same in every system code page.
        *this << uint8_t(view.size());
        Write(view.data(), view.size());
        return;
    }
    std::string bytes;
    if (!fw::TryToCodePage(s.view(), fw::GetSystemCodePage(), bytes))
        Throw(CArchiveException::generic, std::string("text cannot be written in the system code page: ") + s.c_str());
    WriteRawString(bytes);
}

// Bytes that do not decode are kept, so that a text read and written again keeps its bytes.
CString CArchive::ReadString() {
    if (m_mode == load && m_pos < m_inSize) {
        // A short ASCII text (most texts of a model) reads the same in every system code page: it
        // is taken from the input as it stands.
        const size_t length = m_in[m_pos];
        // The length byte itself is among the bytes left: with 6 left, the text may have at most
        // 5.
        if (length < 0xFF && length < m_inSize - m_pos) {
            const std::string_view bytes(reinterpret_cast<const char*>(m_in + m_pos + 1), length);
            if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) < 0x80; })) {
                m_pos += 1 + length;
                return CString(bytes);
            }
        }
    }
    return CString(fw::FromSystemKeepingBytes(ReadRawString()));
}

// 0xFFFF is the mark for a 32-bit count, so 65534 takes two bytes and 65535 takes six.
void CArchive::WriteCount(uint32_t n) {
    if (n < 0xFFFF) {
        *this << uint16_t(n);
    } else {
        *this << uint16_t(0xFFFF) << n;
    }
}

uint32_t CArchive::ReadCount() {
    uint16_t w;
    *this >> w;
    if (w != 0xFFFF) return w;
    uint32_t d;
    *this >> d;
    return d;
}

void CArchive::CheckCount(uint64_t count, size_t minBytesEach) const {
    if (m_mode != load) return;
    if (minBytesEach == 0) minBytesEach = 1;
    // Dividing avoids the overflow a product could have: 100 bytes left at 8 each allow 12 items.
    if (count > (m_inSize - m_pos) / minBytesEach)
        Throw(CArchiveException::badCount, std::to_string(count) + " items exceed the data present");
}

uint32_t CArchive::NewIndex() {
    if (m_nextIndex > kMaxMapCount) Throw(CArchiveException::badIndex, "too many objects");
    return m_nextIndex++;
}

// Numbers an object that does not come through WriteObject or ReadObject, so that later references
// find it. Storing and loading must call it at the same point; a repeated call is ignored when
// storing but takes another number when loading.
void CArchive::MapObject(const CObject* obj) {
    if (!obj) return;
    if (m_mode == store) {
        if (!m_storeMap.Contains(obj)) m_storeMap.Insert(obj, NewIndex());
    } else {
        if (m_loadArray.empty()) m_loadArray.resize(1);
        NewIndex();
        m_loadArray.push_back(LoadEntry{const_cast<CObject*>(obj), nullptr, 0});
    }
}

void CArchive::WriteObject(const CObject* obj) {
    RequireStoring();
    if (!obj) {
        *this << kNullTag;
        return;
    }
    if (const uint32_t* found = m_storeMap.Find(obj)) {
        uint32_t idx = *found;
        if (idx < kBigObjectTag) *this << uint16_t(idx);
        else *this << kBigObjectTag << idx;
        return;
    }
    const CRuntimeClass* rc = obj->GetRuntimeClass();
    if (!rc->IsSerializable()) Throw(CArchiveException::badClass, std::string(rc->m_lpszClassName) + " is not serialisable");
    // In a fresh archive the first class takes number 1 and its object 2; if that object holds no
    // others, the next of the same class writes tag 0x8001 and takes 3.
    if (const uint32_t* found = m_storeMap.Find(rc)) {
        uint32_t idx = *found;
        if (idx < kBigObjectTag) *this << uint16_t(kClassTag | idx);
        else *this << kBigObjectTag << (kBigClassTag | idx);
    } else {
        uint16_t nameLen = uint16_t(std::strlen(rc->m_lpszClassName));
        *this << kNewClassTag << uint16_t(rc->m_wSchema & 0xFFFF) << nameLen;
        Write(rc->m_lpszClassName, nameLen);
        m_storeMap.Insert(rc, NewIndex());
    }
    // Numbered before Serialize, so a reference back to it from inside writes the number instead
    // of recursing without end.
    m_storeMap.Insert(obj, NewIndex());
    const_cast<CObject*>(obj)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
    RequireLoading();
    if (m_loadArray.empty()) m_loadArray.resize(1);  // index 0 is the null reference
    uint16_t tag;
    *this >> tag;
    const CRuntimeClass* rc = nullptr;
    unsigned schema = 0;
    if (tag == kNewClassTag) {
        uint16_t fileSchema, nameLen;
        *this >> fileSchema >> nameLen;
        if (nameLen == 0 || nameLen >= kMaxClassName) Throw(CArchiveException::badClass, "class name length");
        char name[kMaxClassName] = {};
        ReadExact(name, nameLen);
        rc = CRuntimeClass::FromName(name);
        if (!rc) Throw(CArchiveException::badClass, std::string("unknown class ") + name);
        if (!rc->IsSerializable() || !rc->m_pfnCreateObject)
            Throw(CArchiveException::badClass, std::string(name) + " cannot be created");
        // Only a versionable class accepts another schema than its own; it learns the stream's
        // through GetObjectSchema.
        if (!(rc->m_wSchema & VERSIONABLE_SCHEMA) && (rc->m_wSchema & 0xFFFF) != fileSchema)
            Throw(CArchiveException::badSchema, std::string(name) + " schema " + std::to_string(fileSchema));
        schema = fileSchema;
        NewIndex();
        m_loadArray.push_back(LoadEntry{nullptr, rc, schema});
    } else {
        // Widens the short tag to the long form: 0x8005 becomes 0x80000005, a class, and 0x0005
        // stays object 5.
        uint32_t obTag = (tag == kBigObjectTag) ? 0 : ((uint32_t(tag & kClassTag) << 16) | (tag & 0x7FFF));
        if (tag == kBigObjectTag) *this >> obTag;
        if (obTag & kBigClassTag) {
            uint32_t idx = obTag & ~kBigClassTag;
            if (idx == 0 || idx >= m_loadArray.size() || !m_loadArray[idx].cls)
                Throw(CArchiveException::badIndex, "class index " + std::to_string(idx));
            rc = m_loadArray[idx].cls;
            schema = m_loadArray[idx].schema;
        } else {
            // Entries of classes, and of objects whose reading failed, hold no object and are
            // refused as references.
            if (obTag >= m_loadArray.size() || (obTag != 0 && !m_loadArray[obTag].object))
                Throw(CArchiveException::badIndex, "object index " + std::to_string(obTag));
            CObject* obj = m_loadArray[obTag].object;
            if (obj && expected && !obj->IsKindOf(expected))
                Throw(CArchiveException::badClass, std::string(obj->GetRuntimeClass()->m_lpszClassName) +
                                                       " where " + expected->m_lpszClassName + " was expected");
            return obj;
        }
    }
    if (expected && !rc->IsDerivedFrom(expected))
        Throw(CArchiveException::badClass,
              std::string(rc->m_lpszClassName) + " where " + expected->m_lpszClassName + " was expected");
    CObject* obj = rc->CreateObject();
    if (!obj) Throw(CArchiveException::badClass, std::string(rc->m_lpszClassName) + " cannot be created");
    NewIndex();
    size_t slot = m_loadArray.size();
    // Entered before Serialize, so that references inside the object can find it. The slot is kept
    // as an index because nested reads may move the array.
    m_loadArray.push_back(LoadEntry{obj, nullptr, 0});
    unsigned savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        // Bounds the recursion, whose depth the input controls. The throw lies inside the try, so
        // the handler takes the count back.
        if (++m_nDepth > kMaxObjectDepth) Throw(CArchiveException::badIndex, "objects nested too deeply");
        obj->Serialize(*this);
    } catch (...) {
        --m_nDepth;
        // Cleared before the delete, so no later reference gives out the dead object; the entry
        // itself stays to keep the numbering.
        m_loadArray[slot].object = nullptr;
        m_nObjectSchema = savedSchema;
        obj->ForgetFailedRead();
        delete obj;
        throw;
    }
    --m_nDepth;
    m_nObjectSchema = savedSchema;
    return obj;
}

// Answers the schema once in a Serialize: the reset makes a second call give ~0u, so a caller must
// keep the first result.
unsigned CArchive::GetObjectSchema() {
    unsigned s = m_nObjectSchema;
    m_nObjectSchema = ~0u;
    return s;
}

namespace fw {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    // A folder opens as a stream too, with a size that is no size: only regular files are read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    f.seekg(0, std::ios::end);
    auto size = f.tellg();
    if (size < 0) return false;
    f.seekg(0, std::ios::beg);
    out.resize(size_t(size));
    if (size > 0 && !f.read(reinterpret_cast<char*>(out.data()), size)) return false;
    return true;
}

bool ReadFileBlock(const std::string& path, std::unique_ptr<uint8_t[]>& data, size_t& size) {
    size_t expected = 0;
    const int fd = OpenRegularFile(path, expected);
    if (fd < 0) return false;
    // At least one byte is asked for, so an empty file still gives a non-null block; a failed
    // allocation answers false instead of throwing.
    data.reset(new (std::nothrow) uint8_t[expected ? expected : 1]);
    size = 0;
    const bool ok = data && ReadOpenFile(fd, data.get(), expected, size);
    ::close(fd);
    if (!ok) data.reset();
    return ok;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    if (!bytes.empty()) f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing sends the last buffered bytes, so the state is tested only after it; an older file's
    // contents are already gone by then.
    f.close();
    return bool(f);
}

} // namespace fw
