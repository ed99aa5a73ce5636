#pragma once
// CAnchorTable: one entry of an anchor point's destination table. A key is routed to the named
// destination element, or, for a terminal entry, ends at the anchor point.
#include "fw/Array.h"
#include "fw/Object.h"
#include "fw/String.h"

class CAnchorTable : public CObject {
    KX_DECLARE_SERIAL(CAnchorTable)
public:
    CAnchorTable() = default;
    CAnchorTable(const CString& key, const CString& destination, int terminal)
        : m_strKey(key), m_strDestination(destination), m_bTerminal(terminal) {}

    // int version (1), destination, key, int terminal. Reading skips the version.
    void Serialize(CArchive& ar) override;

    CString m_strKey;
    CString m_strDestination;  // the destination's name; "終端" for a terminal entry
    int m_bTerminal = 0;       // 1: the key ends at the anchor point
    int m_nVersion = 1;
};

// The text that names the terminal in the destination list and in terminal entries.
extern const char* const kAnchorTerminalText;

// ---- An owned array of entries ----
// Count, then each entry as an object. Reading appends to the array; an entry that another owner
// of the archive already took (a damaged archive) is an archive error, null references are skipped.
void SerializeAnchorTables(CArchive& ar, CObArray& entries);
// Appends a new copy (key, destination, terminal) of every entry of from to to.
void AppendAnchorTableCopies(const CObArray& from, CObArray& to);
// Deletes every entry and empties the array.
void DeleteAnchorTables(CObArray& entries);
