#pragma once
// One control link of an element: the connection name under which it was made and the element.
#include "fw/Object.h"
#include "fw/String.h"

class CGLElement;

class CLinkInfo : public CObject {
    KX_DECLARE_SERIAL(CLinkInfo)
public:
    CLinkInfo() = default;
    CLinkInfo(const CString& name, CGLElement* element) : m_strConnectionName(name), m_pElement(element) {}

    // The connection name as a text, then the element as an object reference.
    void Serialize(CArchive& ar) override;

    CString m_strConnectionName;
    CGLElement* m_pElement = nullptr;
};
