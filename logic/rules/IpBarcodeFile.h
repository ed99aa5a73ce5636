#pragma once
// CIpBarcodeFile: the IP device's barcode file, kept parsed. One record per line, fields split at
// "," and trimmed; an empty line or one that begins with "//" is no record. The first field is the
// barcode, the fields after it up to the first empty one are the record's values; the first line
// of a barcode gives its record. The file is read again only when its path, modification time or
// size changed, so a lookup costs a status call and a hash look-up.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "fw/String.h"

class CIpBarcodeFile {
public:
    enum Result { kFound, kNotFound, kCannotOpen };

    // The record of the barcode (trimmed before it is looked up); values is set only when found.
    Result Find(const CString& path, const CString& barcode, const std::vector<CString>** values);
    // Forgets what was read (the next look-up reads the file).
    void Forget();
    // The values of one line; false when the line is no record.
    static bool SplitLine(const CString& line, CString& barcode, std::vector<CString>& values);

private:
    bool Load(const CString& path);

    CString m_strPath;
    std::string m_resolved;
    int64_t m_nStamp = -1;
    int64_t m_nSize = -1;
    bool m_bLoaded = false;
    std::unordered_map<std::string, std::vector<CString>> m_records;
};
