#include "fw/ProfileFile.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"
#include "fw/FileNotice.h"
#include "fw/Path.h"
#include "fw/ProfileLooks.h"

namespace fw {

namespace {

struct Line {
    std::string text;  // UTF-8, without its line end
    std::string end;   // "\r\n", "\n" or "" (last line without one)
};

struct Profile {
    std::vector<Line> lines;
    std::string eol = "\r\n";  // line end for lines added here
};

const char* const kBlanks = " \t\r";

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

bool Load(const std::string& path, Profile& prof) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    std::string text = FromSystem(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    size_t firstLf = text.find('\n');
    if (firstLf != std::string::npos && (firstLf == 0 || text[firstLf - 1] != '\r')) prof.eol = "\n";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        Line line;
        if (lf == std::string::npos) {
            line.text = text.substr(pos);
            pos = text.size();
        } else {
            size_t end = (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
            line.text = text.substr(pos, end - pos);
            line.end = text.substr(end, lf + 1 - end);
            pos = lf + 1;
        }
        prof.lines.push_back(std::move(line));
    }
    return true;
}

// "[name]" (blanks allowed around and inside the brackets).
bool SectionName(const std::string& text, std::string& name) {
    size_t b = text.find_first_not_of(kBlanks);
    if (b == std::string::npos || text[b] != '[') return false;
    size_t close = text.find(']', b + 1);
    if (close == std::string::npos) return false;
    name = Trimmed(text.substr(b + 1, close - b - 1));
    return true;
}

// "key=value"; lines without '=' hold no key.
bool KeyValue(const std::string& text, std::string& key, std::string& value) {
    size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    key = Trimmed(text.substr(0, eq));
    value = Trimmed(text.substr(eq + 1));
    return true;
}

// Names compare without regard to ASCII case over their whole length (a NUL byte read from a file
// is part of its name), as the kept look-up of a read compares them.
bool SameName(const std::string& a, const char* b) {
    const std::string name = Trimmed(b);
    if (a.size() != name.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = name[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Index of the first header line of the section, or npos.
size_t FindSection(const Profile& prof, const char* section) {
    std::string name;
    for (size_t i = 0; i < prof.lines.size(); ++i)
        if (SectionName(prof.lines[i].text, name) && SameName(name, section)) return i;
    return std::string::npos;
}

// One past the last line of the section whose header is at index header.
size_t SectionEnd(const Profile& prof, size_t header) {
    std::string name;
    size_t i = header + 1;
    while (i < prof.lines.size() && !SectionName(prof.lines[i].text, name)) ++i;
    return i;
}

size_t FindKey(const Profile& prof, size_t header, size_t end, const char* key, std::string* value) {
    std::string k, v;
    for (size_t i = header + 1; i < end; ++i) {
        if (KeyValue(prof.lines[i].text, k, v) && SameName(k, key)) {
            if (value) *value = v;
            return i;
        }
    }
    return std::string::npos;
}

std::string Unquoted(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool Save(const std::string& path, const Profile& prof) {
    std::string text;
    for (const Line& l : prof.lines) {
        text += l.text;
        text += l.end;
    }
    std::string bytes;
    if (!TryToCodePage(text, GetSystemCodePage(), bytes)) return false;

    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));

    // An existing profile is written beside itself and renamed over, so a failed write never
    // leaves it half-written.
    std::string tmp = path + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    fchmod(fd, st.st_mode & 07777);
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += size_t(n);
    }
    if (close(fd) != 0) ok = false;
    if (ok && std::rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) unlink(name.data());
    return ok;
}

// The line before an insertion point needs a line end of its own.
void EndLineBefore(Profile& prof, size_t index) {
    if (index > 0 && prof.lines[index - 1].end.empty()) prof.lines[index - 1].end = prof.eol;
}

// ---- The parsed files kept in memory ----------------------------------------------------------
//
// A profile is parsed once and kept, with the file's identity as it was read (device, inode, size,
// modification and change times). A read that looks at the file again (LocateForRead says when)
// asks the file system for that identity, one status call, and parses the file again only when it
// differs: a run that reads many keys reads the file once. Writes through this layer update the
// kept copy and the file together.

char AsciiLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Section and key names hash and compare without regard to ASCII case, so a look-up needs no
// lower-cased copy of the name it is given.
struct FoldedHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const {
        uint64_t h = 14695981039346656037ull;
        for (char c : s) h = (h ^ uint8_t(AsciiLowerChar(c))) * 1099511628211ull;
        return size_t(h);
    }
};

struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
        return true;
    }
};

// The name as a read is given it, without blanks around it.
std::string_view TrimmedName(const char* s) {
    std::string_view v(s);
    size_t b = v.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    return v.substr(b, v.find_last_not_of(kBlanks) - b + 1);
}

// A value as read, with the number the C library reads from its text.
struct StoredValue {
    std::string text;
    double number = 0.0;
};

using SectionValues = std::unordered_map<std::string, StoredValue, FoldedHash, FoldedEqual>;

// What a parsed file holds: the first section of each name, and in it the first key of each name
// with its value. Never changed once made: a read may keep it while the file is parsed again.
struct ProfileIndex {
    uint64_t id = 0;  // unique to each parse
    std::unordered_map<std::string, SectionValues, FoldedHash, FoldedEqual> sections;
    std::string decimalPoint;  // the C library's decimal point when the numbers were read

    // The number of the value as atof reads it now: the one kept, unless the decimal point has
    // changed since.
    double NumberOf(const StoredValue& value) const { return NumberOf(value, SamePoint()); }
    static double NumberOf(const StoredValue& value, bool samePoint) {
        return samePoint ? value.number : std::atof(value.text.c_str());
    }
    // Whether the decimal point is still the one the numbers were read with.
    bool SamePoint() const {
        const char* point = nl_langinfo(RADIXCHAR);
        return point[0] == decimalPoint[0] && (point[0] == '\0' || std::strcmp(point + 1, decimalPoint.c_str() + 1) == 0);
    }
};

struct FileIdentity {
    bool present = false;  // a regular file that could be read
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    bool operator==(const FileIdentity& o) const {
        return present == o.present && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

// The status calls made to look at files, for tests and benchmarks that show how few there are.
std::atomic<uint64_t> g_statusCalls{0};

// The file's identity; link, when given, tells whether the name itself is a symbolic link.
bool IdentityOf(const std::string& path, FileIdentity& id, struct stat* out = nullptr, bool* link = nullptr) {
    struct stat st;
    g_statusCalls.fetch_add(1, std::memory_order_relaxed);
    if (link) {
        if (lstat(path.c_str(), &st) != 0) return false;
        *link = S_ISLNK(st.st_mode);
        if (*link) {
            g_statusCalls.fetch_add(1, std::memory_order_relaxed);
            if (stat(path.c_str(), &st) != 0) return false;
        }
    } else if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    if (out) *out = st;
    id.present = S_ISREG(st.st_mode);
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime = st.st_mtim;
    id.ctime = st.st_ctim;
    return true;
}

// A parsed profile with its look-up.
struct CachedProfile {
    FileIdentity identity;
    bool readable = false;  // parsed; false for a missing or unreadable file
    Profile profile;
    std::shared_ptr<const ProfileIndex> index = std::make_shared<const ProfileIndex>();

    void Index() {
        static std::atomic<uint64_t> lastId{0};
        auto made = std::make_shared<ProfileIndex>();
        made->id = ++lastId;
        made->decimalPoint = nl_langinfo(RADIXCHAR);
        std::string name, key, value;
        SectionValues* current = nullptr;
        for (const Line& line : profile.lines) {
            if (SectionName(line.text, name)) {
                auto [it, fresh] = made->sections.try_emplace(name);
                current = fresh ? &it->second : nullptr;  // a later section of the same name is shadowed
            } else if (current && KeyValue(line.text, key, value)) {
                auto [it, fresh] = current->try_emplace(key);
                if (fresh) {
                    it->second.text = Unquoted(value);
                    it->second.number = std::atof(it->second.text.c_str());
                }
            }
        }
        index = std::move(made);
    }
};

std::mutex g_cacheMutex;

std::unordered_map<std::string, CachedProfile>& Cache() {
    static std::unordered_map<std::string, CachedProfile> cache;
    return cache;
}

// The path as the profile calls name it: separators mapped; resolved case-insensitively only when
// the exact name is absent (the one status call then tells both). Fills the identity, and link
// when given (whether the name found is a symbolic link).
void ResolveProfilePath(const char* file, FileIdentity& id, std::string& p, bool* link = nullptr) {
    p.assign(file);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (link) *link = false;
    if (!p.empty() && IdentityOf(p, id, nullptr, link)) return;
    std::string resolved = ResolvePath(file).str();
    id = FileIdentity{};
    if (resolved != p || p.empty()) IdentityOf(resolved, id, nullptr, link);
    p = std::move(resolved);
}

// Where a file name leads, as one read sees it: the path and its identity. The path is also the
// kept copy's key: every use checks the file's identity (device, inode, size, modification and
// change time), so a relative name read from another current folder finds another file there and
// is parsed again; no current folder is asked for.
struct Located {
    std::string path;
    FileIdentity id;
};

Located Locate(const char* file) {
    Located at;
    ResolveProfilePath(file, at.id, at.path);
    return at;
}

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The files the thread has looked at, by the name the caller gave. A file named by its full path
// is watched (fw/FileNotice.h): what was seen of it holds until a change notice for it arrives.
// Where no watch can be set, it is looked at again at most every kUnwatchedLookSeconds of
// wall-clock time. A relative name leads wherever the current folder is, which no notice tells:
// it is looked at once per read scope, and outside scopes at every read. Within a scope an entry
// holds for the outermost scope it was looked at in.
constexpr double kUnwatchedLookSeconds = 0.5;
struct LocatedEntry {
    Located at;
    uint64_t scope = 0;     // t_scopeSerial when looked at; 0: to be looked at again
    bool looked = false;    // looked at since the last write through this layer
    bool watched = false;   // a change notice will tell when to look again
    uint64_t notices = 0;   // fw::FileNoticeCount() before the look
    double lookedAt = 0.0;  // the wall clock's steady seconds at the look, for an unwatched file
};
thread_local int t_scopeDepth = 0;
thread_local uint64_t t_scopeSerial = 0;  // counts the outermost scopes begun
thread_local std::unordered_map<std::string, LocatedEntry, NameHash, std::equal_to<>> t_located;

bool IsFullPath(const char* file) { return file[0] == '/' || file[0] == '\\'; }

// Whether what the entry saw of a file named by its full path still holds.
bool StillHolds(const LocatedEntry& entry) {
    if (!entry.looked) return false;
    if (entry.watched) return entry.notices == FileNoticeCount();
    return GetClock().MonotonicSeconds() - entry.lookedAt < kUnwatchedLookSeconds;
}

// Looks at a file named by its full path, watching it first, so that any change after the look
// sends a notice.
void LookWatched(const char* file, LocatedEntry& entry) {
    entry.notices = FileNoticeCount();
    std::string given(file);
    for (char& c : given)
        if (c == '\\') c = '/';
    bool watched = WatchFile(given);
    bool link = false;
    ResolveProfilePath(file, entry.at.id, entry.at.path, &link);
    // A name found without regard to case may lie in another folder; a link's target changes
    // where no notice of this folder tells.
    if (watched && entry.at.path != given) watched = WatchFile(entry.at.path);
    entry.watched = watched && !link;
    entry.lookedAt = entry.watched ? 0.0 : GetClock().MonotonicSeconds();
    entry.looked = true;
}

// The file as a read sees it (see LocatedEntry); scratch holds it when nothing is kept.
const Located& LocateForRead(const char* file, Located& scratch) {
    const bool full = IsFullPath(file);
    if (t_scopeDepth == 0 && !full) {
        ResolveProfilePath(file, scratch.id, scratch.path);
        return scratch;
    }
    auto it = t_located.find(std::string_view(file));
    if (it == t_located.end()) it = t_located.try_emplace(std::string(file)).first;
    LocatedEntry& entry = it->second;
    if (t_scopeDepth > 0 && entry.scope == t_scopeSerial) return entry.at;
    if (full) {
        if (!StillHolds(entry)) LookWatched(file, entry);
    } else {
        ResolveProfilePath(file, entry.at.id, entry.at.path);
    }
    if (t_scopeDepth > 0) entry.scope = t_scopeSerial;
    return entry.at;
}

// A write changes the file, which the thread may know by other names too: it looks at every file
// again.
void ForgetLocated() {
    for (auto& [name, entry] : t_located) {
        entry.scope = 0;
        entry.looked = false;
    }
}

// Counts the writes through this layer, in any thread: a read scope's kept section is used only
// while no write has happened since it was found.
std::atomic<uint64_t> g_writes{0};

// The section a read scope read last, kept for the keys that follow: a device reads its whole
// list of keys from one section.
struct KeptSection {
    bool valid = false;
    std::string file;     // the names as the reads gave them
    std::string section;
    uint64_t writes = 0;  // g_writes when it was found
    std::shared_ptr<const ProfileIndex> index;
    const SectionValues* values = nullptr;  // null: the file has no such section
};
thread_local KeptSection t_kept;

// The keys a thread's read scopes found in one parsed file, by the address of the name the caller
// gave (a device gives the same name each time it is created) and checked against a copy of it:
// a device's keys are found once for as long as the file is unchanged.
struct KeyAnswer {
    const char* given = nullptr;
    std::string name;
    const SectionValues* values = nullptr;
    const StoredValue* value = nullptr;
};
constexpr size_t kAnswerSlots = 64;
struct KeyAnswers {
    uint64_t indexId = 0;  // the parsed file the answers point into
    KeyAnswer slots[kAnswerSlots];
    size_t evictions = 0;
};
thread_local KeyAnswers t_answers;

// The kept profile of the file, parsed again when the file differs from what was read. Called
// with the cache locked.
CachedProfile& Current(const Located& at) {
    const std::string& path = at.path;
    const FileIdentity& id = at.id;
    CachedProfile& entry = Cache()[at.path];
    if (entry.identity == id && (entry.readable || !id.present)) return entry;
    entry.identity = id;
    entry.profile = Profile{};
    entry.readable = id.present && Load(path, entry.profile);
    if (!entry.readable) entry.profile = Profile{};
    entry.Index();
    return entry;
}

} // namespace

namespace {

// The parsed file as a read sees it (looked at as LocateForRead looks), or null when it cannot be
// read.
std::shared_ptr<const ProfileIndex> ReadableIndex(const char* file) {
    Located scratch;
    const Located& at = LocateForRead(file, scratch);
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    const CachedProfile& prof = Current(at);
    return prof.readable ? prof.index : nullptr;
}

// The key in the section of a parsed file that the caller keeps alive, remembered by the address
// of the name given (checked against a copy of it).
const StoredValue* KeptKey(const ProfileIndex& index, const SectionValues* values, const char* key) {
    if (t_answers.indexId != index.id) {
        for (KeyAnswer& slot : t_answers.slots) slot = KeyAnswer{};
        t_answers.indexId = index.id;
    }
    // Names given as literals lie next to each other: every bit of the address counts. A name
    // may sit in any of four slots from its own, so a few names that meet do not push each other out.
    const uint64_t spread = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    const size_t home = size_t(spread >> 58);
    constexpr size_t kSlots = kAnswerSlots, kWays = 4;
    KeyAnswer* free = nullptr;
    for (size_t way = 0; way < kWays; ++way) {
        KeyAnswer& slot = t_answers.slots[(home + way) % kSlots];
        if (slot.given == key && slot.values == values && std::strcmp(slot.name.c_str(), key) == 0) return slot.value;
        if (!free && !slot.given) free = &slot;
    }
    KeyAnswer& slot = free ? *free : t_answers.slots[(home + t_answers.evictions++ % kWays) % kSlots];
    auto keyIt = values->find(TrimmedName(key));
    slot.given = key;
    slot.name = key;
    slot.values = values;
    slot.value = keyIt == values->end() ? nullptr : &keyIt->second;
    return slot.value;
}

// The stored value of the key, or null when the file, section or key is missing; index is the
// parsed file it belongs to, kept alive by the read scope or else by hold.
const StoredValue* FindValue(const char* file, const char* section, const char* key, const ProfileIndex*& index,
                             std::shared_ptr<const ProfileIndex>& hold) {
    const SectionValues* values = nullptr;
    if (t_scopeDepth > 0 && t_kept.valid && t_kept.writes == g_writes.load(std::memory_order_acquire) &&
        std::strcmp(t_kept.file.c_str(), file) == 0 && std::strcmp(t_kept.section.c_str(), section) == 0) {
        index = t_kept.index.get();
        values = t_kept.values;
    } else {
        const uint64_t writes = g_writes.load(std::memory_order_acquire);
        hold = ReadableIndex(file);
        if (!hold) return nullptr;
        index = hold.get();
        auto sectionIt = index->sections.find(TrimmedName(section));
        if (sectionIt != index->sections.end()) values = &sectionIt->second;
        if (t_scopeDepth > 0) {
            t_kept.valid = true;
            t_kept.file.assign(file);
            t_kept.section.assign(section);
            t_kept.writes = writes;
            t_kept.index = std::move(hold);
            t_kept.values = values;
        }
    }
    if (!values) return nullptr;
    if (t_scopeDepth == 0) {
        auto keyIt = values->find(TrimmedName(key));
        return keyIt == values->end() ? nullptr : &keyIt->second;
    }
    // The scope keeps the parsed file alive, so the answers into it hold while it is the one read.
    return KeptKey(*index, values, key);
}

} // namespace

CString ReadProfileString(const char* file, const char* section, const char* key, const char* def) {
    if (file && section && key) {
        const ProfileIndex* index = nullptr;
        std::shared_ptr<const ProfileIndex> hold;
        if (const StoredValue* value = FindValue(file, section, key, index, hold)) return CString(value->text);
    }
    std::string fallback = def ? def : "";
    size_t last = fallback.find_last_not_of(' ');
    fallback.erase(last == std::string::npos ? 0 : last + 1);
    return CString(std::move(fallback));
}

bool ReadProfileValue(const char* file, const char* section, const char* key, CString* text, double* number) {
    if (!file || !section || !key) return false;
    const ProfileIndex* index = nullptr;
    std::shared_ptr<const ProfileIndex> hold;
    const StoredValue* value = FindValue(file, section, key, index, hold);
    if (!value) return false;
    if (text) *text = value->text;
    if (number) *number = index->NumberOf(*value);
    return true;
}

int ReadProfileInt(const char* file, const char* section, const char* key, int def) {
    CString value = ReadProfileString(file, section, key, "");
    if (value.IsEmpty()) return def;
    long v = std::strtol(value.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

ProfileSectionReader::ProfileSectionReader(const char* file, const char* section, const ProfileSectionAnswers* noted)
    : m_file(file ? file : ""), m_section(section ? section : ""), m_noted(noted) {}

void ProfileSectionReader::Look() {
    m_writes = g_writes.load(std::memory_order_acquire);
    m_looked = true;
    m_values = nullptr;
    std::shared_ptr<const ProfileIndex> hold = ReadableIndex(m_file.c_str());
    if (hold) {
        // Devices of one kind made one after the other read the same section of the same parse.
        thread_local struct {
            uint64_t indexId = 0;
            std::string section;
            const SectionValues* values = nullptr;
        } last;
        if (last.indexId == hold->id && last.section == m_section) {
            m_values = last.values;
        } else {
            auto it = hold->sections.find(TrimmedName(m_section.c_str()));
            if (it != hold->sections.end()) m_values = &it->second;
            last.indexId = hold->id;
            last.section = m_section;
            last.values = static_cast<const SectionValues*>(m_values);
        }
        m_samePoint = hold->SamePoint();
    }
    m_index = std::move(hold);
}

bool ProfileSectionReader::Read(const char* key, CString* text, double* number) {
    if (!key) return false;
    if (m_noted) {
        if (m_nextNoted < m_noted->size()) {
            const ProfileSectionAnswer& noted = (*m_noted)[m_nextNoted];
            if (noted.key == key || std::strcmp(noted.key, key) == 0) {
                ++m_nextNoted;
                if (noted.found) {
                    if (text) *text = noted.text;
                    if (number) *number = noted.number;
                }
                if (m_record) m_record->push_back(noted);
                return noted.found;
            }
        }
        m_noted = nullptr;  // asked otherwise than noted: the file answers from here on
    }
    if (!m_record) return ReadFromFile(key, text, number);
    ProfileSectionAnswer answer;
    answer.key = key;
    answer.found = ReadFromFile(key, &answer.text, &answer.number);
    if (answer.found) {
        if (text) *text = answer.text;
        if (number) *number = answer.number;
    }
    m_record->push_back(std::move(answer));
    return m_record->back().found;
}

bool ProfileSectionReader::ReadFromFile(const char* key, CString* text, double* number) {
    if (!m_looked || m_writes != g_writes.load(std::memory_order_acquire)) Look();
    if (!m_values) return false;
    const auto& index = *static_cast<const ProfileIndex*>(m_index.get());
    const StoredValue* value = KeptKey(index, static_cast<const SectionValues*>(m_values), key);
    if (!value) return false;
    if (text) *text = value->text;
    if (number) *number = ProfileIndex::NumberOf(*value, m_samePoint);
    return true;
}

namespace {

// The parse of the file a read would find now (0 when the file cannot be read), looked at as a
// read looks, with what tells when it must be looked at again.
struct ParseSeen {
    uint64_t parse = 0;
    uint64_t writes = 0;
    uint64_t notices = 0;
    bool watched = false;
};

ParseSeen SeeParse(const char* file) {
    ParseSeen seen;
    seen.writes = g_writes.load(std::memory_order_acquire);
    Located scratch;
    const Located& at = LocateForRead(file, scratch);
    if (IsFullPath(file)) {
        auto it = t_located.find(std::string_view(file));
        if (it != t_located.end() && it->second.looked && it->second.watched) {
            seen.watched = true;
            seen.notices = it->second.notices;
        }
    }
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    const CachedProfile& prof = Current(at);
    if (prof.readable) seen.parse = prof.index->id;
    return seen;
}

bool IsDecimalPoint(const std::string& point) { return point == nl_langinfo(RADIXCHAR); }

} // namespace

bool ProfileUnchangedToken::Take(const char* file) {
    m_parse = 0;
    if (!file || !*file) return false;
    m_file.assign(file);
    m_point = nl_langinfo(RADIXCHAR);
    const ParseSeen seen = SeeParse(file);
    m_parse = seen.parse;
    m_writes = seen.writes;
    m_notices = seen.notices;
    m_watched = seen.watched;
    return m_parse != 0;
}

bool ProfileUnchangedToken::Holds(const char* file) {
    if (!m_parse || !file || m_file != file || !IsDecimalPoint(m_point)) return false;
    if (m_watched && m_notices == FileNoticeCount() && m_writes == g_writes.load(std::memory_order_acquire))
        return true;
    const ParseSeen seen = SeeParse(file);
    if (seen.parse != m_parse) {
        m_parse = 0;
        return false;
    }
    m_writes = seen.writes;
    m_notices = seen.notices;
    m_watched = seen.watched;
    return true;
}

namespace {

// Saves the changed profile and keeps it as the file now reads.
bool SaveAndKeep(const std::string& path, CachedProfile& entry) {
    const bool ok = Save(path, entry.profile);
    FileIdentity id;
    if (ok && IdentityOf(path, id) && id.present) {
        entry.identity = id;
        entry.readable = true;
        entry.Index();
    } else {
        entry.identity = FileIdentity{};  // read again next time, whatever happened
        entry.readable = false;
    }
    return ok;
}

} // namespace

BOOL WriteProfileString(const char* file, const char* section, const char* key, const char* value) {
    if (!file || !section) return FALSE;
    // A name or value that would break its line (or a name that would read as something else)
    // is refused rather than written as extra lines.
    if (std::strpbrk(section, "\r\n]") || (key && (std::strpbrk(key, "\r\n=") || Trimmed(key).starts_with('['))) ||
        (value && std::strpbrk(value, "\r\n")))
        return FALSE;
    ForgetLocated();
    const Located located = Locate(file);
    const std::string& path = located.path;
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    // Counted when done, before the lock is let go: a read that finds the section after this
    // count sees what was written.
    struct CountWrite {
        ~CountWrite() { g_writes.fetch_add(1, std::memory_order_acq_rel); }
    } countWrite;
    CachedProfile& entry = Current(located);
    struct stat st;
    if (!entry.readable && stat(path.c_str(), &st) == 0) return FALSE;  // present but unreadable
    Profile& prof = entry.profile;

    size_t header = FindSection(prof, section);
    if (header == std::string::npos) {
        if (!key || !value) return TRUE;  // nothing to remove
        EndLineBefore(prof, prof.lines.size());
        prof.lines.push_back({"[" + std::string(section) + "]", prof.eol});
        prof.lines.push_back({std::string(key) + "=" + value, prof.eol});
        return SaveAndKeep(path, entry) ? TRUE : FALSE;
    }
    size_t end = SectionEnd(prof, header);
    if (!key) {
        prof.lines.erase(prof.lines.begin() + long(header), prof.lines.begin() + long(end));
        return SaveAndKeep(path, entry) ? TRUE : FALSE;
    }
    size_t at = FindKey(prof, header, end, key, nullptr);
    if (at != std::string::npos) {
        if (!value) {
            prof.lines.erase(prof.lines.begin() + long(at));
        } else {
            std::string& text = prof.lines[at].text;
            text = Trimmed(text.substr(0, text.find('='))) + "=" + value;
        }
        return SaveAndKeep(path, entry) ? TRUE : FALSE;
    }
    if (!value) return TRUE;
    // A new key goes after the section's last non-blank line.
    size_t insert = end;
    while (insert > header + 1 && Trimmed(prof.lines[insert - 1].text).empty()) --insert;
    EndLineBefore(prof, insert);
    prof.lines.insert(prof.lines.begin() + long(insert), Line{std::string(key) + "=" + value, prof.eol});
    return SaveAndKeep(path, entry) ? TRUE : FALSE;
}

namespace {
// Whether each kept file could be read and written, for the identity it was asked for: a change of
// mode or owner changes the file's change time.
struct AccessAnswer {
    FileIdentity identity;
    bool readWrite = false;
};
std::unordered_map<std::string, AccessAnswer>& AccessAnswers() {
    static std::unordered_map<std::string, AccessAnswer> answers;
    return answers;
}
} // namespace

int IsProfileReadWrite(const char* file) {
    if (!file) return -1;
    Located scratch;
    const Located& at = LocateForRead(file, scratch);
    if (!at.id.present || at.path != file) return -1;
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    AccessAnswer& answer = AccessAnswers()[at.path];
    if (!(answer.identity == at.id)) {
        answer.identity = at.id;
        answer.readWrite = access(at.path.c_str(), R_OK | W_OK) == 0;
    }
    return answer.readWrite ? 1 : 0;
}

uint64_t ProfileStatusCalls() { return g_statusCalls.load(std::memory_order_relaxed); }

bool IsProfileWatched(const char* file) {
    if (!file) return false;
    auto it = t_located.find(std::string_view(file));
    return it != t_located.end() && it->second.looked && it->second.watched;
}

ProfileReadScope::ProfileReadScope() {
    if (t_scopeDepth++ == 0) ++t_scopeSerial;
}

ProfileReadScope::~ProfileReadScope() {
    if (--t_scopeDepth == 0) {
        t_kept.valid = false;
        t_kept.values = nullptr;
        t_kept.index.reset();
    }
}

} // namespace fw
