#include "text/TextTokens.h"

namespace {

// Appends the tokens left in the text up to the first empty one.
void AppendTokens(CString& rest, const char* separators, CStringArray& tokens) {
    for (CString token = CutToken(rest, separators); !token.IsEmpty(); token = CutToken(rest, separators))
        tokens.Add(token);
}

} // namespace

CString CutToken(CString& text, const char* separators) {
    CString token;
    CutTokenTo(text, separators, token);
    return token;
}

BOOL CutTokenTo(CString& text, const char* separators, CString& token) {
    // Blanks at the end of the text stay with the rest until the next cut trims them.
    text.TrimLeft();
    int at = text.FindOneOf(separators);
    if (at < 0) {
        token = text;
        token.TrimRight();
        text.Empty();
        return token.IsEmpty() ? FALSE : TRUE;
    }
    token = text.Left(at);
    token.Trim();
    text = text.Mid(at + 1);
    return TRUE;
}

BOOL IsCommentOrEmpty(const CString& text) {
    return (text.IsEmpty() || text.Left(2) == "//") ? TRUE : FALSE;
}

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

BOOL SplitTokensToArray(const CString& text, const char* separators, CStringArray& tokens) {
    CString rest = text;
    CString first = CutToken(rest, separators);
    if (IsCommentOrEmpty(first)) return FALSE;
    tokens.SetSize(0, 4);
    tokens.Add(first);
    AppendTokens(rest, separators, tokens);
    return TRUE;
}

BOOL SplitCommandAndArguments(const CString& text, const char* separators, CString& command,
                              CStringArray& arguments) {
    CString rest = text;
    CString first = CutToken(rest, separators);
    if (IsCommentOrEmpty(first)) return FALSE;
    command = first;
    arguments.SetSize(0, 6);
    AppendTokens(rest, separators, arguments);
    return TRUE;
}

void AddStringToList(CStringList& list, const CString& text) {
    list.AddTail(text);
}
