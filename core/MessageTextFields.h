#pragma once
// Building blocks of the message text form: length-prefixed pieces whose lengths count the bytes
// that travel (the system code page). Used by CMessage, CMessageValue and CMessageReportCondition.
#include <cstddef>
#include <string>
#include <string_view>

#include "fw/String.h"

namespace msgtext {

// Width of the length fields: "%6d" for headers, names, values and blocks; "%3d" for the parts
// of a condition text; "%2d" for a value's type code.
constexpr int kWideField = 6;
constexpr int kNarrowField = 3;

// Largest length a field of this width can carry without outgrowing it.
constexpr size_t MaxLength(int width) {
    size_t m = 1;
    for (int i = 0; i < width; ++i) m *= 10;
    return m - 1;
}

// Appends n right-aligned in `width` characters, blank padded ("%*d" for a non-negative n).
void AppendNumber(std::string& out, size_t n, int width);

// Appends a UTF-8 text converted to the system code page; false when the code page cannot carry
// it (out is then unspecified).
bool AppendSystem(std::string& out, std::string_view utf8);

// Appends L(width) and the text in the system code page; false when the text is too long for
// the field or cannot be carried.
bool AppendPiece(std::string& out, std::string_view utf8, int width);

// A length field whose content is written after its piece: Open reserves the field, Close
// fills it with the number of bytes appended since Open (false when that outgrows the field).
size_t OpenField(std::string& out, int width);
bool CloseField(std::string& out, size_t at, int width);

// Appends L(width) and the text form of an object (anything with AppendText(std::string&)).
template <class T>
bool AppendObjectPiece(std::string& out, const T& object, int width) {
    size_t at = OpenField(out, width);
    return object.AppendText(out) && CloseField(out, at, width);
}

// The text form of an object as a whole; out is left alone when it is refused.
template <class T>
bool WriteText(const T& object, CString& out) {
    std::string text;
    text.reserve(out.GetLength() > 240 ? size_t(out.GetLength()) + 16 : 256);
    if (!object.AppendText(text)) return false;
    out = CString(std::move(text));
    return true;
}

// Text of the system code page back to UTF-8.
CString FromSystemBytes(std::string_view bytes);

// Reads a length or count field: leading white space, an optional sign and digits, as the C
// library's atoi reads them; text that is not a number reads 0. The field must be whole (the
// caller checks that `width` bytes remain).
int ParseNumber(std::string_view field);

// Reads L(width) at pos and the piece it announces; false when the field or the piece does not
// fit in what remains, or the length is negative. pos moves past the piece on success only.
bool ReadPiece(std::string_view text, size_t& pos, int width, std::string_view& piece);

// Reads L(width) at pos and the piece it announces without checking either against the text: a
// field cut by the text's end reads what is there, a negative length reads as 0, and the piece
// is what remains of its length. pos moves past what was read and never past the end.
std::string_view ReadClippedPiece(std::string_view text, size_t& pos, int width);

} // namespace msgtext
