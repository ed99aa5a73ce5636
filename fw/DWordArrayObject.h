#pragma once
// A 32-bit value array that stands in the archive as an object of its own: the old framework's
// serialisable array (class name "CDWordArray", schema 0), written as the count followed by the
// values.
#include "fw/Array.h"
#include "fw/Object.h"

class CDWordArrayObject : public CObject {
public:
    CDWordArrayObject() = default;

    static const CRuntimeClass classCDWordArrayObject;
    static const CRuntimeClass* GetThisClass() { return &classCDWordArrayObject; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDWordArrayObject; }
    static CObject* CreateObject() { return new CDWordArrayObject; }

    void Serialize(CArchive& ar) override { SerializeValueArray(ar, m_values); }

    CDWordArray m_values;
};
