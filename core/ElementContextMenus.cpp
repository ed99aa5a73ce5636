/*
 * Builds each pop-up as a new MenuItem tree from a constant table, adjusts that copy, tracks it at
 * the cursor and passes the chosen command to the frame's routing. The Show functions differ only
 * in what they do between loading and showing: remove items, append items or caption the device
 * items. Since the table itself is never changed, one showing cannot affect the next.
 */
#include "core/ElementContextMenus.h"

#include <algorithm>
#include <initializer_list>

#include "core/GLElement.h"
#include "fw/ui/ContextMenuHost.h"

const UINT kJobManagerLinkCommands[7] = {33118, 33119, 33120, 33289, 33290, 33625, 33759};
const UINT kTargetDeviceCommands[8] = {33143, 33144, 33193, 33194, 33597, 33598, 33599, 33600};

namespace {

struct PopupLine {
    UINT id;  // 0: a separator; kSubPopupBegin/kSubPopupEnd enclose a nested pop-up (its caption)
    const char* text;
};

// The two markers sit at the top of the UINT range and 0 is the separator, so no command in the
// table may use these three values.
constexpr UINT kSubPopupBegin = 0xFFFFFFFFu;
constexpr UINT kSubPopupEnd = 0xFFFFFFFEu;

struct PopupRecord {
    int index;
    const char* title;
    std::initializer_list<PopupLine> lines;
};

// LoadElementPopup stops at the first record with a matching index, so a second record with the
// same index would not be shown.
const PopupRecord kMenu130[] = {
#include "core/ElementContextMenus.inc"
};

// Pairs ids and texts by position and stops at the shorter vector: 3 texts with 2 ids add two
// items.
void AppendItems(MenuItem& popup, const std::vector<UINT>& ids, const std::vector<CString>& texts) {
    for (size_t i = 0; i < texts.size() && i < ids.size(); ++i) CMenuModel::AddCommand(popup, ids[i], texts[i]);
}

// Port n belongs to entry n - 1 of kTargetDeviceCommands, so TargetDeviceConnect3 captions item
// 33193. A port without the attribute keeps the table's text. Only the top level is searched, not
// nested pop-ups.
void CaptionTargetDevices(MenuItem& popup, CGLElement* manager) {
    if (!manager) return;
    for (int port = 1; port <= 8; ++port) {
        CString name;
        if (!manager->LookupAttribute(FormatString("TargetDeviceConnect%d", port), name)) continue;
        for (MenuItem& item : popup.items)
            if (item.kind == MenuItem::Kind::Command && item.id == kTargetDeviceCommands[port - 1])
                item.text = FormatString("%sに接続", name.c_str());
    }
}

// Deletes the command items of the pop-up whose ids are in [first, last), nested pop-ups too.
void RemoveCommandItems(MenuItem& popup, const UINT* first, const UINT* last) {
    auto& items = popup.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [first, last](const MenuItem& item) {
                                   return item.kind == MenuItem::Kind::Command &&
                                          std::find(first, last, item.id) != last;
                               }),
                items.end());
    // The recursion visits what is left after the erase. A nested pop-up that loses all its
    // commands still stays in the menu.
    for (MenuItem& item : items)
        if (item.kind == MenuItem::Kind::Popup) RemoveCommandItems(item, first, last);
}

// Shows the pop-up and hands the chosen command to the frame's routing.
int ShowAndRoute(const MenuItem& popup) {
    // Id 0 means the menu was dismissed, and then nothing is routed.
    if (const UINT id = TrackElementPopup(popup)) RouteFrameCommand(id);
    return 1;
}

} // namespace

MenuItem LoadElementPopup(int index) {
    MenuItem popup;
    popup.kind = MenuItem::Kind::Popup;
    for (const PopupRecord& record : kMenu130) {
        if (record.index != index) continue;
        popup.text = record.title;
        // Lines between the begin and end markers fill the nested pop-up.
        MenuItem* target = &popup;
        for (const PopupLine& line : record.lines) {
            // Nesting is one level deep: a nested pop-up is added to the outer one, and the end
            // marker sends the following lines back there. The target points into the outer
            // pop-up's items, so nothing may be added to the outer pop-up while it is in use.
            if (line.id == kSubPopupBegin) target = &CMenuModel::AddPopup(popup, line.text);
            else if (line.id == kSubPopupEnd) target = &popup;
            else if (line.id == 0) CMenuModel::AddSeparator(*target);
            else CMenuModel::AddCommand(*target, line.id, line.text);
        }
        break;
    }
    return popup;
}

bool HasElementPopup(int index) {
    return std::any_of(std::begin(kMenu130), std::end(kMenu130),
                       [index](const PopupRecord& record) { return record.index == index; });
}

std::vector<int> ElementPopupIndexes() {
    std::vector<int> indexes;
    for (const PopupRecord& record : kMenu130) indexes.push_back(record.index);
    return indexes;
}

UINT TrackElementPopup(const MenuItem& popup) { return TrackPopupMenuAtCursor(popup); }

int ShowElementContextMenu(int index) {
    MenuItem popup = LoadElementPopup(index);
    RemoveJobManagerLinkItems(popup);
    return ShowAndRoute(popup);
}

int ShowElementContextMenuWithout(int index, std::initializer_list<UINT> leftOut) {
    MenuItem popup = LoadElementPopup(index);
    RemoveJobManagerLinkItems(popup);
    RemoveCommandItems(popup, leftOut.begin(), leftOut.end());
    return ShowAndRoute(popup);
}

void RemoveJobManagerLinkItems(MenuItem& popup) {
    RemoveCommandItems(popup, std::begin(kJobManagerLinkCommands), std::end(kJobManagerLinkCommands));
}

int ShowElementContextMenuWithItems(int index, const std::vector<UINT>& ids, const std::vector<CString>& texts) {
    // The job-manager link items stay in this form.
    MenuItem popup = LoadElementPopup(index);
    AppendItems(popup, ids, texts);
    return ShowAndRoute(popup);
}

int ShowJobManagerContextMenu(int index, CGLElement* manager) {
    MenuItem popup = LoadElementPopup(index);
    CaptionTargetDevices(popup, manager);
    return ShowAndRoute(popup);
}

int ShowJobManagerContextMenuWithItems(int index, CGLElement* manager, const std::vector<UINT>& ids,
                                       const std::vector<CString>& texts) {
    MenuItem popup = LoadElementPopup(index);
    AppendItems(popup, ids, texts);
    // Captioning runs after appending, so an appended item with a target-device id is captioned
    // too.
    CaptionTargetDevices(popup, manager);
    return ShowAndRoute(popup);
}

BOOL RunViewCommand(CKorvexDoc* /*document*/, UINT id) { return RouteFrameCommand(id); }
