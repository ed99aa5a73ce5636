#pragma once
// CXYZPointForClimb: one point of a climb, with the horizontal and vertical speeds at which the
// agent moves to it.
#include "fw/Object.h"

class CArchive;

class CXYZPointForClimb : public CObject {
    KX_DECLARE_SERIAL(CXYZPointForClimb)
public:
    CXYZPointForClimb() = default;
    CXYZPointForClimb(double x, double y, double z, double horizontalSpeed, double verticalSpeed)
        : m_dX(x), m_dY(y), m_dZ(z), m_dHorizontalSpeed(horizontalSpeed), m_dVerticalSpeed(verticalSpeed) {}

    // int version (1), then x, y, z, horizontal speed, vertical speed as doubles.
    void Serialize(CArchive& ar) override;

    double m_dX = 0, m_dY = 0, m_dZ = 0;
    double m_dHorizontalSpeed = 0, m_dVerticalSpeed = 0;
    int m_nVersion = 1;
};
