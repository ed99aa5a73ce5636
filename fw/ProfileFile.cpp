#include "fw/ProfileFile.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/Path.h"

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

bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), Trimmed(b).c_str()) == 0;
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

} // namespace

CString ReadProfileString(const char* file, const char* section, const char* key, const char* def) {
    std::string fallback = def ? def : "";
    size_t last = fallback.find_last_not_of(' ');
    fallback.erase(last == std::string::npos ? 0 : last + 1);
    if (!file || !section || !key) return CString(fallback);
    Profile prof;
    if (!Load(ResolvePath(file).str(), prof)) return CString(fallback);
    size_t header = FindSection(prof, section);
    if (header == std::string::npos) return CString(fallback);
    std::string value;
    if (FindKey(prof, header, SectionEnd(prof, header), key, &value) == std::string::npos) return CString(fallback);
    return CString(Unquoted(value));
}

int ReadProfileInt(const char* file, const char* section, const char* key, int def) {
    CString value = ReadProfileString(file, section, key, "");
    if (value.IsEmpty()) return def;
    long v = std::strtol(value.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

BOOL WriteProfileString(const char* file, const char* section, const char* key, const char* value) {
    if (!file || !section) return FALSE;
    // A name or value that would break its line (or a name that would read as something else)
    // is refused rather than written as extra lines.
    if (std::strpbrk(section, "\r\n]") || (key && (std::strpbrk(key, "\r\n=") || Trimmed(key).starts_with('['))) ||
        (value && std::strpbrk(value, "\r\n")))
        return FALSE;
    const std::string path = ResolvePath(file).str();
    Profile prof;
    struct stat st;
    if (!Load(path, prof) && stat(path.c_str(), &st) == 0) return FALSE;  // present but unreadable

    size_t header = FindSection(prof, section);
    if (header == std::string::npos) {
        if (!key || !value) return TRUE;  // nothing to remove
        EndLineBefore(prof, prof.lines.size());
        prof.lines.push_back({"[" + std::string(section) + "]", prof.eol});
        prof.lines.push_back({std::string(key) + "=" + value, prof.eol});
        return Save(path, prof) ? TRUE : FALSE;
    }
    size_t end = SectionEnd(prof, header);
    if (!key) {
        prof.lines.erase(prof.lines.begin() + long(header), prof.lines.begin() + long(end));
        return Save(path, prof) ? TRUE : FALSE;
    }
    size_t at = FindKey(prof, header, end, key, nullptr);
    if (at != std::string::npos) {
        if (!value) {
            prof.lines.erase(prof.lines.begin() + long(at));
        } else {
            std::string& text = prof.lines[at].text;
            text = Trimmed(text.substr(0, text.find('='))) + "=" + value;
        }
        return Save(path, prof) ? TRUE : FALSE;
    }
    if (!value) return TRUE;
    // A new key goes after the section's last non-blank line.
    size_t insert = end;
    while (insert > header + 1 && Trimmed(prof.lines[insert - 1].text).empty()) --insert;
    EndLineBefore(prof, insert);
    prof.lines.insert(prof.lines.begin() + long(insert), Line{std::string(key) + "=" + value, prof.eol});
    return Save(path, prof) ? TRUE : FALSE;
}

} // namespace fw
