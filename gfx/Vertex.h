#pragma once
// A point of an imported drawing, in the drawing's own units. Lines, arcs and ellipses embed it
// (written without a class header); polylines, faces and traces keep lists of them.
#include "fw/Object.h"

class CVertex : public CObject {
    KX_DECLARE_SERIAL(CVertex)
public:
    CVertex() = default;
    CVertex(float x, float y, float z) : m_fX(x), m_fY(y), m_fZ(z) {}

    // int version (1), float x, y, z; the version read is ignored.
    void Serialize(CArchive& ar) override;

    float m_fX = 0.0f, m_fY = 0.0f, m_fZ = 0.0f;
    int m_nVersion = 1;
};
