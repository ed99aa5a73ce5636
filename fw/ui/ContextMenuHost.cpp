#include "fw/ui/ContextMenuHost.h"

#include <algorithm>

#include "fw/ui/CommandTable.h"

namespace {

ContextMenuHost*& CurrentHost() {
    static ContextMenuHost* host = nullptr;
    return host;
}

const CCommandTable*& FrameTable() {
    static const CCommandTable* table = nullptr;
    return table;
}

} // namespace

bool CHeadlessContextMenuHost::GetCursorPos(int& x, int& y) {
    if (!m_cursor) return false;
    x = m_cursor->first;
    y = m_cursor->second;
    return true;
}

UINT CHeadlessContextMenuHost::TrackPopupMenu(const MenuItem& popup, int x, int y, const std::vector<UINT>& greyed) {
    ShownPopup shown;
    shown.title = popup.text;
    shown.x = x;
    shown.y = y;
    for (const MenuItem& item : popup.items)
        if (item.kind == MenuItem::Kind::Command) {
            shown.ids.push_back(item.id);
            shown.texts.push_back(item.text);
            if (std::find(greyed.begin(), greyed.end(), item.id) != greyed.end()) shown.greyed.push_back(item.id);
        }
    m_shown.push_back(std::move(shown));
    if (m_answers.empty()) return 0;
    const UINT chosen = m_answers.front();
    m_answers.pop_front();
    return std::find(greyed.begin(), greyed.end(), chosen) == greyed.end() ? chosen : 0;
}

CHeadlessContextMenuHost& GetHeadlessContextMenuHost() {
    static CHeadlessContextMenuHost host;
    return host;
}

ContextMenuHost& GetContextMenuHost() {
    return CurrentHost() ? *CurrentHost() : GetHeadlessContextMenuHost();
}

UINT TrackPopupMenuAtCursor(const MenuItem& popup, const std::vector<UINT>& greyed) {
    // The point a menu stands at when the cursor cannot be read.
    constexpr int kDefaultX = 50, kDefaultY = 50;
    ContextMenuHost& host = GetContextMenuHost();
    int x = 0, y = 0;
    if (!host.GetCursorPos(x, y)) x = kDefaultX, y = kDefaultY;
    return host.TrackPopupMenu(popup, x, y, greyed);
}

ContextMenuHost* SetContextMenuHost(ContextMenuHost* host) {
    ContextMenuHost* previous = CurrentHost();
    CurrentHost() = host;
    return previous;
}

void SetFrameCommandTable(const CCommandTable* table) { FrameTable() = table; }

const CCommandTable* GetFrameCommandTable() { return FrameTable(); }

BOOL RouteFrameCommand(UINT id) { return FrameTable() ? FrameTable()->Execute(id) : FALSE; }
