#pragma once
// An object list that stands in the archive as an object of its own: the old framework's
// serialisable object list (class name "CObList", schema 0), written as the list's count followed
// by each object. Like that list it does not own what it holds: whoever fills it deletes the
// objects.
#include "fw/List.h"
#include "fw/Object.h"

class CObListObject : public CObject {
public:
    CObListObject() = default;

    static const CRuntimeClass classCObListObject;
    static const CRuntimeClass* GetThisClass() { return &classCObListObject; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classCObListObject; }
    static CObject* CreateObject() { return new CObListObject; }

    void Serialize(CArchive& ar) override;

    CObList m_objects{10};
};
