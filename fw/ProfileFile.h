#pragma once
// Private profile (".ini") files: "[section]" lines followed by "key=value" lines.
//
// Reading: section and key names compare case-insensitively, blanks around names and values are
// trimmed, a value in matching double or single quotes loses them; the first matching section and
// key count. A missing file, section or key gives the default. CR LF and LF are both accepted.
// Writing: creates the file, section or key as needed, replaces an existing key in place and keeps
// every other line (and the file's own line ends; CR LF for a new file).
// Files are in the system code page (fw/CodePage.h); texts here are UTF-8. File names go through
// fw::ResolvePath.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

namespace fw {

// The value, or the default (without its trailing blanks; null means "").
CString ReadProfileString(const char* file, const char* section, const char* key, const char* def);
// The value as ReadProfileString reads it, and the number the C library reads from it (atof);
// false, with neither set, when the file, section or key is missing. Numbers are read once when
// the file is parsed; within a read scope the section found for one key serves the next keys.
bool ReadProfileValue(const char* file, const char* section, const char* key, CString* text, double* number);
// The value read as atoi does (leading blanks, sign, digits); the default when the key is absent
// or empty.
int ReadProfileInt(const char* file, const char* section, const char* key, int def);
// Sets key=value in section. A null value removes the key; a null key removes the whole section.
// Answers FALSE when the file cannot be written (or the value cannot be carried by the code page).
BOOL WriteProfileString(const char* file, const char* section, const char* key, const char* value);

// Whether the file, present under the very name given, may be read and written (1) or not (0),
// as the current read scope sees it; the system is asked again only when the file has changed
// (mode and owner included). -1 when the file is not there under that name as a plain file: the
// caller finds out as it would without this.
int IsProfileReadWrite(const char* file);

// While one is alive on a thread, that thread's reads look at each file on disk at most once (one
// status call for its first read; fw/ProfileLooks.h says when reads look at all): for a caller
// that reads a list of keys at once, such as a device taking its defaults. A write through this layer makes
// the next read of that file look again. Scopes nest; they do not span threads. Within scopes a
// thread remembers where each key name it was given lies in the parsed file, for as long as the
// file is unchanged, so a device made again finds its keys without looking them up.
class ProfileReadScope {
public:
    ProfileReadScope();
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;
};

// Reads one section of a file key after key, as a device reads its list of defaults: the file is
// looked at (as a read looks at it: in a read scope, the scope's one status call) and the section
// found when the first key is read, and again after any write through this layer; each key then
// costs one look-up in the parsed section. Answers as ReadProfileValue does, numbers read with the
// decimal point of the time the section was found.
//
// A reader can also note its answers (Record), and a later reader of the same file and section
// can give them again (the answers given at construction) while the file still reads the same
// (ProfileUnchangedToken): it answers the keys asked in the order noted from the notes, without
// looking at the file; a key asked out of that order is read from the file.
struct ProfileSectionAnswer {
    const char* key = nullptr;  // the name as the reader was given it
    bool found = false;
    CString text;
    double number = 0.0;
};
using ProfileSectionAnswers = std::vector<ProfileSectionAnswer>;

class ProfileSectionReader {
public:
    ProfileSectionReader(const char* file, const char* section, const ProfileSectionAnswers* noted = nullptr);
    bool Read(const char* key, CString* text, double* number);
    // Every answer from now on is added to the list, in the order asked.
    void Record(ProfileSectionAnswers* into) { m_record = into; }

private:
    void Look();
    bool ReadFromFile(const char* key, CString* text, double* number);

    std::string m_file;
    std::string m_section;
    const ProfileSectionAnswers* m_noted = nullptr;
    size_t m_nextNoted = 0;
    ProfileSectionAnswers* m_record = nullptr;
    bool m_looked = false;
    bool m_samePoint = true;  // the decimal point the numbers were parsed with is the current one
    uint64_t m_writes = 0;
    std::shared_ptr<const void> m_index;  // the parsed file, kept alive while read
    const void* m_values = nullptr;       // the section in it; null when there is none
};

// Tells a caller that keeps what it read from a file whether the file still reads the same. Taken
// just before the reads, it holds while the calling thread's reads would find what they found then:
// the same parse of the file (a change seen on disk and every write through this layer give a new
// one), numbers read with the same decimal point. It looks at the file as a read looks
// (fw/ProfileLooks.h): while a watched file has had no change notice and nothing was written
// through this layer, asking costs no system call. A token belongs to the thread that took it.
class ProfileUnchangedToken {
public:
    // Takes the file as the calling thread's reads see it now; false, and the token holds for
    // nothing, when the file cannot be read.
    bool Take(const char* file);
    // Whether the file, named as when the token was taken, still reads as it did then.
    bool Holds(const char* file);
    void Drop() { m_parse = 0; }

private:
    std::string m_file;
    std::string m_point;     // the decimal point when taken
    uint64_t m_parse = 0;    // the parse seen; 0: holds for nothing
    uint64_t m_writes = 0;   // the writes through this layer counted before the parse was seen
    uint64_t m_notices = 0;  // the change notices counted before the file was looked at
    bool m_watched = false;  // a change notice tells when to look again
};

} // namespace fw
