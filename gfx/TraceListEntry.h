#pragma once
// A trace of an imported drawing: a filled quadrilateral of four corners (owned).
#include <cstdint>

#include "fw/List.h"
#include "fw/Object.h"
#include "gfx/Vertex.h"

class CTraceListEntry : public CObject {
    KX_DECLARE_SERIAL(CTraceListEntry)
public:
    CTraceListEntry() = default;
    ~CTraceListEntry() override;
    CTraceListEntry(const CTraceListEntry&) = delete;
    CTraceListEntry& operator=(const CTraceListEntry&) = delete;

    // int version (2), short colour, the corners. Version 1 holds three colour floats instead of
    // the colour code.
    void Serialize(CArchive& ar) override;

    CListT<CVertex*> m_listVertices{10};
    int16_t m_nColor = 0;
    int m_nVersion = 2;
};
