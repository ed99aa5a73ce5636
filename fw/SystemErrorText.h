#pragma once
// CSystemErrorText: a system error code as a message box text, with the caller's message in
// front ("<message>\n\n<system text>", or the system text alone).
#include "fw/String.h"
#include "fw/Types.h"

class CSystemErrorText {
public:
    // Code 0: the calling thread's last error (errno).
    explicit CSystemErrorText(int code = 0, const char* message = nullptr);
    const CString& GetMessage() const { return m_strMessage; }
    const CString& GetSystemText() const { return m_strSystemText; }
    CString GetText() const;
    // A message box of the text with the given style; its answer.
    int Show(UINT style);

private:
    CString m_strMessage;
    CString m_strSystemText;
};
