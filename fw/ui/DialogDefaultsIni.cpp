/*
 * Reads and writes single settings in a text file of [section] headers and key=value lines, and
 * works out the program's and the user's folders. Both file operations load the whole file as
 * UTF-8 lines and walk them once, tracking whether the current section is the wanted one. Nothing
 * is kept between calls, so a read goes by what is on disk. A write changes or adds its lines in
 * memory, converts the text to the system code page and writes the whole file again.
 */
#include "fw/ui/DialogDefaultsIni.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fw/Archive.h"
#include "fw/CodePage.h"

namespace {

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const char* b) { return CString(a.c_str()).CompareNoCase(b) == 0; }

// The file's lines (UTF-8, without line ends); FALSE when it cannot be read.
bool ReadLines(const char* path, std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes)) return false;
    std::string text = fw::FromSystem(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    size_t start = 0;
    // A line end that closes the text yields no extra empty line, so repeated rewriting does not
    // make the file grow.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return true;
}

// Section header name of a line, or false.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = Trimmed(line);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trimmed(t.substr(1, close - 1));
    return true;
}

bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    // Splits at the first '=' only: a=b=c gives key a and value b=c.
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = Trimmed(line.substr(0, eq));
    value = Trimmed(line.substr(eq + 1));
    return true;
}

}  // namespace

CString DialogDefaultsRead(const char* path, const char* section, const char* key, const char* def) {
    std::vector<std::string> lines;
    if (!path || !ReadLines(path, lines)) return CString(def);
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, k, v;
        if (SectionOf(line, name)) {
            inSection = SameName(name, section);
        } else if (inSection && KeyOf(line, k, v) && SameName(k, key)) {
            // Trimming came before this, so quotes keep the blanks inside them. One pair is
            // removed; a lone quote mark stays.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return CString(v);
        }
    }
    return CString(def);
}

BOOL DialogDefaultsWrite(const char* path, const char* section, const char* key, const char* value) {
    if (!path || !*path) return FALSE;
    std::vector<std::string> lines;
    // A missing file leaves no lines, and the section and key are then appended to an empty list.
    ReadLines(path, lines);
    std::string entry = std::string(key) + "=" + (value ? value : "");
    int sectionLine = -1, lastInSection = -1, keyLine = -1;
    bool inSection = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        std::string name, k, v;
        if (SectionOf(lines[size_t(i)], name)) {
            // Only the first section of that name is used, which is also where a read looks first.
            inSection = sectionLine < 0 && SameName(name, section);
            if (inSection) sectionLine = lastInSection = i;
        } else if (inSection) {
            // Blank lines at the section's end don't count, so a new key goes before them: with
            // [A], x=1, a blank line and [B], lastInSection is 1 and the entry is inserted at
            // index 2.
            if (!Trimmed(lines[size_t(i)]).empty()) lastInSection = i;
            if (keyLine < 0 && KeyOf(lines[size_t(i)], k, v) && SameName(k, key)) keyLine = i;
        }
    }
    if (keyLine >= 0) {
        lines[size_t(keyLine)] = entry;
    } else if (sectionLine >= 0) {
        lines.insert(lines.begin() + lastInSection + 1, entry);
    } else {
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(entry);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    std::string bytes;
    // Conversion comes before writing, so a failure here leaves the file unchanged.
    if (!fw::TryToCodePage(text, fw::GetSystemCodePage(), bytes)) return FALSE;
    return fw::WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end())) ? TRUE : FALSE;
}

CString ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return CString();
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return CString(dir);
}

CString UserDataFolder() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
    else base = std::filesystem::temp_directory_path();
    std::filesystem::path dir = base / "korvex";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return CString(dir.string() + "/");
}
