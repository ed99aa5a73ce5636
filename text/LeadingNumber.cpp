/*
 * Digits build up in a wider integer that is capped as it grows, so a digit run of any length
 * cannot overflow.
 */
#include "text/LeadingNumber.h"

#include <cctype>

int ReadLeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) value = 2147483648LL;  // keeps the value in range
    }
    if (negative) value = -value;
    // The cap 2147483648 is the lowest int's magnitude, one too many without a minus sign.
    if (value > 2147483647LL) value = 2147483647LL;
    return int(value);
}
