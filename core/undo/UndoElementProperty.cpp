#include "core/undo/UndoElementProperty.h"

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"

KX_IMPLEMENT_DYNAMIC(CUndoElementProperty, CUndoElementCommand)

CUndoElementProperty::CUndoElementProperty(CGLElement* element)
    : CUndoElementCommand(element),
      m_strName(element->GetName()),
      m_strSubName(element->GetSubName()),
      m_bLocked(element->IsLocked()) {
    m_nState = 1;
}

CString CUndoElementProperty::GetName() {
    CString text;
    if (m_strName != m_pElement->GetName()) text = "RENAME";
    if ((m_bLocked != 0) != (m_pElement->IsLocked() != 0)) {
        if (!text.IsEmpty()) text += ",";
        text += (m_pElement->IsLocked() != 0) == (m_nState != 0) ? "LOCK" : "UNLOCK";
    }
    return text;
}

int CUndoElementProperty::Swap() {
    CString name = m_pElement->GetName();
    CString subName = m_pElement->GetSubName();
    int locked = m_pElement->IsLocked();
    m_pElement->SetDeviceNameEx(m_strName, FALSE);
    m_pElement->SetSubName(m_strSubName);
    m_pElement->SetLocked(m_bLocked);
    if (name != m_strName)
        if (CKorvexDoc* doc = m_pElement->GetDocument()) doc->NotifyElementRenamed(name);
    m_strName = name;
    m_strSubName = subName;
    m_bLocked = locked;
    Deselect();
    return 1;
}
