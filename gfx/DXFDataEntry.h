#pragma once
// One drawing imported from a DXF file and attached to an element or a floor: the file waiting to
// be read, the show switch, four scale factors and the entity groups (owned).
#include "fw/BlockPool.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "gfx/PolygonListEntry.h"

class CDXFDataEntry : public CObject {
    KX_DECLARE_SERIAL(CDXFDataEntry)
public:
    // Every element holds one: they are kept together with the elements (fw/BlockPool.h), so that
    // reading a large model does not make each one on the ordinary heap.
    KX_POOLED_ALLOCATION()

    CDXFDataEntry() = default;
    ~CDXFDataEntry() override;
    CDXFDataEntry(const CDXFDataEntry&) = delete;
    CDXFDataEntry& operator=(const CDXFDataEntry&) = delete;

    // int version (1), int show, four float scales, file name, the group list. Reading ignores the
    // version; the groups read are appended to those held.
    void Serialize(CArchive& ar) override;
    // Version 1, no file, switched off, scales 1.0, no groups.
    void Reset();
    void DeleteGroups();
    // True while the drawing is switched on.
    bool HasDrawing() const { return m_bShow != 0; }

    CString m_strFileName;
    int m_bShow = 0;
    int m_bShowBefore = 0;
    float m_fScale1 = 1.0f, m_fScale2 = 1.0f, m_fScale3 = 1.0f, m_fScale4 = 1.0f;
    CListT<CPolygonListEntry*> m_listGroups{10};
    int m_nVersion = 1;
};
