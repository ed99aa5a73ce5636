#pragma once
// A polyline of an imported drawing: its vertices (owned), drawn as a closed loop.
#include <cstdint>

#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "gfx/Vertex.h"

class CPolylineListEntry : public CObject {
    KX_DECLARE_SERIAL(CPolylineListEntry)
public:
    CPolylineListEntry() = default;
    ~CPolylineListEntry() override;
    CPolylineListEntry(const CPolylineListEntry&) = delete;
    CPolylineListEntry& operator=(const CPolylineListEntry&) = delete;

    // int version (4), the vertex list, line type name, int line type, short colour.
    void Serialize(CArchive& ar) override;

    CListT<CVertex*> m_listVertices{10};
    int16_t m_nColor = 0;
    CString m_strLineType;
    int m_nLineType = 1;
    int m_nVersion = 4;
};
