#pragma once
// A 3D face of an imported drawing: four corners (owned; a triangle repeats its third corner).
#include <cstdint>

#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "gfx/Vertex.h"

class C3DFaceListEntry : public CObject {
    KX_DECLARE_SERIAL(C3DFaceListEntry)
public:
    C3DFaceListEntry() = default;
    ~C3DFaceListEntry() override;
    C3DFaceListEntry(const C3DFaceListEntry&) = delete;
    C3DFaceListEntry& operator=(const C3DFaceListEntry&) = delete;

    // int version (2), int reserved, string extra 2, string extra 1, short colour, the corners.
    // Version 1 holds three colour floats after extra 2 and no colour code.
    void Serialize(CArchive& ar) override;

    CListT<CVertex*> m_listVertices{10};
    int16_t m_nColor = 0;
    CString m_strExtra1, m_strExtra2;
    int m_nReserved = 0;
    int m_nVersion = 2;
};
