#include "fw/ui/StringTable.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fw/ui/UiHost.h"

const char* const CStringTable::kMissingPrefix = "Error Loading String: ";

struct CStringTable::Impl {
    std::unordered_map<UINT, CString> byId;
    std::unordered_map<std::string, CString> byKey;
    std::vector<std::pair<const StringTableEntry*, size_t>> builtIn;
};

CStringTable& CStringTable::Instance() {
    static CStringTable table;
    return table;
}

CStringTable::Impl& CStringTable::impl() const {
    static Impl data;
    return data;
}

void CStringTable::Add(UINT id, const char* key, const char* text) {
    Impl& d = impl();
    CString value(text ? text : "");
    if (id != 0) d.byId[id] = value;
    if (key && *key) d.byKey[key] = value;
}

void CStringTable::Register(const StringTableEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) Add(entries[i].id, entries[i].key, entries[i].text);
}

void CStringTable::RegisterBuiltIn(const StringTableEntry* entries, size_t count) {
    impl().builtIn.emplace_back(entries, count);
    Register(entries, count);
}

void CStringTable::Reset() {
    Impl& d = impl();
    d.byId.clear();
    d.byKey.clear();
    for (const auto& [entries, count] : d.builtIn) Register(entries, count);
}

std::vector<std::string> CStringTable::ConflictingBuiltInIds() const {
    std::unordered_map<UINT, std::string> first;
    std::vector<std::string> conflicts;
    for (const auto& [entries, count] : impl().builtIn)
        for (size_t i = 0; i < count; ++i) {
            const StringTableEntry& e = entries[i];
            if (e.id == 0) continue;
            const std::string text = e.text ? e.text : "";
            const auto [at, added] = first.emplace(e.id, text);
            if (!added && at->second != text)
                conflicts.push_back(std::to_string(e.id) + ": \"" + at->second + "\" / \"" + text + "\"");
        }
    return conflicts;
}

void CStringTable::Remove(UINT id, const char* key) {
    Impl& d = impl();
    if (id != 0) d.byId.erase(id);
    if (key && *key) d.byKey.erase(key);
}

BOOL CStringTable::Lookup(UINT id, CString& out) const {
    const Impl& d = impl();
    auto it = d.byId.find(id);
    if (it == d.byId.end()) {
        out.Empty();
        return FALSE;
    }
    out = it->second;
    return TRUE;
}

BOOL CStringTable::Lookup(const char* key, CString& out) const {
    const Impl& d = impl();
    auto it = key ? d.byKey.find(key) : d.byKey.end();
    if (it == d.byKey.end()) {
        out.Empty();
        return FALSE;
    }
    out = it->second;
    return TRUE;
}

CString MissingStringText(UINT id) {
    return CString(CStringTable::kMissingPrefix) + FormatString("%u", id);
}

CString MissingStringText(const char* key) {
    return CString(CStringTable::kMissingPrefix) + (key ? key : "");
}

CString LoadUiStringOr(UINT id, const CString& fallback) {
    CString text;
    return CStringTable::Instance().Lookup(id, text) ? text : fallback;
}

BOOL LoadUiStringOrTell(CString& out, UINT id, const CString& missing) {
    if (CStringTable::Instance().Lookup(id, out)) return TRUE;
    UiMessageBox(missing.c_str(), MB_OK);
    return FALSE;
}

BOOL LoadUiStringOrTellKey(CString& out, UINT id, const char* key) {
    if (CStringTable::Instance().Lookup(id, out)) return TRUE;
    UiMessageBox(MissingStringText(key).c_str(), MB_OK);
    return FALSE;
}

CString LoadUiStringOrTell(UINT id, const CString& missing) {
    CString text;
    LoadUiStringOrTell(text, id, missing);
    return text;
}

CString LoadUiStringOrTell(const char* key) {
    CString text;
    if (!CStringTable::Instance().Lookup(key, text)) UiMessageBox(MissingStringText(key).c_str(), MB_OK);
    return text;
}

CString LoadUiString(UINT id) {
    CString s;
    return CStringTable::Instance().Lookup(id, s) ? s : MissingStringText(id);
}

CString LoadUiString(const char* key) {
    CString s;
    return CStringTable::Instance().Lookup(key, s) ? s : MissingStringText(key);
}

CString LoadUiString(UINT id, const char* key) {
    CString s;
    return CStringTable::Instance().Lookup(id, s) ? s : MissingStringText(key);
}

BOOL LoadUiString(CString& out, UINT id) { return CStringTable::Instance().Lookup(id, out); }
