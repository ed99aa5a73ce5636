/*
 * Reads a tab-separated text file into an ordered list of sections, each owning its rows, and
 * answers lookups and sums over them. Load parses one line at a time, opens a section when the key
 * changes and keeps that section's distinct count current. Everything works on the one section
 * list: lookups by key try the latest matching section first, while the sums take in all sections
 * of the key.
 */
#include "wms/TabDataFile.h"

#include <string>

#include "core/GLElementCommands.h"
#include "text/LeadingNumber.h"

namespace {

// A short line leaves the columns it lacks empty and the number 0; text after the seventh column
// is ignored.
std::unique_ptr<CTabDataFile::Row> ParseRow(const std::string& line) {
    auto row = std::make_unique<CTabDataFile::Row>();
    size_t start = 0;
    for (int field = 0; field <= CTabDataFile::kTextColumns && start <= line.size(); ++field) {
        size_t end = line.find('\t', start);
        if (end == std::string::npos) end = line.size();
        const std::string text = line.substr(start, end - start);
        if (field < CTabDataFile::kTextColumns) row->columns[field] = CString(text.c_str());
        else row->number = ReadLeadingNumber(text);
        if (end == line.size()) break;
        start = end + 1;
    }
    return row;
}

}  // namespace

CTabDataFile::~CTabDataFile() { CTabDataFile::Clear(); }

int CTabDataFile::Load(const CString& path) {
    if (path.IsEmpty()) return 0;
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadTextLines(path, lines, readError)) return 0;
    CString previousKey;
    // This starts null on every call, so a second load opens a new section even when its first key
    // equals the last one loaded.
    Section* current = nullptr;
    for (const CString& text : lines) {
        const std::string line = text.c_str();
        if (line.compare(0, 2, "//") == 0) continue;
        std::unique_ptr<Row> row = ParseRow(line);
        const CString key = row->columns[0];
        // A line with an empty key before any section starts a section with the empty key.
        if (!current || key != previousKey) {
            auto section = std::make_unique<Section>();
            section->key = key;
            current = section.get();
            m_sections.push_back(std::move(section));
            previousKey = key;
        }
        const CString column2 = row->columns[1];
        current->rows.push_back(std::move(row));
        // The row must be in the section already, because NoteColumn2 takes a text as new when
        // exactly one row has it. For the texts A, B, A it finds 1, 1 and 2 rows, so the distinct
        // count ends at 2.
        NoteColumn2(key, column2);
    }
    return 1;
}

CTabDataFile::Section* CTabDataFile::LastSectionOf(const CString& key) {
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it)
        if ((*it)->key == key) return it->get();
    return nullptr;
}

void CTabDataFile::NoteColumn2(const CString& key, const CString& column2) {
    Section* section = LastSectionOf(key);
    if (!section) return;
    int count = 0;
    for (const auto& row : section->rows)
        if (row->columns[1] == column2) ++count;
    if (count == 1) ++section->distinctCount;
}

CTabDataFile::Row* CTabDataFile::GetRow(const CString& key, int index) {
    if (index < 0) return nullptr;
    // With a section of 5 rows followed by one of 2 rows for the same key, index 1 is answered
    // from the later section and index 3 from the earlier one.
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it)
        if ((*it)->key == key && int((*it)->rows.size()) > index) return (*it)->rows[size_t(index)].get();
    return nullptr;
}

int CTabDataFile::GetDistinctCount(const CString& key) {
    const Section* section = LastSectionOf(key);
    return section ? section->distinctCount : 0;
}

int CTabDataFile::SumQuantity(const CString& key, const CString& column2, const CString& column4) {
    int sum = 0;
    for (const auto& section : m_sections)
        if (section->key == key)
            for (const auto& row : section->rows)
                if (row->columns[1] == column2 && row->columns[3] == column4) sum += row->number;
    return sum;
}

int CTabDataFile::SumAll(const CString& key) {
    int sum = 0;
    for (const auto& section : m_sections)
        if (section->key == key)
            for (const auto& row : section->rows) sum += row->number;
    return sum;
}

CString CTabDataFile::FindAndMark(const CString& key, const CString& column2, const CString& column4, int mark) {
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        if ((*it)->key != key) continue;
        for (const auto& row : (*it)->rows)
            if (row->columns[1] == column2 && row->columns[3] == column4) {
                row->mark = mark;
                // The search ends here, so matching rows further on keep their marks. An empty
                // answer can also come from a marked row whose column 3 is empty.
                return row->columns[2];
            }
    }
    return CString();
}

int CTabDataFile::GetMarkByColumn3(const CString& column3) {
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it)
        for (const auto& row : (*it)->rows)
            if (row->columns[2] == column3) return row->mark;
    // A row that was never marked answers 0 as well.
    return 0;
}

void CTabDataFile::Clear() { m_sections.clear(); }

CTabDataFile& TheTabDataFile() {
    static CTabDataFile file;
    return file;
}
