#pragma once
// CPointListClimbAction: moves an agent through a list of 3D points, each with its own
// horizontal and vertical speed (a stairway builds the list for a worker changing floors). The
// action owns its points; the point being climbed to is the current point.
#include "fw/List.h"
#include "fw/Object.h"
#include "worker/motion/XYZPointForClimb.h"
#include "worker/motion/YRotateAction.h"

class CArchive;
class CGLElement;

class CPointListClimbAction : public CObject {
    KX_DECLARE_SERIAL(CPointListClimbAction)
public:
    CPointListClimbAction() = default;
    ~CPointListClimbAction() override { Clear(); }
    CPointListClimbAction(const CPointListClimbAction&) = delete;
    CPointListClimbAction& operator=(const CPointListClimbAction&) = delete;

    // int version (1), the current point (object reference, may be null), the turn action, the
    // points as an object list.
    void Serialize(CArchive& ar) override;

    // Deletes the current point and every listed point.
    void Clear();
    // 1 when no point is left, 0 when the time ran out; the time left is updated in place.
    int Advance(CGLElement* agent, float& time);
    // The next listed point becomes the current one and the turn is aimed at it; 0 when none.
    int NextPoint(float fallback, float x, float z);

    CListT<CXYZPointForClimb*>& GetPoints() { return m_listPoints; }
    CXYZPointForClimb* GetCurrentPoint() const { return m_pCurrentPoint; }
    CYRotateAction& GetTurnAction() { return m_turnAction; }

private:
    int StepToPoint(CGLElement* agent, float& time);

    CXYZPointForClimb* m_pCurrentPoint = nullptr;
    CYRotateAction m_turnAction;
    CListT<CXYZPointForClimb*> m_listPoints{10};
    int m_nVersion = 1;
};
