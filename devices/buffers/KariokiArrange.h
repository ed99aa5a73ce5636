#pragma once
// CKariokiArrange: lays loads out on a rectangular area, side by side in rows, rows beside rows and
// layers on layers, from one of the area's corners in one of eight directions, and hands a load the
// place of a matching place holder (a reservation kept for it, or a free place left by an earlier
// load). Coordinates are the owner's local frame: x along the area's length, y up, z along its
// width, centred in x and z, floor at y = 0; the cursor counts from the near edges.
//
// Directions (start corner; a row runs; rows follow): 0 near x near z, +x, +z; 1 near/near, +z,
// +x; 2 near x far z, -z, +x; 3 near/far, +x, -z; 4 far/far, -x, -z; 5 far/far, -z, -x; 6 far x
// near z, +z, -x; 7 far/near, -x, +z.
//
// The arrangement does not own the loads: it works on the owner's load list, given at set-up.
// Place holders are CDummyBox elements: the mark flag makes a reservation, the gap flag a free
// place, the mark value a probe (positioned to answer a question, never listed).
#include "fw/List.h"
#include "fw/Object.h"

class CGLElement;
class CDummyBox;

class CKariokiArrange : public CObject {
    KX_DECLARE_SERIAL(CKariokiArrange)
public:
    // The running values that trial placements save and restore.
    struct State {
        float restX = 0, restY = 0, restZ = 0;
        float cursorX = 0, cursorY = 0, cursorZ = 0;
        float rowLength = 0, rowWidth = 0, layerHeight = 0;
        int full = 0;
    };

    CKariokiArrange() { Reset(); }

    // No owner, no list, not full, no height limit.
    void Reset();
    // Takes the owner, its load list (may be null), the area's size, the gaps, the fill direction
    // (0..7), the near-edge margins and whether an item higher than the rest is refused; the
    // running state starts again at the direction's start corner.
    void Setup(CGLElement* owner, CObList* list, float length, float width, float height, float gapX, float gapY,
               float gapZ, int direction, float marginX, float marginZ, int limit);
    // Finds a place for the element (a matching reservation, a free place, the current row, the next
    // row or the next layer), positions it and, unless it is a probe, commits it. height is the
    // height the layers count with. 1 when placed (a probe: positioned), 0 when refused.
    int Place(CGLElement* element, float height);
    // The reserved places are offered first (a real load that matches is committed there); else,
    // with the height limit, true when the element is higher than the remaining height.
    int IsTooHigh(CGLElement* element);
    // Cursor x, y, z = 0 and the full height again, for an owner that emptied its list.
    void ClearCursor();
    // The ten running values: rest x, y, z; cursor x, y, z; row length, row width, layer height; full.
    void GetState(float* restX, float* restY, float* restZ, float* cursorX, float* cursorY, float* cursorZ,
                  float* rowLength, float* rowWidth, float* layerHeight, int* full) const;
    void SetState(float restX, float restY, float restZ, float cursorX, float cursorY, float cursorZ,
                  float rowLength, float rowWidth, float layerHeight, int full);
    State GetState() const;
    void SetState(const State& state);

    // The element becomes the owner's child with status 0; without a replaced element it goes to
    // the tail of the list, else it takes the replaced one's list position (the replaced one leaves
    // the list; a free-place holder replaced is counted off at the owner).
    virtual void Commit(CGLElement* element, CGLElement* replaced);

    // Version, rest x, y, z, cursor x, y, z, layer height, row width, row length, full: 44 bytes.
    void Serialize(CArchive& ar) override;

    int IsFull() const { return m_bFull; }
    int GetDirection() const { return m_nDirection; }
    int GetLimit() const { return m_bLimit; }
    CGLElement* GetOwner() const { return m_pOwner; }
    CObList* GetList() const { return m_pList; }
    float GetCursorX() const { return m_fCursorX; }
    float GetCursorY() const { return m_fCursorY; }
    float GetCursorZ() const { return m_fCursorZ; }
    float GetRestX() const { return m_fRestX; }
    float GetRestY() const { return m_fRestY; }
    float GetRestZ() const { return m_fRestZ; }

    // What a place holder is: null for a real load.
    static CDummyBox* AsPlaceHolder(CGLElement* element);
    static bool IsProbe(CGLElement* element);
    static bool IsReservation(CGLElement* element);
    static bool IsFreePlace(CGLElement* element);

private:
    int TakeReservedPlace(CGLElement* element);
    int TakeFreePlace(CGLElement* element);
    // Deletes a place holder that left the list, with the free place it stood for.
    void DeleteHolder(CDummyBox* holder);

    bool RowsAlongX() const;
    bool FitsInRow(float len, float wid) const;
    bool FitsAcross(float len, float wid) const;
    bool HasRoomForNextRow(float len, float wid) const;
    void AdvanceInRow(float len, float wid);
    void AdvanceRow();
    void ResetRowCursor();
    void ResetRowRest();
    void ResetRest();
    void ResetCursor();
    void ClearRowMaximum();
    void UpdateMaxima(float len, float wid, float height);
    void PutAt(CGLElement* element, float len, float wid);

    float m_fGapX = 0, m_fGapY = 0, m_fGapZ = 0;
    float m_fRestX = 0, m_fRestY = 0, m_fRestZ = 0;
    float m_fCursorX = 0, m_fCursorY = 0, m_fCursorZ = 0;
    float m_fLayerHeight = 0, m_fRowWidth = 0, m_fRowLength = 0;
    float m_fLength = 0, m_fWidth = 0, m_fHeight = 0;
    float m_fMarginX = 0, m_fMarginZ = 0;
    int m_nDirection = 0;
    CGLElement* m_pOwner = nullptr;
    int m_bFull = 0;
    int m_bLimit = 0;
    int m_bHasList = 0;
    CObList* m_pList = nullptr;
    int m_nArrangeVersion = 1;
};
