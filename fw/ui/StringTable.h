#pragma once
// The string table: user-interface texts by numeric id and by symbolic key ("IDS_LENGTH").
// Texts are added by registration (generated tables hand over an array of entries); a text that
// is not there reads as "Error Loading String: " followed by the id or the key. The program's own
// texts are built-in tables: a source file declares a StringTableRegistrar for its table, so every
// program that links it has the texts from start-up on.
#include <cstddef>
#include <string>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

struct StringTableEntry {
    UINT id;          // 0: the text has a key only
    const char* key;  // null or empty: the text has an id only
    const char* text;
};

class CStringTable {
public:
    static CStringTable& Instance();

    // Adds the entries (a later entry of the same id or key replaces the earlier text).
    void Register(const StringTableEntry* entries, size_t count);
    void Add(UINT id, const char* key, const char* text);
    // Registers a table of the program's own texts and keeps it: Reset brings it back.
    void RegisterBuiltIn(const StringTableEntry* entries, size_t count);
    // Forgets every text added since start-up; the built-in tables stay (tests start clean).
    void Reset();
    // Forgets the text of the id and the key (a built-in one comes back with Reset).
    void Remove(UINT id, const char* key);

    // TRUE and the text when the table has it; FALSE and an empty text otherwise.
    BOOL Lookup(UINT id, CString& out) const;
    BOOL Lookup(const char* key, CString& out) const;

    // The ids that two built-in tables give different texts (which of them a program shows would
    // depend on the order its files start in), each with both texts.
    std::vector<std::string> ConflictingBuiltInIds() const;

    static const char* const kMissingPrefix;  // "Error Loading String: "

private:
    CStringTable() = default;
    struct Impl;
    Impl& impl() const;
};

// Registers a built-in table while the program starts: a static object of a source file.
struct StringTableRegistrar {
    StringTableRegistrar(const StringTableEntry* entries, size_t count) {
        CStringTable::Instance().RegisterBuiltIn(entries, count);
    }
};

// The text of an id, or "Error Loading String: " + the id in decimal.
CString LoadUiString(UINT id);
// The text of an id, or "Error Loading String: " + the key that names it.
CString LoadUiString(UINT id, const char* key);
// The text of a key, or "Error Loading String: " + the key.
CString LoadUiString(const char* key);
// Loads a text into out; TRUE when found. A missing text leaves out empty.
BOOL LoadUiString(CString& out, UINT id);
// The fallback text for a missing id or key.
CString MissingStringText(UINT id);
CString MissingStringText(const char* key);
// The text of an id, or the given fallback text when the table has none (for the few texts whose
// fallback is worded otherwise than the table's own).
CString LoadUiStringOr(UINT id, const CString& fallback);
// The text of an id into out (TRUE when found); when the table has none, a message box (OK button)
// tells the given text and out is empty.
BOOL LoadUiStringOrTell(CString& out, UINT id, const CString& missing);
// The same, telling the table's fallback for the key (made only when the text is missing).
BOOL LoadUiStringOrTellKey(CString& out, UINT id, const char* key);
CString LoadUiStringOrTell(UINT id, const CString& missing);
// The text of a key; a missing one tells the table's fallback for the key and reads empty.
CString LoadUiStringOrTell(const char* key);
