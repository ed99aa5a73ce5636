#include "fw/StringToObMapObject.h"

#include "fw/StringMapObject.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CStringToObMapObject::classCStringToObMapObject = {
    "CMapStringToOb", int(sizeof(CStringToObMapObject)), 0, &CStringToObMapObject::CreateObject,
    &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CStringToObMapObject(
    &CStringToObMapObject::classCStringToObMapObject);

void CStringToObMapObject::Serialize(CArchive& ar) { SerializeStringToObMap(ar, m_map); }
