#include "core/MessageTextFields.h"

#include <cstdint>
#include <cstring>

#include "fw/CodePage.h"

namespace msgtext {

namespace {

// White space as the C library's atoi skips it in the "C" locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsAscii(std::string_view s) {
    const char* p = s.data();
    const char* end = p + s.size();
    // Eight bytes at a time while they last.
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

} // namespace

void AppendNumber(std::string& out, size_t n, int width) {
    static constexpr size_t kFits[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (width < 1 || width > 8 || n >= kFits[width]) {
        // Wider than the field: the number as it is (callers refuse such parts before).
        out += std::to_string(n);
        return;
    }
    char field[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char* p = field + width;
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n);
    out.append(field, size_t(width));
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
    if (IsAscii(utf8)) {
        if (utf8.size() > MaxLength(width)) return false;
        AppendNumber(out, utf8.size(), width);
        out.append(utf8);
        return true;
    }
    size_t at = OpenField(out, width);
    return AppendSystem(out, utf8) && CloseField(out, at, width);
}

CString FromSystemBytes(std::string_view bytes) {
    if (IsAscii(bytes)) return CString(bytes);
    return CString(fw::FromSystem(bytes));
}

int ParseNumber(std::string_view field) {
    const char* p = field.data();
    const char* end = p + field.size();
    while (p < end && IsBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int value = 0;
    // Fields are at most six characters wide, so the value cannot overflow.
    for (; p < end && unsigned(*p - '0') < 10u; ++p) value = value * 10 + (*p - '0');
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

std::string_view ReadClippedPiece(std::string_view text, size_t& pos, int width) {
    if (pos >= text.size()) {
        pos = text.size();
        return {};
    }
    const std::string_view field = text.substr(pos, size_t(width));
    pos += field.size();
    const int len = ParseNumber(field);
    const std::string_view piece = text.substr(pos, len > 0 ? size_t(len) : 0);
    pos += piece.size();
    return piece;
}

} // namespace msgtext
