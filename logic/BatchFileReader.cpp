#include "logic/BatchFileReader.h"

#include <cstdint>

#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CBatchFileReader, CObject, 1)

void CBatchFileReader::Clear() {
    m_Keys.RemoveAll();
    m_records.clear();
    m_index.RemoveAll();
}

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
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back(field.c_str()), field.clear();
        else field += c;
    }
    fields.emplace_back(field.c_str());
    return fields;
}

} // namespace

int CBatchFileReader::ReadFile(const CString& path, int keyField) {
    Clear();
    m_nKeyField = keyField;
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(std::string(fw::ResolvePath(path)), bytes)) {
        UiMessageBox("不能打开批处理文件\n停止执行\n");
        return 0;
    }
    const std::string text = fw::FromSystem(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        Record record = SplitBatchLine(line);
        if (!m_records.empty() && record.size() != m_records.front().size()) {
            Clear();
            UiMessageBox("记录所对应的数据有散货。\n停止执行\n");
            return 0;
        }
        const CString key = keyField >= 0 && size_t(keyField) < record.size() ? record[keyField] : CString();
        // The row list grows in place: a key with many records is not copied once per record.
        std::vector<size_t>* rows = m_index.Find(key);
        if (!rows) {
            m_Keys.Add(key);
            rows = &m_index[key];
        }
        rows->push_back(m_records.size());
        m_records.push_back(std::move(record));
    }
    return 1;
}

void CBatchFileReader::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(3);
        ar.WriteCount(0);
        ar << int32_t(m_nKeyField);
        return;
    }
    int32_t version = 0, keyField = 0;
    ar >> version;
    size_t records = ar.ReadCount();
    if (records != 0) throw CArchiveException(CArchiveException::badCount, "batch file records are not readable yet");
    ar >> keyField;
    m_nKeyField = keyField;
    Clear();
}
