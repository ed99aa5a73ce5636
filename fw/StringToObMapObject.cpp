#include "fw/StringToObMapObject.h"

#include "fw/MapWrittenOrder.h"
#include "fw/StringMapObject.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CStringToObMapObject::classCStringToObMapObject = {
    "CMapStringToOb", int(sizeof(CStringToObMapObject)), 0, &CStringToObMapObject::CreateObject,
    &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CStringToObMapObject(
    &CStringToObMapObject::classCStringToObMapObject);

// The read entries are entered again in written order, so that writing the map again gives the
// same bytes. What a damaged record gave before its end is entered all the same, for the map's
// owner to find.
void CStringToObMapObject::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SerializeStringToObMap(ar, m_map);
        return;
    }
    try {
        SerializeStringToObMap(ar, m_map);
    } catch (...) {
        EnterInWrittenOrder(m_map);
        throw;
    }
    EnterInWrittenOrder(m_map);
}
