#include "devices/buffers/KariokiArrange.h"

#include "core/GLElement.h"

KX_IMPLEMENT_SERIAL(CKariokiArrange, CObject, VERSIONABLE_SCHEMA | 1)

void CKariokiArrange::Reset() {
    m_nArrangeVersion = 1;
    m_pOwner = nullptr;
    m_pList = nullptr;
    m_bHasList = 0;
    m_bFull = 0;
    m_bLimit = 0;
}

void CKariokiArrange::Setup(CGLElement* owner, CObList* list, float length, float width, float height, float gapX,
                            float gapY, float gapZ, int direction, float marginX, float marginZ, int limit) {
    m_pOwner = owner;
    m_pList = list;
    m_bHasList = list ? 1 : 0;
    m_fLength = length, m_fWidth = width, m_fHeight = height;
    m_fGapX = gapX, m_fGapY = gapY, m_fGapZ = gapZ;
    m_nDirection = direction;
    m_fMarginX = marginX, m_fMarginZ = marginZ;
    m_bLimit = limit;
    m_fCursorX = marginX, m_fCursorY = 0.0f, m_fCursorZ = marginZ;
    m_fRestX = length - marginX, m_fRestY = height, m_fRestZ = width - marginZ;
    m_fLayerHeight = m_fRowWidth = m_fRowLength = 0.0f;
    m_bFull = 0;
    ResetCursor();
}

// ---- Rows by direction ---------------------------------------------------------------------------

bool CKariokiArrange::RowsAlongX() const {
    return m_nDirection == 0 || m_nDirection == 3 || m_nDirection == 4 || m_nDirection == 7;
}

bool CKariokiArrange::FitsInRow(float len, float wid) const {
    return RowsAlongX() ? len + m_fGapX < m_fRestX : wid + m_fGapZ < m_fRestZ;
}

bool CKariokiArrange::FitsAcross(float len, float wid) const {
    return RowsAlongX() ? wid + m_fGapZ < m_fRestZ : len + m_fGapX < m_fRestX;
}

bool CKariokiArrange::HasRoomForNextRow(float len, float wid) const {
    return RowsAlongX() ? m_fRestZ - m_fRowWidth >= wid + m_fGapZ : m_fRestX - m_fRowLength >= len + m_fGapX;
}

void CKariokiArrange::AdvanceInRow(float len, float wid) {
    const float alongX = len + m_fGapX, alongZ = wid + m_fGapZ;
    switch (m_nDirection) {
    case 0: case 3: m_fCursorX += alongX, m_fRestX -= alongX; break;
    case 4: case 7: m_fCursorX -= alongX, m_fRestX -= alongX; break;
    case 1: case 6: m_fCursorZ += alongZ, m_fRestZ -= alongZ; break;
    default: m_fCursorZ -= alongZ, m_fRestZ -= alongZ; break;
    }
}

void CKariokiArrange::AdvanceRow() {
    const float acrossZ = m_fRowWidth + m_fGapZ, acrossX = m_fRowLength + m_fGapX;
    switch (m_nDirection) {
    case 0: case 7: m_fCursorZ += acrossZ, m_fRestZ -= acrossZ; break;
    case 3: case 4: m_fCursorZ -= acrossZ, m_fRestZ -= acrossZ; break;
    case 1: case 2: m_fCursorX += acrossX, m_fRestX -= acrossX; break;
    default: m_fCursorX -= acrossX, m_fRestX -= acrossX; break;
    }
}

void CKariokiArrange::ResetCursor() {
    const bool farX = m_nDirection >= 4, farZ = m_nDirection >= 2 && m_nDirection <= 5;
    m_fCursorX = farX ? m_fLength - m_fMarginX : m_fMarginX;
    m_fCursorZ = farZ ? m_fWidth - m_fMarginZ : m_fMarginZ;
}

void CKariokiArrange::ResetRowCursor() {
    const float x = m_fCursorX, z = m_fCursorZ;
    ResetCursor();
    if (RowsAlongX()) m_fCursorZ = z;
    else m_fCursorX = x;
}

void CKariokiArrange::ResetRowRest() {
    if (RowsAlongX()) m_fRestX = m_fLength - m_fMarginX;
    else m_fRestZ = m_fWidth - m_fMarginZ;
}

void CKariokiArrange::ResetRest() {
    m_fRestX = m_fLength - m_fMarginX;
    m_fRestZ = m_fWidth - m_fMarginZ;
}

void CKariokiArrange::ClearRowMaximum() {
    if (RowsAlongX()) m_fRowLength = 0.0f;
    else m_fRowWidth = 0.0f;
}

void CKariokiArrange::UpdateMaxima(float len, float wid, float height) {
    if (m_fRowLength < len) m_fRowLength = len;
    if (m_fRowWidth < wid) m_fRowWidth = wid;
    if (m_fLayerHeight < height) m_fLayerHeight = height;
}

void CKariokiArrange::PutAt(CGLElement* element, float len, float wid) {
    const float sx = m_nDirection >= 4 ? -1.0f : 1.0f;
    const float sz = m_nDirection >= 2 && m_nDirection <= 5 ? -1.0f : 1.0f;
    element->SetX(sx * len / 2.0f + m_fCursorX - m_fLength / 2.0f);
    element->SetZ(sz * wid / 2.0f + m_fCursorZ - m_fWidth / 2.0f);
    element->SetY(m_fCursorY);
}

void CKariokiArrange::Commit(CGLElement* element) {
    element->SetParent(m_pOwner);
    element->SetStatusValue(0);
    if (m_pList) m_pList->AddTail(element);
}

// ---- Placing -------------------------------------------------------------------------------------

int CKariokiArrange::Place(CGLElement* element, float height) {
    const float len = element->GetLength(), wid = element->GetWidth();
    if (m_bHasList && m_pList && m_pList->IsEmpty()) {
        ResetRest();
        ResetCursor();
        m_fRowLength = m_fRowWidth = m_fLayerHeight = 0.0f;
    }
    auto place = [&] {
        PutAt(element, len, wid);
        AdvanceInRow(len, wid);
        UpdateMaxima(len, wid, height);
        Commit(element);
    };
    if (FitsInRow(len, wid)) {
        place();
        if (!FitsInRow(len, wid) && !HasRoomForNextRow(len, wid) &&
            height + m_fGapY > m_fRestY - m_fLayerHeight)
            m_bFull = 1;
        return 1;
    }
    AdvanceRow();
    ResetRowCursor();
    ResetRowRest();
    ClearRowMaximum();
    if (FitsAcross(len, wid)) {
        place();
        return 1;
    }
    ResetCursor();
    ResetRest();
    m_fCursorY += m_fGapY + m_fLayerHeight;
    m_fRestY -= m_fGapY + m_fLayerHeight;
    if (height > m_fRestY && m_bLimit) return 0;
    place();
    return 1;
}
