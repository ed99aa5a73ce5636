#pragma once
// CTextDragListCtrl: a list control of a dialog whose items drag the text of their first column to
// other windows as a copy; a click beside the items drags nothing.
#include "fw/Types.h"
#include "fw/ui/ControlDrag.h"

class CDialog;

class CTextDragListCtrl : public IControlDragHandler {
public:
    CTextDragListCtrl() = default;
    ~CTextDragListCtrl() override;
    CTextDragListCtrl(const CTextDragListCtrl&) = delete;
    CTextDragListCtrl& operator=(const CTextDragListCtrl&) = delete;

    void Attach(CDialog* dialog, UINT id);
    void OnDragButtonDown(int item, int x, int y) override;
    int GetHitItem() const { return m_nHitItem; }

private:
    CDialog* m_pDialog = nullptr;
    UINT m_nId = 0;
    int m_nHitItem = -1;
};
