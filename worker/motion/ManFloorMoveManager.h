#pragma once
// CManFloorMoveManager: the floor ways of a worker (which stairway joins which two floors) and
// the planning of a floor change: when the device an instruction works on stands on another floor,
// a "GOTO_FLOOR_THROUGH_STAIRWAY" instruction is queued in front of the instruction.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "worker/motion/ManFloorMoveManagerData.h"

class CArchive;
class CGLElement;
class CMessage;
class CPointListClimbAction;

class CManFloorMoveManager : public CObject {
    KX_DECLARE_SERIAL(CManFloorMoveManager)
public:
    CManFloorMoveManager() = default;
    ~CManFloorMoveManager() override { Clear(); }
    CManFloorMoveManager(const CManFloorMoveManager&) = delete;
    CManFloorMoveManager& operator=(const CManFloorMoveManager&) = delete;

    // int version (1), then the ways as an object list.
    void Serialize(CArchive& ar) override;
    // Removes and deletes every way through the element.
    virtual void RemoveReference(CGLElement* element);

    // Appends a way; nothing without a stairway.
    void AddWay(CGLElement* stairway, int floorA, int floorB);
    void Clear();
    // The stairway of a way between the two floors (either direction) nearest the agent on the
    // floor plane; the first way wins on equal distance.
    CGLElement* FindStairway(CGLElement* agent, int floorA, int floorB);
    // "SET_OTHER_FLOOR_WAY" and "RESET_OTHER_FLOOR_WAY": 1 when the keyword is one of them.
    int HandleCommand(CGLElement* agent, const CString& keyword, CMessage* instruction);
    void SetOtherFloorWay(CGLElement* agent, CMessage* instruction);
    // 1 when the target stands on another floor and a way leads there: the instruction goes back to
    // the head of the queue with a "GOTO_FLOOR_THROUGH_STAIRWAY" instruction in front of it (the
    // queue then owns both). 0 otherwise, the instruction untouched.
    int PlanFloorChange(CGLElement* agent, CGLElement* target, CMessage* instruction, CObList& instructions);

    CListT<CManFloorMoveManagerData*>& GetWays() { return m_listWays; }

private:
    CListT<CManFloorMoveManagerData*> m_listWays{10};
    int m_nVersion = 1;
};

// The start of a "GOTO_FLOOR_THROUGH_STAIRWAY" instruction: the stairway named by "Device" (its name
// to device) fills the climb's points from the agent's floor to the floor "Floor" (1-based; its
// index to floor) and gives the point to walk to first. 1 ready; -1 when no element has that name,
// the floor lies outside the document's floors, the element is no stairway or no route joins the
// two floors.
int PrepareStairwayMove(CGLElement* agent, CMessage* instruction, CString& device, int& floor, float& x, float& y,
                        float& z, CPointListClimbAction& climb);
