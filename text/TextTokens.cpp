#include "text/TextTokens.h"

#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The cut of CutTokenTo over a view: rest loses its leading blanks, the token up to the first
// separator (trimmed) and the separator; found tells whether there was one (else rest ends empty).
std::string_view CutView(std::string_view& rest, const char* separators, bool& found) {
    size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start])) ++start;
    rest.remove_prefix(start);
    // One separator (the usual comma) is one search of the text, not one per byte of it.
    const char* set = separators ? separators : "";
    const size_t at = set[0] && !set[1] ? rest.find(set[0]) : rest.find_first_of(set);
    found = at != std::string_view::npos;
    std::string_view token = found ? rest.substr(0, at) : rest;
    rest = found ? rest.substr(at + 1) : std::string_view();
    while (!token.empty() && IsBlank(token.back())) token.remove_suffix(1);
    return token;
}

std::string_view CutView(std::string_view& rest, const char* separators) {
    bool found = false;
    return CutView(rest, separators, found);
}

// Appends the tokens left in the text up to the first empty one.
void AppendTokens(std::string_view rest, const char* separators, CStringArray& tokens) {
    for (std::string_view token = CutView(rest, separators); !token.empty(); token = CutView(rest, separators))
        tokens.Add(CString(token));
}

bool IsCommentOrEmpty(std::string_view text) { return text.empty() || text.substr(0, 2) == "//"; }

} // namespace

CString CutToken(CString& text, const char* separators) {
    CString token;
    CutTokenTo(text, separators, token);
    return token;
}

BOOL CutTokenTo(CString& text, const char* separators, CString& token) {
    // Blanks at the end of the text stay with the rest until the next cut trims them.
    std::string_view rest = text.view();
    bool found = false;
    CString cut(CutView(rest, separators, found));
    text = CString(rest);
    token = std::move(cut);
    return found || !token.IsEmpty() ? TRUE : FALSE;
}

BOOL IsCommentOrEmpty(const CString& text) { return IsCommentOrEmpty(text.view()) ? TRUE : FALSE; }

BOOL StripTrailingComment(CString& line) {
    line.TrimLeft();
    if (line.Left(2) == "//") return TRUE;
    CString comment;
    CutTrailingComment(line, comment);
    return FALSE;
}

void CutTrailingComment(CString& line, CString& comment) {
    comment.Empty();
    const int at = line.Find("//");
    if (at < 0) return;
    comment = line.Mid(at);
    line = line.Left(at);
}

// The outputs are written only after the text has been read: a text that is one of them is safe.
BOOL SplitTokensToArray(const CString& text, const char* separators, CStringArray& tokens) {
    std::string_view rest = text.view();
    const std::string_view first = CutView(rest, separators);
    if (IsCommentOrEmpty(first)) return FALSE;
    CStringArray cut;
    cut.vec().reserve(4);
    cut.Add(CString(first));
    AppendTokens(rest, separators, cut);
    tokens.vec().swap(cut.vec());
    return TRUE;
}

BOOL SplitCommandAndArguments(const CString& text, const char* separators, CString& command,
                              CStringArray& arguments) {
    std::string_view rest = text.view();
    const std::string_view first = CutView(rest, separators);
    if (IsCommentOrEmpty(first)) return FALSE;
    CString word(first);
    CStringArray cut;
    cut.vec().reserve(6);
    AppendTokens(rest, separators, cut);
    arguments.vec().swap(cut.vec());
    command = std::move(word);
    return TRUE;
}

void AddStringToList(CStringList& list, const CString& text) {
    list.AddTail(text);
}
