/*
 * Saves and loads one floor way as a version, two floor indices and a reference to its stairway;
 * both branches must keep the same order of fields.
 */
#include "worker/motion/ManFloorMoveManagerData.h"

#include "core/GLElement.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CManFloorMoveManagerData, CObject, VERSIONABLE_SCHEMA | 1)

void CManFloorMoveManagerData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_nFloorA) << int32_t(m_nFloorB);
        ar.WriteObject(m_pStairway);
        return;
    }
    int32_t version = 0, a = 0, b = 0;
    ar >> version >> a >> b;
    m_nFloorA = a;
    m_nFloorB = b;
    m_pStairway = static_cast<CGLElement*>(ar.ReadObject(RUNTIME_CLASS(CGLElement)));
}
