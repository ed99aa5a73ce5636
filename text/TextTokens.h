#pragma once
// Cutting comma-separated (or otherwise separated) text lines into tokens. Blanks around a token
// are dropped, blanks inside it are kept; a line whose first token is empty or starts with "//"
// is a comment line; an empty token ends the line.
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

// Cuts the next token off the text at the first of the separator characters. Without a separator
// the token is the whole text and the text becomes empty; otherwise the text keeps what follows
// the separator, untrimmed. Answers the token, trimmed.
CString CutToken(CString& text, const char* separators);

// The same cut into token. TRUE when a separator was found, otherwise TRUE only when the token is
// not empty.
BOOL CutTokenTo(CString& text, const char* separators, CString& token);

// TRUE when the text is empty or starts with "//" (the text is taken as it is, not trimmed).
BOOL IsCommentOrEmpty(const CString& text);

// FALSE for a comment line (the array is left alone); otherwise the array holds the line's tokens
// up to the first empty one.
BOOL SplitTokensToArray(const CString& text, const char* separators, CStringArray& tokens);

// FALSE for a comment line (the outputs are left alone); otherwise the first token goes to the
// command and the following ones, up to the first empty one, to the arguments.
BOOL SplitCommandAndArguments(const CString& text, const char* separators, CString& command,
                              CStringArray& arguments);

void AddStringToList(CStringList& list, const CString& text);

// The line rule of list files: leading blanks are removed; TRUE for a line that begins with "//"
// (a comment line, left as it is); otherwise the line is cut before its first "//" (blanks before
// it stay; a single "/" is ordinary text) and the answer is FALSE.
BOOL StripTrailingComment(CString& line);
// The same cut, keeping the comment: comment receives the text from the first "//" to the end of
// the line (empty when there is none). No blanks are removed.
void CutTrailingComment(CString& line, CString& comment);
