#pragma once
// One group of an imported drawing's entities (the entities between two end-of-sequence markers
// of the file), each kind in a list of its own; the group owns its entities.
#include "fw/List.h"
#include "fw/Object.h"
#include "gfx/3DFaceListEntry.h"
#include "gfx/ArcListEntry.h"
#include "gfx/EllipseListEntry.h"
#include "gfx/LineListEntry.h"
#include "gfx/PolylineListEntry.h"
#include "gfx/TraceListEntry.h"

class CPolygonListEntry : public CObject {
    KX_DECLARE_SERIAL(CPolygonListEntry)
public:
    CPolygonListEntry() = default;
    ~CPolygonListEntry() override;
    CPolygonListEntry(const CPolygonListEntry&) = delete;
    CPolygonListEntry& operator=(const CPolygonListEntry&) = delete;

    // int version (2), traces, ellipses, 3D faces, arcs, lines, polylines; version 1 has no
    // traces and ellipses.
    void Serialize(CArchive& ar) override;
    bool IsEmpty() const;

    CListT<CLineListEntry*> m_listLines{10};
    CListT<CPolylineListEntry*> m_listPolylines{10};
    CListT<C3DFaceListEntry*> m_list3DFaces{10};
    CListT<CArcListEntry*> m_listArcs{10};  // arcs and circles
    CListT<CTraceListEntry*> m_listTraces{10};
    CListT<CEllipseListEntry*> m_listEllipses{10};
    int m_nVersion = 2;
};
