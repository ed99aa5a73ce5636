/*
 * Turns the lines of a batch file into string array records and files them by the text of one
 * column. A read goes from lines to fields, through the field count checks and the optional
 * filters, into the record list; the index is built once all lines have passed. The index lists
 * hold pointers to the objects in the record list, so a record must outlive its entry there. A
 * failed read shows a message and empties the reader, including what it held before.
 */
#include "logic/batch/BatchFileReader.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/OwnedStringMap.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CBatchFileReader, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kBatchFileReaderStrings[] = {
#include "logic/batch/BatchFileReaderStrings.inc"
};
const StringTableRegistrar kRegisterBatchFileReaderStrings(
    kBatchFileReaderStrings, sizeof(kBatchFileReaderStrings) / sizeof(kBatchFileReaderStrings[0]));

constexpr UINT kMsgCannotOpen = 430;
constexpr UINT kMsgFieldCount = 431;
constexpr UINT kMsgTooManyFields = 601;
constexpr UINT kMsgFieldCountAtLine = 602;

CString LoadMessage(UINT id) {
    CString text;
    CStringTable::Instance().Lookup(id, text);
    return text;
}

// Compares with fixed characters rather than calling isspace, so bytes of multi-byte characters,
// which may be negative as char, need no cast and the locale has no say.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Quotes go only as a pair at both ends: a field with one at the front alone keeps it. Blanks
// inside the quotes stay, since trimming came before.
CString Unquoted(std::string_view field) {
    if (!field.empty() && field.front() == '"' && field.back() == '"') {
        // One double quote alone is both ends: nothing lies between.
        if (field.size() < 2) return CString();
        field = field.substr(1, field.size() - 2);
    }
    return CString(field);
}

// The field at column, or null when the record has none there.
const CString* FieldAt(const CStringArray& record, int column) {
    return column >= 0 && column < record.GetSize() ? &record[column] : nullptr;
}

} // namespace

void SplitBatchLine(const std::string& line, CStringArray& fields) {
    fields.RemoveAll();
    // Each pass takes the text before the next comma. "a,,b" gives "a", "" and "b", while "a,,"
    // gives just "a" and "". A quoted "1,5" is cut into two fields, each keeping its single quote,
    // as neither has one at both ends.
    std::string_view rest = Trim(line);
    bool afterComma = false;
    for (;;) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            // An empty last field after a comma is no field; a line of blanks only is one.
            if (!(afterComma && rest.empty())) fields.Add(Unquoted(rest));
            return;
        }
        fields.Add(Unquoted(Trim(rest.substr(0, comma))));
        rest = Trim(rest.substr(comma + 1));
        afterComma = true;
    }
}

// Appends to lines without emptying it first; on failure lines is left as it was.
bool ReadBatchTextLines(const CString& path, std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(std::string(fw::ResolvePath(path)), bytes)) return false;
    // Texts are taken byte for byte: bytes that do not decode are kept.
    const std::string text =
        fw::FromSystemKeepingBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Empty lines inside the file are kept, so that a line's position gives its number: "a", "",
    // "b" for a CR LF file with a blank second line. A line break at the very end adds no further
    // line. One CR at most is taken off each line.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') --length;
        lines.emplace_back(text, start, length);
        start = end + 1;
    }
    return true;
}

bool IsLocationCode(const CString& value) {
    // The length is tested first, so the three positions exist when they are read. "01-02-03-04"
    // passes, and its area is "01".
    return value.GetLength() == 11 && value[2] == '-' && value[5] == '-' && value[8] == '-';
}

bool IsAreaListed(const CString& value, const CStringList* areaList, CKorvexDoc* document) {
    if (!areaList) return false;
    CString area;
    if (IsLocationCode(value)) {
        area = value.Left(2);
    } else {
        // Without a document no element can be found, so a value that is not a location code then
        // counts as not listed.
        CGLElement* element = document ? document->FindElementByName(value) : nullptr;
        if (!element) return false;
        area = element->GetLocationText();
    }
    return areaList->Find(area) != nullptr;
}

bool RecordMatchesFilters(const CStringArray& record, int useFilter1, int column1, int useFilter2, int column2,
                          const CStringList* areaList, int usePattern, int column3, const char* pattern,
                          CKorvexDoc* document) {
    auto areaPasses = [&](int column) {
        const CString* field = FieldAt(record, column);
        return field && IsAreaListed(*field, areaList, document);
    };
    if (useFilter1 && !areaPasses(column1)) return false;
    if (useFilter2 && !areaPasses(column2)) return false;
    if (usePattern) {
        const CString* field = FieldAt(record, column3);
        // A null pattern is matched as an empty text, not skipped; only the switch turns this test
        // off.
        if (!field || !MatchNamePattern(*field, pattern ? pattern : "")) return false;
    }
    return true;
}

CBatchFileReader::~CBatchFileReader() { Clear(); }

// Deletes the lists of the index but not the records they point to, which belong to the record
// list or to the caller of IndexRecordsOf.
void CBatchFileReader::DeleteIndex() { DeleteValuesAndRemoveAll(m_keyIndex); }

void CBatchFileReader::Clear() {
    // The flag must be read before it is reset below: borrowed records belong to someone else and
    // would otherwise be deleted here.
    if (!m_bBorrowsRecords)
        for (CObject* record : m_recordList) delete record;
    m_bBorrowsRecords = false;
    m_recordList.RemoveAll();
    DeleteIndex();
    m_keyList.RemoveAll();
    m_bListedKeyRemoved = false;
}

void CBatchFileReader::AddRecordCopy(const CStringArray& record) {
    if (m_bBorrowsRecords) Clear();  // owned records never join another's
    m_recordList.AddTail(new CStringArrayObject(record));
}

// Adds to whatever the index already holds, so a record filed before would be filed a second time.
// Read deletes the index first for this reason.
void CBatchFileReader::BuildKeyIndex(int keyColumn) {
    for (CObject* record : m_recordList) AddToKeyIndex(static_cast<CStringArrayObject*>(record), keyColumn);
}

// Keys A, B, A in turn list A and B once each, with two records under A and one under B. A new key
// is listed and given its own list; a known one only gains the record at the end, which keeps file
// order.
void CBatchFileReader::AddToKeyIndex(CStringArrayObject* record, int keyColumn) {
    const CString* key = FieldAt(record->m_texts, keyColumn);
    if (!key) return;
    CObList** list = m_keyIndex.Find(*key);
    if (!list) {
        // The index answers for the key list, unless a key was taken out of the index only.
        if (!m_bListedKeyRemoved || !m_keyList.Find(*key)) m_keyList.AddTail(*key);
        list = &m_keyIndex[*key];
        *list = new CObList(10);
    }
    (*list)->AddTail(record);
}

// The pointers lead into the held records, so they must not be used after Clear or another call
// that deletes those records.
std::vector<const CBatchFileReader::Record*> CBatchFileReader::GetRecords(const CString& key) const {
    std::vector<const Record*> out;
    CObList* list = nullptr;
    if (m_keyIndex.Lookup(key, list) && list)
        for (CObject* record : *list) out.push_back(&static_cast<CStringArrayObject*>(record)->m_texts);
    return out;
}

// Hands out the held objects themselves, not copies; ownership does not move. When it answers
// false, out is unchanged.
bool CBatchFileReader::GetRecordObjects(const CString& key, CObList& out) const {
    CObList* list = nullptr;
    if (!m_keyIndex.Lookup(key, list) || !list || list->IsEmpty()) return false;
    for (CObject* record : *list) out.AddTail(record);
    return true;
}

void CBatchFileReader::Fail(const CString& message) {
    UiMessageBox(message);
    Clear();
}

int CBatchFileReader::ReadFile(const CString& path, int keyColumn) {
    return Read(path, keyColumn, false, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0);
}

int CBatchFileReader::ReadFileFiltered(const CString& path, int keyColumn, int useFilter1, int column1,
                                       int useFilter2, int column2, CStringList* areaList, int usePattern,
                                       int column3, const char* pattern, CKorvexDoc* document, int maxFields) {
    return Read(path, keyColumn, true, useFilter1, column1, useFilter2, column2, areaList, usePattern, column3,
                pattern, document, maxFields);
}

int CBatchFileReader::Read(const CString& path, int keyColumn, bool filtered, int useFilter1, int column1,
                           int useFilter2, int column2, CStringList* areaList, int usePattern, int column3,
                           const char* pattern, CKorvexDoc* document, int maxFields) {
    std::vector<std::string> lines;
    if (!ReadBatchTextLines(path, lines)) {
        Fail(LoadMessage(kMsgCannotOpen));
        return 0;
    }
    // The first record of this file sets the number, whatever was held before. Records the filters
    // drop count too, because the number is checked and set ahead of the filters.
    int expected = -1;  // not known before the first record
    int lineNo = 0;
    CStringArray record;
    for (const std::string& line : lines) {
        ++lineNo;
        // Skipped lines are still counted, so messages give the true line number. A line of blanks
        // is not empty here: it becomes a record of one field and takes part in the count check.
        if (line.empty()) continue;
        SplitBatchLine(line, record);
        if (expected >= 0 && record.GetSize() != expected) {
            Fail(filtered ? FormatString(LoadMessage(kMsgFieldCountAtLine), lineNo) : LoadMessage(kMsgFieldCount));
            return 0;
        }
        expected = record.GetSize();
        if (filtered) {
            // Tested before the filters: an overlong record stops the read even if they would have
            // dropped it.
            if (maxFields > 0 && record.GetSize() > maxFields) {
                Fail(FormatString(LoadMessage(kMsgTooManyFields), lineNo, maxFields));
                return 0;
            }
            if (!RecordMatchesFilters(record, useFilter1, column1, useFilter2, column2, areaList, usePattern, column3,
                                      pattern, document))
                continue;
        }
        AddRecordCopy(record);
    }
    // Records held before the read are filed again too: the index holds each record once.
    DeleteIndex();
    m_keyList.RemoveAll();
    m_bListedKeyRemoved = false;
    BuildKeyIndex(keyColumn);
    // Serialize stores this column and builds the index by it after loading.
    m_nKeyColumn = keyColumn;
    return 1;
}

// The index may still point to the object, so whoever takes it must keep it alive while its key's
// list is in use.
int CBatchFileReader::RemoveRecord(CObject* record) {
    POSITION pos = m_recordList.Find(record);
    if (!pos) return 0;
    m_recordList.RemoveAt(pos);
    return 1;
}

// The key's records stay in the record list. The flag makes AddToKeyIndex look in the key list
// before adding a key, so one filed again later is not listed twice.
int CBatchFileReader::RemoveKey(const char* key) {
    CObList* list = nullptr;
    if (!m_keyIndex.Lookup(key, list)) return 0;
    delete list;
    m_keyIndex.RemoveKey(key);
    m_bListedKeyRemoved = true;
    return 1;
}

// A key's first record alone decides its place. Values are compared as text, so "10" comes before
// "2": keys A, B, C with values "2", "10", "2" become B, A, C. A key dropped for lack of the field
// stays in the index, and GetRecords still finds its records.
void CBatchFileReader::SortKeysByColumn(int column) {
    // Each distinct sort value with its keys, values in ascending byte order.
    struct Group {
        CString value;
        std::vector<CString> keys;
    };
    std::vector<Group> groups;
    for (const CString& key : m_keyList) {
        CObList* list = nullptr;
        if (!m_keyIndex.Lookup(key, list) || !list || list->IsEmpty()) continue;
        const CString* value = FieldAt(static_cast<CStringArrayObject*>(list->GetHead())->m_texts, column);
        if (!value) continue;
        size_t at = 0;
        while (at < groups.size() && std::strcmp(groups[at].value, *value) < 0) ++at;
        // The search stops at the first group not below the value: an equal one takes the key at
        // its end, which keeps the previous order; otherwise a new group goes in before it.
        if (at == groups.size() || groups[at].value != *value) groups.insert(groups.begin() + long(at), Group{*value, {}});
        groups[at].keys.push_back(key);
    }
    m_keyList.RemoveAll();
    for (const Group& group : groups)
        for (const CString& key : group.keys) m_keyList.AddTail(key);
    // Keys dropped here are out of the list; every listed key is indexed again.
    m_bListedKeyRemoved = false;
}

int CBatchFileReader::AddRecords(CObList* records, int keyColumn) {
    if (records)
        for (CObject* record : *records)
            if (auto* texts = DynamicDownCast<CStringArrayObject>(record)) AddRecordCopy(texts->m_texts);
    BuildKeyIndex(keyColumn);
    return 1;
}

// The flag is set after Clear, which resets it, and before records are added, so that they are
// never deleted as owned. The list passed in must not be this reader's own, which Clear empties.
int CBatchFileReader::IndexRecordsOf(CObList* records, int keyColumn) {
    Clear();
    m_bBorrowsRecords = true;
    if (records)
        for (CObject* record : *records)
            if (DynamicDownCast<CStringArrayObject>(record)) m_recordList.AddTail(record);
    BuildKeyIndex(keyColumn);
    return 1;
}

// The order made by SortKeysByColumn is not stored: after loading, keys stand in order of first
// appearance.
void CBatchFileReader::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        SerializeObList(ar, m_recordList, RUNTIME_CLASS(CStringArrayObject));
        ar << int32_t(m_nKeyColumn);
        return;
    }
    int32_t version = 0;
    ar >> version;
    Clear();
    // Data of version 1 brings no records, and version 2 brings records without a key column; the
    // index is then built by the column the reader already has, which Clear leaves alone.
    if (version > 1) SerializeOwnedObList(ar, m_recordList, RUNTIME_CLASS(CStringArrayObject));
    if (version > 2) {
        int32_t keyColumn = 0;
        ar >> keyColumn;
        m_nKeyColumn = keyColumn;
    }
    BuildKeyIndex(m_nKeyColumn);
}
