#pragma once
// CKariokiArrange: lays loads out on a rectangular area, side by side in rows, rows beside rows and
// layers on layers, from one of the area's corners in one of eight directions. Coordinates are the
// owner's local frame: x along the area's length, y up, z along its width, centred in x and z.
// Least form: set-up and placing of real loads; the place holders (reservations and free places),
// the cursor state accessors and the stored record come with the temporary-placement area.
#include "fw/List.h"
#include "fw/Object.h"

class CGLElement;

class CKariokiArrange : public CObject {
    KX_DECLARE_SERIAL(CKariokiArrange)
public:
    CKariokiArrange() { Reset(); }

    void Reset();
    // Takes the owner, its load list (may be null), the area's size, the gaps, the fill direction
    // (0..7), the near-edge margins and whether an item higher than the rest is refused; the cursor
    // goes to the direction's start corner.
    void Setup(CGLElement* owner, CObList* list, float length, float width, float height, float gapX, float gapY,
               float gapZ, int direction, float marginX, float marginZ, int limit);
    // Positions the element in the current row, the next row or the next layer and commits it;
    // height is the height used for the layers. 0 when refused.
    int Place(CGLElement* element, float height);
    // The element becomes the owner's child and is appended to the list.
    virtual void Commit(CGLElement* element);

    int IsFull() const { return m_bFull; }
    float GetCursorX() const { return m_fCursorX; }
    float GetCursorY() const { return m_fCursorY; }
    float GetCursorZ() const { return m_fCursorZ; }

private:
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
