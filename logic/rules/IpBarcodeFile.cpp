/*
 * Looks up the values of a barcode in a text file that is held in memory as a hash map. Find
 * resolves the path, compares the file's time and size with those of the last read, lets Load
 * parse the file again when they differ, and then searches the records. Forget drops the records
 * and sets both stamps to -1, so the next look-up has to read.
 */
#include "logic/rules/IpBarcodeFile.h"

#include <sys/stat.h>

#include "devices/loads/sources/LoadGenerationFiles.h"
#include "fw/Path.h"

namespace {

// The file's modification time in nanoseconds and its size; false when it cannot be looked at.
bool StampOf(const std::string& path, int64_t& stamp, int64_t& size) {
    struct stat st {};
    // A directory or other non-regular file counts as unreadable, just like a missing one.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    size = int64_t(st.st_size);
    return true;
}

} // namespace

bool CIpBarcodeFile::SplitLine(const CString& line, CString& barcode, std::vector<CString>& values) {
    CString trimmed = line;
    trimmed.Trim();
    // Leaving before the clear keeps the caller's barcode and values as they were.
    if (trimmed.IsEmpty() || trimmed.Left(2) == "//") return false;
    values.clear();
    int pos = 0;
    bool first = true;
    // For "A1, x ,,y" the barcode is A1 and values holds x alone: the empty third field ends the
    // loop before y.
    for (;;) {
        const int comma = line.Find(',', pos);
        CString field = comma < 0 ? line.Mid(pos) : line.Mid(pos, comma - pos);
        field.Trim();
        if (first) {
            barcode = field;
            first = false;
        } else {
            // The values end at the first empty field.
            if (field.IsEmpty()) break;
            values.push_back(field);
        }
        if (comma < 0) break;
        pos = comma + 1;
    }
    return true;
}

void CIpBarcodeFile::Forget() {
    m_bLoaded = false;
    m_records.clear();
    m_nStamp = m_nSize = -1;
}

bool CIpBarcodeFile::Load(const CString& path) {
    Forget();
    CGenerationLineFile file;
    if (!file.Open(path, nullptr)) return false;  // the path comes resolved
    CString line, barcode;
    std::vector<CString> values;
    while (file.ReadLine(line)) {
        if (!SplitLine(line, barcode, values)) continue;
        // An earlier record of the same barcode stays in place. The vector is copied because
        // SplitLine refills it for the next line.
        m_records.try_emplace(barcode.str(), values);
    }
    m_bLoaded = true;
    return true;
}

CIpBarcodeFile::Result CIpBarcodeFile::Find(const CString& path, const CString& barcode,
                                            const std::vector<CString>** values) {
    if (!m_bLoaded || path != m_strPath) {
        m_strPath = path;
        m_resolved = fw::ResolvePath(path).c_str();
        Forget();
    }
    int64_t stamp = 0, size = 0;
    if (!StampOf(m_resolved, stamp, size)) {
        Forget();
        // The name may now lead elsewhere (a file made since, found case-insensitively).
        m_strPath.Empty();
        return kCannotOpen;
    }
    if (!m_bLoaded || stamp != m_nStamp || size != m_nSize) {
        if (!Load(path)) {
            m_strPath.Empty();
            return kCannotOpen;
        }
        // Load begins with Forget, which resets both stamps, so they can be set only now. They
        // were taken before the read, so a change of time or size during it is noticed at the next
        // look-up.
        m_nStamp = stamp;
        m_nSize = size;
    }
    CString key = barcode;
    key.Trim();
    const auto it = m_records.find(key.str());
    if (it == m_records.end()) return kNotFound;
    // The pointer leads into m_records and is good only until the next reload or Forget.
    if (values) *values = &it->second;
    return kFound;
}
