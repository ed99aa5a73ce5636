#include "logic/picking/DigitalPickingSystem.h"

#include <cstdint>

#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/StringMapObject.h"

KX_IMPLEMENT_SERIAL(CDigitalPickingSystem, CObject, VERSIONABLE_SCHEMA | 1)

CDigitalPickingSystem::~CDigitalPickingSystem() {
    CString key;
    CObject* value = nullptr;
    for (POSITION pos = m_mapObjects.GetStartPosition(); pos;) {
        m_mapObjects.GetNextAssoc(pos, key, value);
        delete value;
    }
    m_mapObjects.RemoveAll();
}

void CDigitalPickingSystem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << int32_t(m_nValue);
    else m_nValue = ReadRecordInt(ar);
    SerializeStringToObMap(ar, m_mapObjects);
}

void CDigitalPickingSystem::ReadAndDrop(CArchive& ar) {
    CDigitalPickingSystem legacy;
    legacy.Serialize(ar);
}
