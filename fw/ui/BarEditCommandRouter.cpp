#include "fw/ui/BarEditCommandRouter.h"

#include "fw/ui/UiHost.h"

const void* FindFocusedBarEdit(const CObject* owner) {
    if (!owner) return nullptr;
    const UiFocusWindow focus = GetUiHost().GetFocusWindow();
    if (!focus.window) return nullptr;
    for (UiWindowKind kind : focus.parents) {
        if (kind == UiWindowKind::DialogBar) return focus.window;
        if (kind == UiWindowKind::View || kind == UiWindowKind::Frame) return nullptr;
    }
    return focus.window;
}

bool CBarEditCommandRouter::HasTarget() {
    if (!m_pTarget) m_pTarget = FindFocusedBarEdit(m_pOwner);
    return m_pTarget != nullptr;
}

bool CBarEditCommandRouter::CanPaste(UINT format) {
    if (!GetUiHost().IsClipboardFormatAvailable(format)) return false;
    return HasTarget();
}

bool CBarEditCommandRouter::CanUndo() { return HasTarget() && GetUiHost().EditCanUndo(m_pTarget); }

int CBarEditCommandRouter::Run(UiEditOperation op) {
    if (!HasTarget()) return 1;
    UiHost& host = GetUiHost();
    if (op != UiEditOperation::Undo) host.EditCommand(m_pTarget, UiEditOperation::EmptyUndoBuffer);
    host.EditCommand(m_pTarget, op);
    if (op == UiEditOperation::Undo) host.EditCommand(m_pTarget, UiEditOperation::EmptyUndoBuffer);
    return 1;
}

int CBarEditCommandRouter::Copy() { return Run(UiEditOperation::Copy); }
int CBarEditCommandRouter::Cut() { return Run(UiEditOperation::Cut); }
int CBarEditCommandRouter::Paste() { return Run(UiEditOperation::Paste); }
int CBarEditCommandRouter::Undo() { return Run(UiEditOperation::Undo); }

bool HasFocusedBarEdit(const CObject* owner) { return FindFocusedBarEdit(owner) != nullptr; }

bool CanPasteIntoBarEdit(const CObject* owner, UINT format) {
    return GetUiHost().IsClipboardFormatAvailable(format) && HasFocusedBarEdit(owner);
}

bool CanUndoInBarEdit(const CObject* owner) {
    const void* edit = FindFocusedBarEdit(owner);
    return edit && GetUiHost().EditCanUndo(edit);
}
