/*
 * Stores and loads an entry; both branches must keep the same order, value first, then cargo.
 */
#include "core/doc/FloatPtrCargo.h"

#include "core/GLElement.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CFloatPtrCargo, CObject, VERSIONABLE_SCHEMA | 1)

void CFloatPtrCargo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dValue;
        ar.WriteObject(m_pCargo);
    } else {
        ar >> m_dValue;
        m_pCargo = ar.ReadObjectOf<CGLElement>();
    }
}
