#pragma once
// CDragTreeCtrl: a tree control of a dialog whose items are dragged onto other items. Only items
// whose data value is in the draggable list start a drag; only items whose data value is in the
// drop-target list become the target. A drop onto the dragged item, one of its descendants or its
// own parent is refused with a beep; otherwise the branch moves under the target: copies of the
// items (text up to 48 characters, image and selected image, no item data) inserted in sorted
// order, the originals deleted. A release before any target was highlighted does nothing. Items are the dialog's tree items, in order, each with its level.
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/ControlDrag.h"

class CDialog;

class CDragTreeCtrl : public IControlDragHandler {
public:
    static constexpr int kMaxCopiedText = 48;

    CDragTreeCtrl() = default;
    ~CDragTreeCtrl() override;
    CDragTreeCtrl(const CDragTreeCtrl&) = delete;
    CDragTreeCtrl& operator=(const CDragTreeCtrl&) = delete;

    void Attach(CDialog* dialog, UINT id);

    // Appends an item under parent (-1: the top level), after its last descendant; its index.
    int InsertItem(const char* text, int parent = -1, int image = -1, int selectedImage = -1);
    int GetParentItem(int item) const;
    // Items of the branch below item (its descendants), in order.
    int GetDescendantCount(int item) const;
    int GetChildCount(int item) const;
    // The index-th child of item (-1: the top level); -1 when there is none.
    int GetChild(int item, int index) const;
    int GetImage(int item) const;
    int GetSelectedImage(int item) const;

    std::vector<intptr_t> m_arrDraggable;
    std::vector<intptr_t> m_arrDropTargets;

    void OnDragButtonDown(int item, int x, int y) override;
    void OnDragMove(int item) override;
    void OnDragButtonUp() override;
    bool IsDragging() const override { return m_bDragging; }
    int GetDragItem() const { return m_nDragItem; }
    int GetDropTarget() const { return m_nDropTarget; }

private:
    struct Branch {
        CString text;
        int image = -1;
        int selectedImage = -1;
        std::vector<Branch> children;
    };
    Branch TakeBranch(int item) const;
    void InsertBranchSorted(const Branch& branch, int parent);
    // Drops the dragged item onto the target item; false (and a beep) when refused.
    bool Drop(int target);

    CDialog* m_pDialog = nullptr;
    UINT m_nId = 0;
    bool m_bDragging = false;
    int m_nDragItem = -1;
    int m_nDropTarget = -1;
};
