#include "core/MessageTextFields.h"

#include <cctype>

#include "fw/CodePage.h"

namespace msgtext {

namespace {

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

} // namespace

void AppendNumber(std::string& out, size_t n, int width) {
    char digits[24];
    int len = 0;
    do {
        digits[len++] = char('0' + n % 10);
        n /= 10;
    } while (n);
    if (len < width) out.append(size_t(width - len), ' ');
    while (len) out += digits[--len];
}

bool AppendSystem(std::string& out, std::string_view utf8) {
    // Every system code page carries ASCII unchanged.
    if (IsAscii(utf8)) {
        out.append(utf8);
        return true;
    }
    std::string bytes;
    if (!fw::TryToCodePage(utf8, fw::GetSystemCodePage(), bytes)) return false;
    out += bytes;
    return true;
}

size_t OpenField(std::string& out, int width) {
    size_t at = out.size();
    out.append(size_t(width), ' ');
    return at;
}

bool CloseField(std::string& out, size_t at, int width) {
    size_t len = out.size() - at - size_t(width);
    if (len > MaxLength(width)) return false;
    for (int i = width - 1; i >= 0; --i) {
        out[at + size_t(i)] = char('0' + len % 10);
        len /= 10;
        if (len == 0) break;
    }
    return true;
}

bool AppendPiece(std::string& out, std::string_view utf8, int width) {
    size_t at = OpenField(out, width);
    return AppendSystem(out, utf8) && CloseField(out, at, width);
}

CString FromSystemBytes(std::string_view bytes) {
    if (IsAscii(bytes)) return CString(bytes);
    return CString(fw::FromSystem(bytes));
}

int ParseNumber(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int value = 0;
    // Fields are at most six characters wide, so the value cannot overflow.
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') value = value * 10 + (field[i++] - '0');
    return negative ? -value : value;
}

bool ReadPiece(std::string_view text, size_t& pos, int width, std::string_view& piece) {
    if (pos > text.size() || text.size() - pos < size_t(width)) return false;
    int len = ParseNumber(text.substr(pos, size_t(width)));
    if (len < 0) return false;
    size_t start = pos + size_t(width);
    if (text.size() - start < size_t(len)) return false;
    piece = text.substr(start, size_t(len));
    pos = start + size_t(len);
    return true;
}

} // namespace msgtext
