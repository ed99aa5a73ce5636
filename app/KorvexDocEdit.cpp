// The document's editing commands on the selection: delete and select all.
#include <vector>

#include "app/KorvexDoc.h"
#include "app/UndoCommand.h"
#include "core/GLElement.h"

void CKorvexDoc::OnDelete() {
    BeginUndo();
    // Carried loads go with their carrier.
    std::vector<CGLElement*> selected;
    for (CObject* o : m_lstSelection) selected.push_back(static_cast<CGLElement*>(o));
    for (CGLElement* e : selected) e->SelectHeldObjects();
    const auto keptInGroup = [this](CGLElement* e) { return IsEditInsideGroup() && e->IsGrouped(); };

    if (IsRunning()) {
        // The tick removes them at its end.
        std::vector<CGLElement*> queue;
        for (CObject* o : m_lstSelection) queue.push_back(static_cast<CGLElement*>(o));
        for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
            if (keptInGroup(*it)) continue;
            RecordUndo(*it, CUndoCommand::kDelete);
            ScheduleDeletion(*it);
        }
    } else {
        std::vector<CGLElement*> kept;
        while (!m_lstSelection.IsEmpty()) {
            auto* e = static_cast<CGLElement*>(m_lstSelection.GetTail());
            if (keptInGroup(e)) {
                DropFromSelection(e);
                kept.push_back(e);
                continue;
            }
            RecordUndo(e, CUndoCommand::kDelete);
            RemoveElement(e, 0);
            DropFromSelection(e);  // an element kept locked leaves the selection too
        }
        // The kept elements go back at the start of the selection, in their order.
        for (CGLElement* e : kept) {
            m_lstSelection.AddHead(e);
            m_selectedSet.insert(e);
        }
        EndUndoUnlessRunning();
        m_pHost->RenderViews(1);
    }
    m_bModified = TRUE;
}

void CKorvexDoc::OnSelectAll() {
    for (CObject* o : m_lstModel) {
        auto* e = static_cast<CGLElement*>(o);
        SelectElement(e);
        if (e->IsGrouped()) e->OnGroupEvent(1, nullptr);
    }
    if (!IsRunning() || !IsAnimating()) m_pHost->RenderViews(0);
}
