/*
 * Gives the view host labels that exist only as records, and a context menu whose choice runs as a
 * frame command. A caller creates a label hidden, then shows, recolours or destroys it by the
 * handle it was given. Showing or recolouring an unknown handle does nothing.
 */
#include "view/ViewHost.h"

#include <algorithm>

#include "core/ElementContextMenus.h"
#include "fw/ui/ContextMenuHost.h"

int CViewHost::CreateLabelWindow(const CString& text, const UiRect& rect, int colorKind) {
    LabelWindow label;
    // Counting up before use makes the first handle 1, which leaves 0 free for failure, and the
    // handle of a destroyed label is not given out again.
    label.handle = ++m_nNextLabel;
    label.text = text;
    label.rect = rect;
    label.colorKind = colorKind;
    m_labels.push_back(label);
    return label.handle;
}

void CViewHost::ShowLabelWindow(int handle) {
    if (LabelWindow* label = FindLabelRecord(handle)) {
        label->visible = true;
        ++label->paints;
    }
}

void CViewHost::SetLabelColorKind(int handle, int colorKind) {
    if (LabelWindow* label = FindLabelRecord(handle)) label->colorKind = colorKind;
}

BOOL CViewHost::DestroyLabelWindow(int handle) {
    auto it = std::find_if(m_labels.begin(), m_labels.end(), [handle](const LabelWindow& l) { return l.handle == handle; });
    if (it == m_labels.end()) return FALSE;
    m_labels.erase(it);
    return TRUE;
}

BOOL CViewHost::MeasureLabelText(const CString& text, int& cx, int& cy, int& averageWidth, int& height) {
    // Characters of one UTF-8 byte are narrow, the others (Chinese and Japanese text) wide.
    cx = 0;
    const std::string& s = text.str();
    for (size_t i = 0; i < s.size(); ++i) {
        // A lead byte adds 11 and its continuation bytes add nothing, so "A画" (one byte, then
        // three) measures 6 + 11 = 17.
        const auto byte = static_cast<unsigned char>(s[i]);
        if (byte < 0x80) cx += 6;
        else if ((byte & 0xC0) == 0xC0) cx += 11;
    }
    cy = 11;
    averageWidth = 6;
    height = 11;
    return TRUE;
}

const CViewHost::LabelWindow* CViewHost::FindLabelWindow(int handle) const {
    return const_cast<CViewHost*>(this)->FindLabelRecord(handle);
}

// The pointer leads into m_labels and holds only until a label is created or destroyed.
CViewHost::LabelWindow* CViewHost::FindLabelRecord(int handle) {
    for (LabelWindow& l : m_labels)
        if (l.handle == handle) return &l;
    return nullptr;
}

void CViewHost::ShowContextMenu(int subMenu, const std::vector<CCmdUI>& states, int /*x*/, int /*y*/) {
    MenuItem popup = LoadElementPopup(subMenu);
    RemoveJobManagerLinkItems(popup);
    std::vector<UINT> greyed;
    for (const CCmdUI& state : states)
        if (!state.m_bEnabled) greyed.push_back(state.m_nID);
    // An id of 0 sends no command.
    if (const UINT id = TrackPopupMenuAtCursor(popup, greyed)) RouteFrameCommand(id);
}
