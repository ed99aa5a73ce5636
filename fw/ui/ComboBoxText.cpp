#include "fw/ui/ComboBoxText.h"

#include "fw/ui/ComboBox.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of the text as atol reads it; FALSE (and 0) without one or out of range.
BOOL ReadLeadingNumber(const char* p, int32_t& value) {
    value = 0;
    while (IsBlank(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!IsDigit(*p)) return FALSE;
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long n = 0;
    for (; IsDigit(*p); ++p) {
        n = n * 10 + (*p - '0');
        if (n > limit) return FALSE;
    }
    value = int32_t(negative ? -n : n);
    return TRUE;
}

BOOL ReadComboBoxNumber(const CComboBox& combo, int32_t& value) {
    CString text;
    GetComboBoxText(combo, text);
    return ReadLeadingNumber(text, value);
}

}  // namespace

void GetComboBoxText(const CComboBox& combo, CString& text) {
    if (combo.GetStyle() & CBS_DROPDOWN) {
        combo.GetWindowText(text);
        return;
    }
    text.Empty();
    int index = combo.GetCurSel();
    if (index >= 0) combo.GetLBText(index, text);
}

BOOL GetComboBoxTextAsLong(const CComboBox& combo, int32_t* value) {
    int32_t number = 0;
    BOOL ok = ReadComboBoxNumber(combo, number);
    if (value) *value = number;
    return ok;
}

BOOL GetComboBoxTextAsInt(const CComboBox& combo, int* value) {
    int32_t number = 0;
    BOOL ok = ReadComboBoxNumber(combo, number);
    if (value) *value = int(number);
    return ok;
}
