#pragma once
// A 16-bit value array that stands in the archive as an object of its own: the old framework's
// serialisable array (class name "CWordArray", schema 0), written as the count followed by the
// values.
#include "fw/Array.h"
#include "fw/Object.h"

class CWordArrayObject : public CObject {
public:
    CWordArrayObject() = default;

    static const CRuntimeClass classCWordArrayObject;
    static const CRuntimeClass* GetThisClass() { return &classCWordArrayObject; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classCWordArrayObject; }
    static CObject* CreateObject() { return new CWordArrayObject; }

    void Serialize(CArchive& ar) override { SerializeValueArray(ar, m_values); }

    CWordArray m_values;
};
