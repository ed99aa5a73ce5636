#include "core/Message.h"

KX_IMPLEMENT_SERIAL(CMessage, CObject, 2 | VERSIONABLE_SCHEMA)

CString CMessage::GetCommand() {
    return m_strCommand;
}

CString CMessage::GetString(CString name) {
    CString value;
    m_mapParameters.Lookup(name, value);
    return value;
}

void CMessage::SetCommand(CString text) {
    m_strCommand = text;
}

void CMessage::SetString(CString name, CString text) {
    m_mapParameters.SetAt(name, text);
}
