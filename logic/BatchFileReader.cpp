/*
 * Turns comma-separated text into records and groups them by one field. ReadFile and the loading
 * half of Serialize both fill m_records first and pass each row to AddToKeyIndex, which builds the
 * key list and the index. The index stores row numbers, not pointers, so it stays valid while
 * m_records grows.
 */
#include "logic/BatchFileReader.h"

#include <cstdint>

#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CBatchFileReader, CObject, 1)

void CBatchFileReader::Clear() {
    m_Keys.RemoveAll();
    m_records.clear();
    m_index.RemoveAll();
}

// The pointers lead into m_records, so they hold only until the next Clear, ReadFile or load.
std::vector<const CBatchFileReader::Record*> CBatchFileReader::GetRecords(const CString& key) const {
    std::vector<const Record*> out;
    std::vector<size_t> rows;
    if (m_index.Lookup(key, rows))
        for (size_t row : rows) out.push_back(&m_records[row]);
    return out;
}

namespace {

// Splits a line at the commas outside double quotes; the quotes themselves are dropped.
CBatchFileReader::Record SplitBatchLine(const std::string& line) {
    CBatchFileReader::Record fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        // A quote toggles the state wherever it stands: a,"b,c",d gives the three fields a, b,c
        // and d.
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back(field.c_str()), field.clear();
        else field += c;
    }
    // The last field has no comma after it and is added here even when empty, so "a," gives two
    // fields.
    fields.emplace_back(field.c_str());
    return fields;
}

} // namespace

// Lines are appended; what the caller already has in the vector stays.
bool ReadBatchTextLines(const CString& path, std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(std::string(fw::ResolvePath(path)), bytes)) return false;
    // Texts are taken byte for byte: bytes that do not decode are kept.
    const std::string text =
        fw::FromSystemKeepingBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    size_t start = 0;
    // A line end at the very end of the text adds no further line, but empty lines in between are
    // kept, and ReadFile skips them.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return true;
}

int CBatchFileReader::ReadFile(const CString& path, int keyField) {
    Clear();
    m_nKeyField = keyField;
    std::vector<std::string> lines;
    if (!ReadBatchTextLines(path, lines)) {
        UiMessageBox("不能打开批处理文件\n停止执行\n");
        return 0;
    }
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        Record record = SplitBatchLine(line);
        // The first non-empty line sets the field count for the whole file.
        if (!m_records.empty() && record.size() != m_records.front().size()) {
            Clear();
            UiMessageBox("记录所对应的数据有散货。\n停止执行\n");
            return 0;
        }
        m_records.push_back(std::move(record));
        AddToKeyIndex(m_records.size() - 1);
    }
    return 1;
}

void CBatchFileReader::AddToKeyIndex(size_t row) {
    const Record& record = m_records[row];
    // The negative test must come first, since the cast would turn -1 into a huge index.
    if (m_nKeyField < 0 || size_t(m_nKeyField) >= record.size()) return;
    const CString& key = record[size_t(m_nKeyField)];
    // The row list grows in place: a key with many records is not copied once per record.
    std::vector<size_t>* rows = m_index.Find(key);
    // A key enters m_Keys only with its first row, which keeps first-appearance order without
    // repeats.
    if (!rows) {
        m_Keys.Add(key);
        rows = &m_index[key];
    }
    rows->push_back(row);
}

void CBatchFileReader::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(3);
        ar.WriteCount(uint32_t(m_records.size()));
        for (const Record& record : m_records) {
            // The archive keeps the written stand-in alive, so no later one takes its address.
            auto* texts = new CStringArrayObject;
            for (const CString& field : record) texts->m_texts.Add(field);
            ar.KeepObject(texts);
            ar.WriteObject(texts);
        }
        ar << int32_t(m_nKeyField);
        return;
    }
    int32_t version = 0;
    ar >> version;
    Clear();
    // Version 1 yields no records; version 2 has records but no key field, so m_nKeyField keeps
    // its present value.
    if (version > 1) {
        const uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 2);
        for (uint32_t i = 0; i < n; ++i) {
            auto* texts = static_cast<CStringArrayObject*>(ar.ReadObject(RUNTIME_CLASS(CStringArrayObject)));
            if (!texts) continue;
            if (ar.ClaimObject(texts)) ar.KeepObject(texts);
            Record record;
            for (int f = 0; f < texts->m_texts.GetSize(); ++f) record.push_back(texts->m_texts.GetAt(f));
            m_records.push_back(std::move(record));
        }
    }
    if (version > 2) {
        int32_t keyField = 0;
        ar >> keyField;
        m_nKeyField = keyField;
    }
    // Indexing waits until the key field has been read, because AddToKeyIndex groups by it.
    for (size_t row = 0; row < m_records.size(); ++row) AddToKeyIndex(row);
}
