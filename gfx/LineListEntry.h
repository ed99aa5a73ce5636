#pragma once
// A line of an imported drawing.
#include <cstdint>

#include "fw/Object.h"
#include "fw/String.h"
#include "gfx/Vertex.h"

class CLineListEntry : public CObject {
    KX_DECLARE_SERIAL(CLineListEntry)
public:
    // int version (4), start, end, line type name, int line type, short colour.
    void Serialize(CArchive& ar) override;

    CVertex m_vStart, m_vEnd;
    int16_t m_nColor = 0;
    CString m_strLineType;
    int m_nLineType = 1;
    int m_nVersion = 4;
};
