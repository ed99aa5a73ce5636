#pragma once
// A string-to-object map that stands in the archive as an object of its own: the old framework's
// serialisable map (class name "CMapStringToOb", schema 0), written as the count followed by each
// key and object reference in the map's order. Like that map it does not own what it holds.
#include "fw/Object.h"
#include "fw/StringMap.h"

class CStringToObMapObject : public CObject {
public:
    CStringToObMapObject() = default;

    static const CRuntimeClass classCStringToObMapObject;
    static const CRuntimeClass* GetThisClass() { return &classCStringToObMapObject; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classCStringToObMapObject; }
    static CObject* CreateObject() { return new CStringToObMapObject; }

    void Serialize(CArchive& ar) override;

    CMapStringToOb m_map{10};
};
