#pragma once
// Message object that devices, scripts and outside hosts exchange: a command word and named
// string parameters.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CMessage : public CObject {
    KX_DECLARE_SERIAL(CMessage)
public:
    CMessage() = default;

    virtual CString GetCommand();
    virtual CString GetString(CString name);   // "" when the parameter is missing
    virtual void SetCommand(CString text);
    virtual void SetString(CString name, CString text);

private:
    CString m_strCommand;
    CMapStringToString m_mapParameters;
};
