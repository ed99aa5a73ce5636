/*
 * Keeps a worker's floor ways and turns a change of floor into an instruction and a climb.
 * HandleCommand fills or empties the list of ways from instructions; PlanFloorChange picks the
 * nearest stairway between the two floors and queues a stairway instruction ahead of the one that
 * needed it. PrepareStairwayMove later reads such an instruction and fills the climb's points.
 * Instructions carry floors counted from 1, everything else here counts from 0.
 */
#include "worker/motion/ManFloorMoveManager.h"

#include <cmath>

#include "core/GLElement.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "worker/motion/AgentGroup.h"
#include "worker/motion/GLStraightStairway.h"
#include "worker/motion/PointListClimbAction.h"
#include "worker/motion/XYZPointForClimb.h"

KX_IMPLEMENT_SERIAL(CManFloorMoveManager, CObject, VERSIONABLE_SCHEMA | 1)

void CManFloorMoveManager::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        SerializeObList(ar, m_listWays);
        return;
    }
    int32_t version = 0;
    ar >> version;
    // The ways held so far are deleted first, so that loading replaces them instead of adding to
    // them.
    Clear();
    SerializeOwnedObList(ar, m_listWays);
}

void CManFloorMoveManager::RemoveReference(CGLElement* element) {
    for (POSITION p = m_listWays.GetHeadPosition(); p;) {
        POSITION at = p;
        // GetNext moves p on before the way at the old position is removed, so the loop survives
        // the removal.
        CManFloorMoveManagerData* way = m_listWays.GetNext(p);
        if (way->m_pStairway == element) {
            m_listWays.RemoveAt(at);
            delete way;
        }
    }
}

void CManFloorMoveManager::AddWay(CGLElement* stairway, int floorA, int floorB) {
    if (stairway) m_listWays.AddTail(new CManFloorMoveManagerData(floorA, floorB, stairway));
}

void CManFloorMoveManager::Clear() {
    while (!m_listWays.IsEmpty()) delete m_listWays.RemoveHead();
}

CGLElement* CManFloorMoveManager::FindStairway(CGLElement* agent, int floorA, int floorB) {
    float ax = 0, ay = 0, az = 0;
    agent->GetWorldPosition(&ax, &ay, &az);
    CGLElement* best = nullptr;
    float bestDistance = 0.0f;
    for (CManFloorMoveManagerData* way : m_listWays) {
        const bool joins = (way->m_nFloorA == floorA && way->m_nFloorB == floorB) ||
                           (way->m_nFloorA == floorB && way->m_nFloorB == floorA);
        if (!joins || !way->m_pStairway) continue;
        float sx = 0, sy = 0, sz = 0;
        way->m_pStairway->GetWorldPosition(&sx, &sy, &sz);
        // Height is left out: a stairway 3 away in x and 4 in z counts as 5, whatever the floor
        // heights.
        const float d = std::sqrt((sx - ax) * (sx - ax) + (sz - az) * (sz - az));
        if (!best || d < bestDistance) {
            best = way->m_pStairway;
            bestDistance = d;
        }
    }
    return best;
}

int CManFloorMoveManager::HandleCommand(CGLElement* agent, const CString& keyword, CMessage* instruction) {
    if (keyword == "SET_OTHER_FLOOR_WAY") {
        SetOtherFloorWay(agent, instruction);
        return 1;
    }
    if (keyword == "RESET_OTHER_FLOOR_WAY") {
        Clear();
        return 1;
    }
    return 0;
}

void CManFloorMoveManager::SetOtherFloorWay(CGLElement* agent, CMessage* instruction) {
    CKorvexDoc* doc = agent ? agent->GetDocument() : nullptr;
    if (!doc || !instruction) return;
    CGLElement* stairway = doc->FindElementByName(instruction->GetString("Device"));
    if (!stairway) return;
    // The instruction counts floors from 1 and the way from 0: "FromFloor" 1 is stored as 0.
    AddWay(stairway, instruction->GetInt("FromFloor") - 1, instruction->GetInt("ToFloor") - 1);
    agent->AddToLinkList1(stairway);
    stairway->AddToLinkList2(agent);
}

int CManFloorMoveManager::PlanFloorChange(CGLElement* agent, CGLElement* target, CMessage* instruction,
                                          CObList& instructions) {
    if (!agent || !target) return 0;
    const int from = agent->GetFloor(), to = target->GetFloor();
    if (from == to) return 0;
    CGLElement* stairway = FindStairway(agent, from, to);
    if (!stairway) return 0;
    auto* change = new CMessage;
    change->SetCommand("GOTO_FLOOR_THROUGH_STAIRWAY");
    change->SetSender(agent->GetName());
    change->SetString("Device", stairway->GetName());
    // Written one higher, as PrepareStairwayMove subtracts one again: floor index 2 travels as 3.
    change->SetInt("Floor", to + 1);
    // Both go in at the head, so the one added last comes out first; swapping these two lines
    // would run the instruction before the floor change.
    if (instruction) instructions.AddHead(instruction);
    instructions.AddHead(change);
    return 1;
}

int PrepareStairwayMove(CGLElement* agent, CMessage* instruction, CString& device, int& floor, float& x, float& y,
                        float& z, CPointListClimbAction& climb) {
    CKorvexDoc* doc = agent ? agent->GetDocument() : nullptr;
    if (!doc || !instruction) return -1;
    // device and floor are written as soon as they are known, so they may be changed even when -1
    // comes back.
    device = instruction->GetString("Device");
    CGLElement* element = doc->FindElementByName(device);
    if (!element) return -1;
    floor = instruction->GetInt("Floor") - 1;
    if (floor < 0 || floor >= doc->GetFloorCount()) return -1;
    auto* stairway = DynamicDownCast<CGLStraightStairway>(element);
    if (!stairway) return -1;
    // Emptied only after the checks above, so an instruction rejected by them leaves the climb as
    // it was; a missing route leaves it without its old points.
    climb.Clear();
    if (!stairway->GetClimbRoute(agent->GetFloor(), floor, climb.GetPoints(), agent->GetSpeed(), &x, &y, &z))
        return -1;
    // An agent that keeps its coordinates in its group's frame climbs in that frame; the point it
    // walks to first stays in world terms (the walk converts it).
    if (CGLElement* group = FrameGroup(agent)) {
        for (CXYZPointForClimb* point : climb.GetPoints()) {
            CVect3f p(point->m_dX, point->m_dY, point->m_dZ);
            group->WorldPointToLocal(p);
            point->m_dX = p.x;
            point->m_dY = p.y;
            point->m_dZ = p.z;
        }
    }
    return 1;
}
