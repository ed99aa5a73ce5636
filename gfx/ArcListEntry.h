#pragma once
// An arc (or a circle) of an imported drawing: counter-clockwise from the start to the end angle,
// degrees in [0, 360). A circle runs from 0 to kDXFFullCircleEnd.
#include <bit>
#include <cstdint>

#include "fw/Object.h"
#include "fw/String.h"
#include "gfx/Vertex.h"

// 359.99899 degrees, the end angle of a circle.
inline const float kDXFFullCircleEnd = std::bit_cast<float>(0x43B3FFDFu);

class CArcListEntry : public CObject {
    KX_DECLARE_SERIAL(CArcListEntry)
public:
    // int version (4), start angle, end angle, radius, centre, line type name, int line type,
    // short colour.
    void Serialize(CArchive& ar) override;

    CVertex m_vCenter;
    float m_fRadius = 0.0f, m_fStartAngle = 0.0f, m_fEndAngle = 0.0f;
    int16_t m_nColor = 0;
    CString m_strLineType;
    int m_nLineType = 1;
    int m_nVersion = 4;
};
