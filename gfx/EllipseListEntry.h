#pragma once
// An ellipse (or an elliptic arc) of an imported drawing: the major axis's end point relative to
// the centre, the ratio of minor to major axis, start and end in degrees in [0, 360).
#include <cstdint>

#include "fw/Object.h"
#include "fw/String.h"
#include "gfx/Vertex.h"

class CEllipseListEntry : public CObject {
    KX_DECLARE_SERIAL(CEllipseListEntry)
public:
    // int version (4), start angle, end angle, ratio, centre, major axis, line type name, int line
    // type, short colour.
    void Serialize(CArchive& ar) override;

    CVertex m_vCenter, m_vMajorAxis;
    float m_fRatio = 0.0f, m_fStartAngle = 0.0f, m_fEndAngle = 0.0f;
    int16_t m_nColor = 0;
    CString m_strLineType;
    int m_nLineType = 1;
    int m_nVersion = 4;
};
