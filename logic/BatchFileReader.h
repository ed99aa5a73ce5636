#pragma once
// CBatchFileReader: the contents of a batch file, one record (array of texts) per line, grouped
// under the text of a key field with the keys in order of first appearance.
// Least form: reading a file and the keys and records by key, and its archive record.
#include <string>
#include <vector>

#include "fw/Array.h"
#include "fw/Object.h"
#include "fw/StringMap.h"

// The lines of a batch data file in the system code page (bytes that do not decode are kept), line
// ends (LF or CR LF) removed; false when the file cannot be read.
bool ReadBatchTextLines(const CString& path, std::vector<std::string>& lines);

class CBatchFileReader : public CObject {
    KX_DECLARE_SERIAL(CBatchFileReader)
public:
    using Record = std::vector<CString>;

    CBatchFileReader() = default;
    // Deletes every record, the index and the key list.
    void Clear();
    void AddKey(const CString& key) { m_Keys.Add(key); }
    const CStringArray& GetKeys() const { return m_Keys; }
    int GetRecordCount() const { return int(m_records.size()); }
    // The records filed under the key, in file order (empty for an unknown key).
    std::vector<const Record*> GetRecords(const CString& key) const;
    // Reads a comma-separated file (through fw::ResolvePath, in the system code page, CR LF or LF
    // line ends, empty lines skipped): one record per line, a field in double quotes loses them,
    // every record has the first record's number of fields; records are grouped by the text of
    // the key field (a record without that field is under no key). A file that cannot
    // be read or a record with another number of fields shows its message, leaves the reader
    // empty and answers 0; 1 on success.
    int ReadFile(const CString& path, int keyField);
    // Version 3, the record list (each record a string array object), the key field; the keys and
    // the index are built again from the records after reading.
    void Serialize(CArchive& ar) override;

private:
    // Files the record at this row under the text of its key field (none when it is too short).
    void AddToKeyIndex(size_t row);

    CStringArray m_Keys;
    std::vector<Record> m_records;
    CMapStringT<std::vector<size_t>> m_index{10};
    int m_nKeyField = 0;
};
