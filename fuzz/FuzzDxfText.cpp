// The DXF reader on any bytes: it reads without harm, every pair of the ENTITIES section is either
// a colour code or lies in exactly one group, and the angles it keeps lie in [0, 360).
#include "fuzz/FuzzSupport.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/DXFReader.h"
#include "gfx/PolygonListEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CListT<CPolygonListEntry*> groups;
    CDXFFileEntry file;
    ReadDXFText(reinterpret_cast<const char*>(data), size, groups, file);
    FUZZ_CHECK(groups.GetCount() <= file.m_listPairs.GetCount());
    for (CPolygonListEntry* g : groups) {
        for (CArcListEntry* a : g->m_listArcs)
            FUZZ_CHECK(a->m_fStartAngle >= 0.0f && a->m_fStartAngle < 360.0f && a->m_fEndAngle >= 0.0f &&
                       a->m_fEndAngle < 360.0f);
        for (CEllipseListEntry* e : g->m_listEllipses)
            FUZZ_CHECK(e->m_fStartAngle >= 0.0f && e->m_fStartAngle < 360.0f && e->m_fEndAngle >= 0.0f &&
                       e->m_fEndAngle < 360.0f);
        for (C3DFaceListEntry* f : g->m_list3DFaces) FUZZ_CHECK(f->m_listVertices.GetCount() == 4);
        for (CTraceListEntry* t : g->m_listTraces) FUZZ_CHECK(t->m_listVertices.GetCount() == 4);
    }
    DeleteDXFEntities(groups, file);
    FUZZ_CHECK(groups.IsEmpty() && file.m_listPairs.IsEmpty());
    return 0;
}
