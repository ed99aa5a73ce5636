#pragma once
// A string list that stands in the archive as an object of its own: the old framework's
// serialisable string list (class name "CStringList", schema 0), written as the list's count
// followed by its texts.
#include "fw/List.h"
#include "fw/Object.h"

class CStringListObject : public CObject {
public:
    CStringListObject() = default;

    static const CRuntimeClass classCStringListObject;
    static const CRuntimeClass* GetThisClass() { return &classCStringListObject; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classCStringListObject; }
    static CObject* CreateObject() { return new CStringListObject; }

    void Serialize(CArchive& ar) override { SerializeStringList(ar, m_texts); }

    CStringList m_texts{10};
};
