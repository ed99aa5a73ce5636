#pragma once
// An object array that stands in the archive as an object of its own: the old framework's
// serialisable object array (class name "CObArray", schema 0), written as the count followed by
// each object reference. Like that array it does not own what it holds.
#include "fw/Array.h"
#include "fw/Object.h"

class CObArrayObject : public CObject {
public:
    CObArrayObject() = default;

    static const CRuntimeClass classCObArrayObject;
    static const CRuntimeClass* GetThisClass() { return &classCObArrayObject; }
    const CRuntimeClass* GetRuntimeClass() const override { return &classCObArrayObject; }
    static CObject* CreateObject() { return new CObArrayObject; }

    // Null entries are kept both ways.
    void Serialize(CArchive& ar) override;
    // An array whose read fails part way hands the objects it read so far to the active taker of
    // failed reads (CObListObject::FailedReadTaker), if any; without one it drops them.
    void ForgetFailedRead() override;

    CObArray m_objects;
};
