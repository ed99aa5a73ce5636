#pragma once
// CManFloorMoveManagerData: one floor way of a worker, the stairway that joins two floors (0-based)
// in both directions. The stairway is not owned.
#include "fw/Object.h"

class CArchive;
class CGLElement;

class CManFloorMoveManagerData : public CObject {
    KX_DECLARE_SERIAL(CManFloorMoveManagerData)
public:
    CManFloorMoveManagerData() = default;
    CManFloorMoveManagerData(int floorA, int floorB, CGLElement* stairway)
        : m_nFloorA(floorA), m_nFloorB(floorB), m_pStairway(stairway) {}

    // int version (1), int floor a, int floor b, the stairway as an element reference.
    void Serialize(CArchive& ar) override;

    int m_nFloorA = 0;
    int m_nFloorB = 0;
    CGLElement* m_pStairway = nullptr;
    int m_nVersion = 1;
};
