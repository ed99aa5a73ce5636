/*
 * Turns an error number into its system text at construction, so that a later change of errno
 * leaves GetText and Show unaffected.
 */
#include "fw/SystemErrorText.h"

#include <cerrno>
#include <cstring>

#include "fw/ui/UiHost.h"

CSystemErrorText::CSystemErrorText(int code, const char* message) : m_strMessage(message ? message : "") {
    if (code == 0) code = errno;
    m_strSystemText = std::strerror(code);
}

CString CSystemErrorText::GetText() const {
    return m_strMessage.IsEmpty() ? m_strSystemText : m_strMessage + "\n\n" + m_strSystemText;
}

int CSystemErrorText::Show(UINT style) { return UiMessageBox(GetText(), style); }
