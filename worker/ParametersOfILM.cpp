/*
 * Saves, loads and frees the script variables; each entry belongs to the list, and its attached
 * object is freed along with it.
 */
#include "worker/ParametersOfILM.h"

#include "core/doc/KorvexDoc.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CVarnameToTypeAndValue, CObject, 1)
KX_IMPLEMENT_SERIAL(CParametersOfILM, CDocumentData, 1)

void CVarnameToTypeAndValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_strValue;
        ar.WriteObject(m_pObject);
        return;
    }
    ar >> m_strName >> m_strValue;
    CObject* object = ar.ReadObject(nullptr);
    // Clear frees the object of every entry, so one object shared by two entries would be deleted
    // twice.
    if (object && !ar.ClaimObject(object)) CArchive::Throw(CArchiveException::badIndex, "variable object owned twice");
    m_pObject = object;
}

void CParametersOfILM::Serialize(CArchive& ar) { SerializeOwnedObList(ar, m_listVariables); }

void CParametersOfILM::Clear() {
    while (!m_listVariables.IsEmpty()) {
        CVarnameToTypeAndValue* entry = m_listVariables.RemoveHead();
        if (entry) {
            // Called from the destructor, this reaches this class's FreeObject, not an override in
            // a derived class.
            FreeObject(entry->m_pObject);
            entry->m_pObject = nullptr;
        }
        delete entry;
    }
}

CParametersOfILM* CKorvexDoc::GetParametersOfILM() const { return static_cast<CParametersOfILM*>(m_pParametersOfILM); }
