/*
 * Turns Shift-JIS data files into UTF-8 lines, and those lines into batch file paths or columns.
 * The batch list is read through the same line reader as other data files, so path lookup, line
 * ends and conversion are handled in one place. The column splitter works on a line already read.
 * Nothing is kept between calls.
 */
#include "custom/pradol/PradolTextFile.h"

#include <fstream>
#include <string>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "text/LogText.h"

namespace {
// The length of the Shift-JIS text cut to at most maxBytes bytes on a character boundary.
size_t CutLength(const std::string& bytes, size_t maxBytes) {
    // The walk must start at the front, since the second byte of a character can look like a first
    // one. Two double-byte characters cut to 3 bytes give 2.
    size_t at = 0;
    while (at < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        const size_t width = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        if (at + width > maxBytes) break;
        at += width;
    }
    return at;
}
}  // namespace

bool ReadPradolTextLines(const CKorvexDoc* document, const CString& path, std::vector<CString>& lines, bool& readError,
                         int maxBytes) {
    readError = false;
    std::ifstream file(ModelFilePath(document, path).str(), std::ios::binary);
    if (!file) return false;
    std::string bytes;
    while (std::getline(file, bytes)) {
        // The binary mode leaves the CR of a CR LF ending in the line.
        if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
        // The limit counts Shift-JIS bytes, so the cut comes before the conversion.
        if (maxBytes > 0 && bytes.size() > size_t(maxBytes)) bytes.resize(CutLength(bytes, size_t(maxBytes)));
        lines.emplace_back(fw::FromCodePageKeepingBytes(bytes, fw::CodePage::Cp932).c_str());
    }
    readError = file.bad();
    return true;
}

bool ReadPradolBatchDataList(const CString& path, std::vector<CString>& entries, CKorvexDoc* document,
                             CGLElement* source) {
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(document, path, lines, readError) || readError) {
        if (document) document->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, source, LogTextFileNotOpen(path));
        // After a read error the lines already read still become entries.
        if (!readError) return false;
    }
    const CString folder = fw::GetPathFolder(path);
    for (const CString& line : lines) {
        if (line.Left(2) == "//") continue;
        const int semicolon = line.Find(';');
        entries.push_back(folder + (semicolon < 0 ? line : line.Left(semicolon)));
    }
    return !readError;
}

std::vector<CString> SplitPradolColumns(const CString& line) {
    std::vector<CString> columns;
    const std::string& text = line.str();
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        columns.emplace_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start).c_str());
        if (tab == std::string::npos) return columns;
        // Empty columns are kept: "a", "", "b" gives three.
        start = tab + 1;
    }
}
