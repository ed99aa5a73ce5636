#include "logic/picking/DigitalPickingSystem.h"

#include <cstdint>

#include "core/GLElement.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/StringMapObject.h"

KX_IMPLEMENT_SERIAL(CDigitalPickingSystem, CObject, VERSIONABLE_SCHEMA | 1)

CDigitalPickingSystem::~CDigitalPickingSystem() {
    for (CObject* value : m_owned) delete value;
}

void CDigitalPickingSystem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nValue);
        SerializeStringToObMap(ar, m_mapObjects);
        return;
    }
    m_nValue = ReadRecordInt(ar);
    // The map's own form, each value taken as it is read, so that a record that breaks off part
    // way deletes what it took and nothing else.
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 3);
    while (n--) {
        const CString key = ar.ReadString();
        CObject* value = ar.ReadObject(nullptr);
        if (value && !value->IsKindOf(RUNTIME_CLASS(CGLElement)) && ar.ClaimObject(value)) m_owned.push_back(value);
        m_mapObjects.SetAt(key, value);
    }
}

void CDigitalPickingSystem::ReadAndDrop(CArchive& ar) {
    CDigitalPickingSystem legacy;
    legacy.Serialize(ar);
}
