#pragma once
// CCoolBar: the tool bar class of the main frame's three tool bars: a flat bar with a double-line
// gripper, a small fixed font, tool tips, and buttons that follow their commands' update handlers.
// The host builds its tool bar widget from it and asks it where the gripper goes and what state
// each button shows.
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"

class CCoolBar {
public:
    // Sides a bar docks on (its style).
    enum : DWORD { DockLeft = 0x1, DockRight = 0x2, DockTop = 0x4, DockBottom = 0x8, DockAny = 0xF };
    // A button's state as its command's update handler gave it.
    struct ButtonState {
        UINT id = 0;
        bool enabled = true;
        bool checked = false;
        bool indeterminate = false;
        friend bool operator==(const ButtonState&, const ButtonState&) = default;
    };

    // The bar's model (id, title, buttons; 0 is a separator) and the side it docks on first.
    CCoolBar(const ToolBarModel& model, DWORD dockSide);

    UINT GetBarId() const { return m_model.barId; }
    const ToolBarModel& GetModel() const { return m_model; }
    DWORD GetInitialDockSide() const { return m_dwDockSide; }
    // The sides the bar may be docked on: all of them.
    DWORD GetAllowedDockSides() const { return DockAny; }
    // The bar's font: 8-point "MS Sans Serif" (the host's nearest face).
    const FontChoice& GetFont() const { return m_font; }

    void SetNoGripper(bool on) { m_bNoGripper = on; }
    bool HasNoGripper() const { return m_bNoGripper; }
    // Drop-down buttons at a row's end take no width when this is off (vertical bars).
    void SetShowDropDownArrowsWhenVertical(int on) { m_bShowDropDownArrowsWhenVertical = on; }
    int GetShowDropDownArrowsWhenVertical() const { return m_bShowDropDownArrowsWhenVertical; }

    // ---- Gripper -----------------------------------------------------------------------------------
    // How far the client area moves for the gripper: 4 to the right on a horizontal bar, 6 down on
    // a vertical one; nothing without a gripper. dx and dy are set.
    void GetGripperOffset(bool horizontal, int& dx, int& dy) const;
    // The gripper's two raised strips in a window of that size (its own coordinates from 0, 0):
    // none for a floating bar or one without gripper.
    std::vector<UiRect> GetGripperStrips(int width, int height, bool horizontal, bool floating) const;

    // ---- Command states ------------------------------------------------------------------------------
    // Updates every button that is not a separator through the command table: enable, check state
    // 1 checked, 2 indeterminate. TRUE when a state changed (the bar is drawn again).
    bool OnUpdateCmdUI(const CCommandTable& commands);
    const std::vector<ButtonState>& GetButtonStates() const { return m_states; }
    // The state of a button by command id (null when the bar has no such button).
    const ButtonState* FindButtonState(UINT id) const;
    // A button's tool tip: the tip part of its command's string, else its command's tool tip, else its
    // text up to a tab, without "&".
    static CString GetToolTip(const CCommandTable& commands, UINT id);

private:
    ToolBarModel m_model;
    DWORD m_dwDockSide;
    FontChoice m_font;
    bool m_bNoGripper = false;
    int m_bShowDropDownArrowsWhenVertical = 1;
    std::vector<ButtonState> m_states;
};
