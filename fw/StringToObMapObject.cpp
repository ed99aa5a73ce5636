#include "fw/StringToObMapObject.h"

#include "fw/StringMapObject.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CStringToObMapObject::classCStringToObMapObject = {
    "CMapStringToOb", int(sizeof(CStringToObMapObject)), 0, &CStringToObMapObject::CreateObject,
    &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CStringToObMapObject(
    &CStringToObMapObject::classCStringToObMapObject);

// Read entries are entered last first, so that every bucket holds its entries in the order they
// were written and writing the map again gives the same bytes (read into a map of the same table,
// whose buckets hold them newest first, and entered again in its order). What a damaged record
// gave before its end is entered all the same, for the map's owner to find.
void CStringToObMapObject::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SerializeStringToObMap(ar, m_map);
        return;
    }
    CMapStringToOb read;
    read.InitHashTable(m_map.GetHashTableSize());
    auto enter = [this, &read] {
        CString key;
        CObject* value = nullptr;
        for (POSITION p = read.GetStartPosition(); p;) {
            read.GetNextAssoc(p, key, value);
            m_map.SetAt(key, value);
        }
    };
    try {
        SerializeStringToObMap(ar, read);
    } catch (...) {
        enter();
        throw;
    }
    enter();
}
