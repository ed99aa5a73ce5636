#pragma once
// One drawing attached to an element or a floor: the file waiting to be read, the show switch,
// four scale factors and the drawing's entity groups (owned). Only what the loads need of it is
// here so far: its model-file record and whether it holds a drawing.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CDXFDataEntry : public CObject {
    KX_DECLARE_SERIAL(CDXFDataEntry)
public:
    CDXFDataEntry() = default;
    ~CDXFDataEntry() override;
    CDXFDataEntry(const CDXFDataEntry&) = delete;
    CDXFDataEntry& operator=(const CDXFDataEntry&) = delete;

    // int version, int show switch, four float scales, the file name, the group list.
    void Serialize(CArchive& ar) override;
    // True while the drawing is switched on.
    bool HasDrawing() const { return m_bShow != 0; }

    CString m_strFileName;
    int m_bShow = 0;
    int m_bShowBefore = 0;  // not stored
    float m_fScale1 = 1.0f, m_fScale2 = 1.0f, m_fScale3 = 1.0f, m_fScale4 = 1.0f;
    CObList m_listGroups;  // owned
    int m_nVersion = 1;
};
