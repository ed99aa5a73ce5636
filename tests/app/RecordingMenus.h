#pragma once
// A context-menu host for tests that keeps every menu shown, nested pop-ups and all, and
// dismisses it; and the command ids of a menu with those of its nested pop-ups.
#include <vector>

#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"

class RecordingMenus : public ContextMenuHost {
public:
    bool GetCursorPos(int& x, int& y) override {
        x = y = 20;
        return true;
    }
    UINT TrackPopupMenu(const MenuItem& popup, int, int, const std::vector<UINT>&) override {
        shown.push_back(popup);
        return 0;
    }
    std::vector<MenuItem> shown;
};

inline void CollectIds(const MenuItem& popup, std::vector<UINT>& ids) {
    for (const MenuItem& item : popup.items) {
        if (item.kind == MenuItem::Kind::Command) ids.push_back(item.id);
        else if (item.kind == MenuItem::Kind::Popup) CollectIds(item, ids);
    }
}

inline std::vector<UINT> IdsOf(const MenuItem& popup) {
    std::vector<UINT> ids;
    CollectIds(popup, ids);
    return ids;
}
