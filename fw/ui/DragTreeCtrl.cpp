/*
 * Builds and queries a tree control's items and moves branches by dragging. The tree is a flat
 * list in the dialog's control, parents before children: an item's branch is the run of deeper
 * levels right after it, so lookups scan the levels. A drag runs through OnDragButtonDown,
 * OnDragMove and OnDragButtonUp, which calls Drop to copy the branch, delete it and insert it
 * under the target. Items are named by index, so an insertion or deletion shifts the indices of
 * the items after it.
 */
#include "fw/ui/DragTreeCtrl.h"

#include <algorithm>
#include <strings.h>

#include "fw/ui/Dialog.h"
#include "fw/ui/UiHost.h"

namespace {

// At most count characters of a UTF-8 text.
CString LeftChars(const CString& text, int count) {
    const std::string& s = text.str();
    size_t end = 0;
    for (int n = 0; end < s.size(); ++n) {
        if (n == count) break;
        // Takes the UTF-8 continuation bytes (10xxxxxx) along with their lead byte, so the cut
        // never splits a character.
        ++end;
        while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
    }
    return CString(s.substr(0, end).c_str());
}

bool Contains(const std::vector<intptr_t>& values, intptr_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

CDragTreeCtrl::~CDragTreeCtrl() {
    // The dialog holds a plain pointer to this object, so it must be cleared here; an attached
    // dialog has to outlive the control.
    if (m_pDialog) m_pDialog->SetDragHandler(m_nId, nullptr);
}

void CDragTreeCtrl::Attach(CDialog* dialog, UINT id) {
    m_pDialog = dialog;
    m_nId = id;
    if (m_pDialog) m_pDialog->SetDragHandler(id, this);
}

int CDragTreeCtrl::InsertItem(const char* text, int parent, int image, int selectedImage) {
    DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    if (!c || parent >= c->ItemCount()) return -1;
    // The image arrays may be shorter than the items; filling them up with -1 keeps them in step
    // before the new item's slot is written by index.
    c->itemImage.resize(size_t(c->ItemCount()), -1);
    c->itemSelectedImage.resize(size_t(c->ItemCount()), -1);
    // Goes past the parent's whole branch, making the item its last child: parent 1 with two
    // descendants gives index 4.
    int index = parent < 0 ? c->ItemCount() : parent + 1 + GetDescendantCount(parent);
    int level = parent < 0 ? 0 : c->itemLevel[size_t(parent)] + 1;
    index = m_pDialog->InsertItem(m_nId, index, text, level);
    if (index < 0) return -1;
    c->itemImage[size_t(index)] = image;
    c->itemSelectedImage[size_t(index)] = selectedImage;
    return index;
}

int CDragTreeCtrl::GetParentItem(int item) const {
    const DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    if (!c || item < 0 || item >= c->ItemCount()) return -1;
    for (int j = item - 1; j >= 0; --j)
        if (c->itemLevel[size_t(j)] < c->itemLevel[size_t(item)]) return j;
    return -1;
}

int CDragTreeCtrl::GetDescendantCount(int item) const {
    const DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    if (!c || item < 0 || item >= c->ItemCount()) return 0;
    int end = item + 1;
    while (end < c->ItemCount() && c->itemLevel[size_t(end)] > c->itemLevel[size_t(item)]) ++end;
    return end - item - 1;
}

int CDragTreeCtrl::GetChild(int item, int index) const {
    const DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    if (!c || item >= c->ItemCount()) return -1;
    int first = item < 0 ? 0 : item + 1;
    int end = item < 0 ? c->ItemCount() : item + 1 + GetDescendantCount(item);
    // Steps over each child's own branch: with levels 0, 1, 2, 1, item 0 has the children 1 and 3.
    for (int j = first; j < end; j += 1 + GetDescendantCount(j))
        if (index-- == 0) return j;
    return -1;
}

int CDragTreeCtrl::GetChildCount(int item) const {
    int count = 0;
    while (GetChild(item, count) >= 0) ++count;
    return count;
}

int CDragTreeCtrl::GetImage(int item) const {
    const DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    return c && item >= 0 && size_t(item) < c->itemImage.size() ? c->itemImage[size_t(item)] : -1;
}

int CDragTreeCtrl::GetSelectedImage(int item) const {
    const DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nId) : nullptr;
    return c && item >= 0 && size_t(item) < c->itemSelectedImage.size() ? c->itemSelectedImage[size_t(item)] : -1;
}

void CDragTreeCtrl::OnDragButtonDown(int item, int /*x*/, int /*y*/) {
    m_nDragItem = item;
    m_nDropTarget = -1;
    if (!m_pDialog || item < 0 || item >= m_pDialog->GetItemCount(m_nId)) return;
    // Draggable items are recognised by their item data, not their index.
    if (!Contains(m_arrDraggable, m_pDialog->GetItemData(m_nId, item))) return;
    m_bDragging = true;
}

void CDragTreeCtrl::OnDragMove(int item) {
    if (!m_bDragging || item < 0 || item >= m_pDialog->GetItemCount(m_nId)) return;
    // Passing over an item that takes no drop keeps the last accepted target.
    if (Contains(m_arrDropTargets, m_pDialog->GetItemData(m_nId, item))) m_nDropTarget = item;
}

void CDragTreeCtrl::OnDragButtonUp() {
    if (!m_bDragging) return;
    if (m_nDropTarget >= 0) Drop(m_nDropTarget);
    m_bDragging = false;
    m_nDropTarget = -1;
}

CDragTreeCtrl::Branch CDragTreeCtrl::TakeBranch(int item) const {
    Branch branch;
    branch.text = LeftChars(m_pDialog->GetItemText(m_nId, item), kMaxCopiedText);
    branch.image = GetImage(item);
    branch.selectedImage = GetSelectedImage(item);
    for (int i = 0, child; (child = GetChild(item, i)) >= 0; ++i) branch.children.push_back(TakeBranch(child));
    return branch;
}

void CDragTreeCtrl::InsertBranchSorted(const Branch& branch, int parent) {
    const DialogControl* c = m_pDialog->GetControl(m_nId);
    int index = parent < 0 ? c->ItemCount() : parent + 1 + GetDescendantCount(parent);
    for (int i = 0, child; (child = GetChild(parent, i)) >= 0; ++i) {
        // Stops at the first sibling that sorts later, ignoring case, so equal texts go behind
        // those already there. The result is sorted only if the siblings were.
        if (strcasecmp(c->items[size_t(child)].c_str(), branch.text.c_str()) > 0) {
            index = child;
            break;
        }
    }
    int level = parent < 0 ? 0 : c->itemLevel[size_t(parent)] + 1;
    DialogControl* tree = m_pDialog->GetControl(m_nId);
    tree->itemImage.resize(size_t(tree->ItemCount()), -1);
    tree->itemSelectedImage.resize(size_t(tree->ItemCount()), -1);
    index = m_pDialog->InsertItem(m_nId, index, branch.text, level);
    tree->itemImage[size_t(index)] = branch.image;
    tree->itemSelectedImage[size_t(index)] = branch.selectedImage;
    // The children are inserted after their parent, so index stays valid throughout the loop.
    for (const Branch& child : branch.children) InsertBranchSorted(child, index);
}

bool CDragTreeCtrl::Drop(int target) {
    int dragged = m_nDragItem;
    int count = 1 + GetDescendantCount(dragged);
    // Refuses a target inside the dragged branch, which is about to be deleted, as well as the
    // parent it already has.
    bool inBranch = target >= dragged && target < dragged + count;
    if (inBranch || target == GetParentItem(dragged)) {
        m_pDialog->GetHost()->Beep();
        return false;
    }
    Branch branch = TakeBranch(dragged);
    // Deletes from last to first so that the indices still to be deleted do not shift.
    for (int i = dragged + count - 1; i >= dragged; --i) m_pDialog->DeleteItem(m_nId, i);
    // Accounts for the items removed above the target: dragging item 2 with two descendants onto
    // item 6 makes the target 3.
    if (target > dragged) target -= count;
    InsertBranchSorted(branch, target);
    m_nDragItem = -1;
    return true;
}
