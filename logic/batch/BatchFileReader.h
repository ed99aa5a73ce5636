#pragma once
// CBatchFileReader: the contents of a batch file (comma-separated picking lines), one record (an
// array of texts) per non-empty line, every record with the first one's number of fields, and an
// index from the text of a key column to the records that carry it, the keys in order of first
// appearance (or reordered by a column).
#include <string>
#include <vector>

#include "fw/Array.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/StringArrayObject.h"
#include "fw/StringMap.h"

class CKorvexDoc;

// The lines of a batch data file in the system code page (bytes that do not decode are kept), line
// ends (LF or CR LF) removed, each line whole however long; false when the file cannot be read.
bool ReadBatchTextLines(const CString& path, std::vector<std::string>& lines);

// Cuts a batch file line into its fields: cut at every comma (double quotes do not protect one),
// each field trimmed of blanks, a field in double quotes loses them, an empty last field after a
// comma is no field.
void SplitBatchLine(const std::string& line, CStringArray& fields);

class CBatchFileReader : public CObject {
    KX_DECLARE_SERIAL(CBatchFileReader)
public:
    using Record = CStringArray;

    CBatchFileReader() = default;
    ~CBatchFileReader() override;
    CBatchFileReader(const CBatchFileReader&) = delete;
    CBatchFileReader& operator=(const CBatchFileReader&) = delete;

    // Adds the file's records to those held and files them under the text of the key column. A
    // file that cannot be opened or a record with another number of fields than the first shows
    // its message, leaves the reader empty and answers 0; 1 on success.
    int ReadFile(const CString& path, int keyColumn);
    // As ReadFile, keeping only the records whose column1 / column2 field names a listed area
    // (each test when its switch is set) and whose column3 field matches the pattern; a record of
    // more than maxFields fields (maxFields > 0) stops the read. Messages name the line.
    int ReadFileFiltered(const CString& path, int keyColumn, int useFilter1, int column1, int useFilter2,
                         int column2, CStringList* areaList, int usePattern, int column3, const char* pattern,
                         CKorvexDoc* document, int maxFields);
    // Deletes every record and index list and forgets the keys; the key column stays.
    void Clear();
    // Appends a copy of the record to the records (not to the index); records filed by
    // IndexRecordsOf are forgotten first.
    void AddRecordCopy(const CStringArray& record);
    void BuildKeyIndex(int keyColumn);
    // Files the record under its key column's text (nothing when it has no such field).
    void AddToKeyIndex(CStringArrayObject* record, int keyColumn);

    // Takes the record out of the records without deleting it (the index is left as it is);
    // 1 when it was held.
    virtual int RemoveRecord(CObject* record);
    // Deletes the key's index list (not its records); the key stays in the key list, with no
    // records. 1 when the key was indexed.
    virtual int RemoveKey(const char* key);
    // Orders the keys ascending by their first record's field at the column (byte-wise), keys of
    // equal value in their previous order; keys without records or without that field are dropped.
    virtual void SortKeysByColumn(int column);
    // Appends copies of the string arrays of the list and indexes every record by keyColumn.
    virtual int AddRecords(CObList* records, int keyColumn);
    // Clears the reader, then files the string arrays of the list under keyColumn without copying or
    // owning them (the next Clear forgets them): a scratch index over records held elsewhere, which
    // must outlive it.
    int IndexRecordsOf(CObList* records, int keyColumn);

    // Version 3, the records (each a string array object), the key column; the index is built
    // again after reading.
    void Serialize(CArchive& ar) override;

    const CStringList& GetKeys() const { return m_keyList; }
    const CObList& GetRecordList() const { return m_recordList; }
    int GetRecordCount() const { return m_recordList.GetCount(); }
    int GetKeyColumn() const { return m_nKeyColumn; }
    // The records filed under the key, in file order (empty for a key without records).
    std::vector<const Record*> GetRecords(const CString& key) const;
    // Appends the record objects filed under the key, in file order; false for a key without any.
    bool GetRecordObjects(const CString& key, CObList& out) const;

private:
    int Read(const CString& path, int keyColumn, bool filtered, int useFilter1, int column1, int useFilter2,
             int column2, CStringList* areaList, int usePattern, int column3, const char* pattern,
             CKorvexDoc* document, int maxFields);
    void Fail(const CString& message);
    void DeleteIndex();

    CObList m_recordList{10};  // of CStringArrayObject, owned
    CStringList m_keyList{10};
    CMapStringT<CObList*> m_keyIndex{10};  // owned lists of records held in m_recordList
    int m_nVersion = 3;
    int m_nKeyColumn = 0;
    // A key was removed from the index but stays listed: a key not in the index may be listed.
    bool m_bListedKeyRemoved = false;
    // m_recordList holds the records of IndexRecordsOf's caller, not owned.
    bool m_bBorrowsRecords = false;
};

// The record passes the filters that are switched on: the column1 and column2 fields name listed
// areas, the column3 field matches the pattern; a column beyond the record fails its test.
bool RecordMatchesFilters(const CStringArray& record, int useFilter1, int column1, int useFilter2, int column2,
                          const CStringList* areaList, int usePattern, int column3, const char* pattern,
                          CKorvexDoc* document);
// The value's area (a location code's first two characters, else the location text of the
// element of that name) is in the list.
bool IsAreaListed(const CString& value, const CStringList* areaList, CKorvexDoc* document);
// Exactly 11 characters with "-" at positions 2, 5 and 8.
bool IsLocationCode(const CString& value);
