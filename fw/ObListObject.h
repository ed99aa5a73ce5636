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
    // A list whose read fails part way hands the objects it read so far to the taker that is
    // active, if any; without one it drops them, as it owns none of them.
    void ForgetFailedRead() override;

    // While a taker lives it is the active one (takers nest): the reader that would own the
    // objects of a list after its read takes those of a list whose read failed, to free what no
    // other owner of the archive took.
    class FailedReadTaker {
    public:
        FailedReadTaker();
        ~FailedReadTaker();
        FailedReadTaker(const FailedReadTaker&) = delete;
        FailedReadTaker& operator=(const FailedReadTaker&) = delete;
        // Hands an object a failed read leaves behind to the active taker; without one it stays
        // nobody's, as before.
        static void Take(CObject* obj);
        CObList m_objects{10};

    private:
        FailedReadTaker* m_pPrevious;
    };

    CObList m_objects{10};

    // Deletes the objects of the kind given that the reading archive lets the caller take (those
    // no other owner of the archive took) and empties the list: what a reader that owns none of a
    // list's objects does with the list of a read that failed.
    static void DeleteUntaken(CArchive& ar, CObList& objects, const CRuntimeClass* kind);
};
