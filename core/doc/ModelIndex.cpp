#include "core/doc/ModelIndex.h"

#include <algorithm>

#include "core/GLElement.h"

namespace {
template <class Map, class Key>
void RemoveFrom(Map& map, const Key& key, CGLElement* element) {
    auto it = map.find(key);
    if (it == map.end()) return;
    auto& v = it->second;
    auto at = std::find(v.begin(), v.end(), element);
    if (at != v.end()) v.erase(at);
    if (v.empty()) map.erase(it);
}
} // namespace

CModelIndex::Entry* CModelIndex::Find(CGLElement* element) {
    auto it = m_entries.find(element);
    return it == m_entries.end() ? nullptr : &it->second;
}

CModelIndex::Entry& CModelIndex::Get(CGLElement* element) { return m_entries[element]; }

void CModelIndex::Erase(CGLElement* element) {
    auto it = m_entries.find(element);
    if (it == m_entries.end()) return;
    UnfileKeys(element, it->second);
    m_entries.erase(it);
}

void CModelIndex::Clear() {
    m_entries.clear();
    m_byName.clear();
    m_byNumber.clear();
}

void CModelIndex::FileKeys(CGLElement* element, Entry& entry) {
    entry.name = element->GetName().str();
    entry.number = element->GetElementNumber();
    m_byName[entry.name].push_back(element);
    m_byNumber[entry.number].push_back(element);
}

void CModelIndex::UnfileKeys(CGLElement* element, Entry& entry) {
    if (!entry.model) return;
    RemoveFrom(m_byName, entry.name, element);
    RemoveFrom(m_byNumber, entry.number, element);
}

void CModelIndex::RefileKeys(CGLElement* element) {
    Entry* entry = Find(element);
    if (!entry || !entry->model) return;
    if (entry->name == element->GetName().str() && entry->number == element->GetElementNumber()) return;
    UnfileKeys(element, *entry);
    FileKeys(element, *entry);
}

CGLElement* CModelIndex::FindByName(const std::string& name, CGLElement* except) const {
    auto it = m_byName.find(name);
    if (it == m_byName.end()) return nullptr;
    const auto& v = it->second;
    for (auto e = v.rbegin(); e != v.rend(); ++e)
        if (*e != except && (*e)->GetName().str() == name) return *e;
    return nullptr;
}

CGLElement* CModelIndex::FindByNumber(int number, CGLElement* except) const {
    auto it = m_byNumber.find(number);
    if (it == m_byNumber.end()) return nullptr;
    const auto& v = it->second;
    for (auto e = v.rbegin(); e != v.rend(); ++e)
        if (*e != except && (*e)->GetElementNumber() == number) return *e;
    return nullptr;
}
