#pragma once
// Code pages at the boundaries: inside the program every text is UTF-8; files, archives and
// sockets carry the system code page (a setting, GB18030 by default) or a code page their format
// names (CP932 for Shift-JIS).
#include <stdexcept>
#include <string>
#include <string_view>

namespace fw {

enum class CodePage { Utf8, Gb18030, Cp932, Latin1 };

// The system code page: what model files, data files and logs are written in.
CodePage GetSystemCodePage();
void SetSystemCodePage(CodePage cp);
const char* CodePageName(CodePage cp);
// "GB18030", "GBK", "CP936", "CP932", "SHIFT_JIS", "SJIS", "UTF-8" ... (case-insensitive)
bool CodePageFromName(std::string_view name, CodePage& out);

// Thrown when a text cannot be carried by the target code page.
class CodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 -> code page. Throws CodePageError when a character has no representation. Bytes kept
// by FromCodePageKeepingBytes are written back as the very bytes they were read as.
std::string ToCodePage(std::string_view utf8, CodePage cp);
// Same, answering false (and leaving out untouched) instead of throwing.
bool TryToCodePage(std::string_view utf8, CodePage cp, std::string& out);
// Code page -> UTF-8. Bytes that are not valid in the code page become U+FFFD.
std::string FromCodePage(std::string_view bytes, CodePage cp);

// Code page -> UTF-8 without loss: a byte that does not decode (or whose character would not be
// written back as the same bytes) is kept as the escape U+DC00 + byte (the bytes ED B2/B3 xx in
// the UTF-8 text), which ToCodePage writes back as that byte. Texts read this way compare, hash and
// copy as usual; ShownText gives the form for showing and logging.
std::string FromCodePageKeepingBytes(std::string_view bytes, CodePage cp);
// True for the character a kept byte stands for inside the UTF-8 text.
constexpr bool IsKeptByteChar(unsigned cp) { return cp >= 0xDC80 && cp <= 0xDCFF; }
// True when the text holds bytes kept by FromCodePageKeepingBytes.
bool HasKeptBytes(std::string_view utf8);
// The text for showing or logging: every kept byte becomes the replacement mark U+FFFD.
std::string ShownText(std::string_view utf8);

inline std::string ToSystem(std::string_view utf8) { return ToCodePage(utf8, GetSystemCodePage()); }
inline std::string FromSystem(std::string_view bytes) { return FromCodePage(bytes, GetSystemCodePage()); }
inline std::string FromSystemKeepingBytes(std::string_view bytes) {
    return FromCodePageKeepingBytes(bytes, GetSystemCodePage());
}

// Byte length of a UTF-8 text in the system code page (fixed-width fields count those bytes).
size_t SystemByteLength(std::string_view utf8);
// The longest prefix of a UTF-8 text whose system code page form fits in maxBytes, cut on a
// whole character.
std::string CutToSystemBytes(std::string_view utf8, size_t maxBytes);

} // namespace fw
