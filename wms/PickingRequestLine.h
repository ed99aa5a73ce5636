#pragma once
// CPickingRequestLine: reads a batch data file of picking requests, one request per line, into a
// list of texts. The file's name says which picking pattern describes its columns; entries 0 to 3
// of the pattern's column map locate the ID, branch-code, sorting-code and location columns. A
// short-lived helper: set the document, then the path (and the filter where used), read once.
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "logic/picking/PickingColumnMap.h"

class CKorvexDoc;
class CPickingPatternInfo;

class CPickingRequestLine {
public:
    CPickingRequestLine();
    ~CPickingRequestLine();
    CPickingRequestLine(const CPickingRequestLine&) = delete;
    CPickingRequestLine& operator=(const CPickingRequestLine&) = delete;

    void SetDocument(CKorvexDoc* document) { m_pDocument = document; }
    // Stores the path; a batch file name that splits loads the column map of its picking pattern.
    void SetText(const CString& path);
    // For a batch file "E...": stores the path of its companion file ("O..." in the same folder)
    // and loads the column map; any other name leaves the path unchanged.
    void SetCompanionText(const CString& path);
    void SetFilter(const CString& text) { m_strFilter = text; }

    // Appends ID, branch code and sorting code of each line whose ID differs from the line before.
    // TRUE when read (or nothing to read: no path or "*.dat"); FALSE when the file cannot be opened
    // (logged through the document); the list keeps what it had.
    BOOL ReadRequestLines(CStringList& out);
    // Appends ID, branch code and sorting code of each line whose location equals the filter.
    BOOL ReadFilteredLines(CStringList& out);
    // Appends the text before the first "-" of each line's location (a location starting with "-"
    // or without one is passed over), each text once, in the order first met.
    BOOL ReadLocationPrefixes(CStringList& out);
    // FALSE when the text has no "-" or begins with it; else the text before the first "-".
    static BOOL SplitBeforeDash(const CString& text, CString& prefix);

    const CString& GetPath() const { return m_strPath; }
    const int* GetColumnMap() const { return m_anColumns; }
    int GetHighestColumn() const { return m_nHighestColumn; }

private:
    enum class LineKind { Request, Filtered, LocationPrefix };
    BOOL ReadLines(CStringList& out, LineKind kind);
    // The line cut into highest column + 1 fields.
    void SplitFields(const CString& line, bool unquoteRest, CStringArray& fields) const;
    // ID, branch code, sorting code and location, from the fields the column map names.
    void ExtractColumns(const CStringArray& fields, CString columns[4]) const;
    BOOL ParseRequestLine(const CString& line, CStringList& out);
    BOOL ParseFilteredLine(const CString& line, CStringList& out);
    BOOL ParseLocationPrefixLine(const CString& line, CStringList& out);
    void LoadColumnMap(const CString& workType);
    void UpdateHighestColumn();

    CString m_strPath;
    CKorvexDoc* m_pDocument = nullptr;
    CString m_strLastID;
    CString m_strFilter;
    int m_anColumns[kPickingColumnCount];
    CPickingPatternInfo* m_pPickingPattern = nullptr;
    int m_nHighestColumn = 3;
};
