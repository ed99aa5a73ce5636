#pragma once
// The lines a file reader took out of a command file, put back between the command lines they
// stood among. The reader keeps them in a comment list in file order: a decimal marker n before
// the entries that followed data line n, whole-line comments ("//..."), definitions ("DEFINE..."),
// and "AFTER" n "//..." for a comment that ended data line n (followed by its marker). A listing
// is the data lines with the entries in place, lines ended by CR LF.
#include "fw/List.h"
#include "fw/String.h"

// The kind of a comment-list entry, by its first characters in this order.
enum CommentEntryKind : int {
    kCommentLine = 1,        // "//"
    kCommentMarker = 2,      // anything else: a data-line number
    kCommentInline = 3,      // "AFTER" + number + "//" comment
    kCommentDefinition = 4,  // "DEFINE"
};
// The kind of the entry; the number of a marker or an inline entry (leading digits) when asked.
int ClassifyCommentEntry(const CString& entry, int* number = nullptr);

// One pass over a comment list (null: an empty one) that writes its entries into texts.
class CCommentMerger {
public:
    explicit CCommentMerger(const CStringList* comments);

    // Back to the first entry, with no marker taken.
    void Restart();
    bool HasEntries() const { return m_pos != nullptr; }
    // The comments and definitions that belong after data line n (0: before the first), each
    // ended by a line end; stops at an inline entry, which stays for its line.
    void EmitComments(CString& target, int n);
    // The inline comment of data line n, when it is the next entry, written directly after it.
    void TakeInlineComment(CString& target, int n);
    // Drops every entry that belongs to data lines up to n.
    void SkipComments(int n);
    // The lines numbered from first + 1 on, each followed by its inline comment, a line end and the
    // comments after it; the last line gets no line end when no entry is left. The last number.
    int WriteLines(CString& target, const CStringList* lines, int first);

private:
    const CStringList* m_pComments;
    POSITION m_pos = nullptr;
    int m_nMark = 0;
};
