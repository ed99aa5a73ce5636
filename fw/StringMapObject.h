#pragma once
// The string-keyed maps in the archive, as the old framework wrote them: the count, then per entry
// (in the map's iteration order) the key text and the value (a text, or an object reference).
// CStringMapObject is the serialisable object form of a text-to-text map; it carries the old
// framework's class name "CMapStringToString" (schema 0) in the archive.
#include "fw/Archive.h"
#include "fw/StringMap.h"

void SerializeStringToStringMap(CArchive& ar, CMapStringToString& map);
// Values are read as objects of class expected (or derived); null values are kept.
void SerializeStringToObMap(CArchive& ar, CMapStringToOb& map, const CRuntimeClass* expected = nullptr);

class CStringMapObject : public CObject {
    KX_DECLARE_SERIAL(CStringMapObject)
public:
    CStringMapObject() : m_pMap(new CMapStringToString), m_bOwned(true) {}
    // Writes a map that someone else owns.
    explicit CStringMapObject(CMapStringToString* borrowed) : m_pMap(borrowed), m_bOwned(false) {}
    ~CStringMapObject() override {
        if (m_bOwned) delete m_pMap;
    }
    CStringMapObject(const CStringMapObject&) = delete;
    CStringMapObject& operator=(const CStringMapObject&) = delete;

    // An object without a map (given away) writes an empty map.
    void Serialize(CArchive& ar) override;
    CMapStringToString* GetMap() { return m_pMap; }
    // Hands the map read over to the caller; the object keeps none afterwards.
    CMapStringToString* ReleaseMap() {
        CMapStringToString* map = m_bOwned ? m_pMap : nullptr;
        m_pMap = nullptr;
        m_bOwned = false;
        return map;
    }

private:
    CMapStringToString* m_pMap;
    bool m_bOwned;
};
