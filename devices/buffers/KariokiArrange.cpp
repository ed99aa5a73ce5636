/*
 * Lays elements out on a rectangular floor in rows, and the rows in layers, starting from one
 * corner. Setup fixes size, gaps, direction and list; Place then tries a reserved place, a free
 * place and last the running cursor, moving on to a new row or layer when there is no room. The
 * helpers share the cursor, the rests and the row and layer maxima, which have to change together.
 * Commit enters an element in the caller's list and swaps out the holder it replaces; a probe gets
 * a position only.
 */
#include "devices/buffers/KariokiArrange.h"

#include <cstdint>

#include "core/DummyBox.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

KX_IMPLEMENT_SERIAL(CKariokiArrange, CObject, VERSIONABLE_SCHEMA | 1)

void CKariokiArrange::Reset() {
    // Size, gaps, direction and cursor keep their old values here, so Setup has to run before the
    // next placing.
    m_nArrangeVersion = 1;
    m_pOwner = nullptr;
    m_pList = nullptr;
    m_bHasList = 0;
    m_bFull = 0;
    m_bLimit = 0;
}

// Owner and list are borrowed and must outlive their use here. Elements already in the list are
// not moved although the cursor returns to the start corner, so the caller has to lay them out
// again.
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
    // Directions run from 0 to 7, two for each start corner: 0 and 1 near X, near Z; 2 and 3 near
    // X, far Z; 4 and 5 far X, far Z; 6 and 7 far X, near Z. One of each pair fills rows along X,
    // the other along Z, and the switches below must agree.
    return m_nDirection == 0 || m_nDirection == 3 || m_nDirection == 4 || m_nDirection == 7;
}

bool CKariokiArrange::FitsInRow(float len, float wid) const {
    // The gap counts for the last element of a row too, and the comparison is strict: with a rest
    // of 3 and a gap of 1, an element 2 long does not fit.
    return RowsAlongX() ? len + m_fGapX < m_fRestX : wid + m_fGapZ < m_fRestZ;
}

bool CKariokiArrange::FitsAcross(float len, float wid) const {
    return RowsAlongX() ? wid + m_fGapZ < m_fRestZ : len + m_fGapX < m_fRestX;
}

bool CKariokiArrange::HasRoomForNextRow(float len, float wid) const {
    return RowsAlongX() ? m_fRestZ - m_fRowWidth >= wid + m_fGapZ : m_fRestX - m_fRowLength >= len + m_fGapX;
}

// The cursor's sign depends on the direction, but the rest always shrinks. With length 10, margin
// 1, gap 1 and an element 2 long, direction 0 moves the cursor from 1 to 4 and direction 4 from 9
// to 6; the rest falls from 9 to 6 in both.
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

// The cursor is a corner measured from the area's edge, the position a centre measured from the
// area's centre. With length 10 and an element 2 long, cursor 0 in direction 0 gives 1 + 0 - 5 =
// -4, and cursor 10 in direction 4 gives -1 + 10 - 5 = 4.
void CKariokiArrange::PutAt(CGLElement* element, float len, float wid) {
    const float sx = m_nDirection >= 4 ? -1.0f : 1.0f;
    const float sz = m_nDirection >= 2 && m_nDirection <= 5 ? -1.0f : 1.0f;
    element->SetX(sx * len / 2.0f + m_fCursorX - m_fLength / 2.0f);
    element->SetZ(sz * wid / 2.0f + m_fCursorZ - m_fWidth / 2.0f);
    element->SetY(m_fCursorY);
}

// Brings the height back to the floor. X and Z become 0, not the start corner; Place sets them by
// direction when it finds its list empty.
void CKariokiArrange::ClearCursor() {
    m_fCursorX = m_fCursorY = m_fCursorZ = 0.0f;
    m_fRestY = m_fHeight;
}

CKariokiArrange::State CKariokiArrange::GetState() const {
    State s;
    GetState(&s.restX, &s.restY, &s.restZ, &s.cursorX, &s.cursorY, &s.cursorZ, &s.rowLength, &s.rowWidth,
             &s.layerHeight, &s.full);
    return s;
}

void CKariokiArrange::SetState(const State& s) {
    SetState(s.restX, s.restY, s.restZ, s.cursorX, s.cursorY, s.cursorZ, s.rowLength, s.rowWidth, s.layerHeight,
             s.full);
}

void CKariokiArrange::GetState(float* restX, float* restY, float* restZ, float* cursorX, float* cursorY,
                               float* cursorZ, float* rowLength, float* rowWidth, float* layerHeight,
                               int* full) const {
    *restX = m_fRestX, *restY = m_fRestY, *restZ = m_fRestZ;
    *cursorX = m_fCursorX, *cursorY = m_fCursorY, *cursorZ = m_fCursorZ;
    *rowLength = m_fRowLength, *rowWidth = m_fRowWidth, *layerHeight = m_fLayerHeight;
    *full = m_bFull;
}

void CKariokiArrange::SetState(float restX, float restY, float restZ, float cursorX, float cursorY, float cursorZ,
                               float rowLength, float rowWidth, float layerHeight, int full) {
    m_fRestX = restX, m_fRestY = restY, m_fRestZ = restZ;
    m_fCursorX = cursorX, m_fCursorY = cursorY, m_fCursorZ = cursorZ;
    m_fRowLength = rowLength, m_fRowWidth = rowWidth, m_fLayerHeight = layerHeight;
    m_bFull = full;
}

// Size, gaps, direction, owner and list are not in the record. Setup overwrites the running
// values, so it has to run before a record is read, not after. The layer height comes before the
// row width and row length, unlike in GetState.
void CKariokiArrange::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nArrangeVersion) << m_fRestX << m_fRestY << m_fRestZ << m_fCursorX << m_fCursorY
           << m_fCursorZ << m_fLayerHeight << m_fRowWidth << m_fRowLength << int32_t(m_bFull);
        return;
    }
    ReadRecordInt(ar);  // the version is not kept
    m_fRestX = ReadRecordFloat(ar);
    m_fRestY = ReadRecordFloat(ar);
    m_fRestZ = ReadRecordFloat(ar);
    m_fCursorX = ReadRecordFloat(ar);
    m_fCursorY = ReadRecordFloat(ar);
    m_fCursorZ = ReadRecordFloat(ar);
    m_fLayerHeight = ReadRecordFloat(ar);
    m_fRowWidth = ReadRecordFloat(ar);
    m_fRowLength = ReadRecordFloat(ar);
    m_bFull = ReadRecordInt(ar);
}

// ---- Place holders -------------------------------------------------------------------------------

CDummyBox* CKariokiArrange::AsPlaceHolder(CGLElement* element) {
    return element && element->IsPlaceholder() ? DynamicDownCast<CDummyBox>(element) : nullptr;
}

bool CKariokiArrange::IsProbe(CGLElement* element) {
    CDummyBox* box = AsPlaceHolder(element);
    return box && box->GetMarkValue() != 0;
}

bool CKariokiArrange::IsReservation(CGLElement* element) {
    CDummyBox* box = AsPlaceHolder(element);
    return box && box->GetMarkFlag() != 0;
}

bool CKariokiArrange::IsFreePlace(CGLElement* element) {
    CDummyBox* box = AsPlaceHolder(element);
    return box && box->GetGapFlag() != 0;
}

namespace {
bool IsUnknownBarcode(const CString& barcode) { return barcode.IsEmpty() || barcode == "UNKNOWN"; }

// The holder is at least as large as the element in length, width and height.
bool HoldsSize(CGLElement* holder, CGLElement* element) {
    return element->GetLength() <= holder->GetLength() && element->GetWidth() <= holder->GetWidth() &&
           element->GetHeight() <= holder->GetHeight();
}
} // namespace

// To be called only once Commit has taken the holder out of the list, which would otherwise keep a
// pointer to a deleted box.
void CKariokiArrange::DeleteHolder(CDummyBox* holder) {
    CKorvexDoc* doc = m_pOwner ? m_pOwner->GetDocument() : nullptr;
    // A reservation that had taken over a free place kept it as its partner; nobody else holds it.
    if (CDummyBox* partner = holder->GetLinkedBox()) {
        holder->SetLinkedBox(nullptr);
        if (doc) doc->UnregisterElement(partner);
        delete partner;
    }
    if (doc) doc->UnregisterElement(holder);
    delete holder;
}

int CKariokiArrange::TakeReservedPlace(CGLElement* element) {
    if (!m_pList) return 0;
    const CString barcode = element->GetBarcode();
    const bool elementIsHolder = AsPlaceHolder(element) != nullptr;
    for (CObject* o : *m_pList) {
        auto* holder = static_cast<CGLElement*>(o);
        if (holder == element || !IsReservation(holder)) continue;
        const CString held = holder->GetBarcode();
        // A reservation without a barcode serves whatever fits. One for "A1" serves a load "A1"
        // and a holder of unknown barcode, but not a load of unknown barcode.
        const bool matches = IsUnknownBarcode(held) || held == barcode || (IsUnknownBarcode(barcode) && elementIsHolder);
        if (!matches || !HoldsSize(holder, element)) continue;
        element->CopyPositionFrom(holder);
        if (elementIsHolder) return 1;
        Commit(element, holder);
        DeleteHolder(static_cast<CDummyBox*>(holder));
        return 1;
    }
    return 0;
}

int CKariokiArrange::TakeFreePlace(CGLElement* element) {
    if (!m_pList) return 0;
    for (CObject* o : *m_pList) {
        auto* holder = static_cast<CGLElement*>(o);
        if (holder == element || !IsFreePlace(holder) || !HoldsSize(holder, element)) continue;
        element->CopyPositionFrom(holder);
        if (IsProbe(element)) return 1;
        Commit(element, holder);
        if (IsReservation(element)) static_cast<CDummyBox*>(element)->SetLinkedBox(static_cast<CDummyBox*>(holder));
        else DeleteHolder(static_cast<CDummyBox*>(holder));
        return 1;
    }
    return 0;
}

void CKariokiArrange::Commit(CGLElement* element, CGLElement* replaced) {
    element->SetParent(m_pOwner);
    element->SetStatusValue(0);
    if (!m_pList) return;
    POSITION at = replaced ? m_pList->Find(replaced) : nullptr;
    if (!at) {
        m_pList->AddTail(element);
        return;
    }
    // Inserted before the removal, because the position is no longer valid afterwards. The
    // newcomer takes over the holder's place in the list order, which TakeNextLoad goes by.
    m_pList->InsertAfter(at, element);
    m_pList->RemoveAt(at);
    if (IsFreePlace(replaced) && m_pOwner) m_pOwner->DecrementCount();
}

// ---- Placing -------------------------------------------------------------------------------------

int CKariokiArrange::IsTooHigh(CGLElement* element) {
    // More than a question: a load that matches a reservation is put into its place and into the
    // list here, and the reservation is deleted.
    if (TakeReservedPlace(element)) return 0;
    return m_bLimit && element->GetHeight() > m_fRestY ? 1 : 0;
}

int CKariokiArrange::Place(CGLElement* element, float height) {
    const float len = element->GetLength(), wid = element->GetWidth();
    const bool holder = AsPlaceHolder(element) != nullptr;
    const bool probe = IsProbe(element);
    // A reservation that is being placed skips this, so it does not settle on another
    // reservation's place.
    if ((!holder || probe) && TakeReservedPlace(element)) return 1;
    if (TakeFreePlace(element)) return 1;
    if (m_bHasList && m_pList && m_pList->IsEmpty()) {
        ResetRest();
        ResetCursor();
        m_fRowLength = m_fRowWidth = m_fLayerHeight = 0.0f;
    }
    // A probe only asks where the element would go: the running state stays as it was.
    const State before = GetState();
    auto place = [&] {
        PutAt(element, len, wid);
        if (probe) {
            SetState(before);
            return;
        }
        AdvanceInRow(len, wid);
        UpdateMaxima(len, wid, height);
        Commit(element, nullptr);
    };
    if (FitsInRow(len, wid)) {
        place();
        if (probe || holder) return 1;
        // Full means that another element of this size fits neither in this row, nor in the next,
        // nor in a layer above. With height 2, gap 1 and layer height 2, a rest of 5 gives 3 > 3,
        // not full; a rest of 4 gives 3 > 2.
        if (!FitsInRow(len, wid) && !HasRoomForNextRow(len, wid) && height + m_fGapY > m_fRestY - m_fLayerHeight)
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
    // A layer 2 high with a gap of 0.5 takes the cursor from 0 to 2.5 and a rest of 5 to 2.5.
    // Without the limit flag the rest may fall below zero and the layers go on upwards.
    m_fCursorY += m_fGapY + m_fLayerHeight;
    m_fRestY -= m_fGapY + m_fLayerHeight;
    // Refused: the cursor stays in the new layer, for a probe as well.
    if (height > m_fRestY && m_bLimit) return 0;
    place();
    return 1;
}
