#pragma once
// A string array that stands in the archive as an object of its own: the old framework's
// serialisable string array (class name "CStringArray", schema 0), written as the array's count
// followed by its texts. Lists of such arrays are saved with the object-list record.
#include "fw/Array.h"
#include "fw/Object.h"

class CStringArrayObject : public CObject {
public:
    CStringArrayObject() = default;
    explicit CStringArrayObject(const CStringArray& texts) { m_texts.Copy(texts); }

    static const CRuntimeClass classCStringArrayObject;
    static const CRuntimeClass* GetThisClass() { return &classCStringArrayObject; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classCStringArrayObject; }
    static CObject* CreateObject() { return new CStringArrayObject; }

    void Serialize(CArchive& ar) override { SerializeStringArray(ar, m_texts); }

    CStringArray m_texts;
};
