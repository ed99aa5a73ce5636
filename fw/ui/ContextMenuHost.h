#pragma once
// Context menus: what the system asks of the host to show a pop-up at the cursor, and where a
// chosen command goes (the frame's command routing, as for any menu command).
//
// The host that shows pop-ups is process-wide (SetContextMenuHost); without one, a headless host
// serves: a test scripts the command the next menu chooses and reads back the menus shown, and an
// unscripted menu is dismissed. The Qt host shows a real menu.
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

struct MenuItem;
class CCommandTable;

class ContextMenuHost {
public:
    virtual ~ContextMenuHost() = default;
    // The mouse cursor in screen coordinates; false when it cannot be read.
    virtual bool GetCursorPos(int& x, int& y) = 0;
    // Shows the pop-up at a screen point, owned by the active child window, and waits until an
    // item is chosen or the menu is dismissed: the chosen command id, 0 when dismissed. The
    // command items whose ids are in greyed are drawn greyed and cannot be chosen.
    virtual UINT TrackPopupMenu(const MenuItem& popup, int x, int y, const std::vector<UINT>& greyed) = 0;
};

// The headless form: scripted choices, a record of what was shown.
class CHeadlessContextMenuHost : public ContextMenuHost {
public:
    struct ShownPopup {
        CString title;
        std::vector<UINT> ids;       // the command items in order (separators and pop-ups left out)
        std::vector<CString> texts;  // their texts
        std::vector<UINT> greyed;    // the items drawn greyed
        int x = 0, y = 0;
    };
    // The command the next menu chooses (0 dismisses it; a greyed item chooses nothing).
    void AnswerPopupMenu(UINT id) { m_answers.push_back(id); }
    // The cursor's screen position; none: it cannot be read.
    void SetCursorPos(std::optional<std::pair<int, int>> point) { m_cursor = point; }
    const std::vector<ShownPopup>& PopupMenus() const { return m_shown; }
    void Clear() {
        m_answers.clear();
        m_shown.clear();
        m_cursor.reset();
    }

    bool GetCursorPos(int& x, int& y) override;
    UINT TrackPopupMenu(const MenuItem& popup, int x, int y, const std::vector<UINT>& greyed) override;

private:
    std::deque<UINT> m_answers;
    std::vector<ShownPopup> m_shown;
    std::optional<std::pair<int, int>> m_cursor;
};

ContextMenuHost& GetContextMenuHost();
// Shows the pop-up with the current host at the cursor (at 50, 50 on the screen when the cursor
// cannot be read): the chosen command id, 0 when dismissed.
UINT TrackPopupMenuAtCursor(const MenuItem& popup, const std::vector<UINT>& greyed = {});
// Makes host the current one (null: back to the process's headless host). Answers the previous.
ContextMenuHost* SetContextMenuHost(ContextMenuHost* host);
// The process's headless host (the current one unless a host set another).
CHeadlessContextMenuHost& GetHeadlessContextMenuHost();

// The frame's command routing for commands chosen outside its menu bar: the main frame names its
// table while it exists. RouteFrameCommand runs the id through it; FALSE when there is no frame or
// nothing handles the id.
void SetFrameCommandTable(const CCommandTable* table);
const CCommandTable* GetFrameCommandTable();
BOOL RouteFrameCommand(UINT id);
