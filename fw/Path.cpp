/*
 * Turns paths written with Windows conventions into names that exist on this file system, splits
 * and joins paths, and finds the per-user folders. ResolvePath is the costly part: it tries the
 * path as given, then without its drive, and only then walks the components, listing a folder
 * where the exact name is absent. The file system queries use error codes or return values, so a
 * path that cannot be examined counts as absent. The user folder functions also create the folder
 * they name.
 */
#include "fw/Path.h"
#include "fw/UserFolders.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace fw {

namespace {

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string Join(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + '/' + name;
}

// The entry of folder whose name equals name ignoring ASCII case; the first in byte order when
// several do. Empty when there is none.
std::string FindNoCase(const std::string& folder, const std::string& name) {
    // A relative path starts with an empty prefix, which stands for the current folder.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string best;
    while (dirent* e = readdir(dir)) {
        // Taking the smallest name makes the result independent of the order in which readdir
        // lists the entries.
        if (strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || best > e->d_name)) best = e->d_name;
    }
    closedir(dir);
    return best;
}

} // namespace

// With only "/data/Job1.dat" on disk, "C:\Data\job1.DAT" becomes "/Data/job1.DAT" once the
// separators are mapped and the drive is dropped. "Data" is then found as "data" and "job1.DAT" as
// "Job1.dat", which gives "/data/Job1.dat".
CString ResolvePath(const CString& path) {
    std::string p = path.str();
    for (char& c : p)
        if (c == '\\') c = '/';
    // Tested before the drive is dropped, so an existing file whose name really begins with "C:"
    // is still found. The empty path leaves here too, since the code below reads p[0] and
    // p.back().
    if (p.empty() || Exists(p)) return CString(std::move(p));
    if (p.size() >= 2 && std::isalpha((unsigned char)p[0]) && p[1] == ':') {
        p.erase(0, 2);
        if (p.empty() || Exists(p)) return CString(std::move(p));
    }

    std::string out = p[0] == '/' ? "/" : "";
    bool searching = true;
    size_t pos = 0;
    while (pos <= p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(pos, end - pos);
        pos = end + 1;
        // Empty parts come from a leading, doubled or trailing '/', so "a//b" is rebuilt as "a/b".
        if (part.empty()) continue;
        std::string exact = Join(out, part);
        if (!searching || part == "." || part == ".." || Exists(exact)) {
            out = exact;
            continue;
        }
        std::string found = FindNoCase(out, part);
        if (found.empty()) {
            searching = false;  // the rest cannot exist either
            out = exact;
        } else {
            out = Join(out, found);
        }
    }
    // The walk loses a trailing '/', so it is put back for callers that append a name to the
    // folder.
    if (p.back() == '/' && !out.empty() && out.back() != '/') out += '/';
    return CString(std::move(out));
}

CString GetPathFolder(const CString& path) {
    const std::string& s = path.str();
    // i is one past the character tested, which lets the unsigned index count down to zero without
    // wrapping and makes substr(0, i) include the separator.
    for (size_t i = s.size(); i > 0; --i)
        if (IsSeparator(s[i - 1])) return CString(s.substr(0, i));
    return CString();
}

CString GetPathFileName(const CString& path) {
    const std::string& s = path.str();
    for (size_t i = s.size(); i > 0; --i)
        if (IsSeparator(s[i - 1])) return CString(s.substr(i));
    return path;
}

CString GetPathTitle(const CString& path) {
    CString name = GetPathFileName(path);
    // The dot is sought in the file name alone, so a dot in a folder name does not count.
    // "a.tar.gz" has the title "a.tar", and ".profile" has an empty title.
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString GetPathExtension(const CString& path) {
    CString name = GetPathFileName(path);
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot);
}

CString JoinPath(const CString& folder, const CString& name) {
    if (folder.IsEmpty()) return name;
    if (IsSeparator(folder.str().back()) || (!name.IsEmpty() && IsSeparator(name.str().front()))) return folder + name;
    return folder + "/" + name;
}

bool FileExists(const CString& path) {
    std::error_code ec;
    return fs::is_regular_file(path.str(), ec);
}

bool FolderExists(const CString& path) {
    std::error_code ec;
    return fs::is_directory(path.str(), ec);
}

CString GetExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : CString(exe.string());
}

namespace {

// $<xdgVariable>/korvex/, else ~/<homeFallback>/korvex/ (an XDG value that is not absolute is
// ignored, as the base directory rules say); created when absent.
CString UserFolder(const char* xdgVariable, const char* homeFallback) {
    std::string folder;
    const char* xdg = std::getenv(xdgVariable);
    if (xdg && xdg[0] == '/') {
        folder = Join(xdg, "korvex");
    } else {
        const char* home = std::getenv("HOME");
        std::string homeDir = home && home[0] ? home : "";
        if (homeDir.empty()) {
            // Without a usable HOME, the home folder comes from the user's entry in the password
            // database, and failing that the temporary folder stands in.
            if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
        }
        if (homeDir.empty()) {
            std::error_code ec;
            homeDir = fs::temp_directory_path(ec).string();
        }
        folder = Join(Join(homeDir, homeFallback), "korvex");
    }
    std::error_code ec;
    // A failure to create the folder is not reported: the path is returned either way, and the
    // caller meets the error when it opens a file there.
    fs::create_directories(folder, ec);
    return CString(folder + '/');
}

} // namespace

CString GetUserDataFolder() { return UserFolder("XDG_DATA_HOME", ".local/share"); }

CString GetUserConfigFolder() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

CString FindSettingsFile(const CString& name, const std::vector<CString>& besideFolders) {
    for (const CString& folder : besideFolders) {
        // JoinPath would give the bare name for an empty folder, and the search would then look in
        // the current folder.
        if (folder.IsEmpty()) continue;
        const CString beside = JoinPath(folder, name);
        if (FileExists(beside)) return beside;
    }
    // Returned whether or not the file exists, so a caller can also use it as the place to create
    // the file.
    return GetUserConfigFolder() + name;
}

bool IsWritableFolder(const CString& folder) {
    std::string pattern = Join(folder.IsEmpty() ? std::string(".") : folder.str(), ".korvex-write-test-XXXXXX");
    // mkstemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    close(fd);
    // The name now holds the one mkstemp chose; a folder where the test file cannot be removed
    // again counts as not writable.
    return unlink(name.data()) == 0;
}

CString GetProgramWriteFolder() { return GetUserConfigFolder(); }

} // namespace fw
