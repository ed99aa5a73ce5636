// The IP device's property file: one snapshot of its 26 variables, a header line and a value line,
// written and read on the general page's data-file buttons.
#include <cstdio>
#include <string>

#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "text/LogText.h"

// The order of the entries is the file format: the writer lays the columns out in this order, and
// the reader assigns values by position, so moving an entry changes the meaning of files already
// saved.
const CGLIntelligentDevice2::PropertyColumn CGLIntelligentDevice2::kPropertyColumns[26] = {
#include "logic/rules/IpDevicePropertyColumns.inc"
};

namespace {

constexpr int kColumns = 26;

// A whole line without its line end; false at the end of the file.
bool ReadWholeLine(FILE* file, std::string& line) {
    // A last line without a line end still counts as a line, and an empty line gives true with
    // empty text. The file is opened in binary mode, so "ab\r\n" arrives with its '\r', which is
    // cut off below.
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) line += char(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The count of fields is the count of commas plus one: "a,,b" gives three with an empty middle
// one, and an empty line gives one empty field.
std::vector<CString> SplitFields(const CString& line) {
    std::vector<CString> fields;
    int pos = 0;
    for (;;) {
        const int comma = line.Find(',', pos);
        CString field = comma < 0 ? line.Mid(pos) : line.Mid(pos, comma - pos);
        if (field.GetLength() >= 2 && field[0] == '"' && field[field.GetLength() - 1] == '"')
            field = field.Mid(1, field.GetLength() - 2);
        fields.push_back(field);
        if (comma < 0) break;
        pos = comma + 1;
    }
    return fields;
}

void ShowTooFewFields(int count) {
    CString text = LoadUiStringOrTell(518, "Error Loading String : IDS_FILE_PROPARTY_COUNT_LIMIT");
    CString format;
    CStringTable::Instance().Lookup(517, format);
    text += FormatString(format.c_str(), count, kColumns);
    UiMessageBox(text.c_str(), MB_OK);
}

} // namespace

// Op 1 loads the file into the device, op 2 saves it, and another value does nothing. The open
// sheet is refreshed only when the read succeeded.
void CGLIntelligentDevice2::ReleaseMemory(int op, CString* path) {
    if (!path) return;
    if (op == 1) {
        if (ReadPropertyFile(*path)) RefreshOpenSheet();
    } else if (op == 2) {
        WritePropertyFile(*path);
    }
}

int CGLIntelligentDevice2::ReadPropertyFile(const CString& path) {
    FILE* file = std::fopen(ModelFilePath(m_pDocument, path).c_str(), "rb");
    if (!file) {
        if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextIsNotSpecified(path));
        return 0;
    }
    CPtrList parameters;
    BuildParameterList(&parameters);
    int ok = 1;
    std::string bytes;
    for (int lineNo = 0; lineNo < 2 && ReadWholeLine(file, bytes); ++lineNo) {
        const std::vector<CString> fields = SplitFields(CString(fw::FromSystem(bytes)));
        if (lineNo == 0) {
            // One field equal to the first column's header marks the line as a header. Without
            // such a field the first line is already taken as values.
            bool header = false;
            for (const CString& f : fields) header = header || f == kPropertyColumns[0].header;
            if (header) continue;
        }
        // The count is checked before a value is set, so a short line changes no parameter. Fields
        // beyond the 26th are ignored.
        if (int(fields.size()) < kColumns) {
            ShowTooFewFields(int(fields.size()));
            ok = 0;
            break;
        }
        for (int i = 0; i < kColumns; ++i)
            if (CGLElementParamProperty* p = FindParameter(&parameters, kPropertyColumns[i].parameter))
                p->SetValueFromText(this, fields[size_t(i)], "");
    }
    if (std::ferror(file)) ok = 0;
    std::fclose(file);
    DeleteParameterList(&parameters);
    return ok;
}

int CGLIntelligentDevice2::WritePropertyFile(const CString& path) {
    FILE* file = std::fopen(ModelFilePath(m_pDocument, path).c_str(), "wb");
    if (!file) {
        UiMessageBox("Open Error!", MB_OK);
        return 0;
    }
    CPtrList parameters;
    BuildParameterList(&parameters);
    CString headers, values;
    for (int i = 0; i < kColumns; ++i) {
        if (i > 0) {
            headers += ",";
            values += ",";
        }
        headers += kPropertyColumns[i].header;
        // A column whose parameter is not found leaves its field empty; its comma is already
        // written, so later values stay under their headers.
        if (CGLElementParamProperty* p = FindParameter(&parameters, kPropertyColumns[i].parameter))
            values += p->GetValueText(this, 0);
    }
    DeleteParameterList(&parameters);
    const std::string text = fw::ToSystem((headers + "\n" + values + "\n").str());
    // The file is closed even after a short write. The result of fclose counts too, because
    // buffered bytes may reach the disk only then.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 1 : 0;
}
