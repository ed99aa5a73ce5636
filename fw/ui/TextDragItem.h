#pragma once
// CTextDragItem: a text dragged to other windows as plain text. Its data is the text and its
// terminating NUL; an empty text has no data.
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

class CArchive;
class CDialog;

class CTextDragItem {
public:
    explicit CTextDragItem(const CString& text) : m_strText(text) {}

    const CString& GetText() const { return m_strText; }
    // The plain-text data: the text and its NUL; empty for an empty text.
    std::vector<char> GetData() const;
    // Drags the text from the click (x, y) in a control of the dialog through its host, allowing
    // the effects given; answers the drop's effect (none without data or a host's drop).
    UINT DoDragDrop(CDialog& dialog, int x, int y, UINT allowedEffects) const;
    // Storing writes the text (system code page) and its NUL; loading reads one line: the bytes
    // up to a line feed (a carriage return before it and a NUL end are dropped) or the end.
    void Serialize(CArchive& ar);

private:
    CString m_strText;
};
