/*
 * Converts text between UTF-8, the form used inside the program, and a code page, using iconv for
 * whatever is not plain ASCII. Decoding comes in two kinds: one puts a replacement character where
 * bytes do not decode, the other keeps such bytes as special characters that encoding turns back
 * into the same bytes. Encoding therefore looks for kept bytes first and converts only the text
 * between them. The functions that measure or cut text build on this encoding and use the
 * process-wide system code page, which is held in an atomic.
 */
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
    // iconv_open takes the target first, then the source.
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
            // A full buffer is no error: its content is already appended and inp stands at the
            // first unread byte, so the loop goes on from there.
            if (errno == E2BIG) continue;
            if (!replacement) { ok = false; break; }
            result += replacement;
            // iconv leaves inp at the start of the bad sequence, and only its first byte is
            // skipped. For UTF-8 input E4 B8 41 this gives two replacements and then the letter A,
            // so a valid character behind a broken one survives.
            ++inp;
            --inleft;
            // Resets the conversion state, so that the broken sequence does not affect what
            // follows.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    if (ok) {
        char* outp = buf;
        size_t outleft = sizeof buf;
        // A call without input writes any closing bytes the target encoding needs to return to its
        // initial state.
        iconv(cd, nullptr, nullptr, &outp, &outleft);
        result.append(buf, size_t(outp - buf));
    }
    iconv_close(cd);
    // The caller's string is replaced only on success.
    if (ok) out = std::move(result);
    return ok;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// A byte kept by FromCodePageKeepingBytes is the character U+DC00 + byte (bytes 0x80..0xFF only,
// ASCII always decodes): in UTF-8 the three bytes ED B2|B3 80..BF.
bool IsKeptByteAt(std::string_view s, size_t i) {
    // Valid UTF-8 never has B2 or B3 after ED, as these would encode surrogates, so real text
    // cannot be mistaken for a kept byte.
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xED &&
           (static_cast<unsigned char>(s[i + 1]) & 0xFE) == 0xB2 && (static_cast<unsigned char>(s[i + 2]) & 0xC0) == 0x80;
}

char KeptByteAt(std::string_view s, size_t i) {
    return char(((static_cast<unsigned char>(s[i + 1]) & 0x01) << 6) | (static_cast<unsigned char>(s[i + 2]) & 0x3F) | 0x80);
}

// Byte 0x93 becomes ED B2 93 and 0xFF becomes ED B3 BF: the second byte carries bit 6, the third
// the low six bits, and bit 7 is known to be set.
void AppendKeptByte(std::string& out, unsigned char b) {
    out += char(0xED);
    out += char(0xB0 | (b >> 6));
    out += char(0x80 | (b & 0x3F));
}

// UTF-8 -> code page for a text without kept bytes.
bool ConvertPlain(std::string_view utf8, CodePage cp, std::string& out) {
    // ASCII is copied unchanged for each code page here, without going through iconv.
    if (cp == CodePage::Utf8 || IsAscii(utf8)) { out.assign(utf8); return true; }
    return Convert(utf8, "UTF-8", IconvName(cp), out, nullptr);
}

// Decodes the bytes when every character decodes and is written back as the same bytes.
bool DecodesExactly(std::string_view bytes, CodePage cp, std::string& out) {
    // Input that itself decodes to the kept-byte pattern is refused, since encoding would later
    // shrink those three bytes to one.
    if (!Convert(bytes, IconvName(cp), "UTF-8", out, nullptr) || HasKeptBytes(out)) return false;
    // ConvertPlain merely copies for UTF-8 and would prove nothing, so the decoded text is
    // compared directly.
    if (cp == CodePage::Utf8) return out == bytes;
    std::string back;
    return ConvertPlain(out, cp, back) && back == bytes;
}

} // namespace

CodePage GetSystemCodePage() { return g_systemCodePage.load(); }
void SetSystemCodePage(CodePage cp) { g_systemCodePage.store(cp); }
const char* CodePageName(CodePage cp) { return IconvName(cp); }

// Names match without regard to case. The older GBK and GB2312 names select GB18030, which covers
// their characters. An unknown name leaves out untouched.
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

// Each run between kept bytes is converted by itself, and the kept byte is put in raw: A, ED B2
// 93, B gives the bytes 41 93 42. If one run cannot be converted the whole call fails and out
// stays as it was.
bool TryToCodePage(std::string_view utf8, CodePage cp, std::string& out) {
    if (!HasKeptBytes(utf8)) return ConvertPlain(utf8, cp, out);
    std::string result, run;
    size_t start = 0, i = 0;
    while (i < utf8.size()) {
        if (!IsKeptByteAt(utf8, i)) { ++i; continue; }
        if (!ConvertPlain(utf8.substr(start, i - start), cp, run)) return false;
        result += run;
        result += KeptByteAt(utf8, i);
        i += 3;
        start = i;
    }
    if (!ConvertPlain(utf8.substr(start), cp, run)) return false;
    out = result + run;
    return true;
}

// TryToCodePage with the same code page gives back exactly the bytes passed in here, even if they
// are damaged or belong to another encoding.
std::string FromCodePageKeepingBytes(std::string_view bytes, CodePage cp) {
    std::string out;
    if (IsAscii(bytes)) return std::string(bytes);
    if (DecodesExactly(bytes, cp, out)) return out;
    // Character by character: the shortest run of up to four bytes that decodes exactly, else the
    // first byte is kept as it is.
    out.clear();
    std::string one;
    size_t pos = 0;
    while (pos < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[pos]);
        if (c < 0x80) { out += char(c); ++pos; continue; }
        size_t taken = 0;
        // Four bytes is the longest character in these code pages. Trying from the current lead
        // byte keeps two-byte characters whole: in GB18030, 81 40 is taken as one character and
        // its 40 is not read as an @ sign.
        for (size_t n = 1; n <= 4 && pos + n <= bytes.size(); ++n)
            if (DecodesExactly(bytes.substr(pos, n), cp, one) && !one.empty()) { taken = n; break; }
        if (taken) {
            out += one;
            pos += taken;
        } else {
            AppendKeptByte(out, c);
            ++pos;
        }
    }
    return out;
}

bool HasKeptBytes(std::string_view utf8) {
    // ED also starts ordinary characters such as many Hangul syllables, so each hit still needs
    // the full check.
    for (size_t i = utf8.find(char(0xED)); i != std::string_view::npos; i = utf8.find(char(0xED), i + 1))
        if (IsKeptByteAt(utf8, i)) return true;
    return false;
}

// The result has lost the kept bytes and cannot be encoded back to the original.
std::string ShownText(std::string_view utf8) {
    if (!HasKeptBytes(utf8)) return std::string(utf8);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        if (IsKeptByteAt(utf8, i)) {
            out += "\xEF\xBF\xBD";
            i += 3;
        } else {
            out += utf8[i++];
        }
    }
    return out;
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

// A text the code page cannot carry is counted by its UTF-8 length instead of raising an error.
size_t SystemByteLength(std::string_view utf8) {
    std::string out;
    if (TryToCodePage(utf8, GetSystemCodePage(), out)) return out.size();
    return utf8.size();
}

// The limit counts code-page bytes, but the cut falls between UTF-8 characters. In GB18030, an A
// and two common Chinese characters take 1 + 2 + 2 bytes, so a limit of 4 keeps the A and the
// first of them, 3 bytes.
std::string CutToSystemBytes(std::string_view utf8, size_t maxBytes) {
    if (SystemByteLength(utf8) <= maxBytes) return std::string(utf8);
    // Walk whole UTF-8 characters until the code-page length would exceed maxBytes.
    size_t pos = 0, bytes = 0;
    while (pos < utf8.size()) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(utf8[pos]);
        // The lead byte gives the length. A kept byte starts with ED, so its three bytes stay
        // together and count as one.
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        // A character cut short at the end of the text is dropped.
        if (pos + len > utf8.size()) break;
        size_t charBytes = SystemByteLength(utf8.substr(pos, len));
        if (bytes + charBytes > maxBytes) break;
        bytes += charBytes;
        pos += len;
    }
    return std::string(utf8.substr(0, pos));
}

} // namespace fw
