#pragma once
// CZoneListCtrl: a list control of a dialog whose rows drag the text of their second column to
// other windows as a move: a click anywhere on a row starts the drag, a row with an empty second
// column drags nothing, and a completed move clears the column.
#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/ControlDrag.h"

class CDialog;

class CZoneListCtrl : public IControlDragHandler {
public:
    CZoneListCtrl() = default;
    ~CZoneListCtrl() override;
    CZoneListCtrl(const CZoneListCtrl&) = delete;
    CZoneListCtrl& operator=(const CZoneListCtrl&) = delete;

    void Attach(CDialog* dialog, UINT id);
    // The second column of a row.
    void SetSubItemText(int item, const char* text);
    CString GetSubItemText(int item) const;

    void OnDragButtonDown(int item, int x, int y) override;
    int GetDragItem() const { return m_nDragItem; }
    int GetHitItem() const { return m_nHitItem; }

private:
    CDialog* m_pDialog = nullptr;
    UINT m_nId = 0;
    int m_nHitItem = -1;
    int m_nDragItem = -1;
};
