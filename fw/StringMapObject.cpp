/*
 * Writes and reads string-keyed maps as a count followed by that many key and value pairs, the
 * loading branches taking the fields in the order the storing branches put them. The two free
 * functions work on a map the caller supplies; CStringMapObject::Serialize hands its own map to
 * the first. Loading does not clear the map: entries already there stay unless a key read from the
 * archive replaces their value.
 */
#include "fw/StringMapObject.h"

CObject* CStringMapObject::CreateObject() { return new CStringMapObject; }
const CRuntimeClass CStringMapObject::classCStringMapObject = {
    "CMapStringToString", int(sizeof(CStringMapObject)), 0, CStringMapObject::CreateObject,
    &CObject::classCObject};
const CRuntimeClass* CStringMapObject::GetRuntimeClass() const { return RUNTIME_CLASS(CStringMapObject); }
static const kx_detail::ClassRegistrar kx_registrar_CStringMapObject(RUNTIME_CLASS(CStringMapObject));

void CStringMapObject::Serialize(CArchive& ar) {
    if (m_pMap) {
        SerializeStringToStringMap(ar, *m_pMap);
    } else if (ar.IsStoring()) {
        ar.WriteCount(0);
    } else {
        // The record is still read to its end, so that the archive stands at whatever follows it.
        CMapStringToString discarded;
        SerializeStringToStringMap(ar, discarded);
    }
}

void SerializeStringToStringMap(CArchive& ar, CMapStringToString& map) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(map.GetCount()));
        CString key, value;
        for (POSITION p = map.GetStartPosition(); p;) {
            map.GetNextAssoc(p, key, value);
            ar << key << value;
        }
    } else {
        uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 2);
        while (n--) {
            CString key = ar.ReadString();
            CString value = ar.ReadString();
            // A repeated key keeps the last value read, so the map can end with fewer than n
            // entries.
            map.SetAt(key, value);
        }
    }
}

void SerializeStringToObMap(CArchive& ar, CMapStringToOb& map, const CRuntimeClass* expected) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(map.GetCount()));
        CString key;
        CObject* value = nullptr;
        for (POSITION p = map.GetStartPosition(); p;) {
            map.GetNextAssoc(p, key, value);
            ar << key;
            ar.WriteObject(value);
        }
    } else {
        uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 3);
        while (n--) {
            CString key = ar.ReadString();
            map.SetAt(key, ar.ReadObject(expected));
        }
    }
}
