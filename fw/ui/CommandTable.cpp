#include "fw/ui/CommandTable.h"

#include <algorithm>

#include "fw/ui/StringTable.h"

CommandEntry& CCommandTable::Add(UINT id, const char* text, std::function<void()> handler,
                                 std::function<void(CCmdUI&)> update) {
    CommandEntry& e = m_entries[id];
    e.id = id;
    e.text = text ? text : "";
    e.handler = std::move(handler);
    e.update = std::move(update);
    return e;
}

const CommandEntry* CCommandTable::FindHere(UINT id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}

const CommandEntry* CCommandTable::Find(UINT id) const {
    if (m_pFirst)
        if (const CommandEntry* e = m_pFirst->Find(id)) return e;
    return FindHere(id);
}

BOOL CCommandTable::Execute(UINT id) const {
    if (!Update(id).m_bEnabled) return FALSE;
    return RunHere(id) ? TRUE : FALSE;
}

bool CCommandTable::RunHere(UINT id) const {
    if (m_pFirst && m_pFirst->RunHere(id)) return true;
    if (const CommandEntry* e = FindHere(id)) {
        if (!e->handler) return false;
        e->handler();
        return true;
    }
    return m_router && m_router(id, 0, nullptr);
}

CCmdUI CCommandTable::Update(UINT id) const {
    CCmdUI ui(id);
    if (!UpdateHere(id, ui)) ui.m_bEnabled = false;
    return ui;
}

bool CCommandTable::UpdateHere(UINT id, CCmdUI& ui) const {
    if (m_pFirst && m_pFirst->UpdateHere(id, ui)) return true;
    if (const CommandEntry* e = FindHere(id)) {
        ui.m_bEnabled = static_cast<bool>(e->handler);
        if (e->update) e->update(ui);
        return true;
    }
    if (!m_router) return false;
    CCmdUI routed(id);
    if (!m_router(id, -1, &routed)) return false;
    ui = routed;
    return true;
}

MenuItem& CMenuModel::AddPopup(const char* text) {
    MenuItem item;
    item.kind = MenuItem::Kind::Popup;
    item.text = text ? text : "";
    m_popups.push_back(item);
    return m_popups.back();
}

MenuItem& CMenuModel::AddCommand(MenuItem& popup, UINT id, const char* text) {
    MenuItem item;
    item.id = id;
    item.text = text ? text : "";
    popup.items.push_back(item);
    return popup.items.back();
}

void CMenuModel::AddSeparator(MenuItem& popup) {
    MenuItem item;
    item.kind = MenuItem::Kind::Separator;
    popup.items.push_back(item);
}

MenuItem& CMenuModel::AddPopup(MenuItem& popup, const char* text) {
    MenuItem item;
    item.kind = MenuItem::Kind::Popup;
    item.text = text ? text : "";
    popup.items.push_back(item);
    return popup.items.back();
}

MenuItem& CMenuModel::InsertPopup(size_t pos, const char* text) {
    MenuItem item;
    item.kind = MenuItem::Kind::Popup;
    item.text = text ? text : "";
    pos = std::min(pos, m_popups.size());
    return *m_popups.insert(m_popups.begin() + std::ptrdiff_t(pos), item);
}

void CMenuModel::RemovePopup(size_t pos) {
    if (pos < m_popups.size()) m_popups.erase(m_popups.begin() + std::ptrdiff_t(pos));
}

int FindMenuItemByText(const std::vector<MenuItem>& items, const CString& text) {
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].text.IsEmpty() && items[i].text == text) return int(i);
    return -1;
}

namespace {

// The part of the command's string before (part 0) or after (part 1) its first line break.
CString CommandStringPart(UINT id, int part) {
    CString text;
    if (!id || !CStringTable::Instance().Lookup(id, text)) return CString();
    const std::string& s = text.str();
    const size_t lineBreak = s.find('\n');
    if (part == 0) return CString(s.substr(0, lineBreak));
    return lineBreak == std::string::npos ? CString() : CString(s.substr(lineBreak + 1));
}

}  // namespace

CString GetCommandPrompt(UINT id) { return CommandStringPart(id, 0); }

CString GetCommandTip(UINT id) { return CommandStringPart(id, 1); }
