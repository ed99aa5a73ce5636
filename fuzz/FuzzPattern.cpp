// The pattern matcher: the pattern and then the subject, separated by the first NUL byte. A match
// lies inside the subject and its groups inside the match.
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "text/RegularExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    const char* nul = static_cast<const char*>(std::memchr(begin, 0, size));
    const std::string pattern(begin, nul ? nul : begin + size);
    const std::string subject = nul ? std::string(nul + 1, begin + size) : std::string();
    CRegularExpression re;
    if (!re.Compile(pattern.c_str())) return 0;
    const char* text = subject.c_str();
    const size_t length = std::strlen(text);  // the subject ends at a second NUL
    const int at = re.Match(text);
    if (at < 0) return 0;
    FUZZ_CHECK(size_t(at) <= length);
    FUZZ_CHECK(re.GetGroupStart(0) == text + at);
    FUZZ_CHECK(re.GetGroupEnd(0) >= re.GetGroupStart(0) && re.GetGroupEnd(0) <= text + length);
    FUZZ_CHECK(re.GetMatchCopy() && std::strlen(re.GetMatchCopy()) == size_t(re.GetGroupEnd(0) - re.GetGroupStart(0)));
    for (int n = 1; n < CRegularExpression::kGroupCount; ++n) {
        if (!re.GetGroupStart(n) || !re.GetGroupEnd(n)) continue;
        FUZZ_CHECK(re.GetGroupStart(n) >= text && re.GetGroupEnd(n) <= text + length);
    }
    return 0;
}
