/*
 * Holds what a tool bar shows apart from its window: the font, the gripper geometry and one state
 * per button. The constructor makes the states from the model, OnUpdateCmdUI refreshes them from
 * the command table, and FindButtonState hands them out by command id.
 */
#include "app/CoolBar.h"

CCoolBar::CCoolBar(const ToolBarModel& model, DWORD dockSide) : m_model(model), m_dwDockSide(dockSide) {
    m_font.face = "MS Sans Serif";
    m_font.pointSize = 8;
    for (UINT id : m_model.buttons)
        if (id != 0) m_states.push_back({id});
}

void CCoolBar::GetGripperOffset(bool horizontal, int& dx, int& dy) const {
    dx = dy = 0;
    if (m_bNoGripper) return;
    if (horizontal) dx = 4;
    else dy = 6;
}

std::vector<UiRect> CCoolBar::GetGripperStrips(int width, int height, bool horizontal, bool floating) const {
    if (floating || m_bNoGripper) return {};
    UiRect r{0, 0, width, height};
    UiRect second;
    if (horizontal) {
        // The second strip is the first moved by 4, which leaves a gap of 1. In a window of 100 x
        // 30 they are 3,3,6,27 and 7,3,10,27.
        r = {r.left + 3, r.top + 3, r.left + 3 + 3, r.bottom - 3};
        second = {r.left + 4, r.top, r.right + 4, r.bottom};
    } else {
        r = {r.left + 4, r.top + 4, r.right - 4, r.top + 4 + 3};
        second = {r.left, r.top + 4, r.right, r.bottom + 4};
    }
    return {r, second};
}

bool CCoolBar::OnUpdateCmdUI(const CCommandTable& commands) {
    bool changed = false;
    for (ButtonState& state : m_states) {
        const CCmdUI ui = commands.Update(state.id);
        ButtonState now{state.id, ui.m_bEnabled, ui.m_nCheck == 1, ui.m_nCheck == 2};
        // The whole state is compared, so a bar whose commands report the same as before asks for
        // no redraw.
        if (now != state) {
            state = now;
            changed = true;
        }
    }
    return changed;
}

const CCoolBar::ButtonState* CCoolBar::FindButtonState(UINT id) const {
    for (const ButtonState& s : m_states)
        if (s.id == id) return &s;
    return nullptr;
}

CString CCoolBar::GetToolTip(const CCommandTable& commands, UINT id) {
    const CommandEntry* e = commands.Find(id);
    if (!e) return CString();
    // The tip part of the command's string comes first.
    const CString tip = GetCommandTip(id);
    if (!tip.IsEmpty()) return tip;
    if (!e->toolTip.IsEmpty()) return e->toolTip;
    std::string text = e->text.str();
    // Without a tab find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\t'));
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return CString(out);
}
