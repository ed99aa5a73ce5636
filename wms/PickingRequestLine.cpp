/*
 * Turns a comma-separated batch file into a flat list of texts. Setting the path also loads the
 * column map, but only when a document is already set and the file name splits; otherwise the map
 * in force stays. The public read methods share one loop that opens the file and hands each line
 * to the parser for its kind. Each parser cuts the line, picks the four mapped columns and decides
 * whether the line adds anything to the caller's list.
 */
#include "wms/PickingRequestLine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Array.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/BatchFileReader.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

// A field without its surrounding blanks and, when it is quoted, without its quotes.
CString Unquoted(CString field) {
    field.Trim();
    const int n = field.GetLength();
    // A single quote character would pass as both its own opening and closing quote, hence the
    // length test.
    if (n > 1 && field.GetAt(0) == '"' && field.GetAt(n - 1) == '"') {
        field = field.Mid(1, n - 2);
        field.Trim();
    }
    return field;
}

// The file title: the text between the last backslash and the last dot.
CString FileTitle(const CString& fileName) {
    const int dot = fileName.ReverseFind('.');
    return dot < 0 ? fileName : fileName.Left(dot);
}

} // namespace

CPickingRequestLine::CPickingRequestLine() {
    // Until a pattern is loaded, column i is read from field i, which agrees with the default
    // highest column of 3.
    for (int i = 0; i < kPickingColumnCount; ++i) m_anColumns[i] = i;
}

CPickingRequestLine::~CPickingRequestLine() { delete m_pPickingPattern; }

void CPickingRequestLine::LoadColumnMap(const CString& workType) {
    LoadPickingColumnMap(workType.c_str(), m_pPickingPattern, m_anColumns, m_pDocument);
    // The line cutter relies on this value, so it must be worked out again after each load.
    UpdateHighestColumn();
}

void CPickingRequestLine::UpdateHighestColumn() {
    // Only the first four entries count: 0, 2, 5 and 3 give 5, so lines are cut into six fields.
    m_nHighestColumn = *std::max_element(m_anColumns, m_anColumns + 4);
}

void CPickingRequestLine::SetText(const CString& path) {
    m_strPath = path;
    CString folder, fileName, batchId, area, workType, processId;
    SplitPath(path, folder, fileName);
    if (ParseBatchFileTitle(fileName, batchId, area, workType, processId) && m_pDocument) LoadColumnMap(workType);
}

void CPickingRequestLine::SetCompanionText(const CString& path) {
    CString folder, fileName, batchId, area, workType, processId;
    SplitPath(path, folder, fileName);
    const CString title = FileTitle(fileName);
    if (title.GetLength() < 8 || title.GetLength() > 10 || title.GetAt(0) != 'E') return;
    if (!ParseBatchFileTitle(fileName, batchId, area, workType, processId)) return;
    // The path changes only after both name tests have passed. E0000001.dat becomes O0000001.dat
    // in the same folder.
    m_strPath = folder + "O" + fileName.Mid(1);
    if (m_pDocument) LoadColumnMap(workType);
}

BOOL CPickingRequestLine::ReadRequestLines(CStringList& out) { return ReadLines(out, LineKind::Request); }

BOOL CPickingRequestLine::ReadFilteredLines(CStringList& out) { return ReadLines(out, LineKind::Filtered); }

BOOL CPickingRequestLine::ReadLocationPrefixes(CStringList& out) { return ReadLines(out, LineKind::LocationPrefix); }

BOOL CPickingRequestLine::ReadLines(CStringList& out, LineKind kind) {
    if (m_strPath.IsEmpty() || m_strPath == "*.dat") return TRUE;
    std::vector<std::string> lines;
    if (!ReadBatchTextLines(ModelFilePath(m_pDocument, m_strPath), lines)) {
        if (m_pDocument) m_pDocument->LogEvent(1, 12, "DOCUMENT_CLASS", " Open Error. ");
        return FALSE;
    }
    for (const std::string& line : lines) {
        const CString text(line.c_str());
        if (kind == LineKind::Request) ParseRequestLine(text, out);
        else if (kind == LineKind::Filtered) ParseFilteredLine(text, out);
        else ParseLocationPrefixLine(text, out);
    }
    return TRUE;
}

void CPickingRequestLine::SplitFields(const CString& line, bool unquoteRest, CStringArray& fields) const {
    // A map without one of the four columns (-1) still cuts at least one field.
    const int count = std::max(m_nHighestColumn, 0) + 1;
    fields.RemoveAll();
    // All fields exist from the start, so a short line leaves its missing columns empty: "A,B"
    // with highest column 3 gives A, B and two empty texts.
    for (int i = 0; i < count; ++i) fields.Add(CString());
    int cut = 0, from = 0;
    while (cut < count - 1) {
        const int comma = line.Find(',', from);
        if (comma < 0) break;
        fields.SetAt(cut++, Unquoted(line.Mid(from, comma - from)));
        from = comma + 1;
    }
    // The last field takes everything left, later commas included: "A, B ,C,D,E" with highest
    // column 3 gives A, B, C and "D,E".
    const CString rest = line.Mid(from);
    if (!unquoteRest) {
        fields.SetAt(cut, rest);
        return;
    }
    CString trimmed = rest;
    trimmed.Trim();
    const int n = trimmed.GetLength();
    // Without a full pair of quotes the rest keeps its outer blanks, and these count when it is
    // compared with the filter.
    fields.SetAt(cut, n > 1 && trimmed.GetAt(0) == '"' && trimmed.GetAt(n - 1) == '"' ? Unquoted(trimmed) : rest);
}

void CPickingRequestLine::ExtractColumns(const CStringArray& fields, CString columns[4]) const {
    for (int i = 0; i < 4; ++i) {
        // A column mapped to -1 or beyond the cut fields yields an empty text.
        const int at = m_anColumns[i];
        columns[i] = at >= 0 && at < fields.GetSize() ? fields.GetAt(at) : CString();
    }
}

BOOL CPickingRequestLine::ParseRequestLine(const CString& line, CStringList& out) {
    CStringArray fields;
    SplitFields(line, false, fields);
    CString c[4];
    ExtractColumns(fields, c);
    // Only neighbouring repeats are dropped: the IDs A, A, B, A add entries for A, B and A. The
    // last ID is a member, so it carries over to a later read by the same object.
    if (c[0] == m_strLastID) return FALSE;
    m_strLastID = c[0];
    out.AddTail(c[0]);
    out.AddTail(c[1]);
    out.AddTail(c[2]);
    return TRUE;
}

BOOL CPickingRequestLine::ParseFilteredLine(const CString& line, CStringList& out) {
    CStringArray fields;
    SplitFields(line, true, fields);
    CString c[4];
    ExtractColumns(fields, c);
    if (c[3] != m_strFilter) return FALSE;
    out.AddTail(c[0]);
    out.AddTail(c[1]);
    out.AddTail(c[2]);
    return TRUE;
}

BOOL CPickingRequestLine::SplitBeforeDash(const CString& text, CString& prefix) {
    const int dash = text.Find('-');
    // Find gives -1 without a dash and 0 for a leading one; both are refused. "A01-02-03" gives
    // "A01".
    if (dash <= 0) return FALSE;
    prefix = text.Left(dash);
    return TRUE;
}

BOOL CPickingRequestLine::ParseLocationPrefixLine(const CString& line, CStringList& out) {
    CStringArray fields;
    SplitFields(line, false, fields);
    CString c[4];
    ExtractColumns(fields, c);
    CString prefix;
    // The search covers the whole list, so a prefix the caller had already put there is not added
    // again.
    if (!SplitBeforeDash(c[3], prefix) || out.Find(prefix)) return FALSE;
    out.AddTail(prefix);
    return TRUE;
}
