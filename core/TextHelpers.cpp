/*
 * Converts between strings and structured values: records of the form "*a:b:", dash-separated
 * locations, pack-unit words and file paths. The record writer can pad records to the width the
 * reader asks for, and the column collector runs that reader record by record until it fails.
 * Locations are scanned from the right, so extra leading parts are ignored. Both error boxes show
 * a message, but only the device one also stops the document.
 */
#include "core/TextHelpers.h"

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/UserMessageSink.h"
#include "fw/CodePage.h"
#include "fw/Path.h"

namespace {
const char* const kLocationFormatMessage = "正在试图改变00-00-00格式以外的位置 (%s)。";
const char* const kStopReason = "下列原因停止模拟。\n\n";
const char* const kErrorReason = "下列原因发生了错误。\n\n";
}  // namespace

// ---- Packed table texts --------------------------------------------------------------------------

BOOL ExtractColonFields(const CString& text, int k, CStringArray& fields, int n) {
    // k counts records from 1. With k = 2 and n = 2, "*a:b:*c:d:" is cut after its second star and
    // gives c and d.
    if (text == "NULL") return FALSE;
    CString rest = text;
    for (int i = 0; i < k; ++i) {
        int star = rest.Find('*');
        if (star < 0) return FALSE;
        rest = rest.Mid(star + 1);
    }
    fields.SetSize(n);
    for (int j = 0; j < n; ++j) {
        int colon = rest.Find(':');
        // A record must have at least n fields: the scan does not stop at the next star, and
        // running out of colons answers FALSE with the earlier fields already set.
        if (colon < 0) return FALSE;
        fields.SetAt(j, rest.Left(colon));
        rest = rest.Mid(colon + 1);
    }
    return TRUE;
}

// Each pointer in records must be a CStringArray. With n = 4 a record of a and b becomes
// "*a:b:::"; a longer one is written whole. Fields must hold neither star nor colon, which are the
// separators on reading.
void AppendColonRecords(CString& text, const CPtrList& records, int n) {
    for (void* p : records) {
        const auto* record = static_cast<const CStringArray*>(p);
        text += "*";
        for (int i = 0; i < record->GetSize(); ++i) text += record->GetAt(i) + ":";
        for (int i = record->GetSize(); i < n; ++i) text += ":";
    }
}

int CollectColumnValues(const CString& text, int c, CString& out) {
    if (text == "NULL") return 0;
    CStringArray fields;
    CStringList kept;
    for (int k = 1;; ++k) {
        BOOL found = ExtractColonFields(text, k, fields, 15);
        // Taken before found is tested, so a column already read from a short last record still
        // counts. When no record is left, fields still holds the previous one, whose value is
        // already in kept.
        if (c >= 1 && fields.GetSize() >= c && !kept.Find(fields.GetAt(c - 1))) kept.AddTail(fields.GetAt(c - 1));
        if (!found) break;
    }
    for (const CString& v : kept) out += "*" + v + ":";
    return kept.GetCount();
}

// ---- Location texts ------------------------------------------------------------------------------

// The position of the last '-' before the position, or -1.
static int DashBefore(const CString& text, int before) {
    for (int i = before - 1; i >= 0; --i)
        if (text[i] == '-') return i;
    return -1;
}

// Both ends are exclusive, so afterDash = -1 starts at the first character: in "12-03-04", -1 and
// 2 give 12. An empty part counts as 0.
static int NumberBetween(const CString& text, int afterDash, int end) {
    return std::atoi(text.Mid(afterDash + 1, end - afterDash - 1).c_str());
}

void ParseBankBayLevel(const CString& location, int& bank, int& bay, int& level) {
    if (location.IsEmpty()) return;
    const int len = location.GetLength();
    const int last = DashBefore(location, len);
    const int second = last >= 0 ? DashBefore(location, last) : -1;
    const int third = second >= 0 ? DashBefore(location, second) : -1;
    const bool bayEmpty = last - second - 1 <= 0;
    const bool levelEmpty = last < 0 || last == len - 1;
    // The message does not end the parse: "01-02" is reported and still sets bank 0, bay 1 and
    // level 2.
    if (last < 0 || bayEmpty || levelEmpty || second <= 0)
        ShowUserMessage(FormatString(kLocationFormatMessage, location.c_str()));
    level = std::atoi(location.Mid(last + 1).c_str());
    bay = last >= 0 ? NumberBetween(location, second, last) : 0;
    bank = second >= 0 ? NumberBetween(location, third, second) : 0;
}

void ParseStockLocation(const CString& location, CString& stock, int& bank, int& bay, int& level) {
    if (location.IsEmpty()) return;
    if (location.Find('-') < 0) {
        // Without dashes the text is cut at fixed places: "AB010203" gives stock AB, bank 1, bay 2
        // and level 3. Another length leaves the outputs alone and shows nothing.
        if (location.GetLength() != 8) return;
        stock = location.Left(2);
        bank = std::atoi(location.Mid(2, 2).c_str());
        bay = std::atoi(location.Mid(4, 2).c_str());
        level = std::atoi(location.Mid(6, 2).c_str());
        return;
    }
    const int len = location.GetLength();
    const int last = DashBefore(location, len);
    const int second = DashBefore(location, last);
    const int third = second >= 0 ? DashBefore(location, second) : -1;
    // Unlike in ParseBankBayLevel, a text reported here leaves all four outputs as they were.
    if (third <= 0 || second - third <= 1 || last - second <= 1 || last == len - 1) {
        ShowUserMessage(FormatString(kLocationFormatMessage, location.c_str()));
        return;
    }
    // The stock is the part just before the bank: "X-AB-01-02-03" gives AB, and with no fourth
    // dash it starts at the text's beginning.
    const int fourth = DashBefore(location, third);
    stock = location.Mid(fourth + 1, third - fourth - 1);
    bank = NumberBetween(location, third, second);
    bay = NumberBetween(location, second, last);
    level = std::atoi(location.Mid(last + 1).c_str());
}

// ---- Words ---------------------------------------------------------------------------------------

BOOL HasTimeLogSuffix(const CString& text) {
    static const CString suffix = "_WITH_TIME_LOG";
    return text.GetLength() >= suffix.GetLength() && text.Right(suffix.GetLength()) == suffix;
}

CString NormalizeKeyword(const CString& text) {
    CString s = text;
    s.Trim();
    s.MakeLower();
    return s;
}

// A word other than these two, "bara" included, gives 0, so 0, 1 and 2 survive PackUnitToText and
// back.
int ParsePackUnit(const CString& text) {
    CString word = NormalizeKeyword(text);
    if (word == "inner") return 1;
    if (word == "outer") return 2;
    return 0;
}

CString PackUnitToText(int unit) {
    if (unit == 0) return "bara";
    if (unit == 1) return "inner";
    return "outer";
}

// ---- String lists --------------------------------------------------------------------------------

// The bytes a text has in the system code page (the UTF-8 bytes when it cannot be written there).
static std::string SystemBytes(const CString& text) {
    std::string bytes;
    if (fw::TryToCodePage(text.view(), fw::GetSystemCodePage(), bytes)) return bytes;
    return text.str();
}

void SortStringList(CStringList& list, int descending) {
    if (list.GetCount() < 2) return;
    std::vector<CString> v;
    for (const CString& s : list) v.push_back(s);
    std::vector<std::string> keys;
    for (const CString& s : v) keys.push_back(SystemBytes(s));
    // The keys are converted once and swapped along with their texts, so position i means the same
    // entry in both vectors. Only descending = 1 reverses the order; other values sort upwards.
    for (size_t i = 0; i + 1 < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j) {
            int cmp = keys[i].compare(keys[j]);  // std::string compares char_traits<char>: unsigned bytes
            if (descending == 1 ? cmp < 0 : cmp > 0) {
                std::swap(v[i], v[j]);
                std::swap(keys[i], keys[j]);
            }
        }
    list.RemoveAll();
    for (const CString& s : v) list.AddTail(s);
}

void RotateStringList(CStringList& list, const CString& key, int flags) {
    // Without this test the loop below would empty the list looking for the key.
    if (!list.Find(key)) return;
    CStringList moved;
    while (list.GetHead() != key) moved.AddTail(list.RemoveHead());
    // For a, b, c, d and key c, flags 0 gives c d a b, 1 gives d a b c, 2 gives c d b a and 3
    // gives d c b a.
    if (flags & 1) moved.AddTail(list.RemoveHead());
    if (flags & 2)
        while (!moved.IsEmpty()) list.AddTail(moved.RemoveTail());
    else list.AddTail(moved);
}

BOOL ContainsDoubleByteChar(const CString& text) {
    const std::string& s = text.str();
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        std::string bytes;
        // Only characters that take two bytes in code page 932 count; half-width katakana takes
        // three bytes in UTF-8 but one there. "あ" becomes 82 A0, which passes both range tests
        // below.
        if (n > 1 && fw::TryToCodePage(s.substr(i, n), fw::CodePage::Cp932, bytes) && bytes.size() == 2) {
            const auto lead = static_cast<unsigned char>(bytes[0]), trail = static_cast<unsigned char>(bytes[1]);
            if (((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
                ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)))
                return TRUE;
        }
        i += n;
    }
    return FALSE;
}

// ---- Paths ---------------------------------------------------------------------------------------

void SplitFilePath(const CString& path, CString& folder, CString& name, CString& extension) {
    int sep = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '\\' || path[i] == '/') sep = i;
    // folder is written while path is still to be read, so they must not be the same string.
    // "data/plan.v2.txt" gives "data/", "plan.v2" and ".txt".
    folder = path.Left(sep + 1);
    CString file = path.Mid(sep + 1);
    int dot = file.ReverseFind('.');
    if (dot < 0) {
        name = file;
        extension.Empty();
    } else {
        name = file.Left(dot);
        extension = file.Mid(dot);
    }
}

static std::filesystem::path AsPath(const CString& text) {
    CString s = text;
    s.Replace('\\', '/');
    return std::filesystem::path(s.str());
}

CString MakeFullPath(const CString& path) {
    if (path.IsEmpty()) return path;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(AsPath(path), ec);
    if (ec) return path;
    std::string s = full.lexically_normal().string();
    if (s.size() >= 260) return path;
    return CString(s);
}

// The folder of the base file, absolute.
static std::filesystem::path BaseFolder(const CString& baseFile) {
    return std::filesystem::absolute(AsPath(baseFile)).lexically_normal().parent_path();
}

BOOL MakePathRelativeTo(CString& path, const CString& baseFile) {
    if (path.IsEmpty() || baseFile.IsEmpty()) return FALSE;
    std::error_code ec;
    const std::filesystem::path folder = BaseFolder(baseFile);
    std::filesystem::path target = AsPath(path);
    if (target.is_relative()) target = folder / target;
    target = target.lexically_normal();
    if (target.root_path() != folder.root_path()) return FALSE;
    std::filesystem::path relative = target.lexically_relative(folder);
    if (relative.empty()) return FALSE;
    // From base "/m/a/x.txt", "/m/a/img/p.bmp" becomes ".\img\p.bmp" and "/m/b/p.bmp" becomes
    // "..\b\p.bmp".
    CString out = relative.begin()->string() == ".." ? CString() : CString(".\\");
    bool first = true;
    for (const auto& part : relative) {
        if (!first) out += "\\";
        out += part.string().c_str();
        first = false;
    }
    path = out;
    return TRUE;
}

BOOL ResolvePathRelativeTo(CString& path, const CString& baseFile) {
    if (path.IsEmpty()) return FALSE;
    std::filesystem::path target = AsPath(path);
    if (target.is_relative()) {
        if (baseFile.IsEmpty()) return FALSE;
        target = BaseFolder(baseFile) / target;
    }
    std::string s = target.lexically_normal().string();
    if (s.size() >= 260) return FALSE;
    path = fw::ResolvePath(CString(s));
    return TRUE;
}

// ---- Error boxes ---------------------------------------------------------------------------------

void ReportDeviceError(CGLElement* element, const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString reason;
    reason.FormatV(format, args);
    va_end(args);
    ShowUserMessage("DEVICE ERROR:" + element->GetName() + "\n" + kStopReason + reason);
    // Selected before the stop, since stopping a running document may unwind the step and skip
    // what follows. element must not be null; its document may be.
    element->SetSelected(1);
    CKorvexDoc* document = element->GetDocument();
    // Only a running document is inside a step that the simulation-error value can unwind.
    if (document) document->StopWithError(document->IsRunning() ? FALSE : TRUE);
}

// The arguments must match the format as for printf. Unlike ReportDeviceError, this only shows the
// box and does not stop the document.
void ShowErrorWithReason(void* /*owner*/, const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString reason;
    reason.FormatV(format, args);
    va_end(args);
    ShowUserMessage(CString(kErrorReason) + reason);
}
