/*
 * Cuts texts into fixed-width fields and joins them again, driven by a layout array that
 * FieldCount checks before its widths are used. Widths count system code page bytes while the text
 * is walked in its own stored bytes, so the size of each piece cut off gives the next offset. The
 * split, join and make functions share one array shape of n+2 elements.
 */
#include "wms/FixedFields.h"

#include <string>

#include "fw/CodePage.h"

namespace {

// The layout's field count, or -1 when the layout is too short to hold it.
int FieldCount(std::span<const unsigned> layout) {
    // A layout of {2, 3, 4, 7} has n = 2 and needs 4 elements: the count, two widths and the
    // total.
    if (layout.empty()) return -1;
    const size_t n = layout[0];
    return layout.size() < n + 2 ? -1 : int(n);
}

}  // namespace

CString MidSystemBytes(const CString& text, int first, int count) {
    if (count <= 0) return CString();
    const std::string& all = text.str();
    // Turns the system byte position into an offset in the stored text by measuring the prefix
    // that fits. A position inside a double-byte character falls back to the start of that
    // character.
    const size_t skip = first > 0 ? fw::CutToSystemBytes(all, size_t(first)).size() : 0;
    return CString(fw::CutToSystemBytes(std::string_view(all).substr(skip), size_t(count)));
}

bool SplitFixedFields(const CString& text, std::span<const unsigned> layout, CStringArray& fields, bool skip) {
    fields.RemoveAll();
    if (skip) return true;
    const int n = FieldCount(layout);
    if (n < 0) return false;
    const size_t length = fw::SystemByteLength(text.str());
    if (length != layout[size_t(n) + 1]) return false;
    fields.SetSize(n + 2);
    fields.SetAt(0, FormatString("%d", int(length)));
    std::string_view rest(text.str());
    for (int i = 1; i <= n; ++i) {
        // With the layout {2, 3, 4, 7}, "ABCDEFG" gives "7", "ABC", "DEFG" and an empty last
        // element. A character that would straddle a field's end is left for the next field.
        const std::string field = fw::CutToSystemBytes(rest, layout[size_t(i)]);
        rest.remove_prefix(field.size());
        fields.SetAt(i, CString(field));
    }
    return true;
}

bool JoinFixedFields(const CStringArray& fields, std::span<const unsigned> layout, CString& text) {
    const int n = FieldCount(layout);
    if (n < 0 || fields.GetSize() != n + 2) return false;
    CString joined;
    // Fields are joined as they stand, neither padded nor cut to their widths.
    for (int i = 1; i <= n; ++i) joined += fields.GetAt(i);
    text = joined;
    return true;
}

void MakeFixedFieldArray(std::span<const unsigned> layout, CStringArray& fields, bool blank) {
    fields.RemoveAll();
    const int n = FieldCount(layout);
    if (n < 0) return;
    fields.SetSize(n + 2);
    // Element 0 is the field count here, whereas SplitFixedFields puts the text length there.
    fields.SetAt(0, FormatString("%d", n));
    fields.SetAt(n + 1, FormatString("%u", layout[size_t(n) + 1]));
    if (blank)
        for (int i = 1; i <= n; ++i) fields.SetAt(i, CString(' ', int(layout[size_t(i)])));
}

CString RepeatText(int count, const CString& text) {
    CString out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}
