#include "fw/CodePage.h"

#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <strings.h>

namespace fw {
namespace {

std::atomic<CodePage> g_systemCodePage{CodePage::Gb18030};

const char* IconvName(CodePage cp) {
    switch (cp) {
    case CodePage::Utf8: return "UTF-8";
    case CodePage::Gb18030: return "GB18030";
    case CodePage::Cp932: return "CP932";
    case CodePage::Latin1: return "ISO-8859-1";
    }
    return "UTF-8";
}

// Converts with iconv; on an invalid or unconvertible sequence either fails or, when replace is
// set, emits the replacement and skips one input byte.
bool Convert(std::string_view in, const char* from, const char* to, std::string& out, const char* replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return false;
    std::string result;
    result.reserve(in.size() * 2 + 4);
    char buf[1024];
    char* inp = const_cast<char*>(in.data());
    size_t inleft = in.size();
    bool ok = true;
    while (inleft > 0) {
        char* outp = buf;
        size_t outleft = sizeof buf;
        size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
        result.append(buf, size_t(outp - buf));
        if (r == size_t(-1)) {
            if (errno == E2BIG) continue;
            if (!replacement) { ok = false; break; }
            result += replacement;
            ++inp;
            --inleft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    if (ok) {
        char* outp = buf;
        size_t outleft = sizeof buf;
        iconv(cd, nullptr, nullptr, &outp, &outleft);
        result.append(buf, size_t(outp - buf));
    }
    iconv_close(cd);
    if (ok) out = std::move(result);
    return ok;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

} // namespace

CodePage GetSystemCodePage() { return g_systemCodePage.load(); }
void SetSystemCodePage(CodePage cp) { g_systemCodePage.store(cp); }
const char* CodePageName(CodePage cp) { return IconvName(cp); }

bool CodePageFromName(std::string_view name, CodePage& out) {
    std::string n(name);
    static const struct { const char* name; CodePage cp; } table[] = {
        {"GB18030", CodePage::Gb18030}, {"GBK", CodePage::Gb18030},     {"GB2312", CodePage::Gb18030},
        {"CP936", CodePage::Gb18030},   {"CP932", CodePage::Cp932},     {"SHIFT_JIS", CodePage::Cp932},
        {"SHIFT-JIS", CodePage::Cp932}, {"SJIS", CodePage::Cp932},      {"MS932", CodePage::Cp932},
        {"UTF-8", CodePage::Utf8},      {"UTF8", CodePage::Utf8},       {"ISO-8859-1", CodePage::Latin1},
        {"LATIN1", CodePage::Latin1},
    };
    for (const auto& e : table)
        if (strcasecmp(n.c_str(), e.name) == 0) { out = e.cp; return true; }
    return false;
}

std::string ToCodePage(std::string_view utf8, CodePage cp) {
    std::string out;
    if (!TryToCodePage(utf8, cp, out))
        throw CodePageError(std::string("text cannot be written in code page ") + IconvName(cp) + ": \"" +
                            std::string(utf8.substr(0, 80)) + "\"");
    return out;
}

bool TryToCodePage(std::string_view utf8, CodePage cp, std::string& out) {
    if (cp == CodePage::Utf8 || IsAscii(utf8)) { out.assign(utf8); return true; }
    return Convert(utf8, "UTF-8", IconvName(cp), out, nullptr);
}

std::string FromCodePage(std::string_view bytes, CodePage cp) {
    if (IsAscii(bytes)) return std::string(bytes);
    std::string out;
    if (cp == CodePage::Utf8) {
        // Validate, replacing broken sequences.
        Convert(bytes, "UTF-8", "UTF-8", out, "\xEF\xBF\xBD");
        return out;
    }
    Convert(bytes, IconvName(cp), "UTF-8", out, "\xEF\xBF\xBD");
    return out;
}

size_t SystemByteLength(std::string_view utf8) {
    std::string out;
    if (TryToCodePage(utf8, GetSystemCodePage(), out)) return out.size();
    return utf8.size();
}

std::string CutToSystemBytes(std::string_view utf8, size_t maxBytes) {
    if (SystemByteLength(utf8) <= maxBytes) return std::string(utf8);
    // Walk whole UTF-8 characters until the code-page length would exceed maxBytes.
    size_t pos = 0, bytes = 0;
    while (pos < utf8.size()) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(utf8[pos]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (pos + len > utf8.size()) break;
        size_t charBytes = SystemByteLength(utf8.substr(pos, len));
        if (bytes + charBytes > maxBytes) break;
        bytes += charBytes;
        pos += len;
    }
    return std::string(utf8.substr(0, pos));
}

} // namespace fw
