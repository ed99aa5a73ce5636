/*
 * Tests a name against a pattern, by plain equality or by regular expression search depending on
 * the pattern's bytes.
 */
#include "app/NamePattern.h"

#include "app/RegularExpression.h"

int MatchNamePattern(const CString& text, const CString& pattern) {
    for (char ch : pattern.str()) {
        if (static_cast<unsigned char>(ch) >= 0x80) return text == pattern ? 1 : 0;
    }
    CRegularExpression re;
    if (!re.Compile(pattern.c_str())) return 0;
    if (re.Match(text.c_str()) < 0) return 0;
    // An empty match is refused, so a pattern such as "x*" does not accept every text.
    return re.GetGroupEnd(0) > re.GetGroupStart(0) ? 1 : 0;
}
