#pragma once
// CTabDataFile: a text data file of tab-separated lines read into memory. Consecutive lines with the
// same first column form a section; a key that comes back after another starts a new section. Each
// row holds six texts and a number (the seventh column) and a mark that FindAndMark sets. Searches
// walk the sections from the last towards the first and the rows of a section in file order. The
// program has one instance (TheTabDataFile), empty until it is loaded; its users clear it before
// they load it.
#include <memory>
#include <vector>

#include "fw/String.h"

class CTabDataFile {
public:
    static constexpr int kTextColumns = 6;

    struct Row {
        CString columns[kTextColumns];  // columns 1 to 6; column 1 is the section's key
        int number = 0;                 // column 7 as a decimal integer
        int mark = 0;
    };
    struct Section {
        CString key;
        int distinctCount = 0;  // different column-2 texts among the rows
        std::vector<std::unique_ptr<Row>> rows;
    };

    CTabDataFile() = default;
    CTabDataFile(const CTabDataFile&) = delete;
    CTabDataFile& operator=(const CTabDataFile&) = delete;
    virtual ~CTabDataFile();

    // 1 when the file was read (its lines appended to what is loaded); 0 for an empty path or a file
    // that cannot be opened, the content unchanged.
    virtual int Load(const CString& path);
    // The row at the index of the last section of the key that has that many rows; valid until Clear.
    // A reader may rewrite its quantity (a source that carries the rest of an order over).
    virtual Row* GetRow(const CString& key, int index);
    virtual int GetDistinctCount(const CString& key);
    // Counts the new column-2 text in the last section of the key (used while loading).
    virtual void NoteColumn2(const CString& key, const CString& column2);
    virtual int SumQuantity(const CString& key, const CString& column2, const CString& column4);
    virtual int SumAll(const CString& key);
    // Marks the first row met with the texts and answers its column 3; empty when none.
    virtual CString FindAndMark(const CString& key, const CString& column2, const CString& column4, int mark);
    virtual int GetMarkByColumn3(const CString& column3);
    virtual void Clear();

    int GetSectionCount() const { return int(m_sections.size()); }
    const Section& GetSection(int index) const { return *m_sections[size_t(index)]; }

private:
    Section* LastSectionOf(const CString& key);

    std::vector<std::unique_ptr<Section>> m_sections;
};

// The program's one data table.
CTabDataFile& TheTabDataFile();
