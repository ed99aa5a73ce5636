#include "view/ViewHost.h"

#include "core/ElementContextMenus.h"
#include "fw/ui/ContextMenuHost.h"

void CViewHost::ShowContextMenu(int subMenu, const std::vector<CCmdUI>& states, int /*x*/, int /*y*/) {
    MenuItem popup = LoadElementPopup(subMenu);
    RemoveJobManagerLinkItems(popup);
    const UINT id = TrackElementPopup(popup);
    if (!id) return;
    for (const CCmdUI& state : states)
        if (state.m_nID == id && !state.m_bEnabled) return;
    RouteFrameCommand(id);
}
