#pragma once
// Commands of menus and tool bars: each id has a text, a handler and an update handler that
// decides whether the command is enabled, checked, and what its text reads. The first table that
// knows an id handles it (a frame asks its active document's table before its own).
#include <functional>
#include <map>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

// The state an update handler sets for one command.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(BOOL on = TRUE) { m_bEnabled = on != FALSE; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const char* text) { m_strText = text ? text : ""; m_bTextSet = true; }
    // Menu items only: whether the item is shown (a list of variable length hides its unused items).
    void Show(bool visible) { m_bVisible = visible; }

    UINT m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    CString m_strText;
    bool m_bTextSet = false;
    bool m_bVisible = true;
};

struct CommandEntry {
    UINT id = 0;
    CString text;        // menu text with "&" mnemonic; a tab separates the shortcut text
    CString toolTip;
    std::function<void()> handler;
    std::function<void(CCmdUI&)> update;
};

class CCommandTable {
public:
    CommandEntry& Add(UINT id, const char* text, std::function<void()> handler,
                      std::function<void(CCmdUI&)> update = {});
    const CommandEntry* Find(UINT id) const;
    // Runs the command's handler; FALSE when no table knows it or it has no handler.
    BOOL Execute(UINT id) const;
    // The command's state: its update handler's answer; without one it is enabled when it has a
    // handler. An id no table knows is disabled.
    CCmdUI Update(UINT id) const;
    // Another table asked first (the active document's commands).
    void SetFirst(const CCommandTable* first) { m_pFirst = first; }

    // Ids that no entry names (items of menus built at run time) go to the router, asked after
    // the entries of its table: code 0 runs the command, -1 asks its state into ui (which starts
    // enabled). It answers whether it handled the id; an id it refuses goes on routing.
    using Router = std::function<BOOL(UINT id, int code, CCmdUI* ui)>;
    void SetRouter(Router router) { m_router = std::move(router); }

private:
    const CommandEntry* FindHere(UINT id) const;
    // The first table (this one or one asked before it) that handles id: its entry, or its
    // router when no entry names the id.
    bool RunHere(UINT id) const;
    bool UpdateHere(UINT id, CCmdUI& ui) const;
    std::map<UINT, CommandEntry> m_entries;
    const CCommandTable* m_pFirst = nullptr;
    Router m_router;
};

// A command's string ("prompt\ntip" in the string table, under the command's id) split in its two
// parts: the status-bar prompt shown while the command's menu item or button is under the pointer,
// and the tool tip of its button. Empty when the table has no string for the id; the tip is also
// empty when the string has no line break.
CString GetCommandPrompt(UINT id);
CString GetCommandTip(UINT id);

// A menu: items that run a command, separators and pop-ups.
struct MenuItem {
    enum class Kind { Command, Separator, Popup } kind = Kind::Command;
    UINT id = 0;
    CString text;                  // pop-ups: their caption; commands: empty = the command's text
    std::vector<MenuItem> items;   // pop-ups
};

class CMenuModel {
public:
    // Adds a pop-up to the menu bar and answers it, to fill with Command/Separator/Popup before
    // the next pop-up is added (the reference is not kept valid).
    MenuItem& AddPopup(const char* text);
    static MenuItem& AddCommand(MenuItem& popup, UINT id, const char* text = "");
    static void AddSeparator(MenuItem& popup);
    static MenuItem& AddPopup(MenuItem& popup, const char* text);
    // A pop-up put into the menu bar at position pos (appended when the bar is shorter).
    MenuItem& InsertPopup(size_t pos, const char* text);
    // Takes the pop-up at position pos off the menu bar (nothing when there is none there).
    void RemovePopup(size_t pos);
    const std::vector<MenuItem>& Popups() const { return m_popups; }
    std::vector<MenuItem>& Popups() { return m_popups; }

private:
    std::vector<MenuItem> m_popups;
};

// The position (from 0) of the first item whose own text equals text; -1 when none does. Items
// without a text of their own (separators, commands showing their command's text) never match.
int FindMenuItemByText(const std::vector<MenuItem>& items, const CString& text);

struct ToolBarModel {
    UINT barId = 0;
    CString title;
    std::vector<UINT> buttons;  // command ids; 0 is a separator
    bool visible = true;
};

// The main window's menus, tool bars and status panes with the commands behind them.
struct FrameModel {
    CString title;
    CMenuModel menu;
    std::vector<ToolBarModel> toolBars;
    std::vector<CString> statusPanes;  // indicator texts after the message pane
    CCommandTable commands;
};
