#pragma once
// CStringToStringListJMTable: a table from a key text to a list of texts (repeats allowed, in the
// order added), saved with the job manager that keeps it.
#include "fw/Object.h"
#include "fw/StringListObject.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CStringToStringListJMTable : public CObject {
    KX_DECLARE_SERIAL(CStringToStringListJMTable)
public:
    CStringToStringListJMTable() { Init(); }
    ~CStringToStringListJMTable() override;
    CStringToStringListJMTable(const CStringToStringListJMTable&) = delete;
    CStringToStringListJMTable& operator=(const CStringToStringListJMTable&) = delete;

    virtual void Init() { m_nVersion = 1; }
    // The key's list; FALSE when the key is absent.
    virtual BOOL Lookup(const char* key, CStringList*& list);
    // Deletes the key's list and removes the key; FALSE when absent.
    virtual BOOL RemoveKey(const char* key);
    // Removes the first occurrence of value (exact) from the key's list; a list left empty goes
    // with its key. TRUE when something was removed.
    virtual BOOL RemoveValue(const char* key, CString value);
    // Appends value to the key's list, making the list for a new key.
    virtual void Add(const char* key, CString value);
    // FALSE (nothing changes) when the key's list holds value already; else as Add, TRUE.
    virtual BOOL AddUnique(const char* key, CString value);
    virtual void RemoveAll();
    virtual BOOL IsEmpty() const { return m_map.IsEmpty(); }

    // Version 1, then the map: the entry count and per entry (in the map's order) the key and its
    // list as a string list object. Loading goes into an empty table.
    void Serialize(CArchive& ar) override;

    const CMapStringToOb& GetMap() const { return m_map; }

private:
    CStringListObject* Find(const char* key) const;

    CMapStringToOb m_map{10};
    int m_nVersion = 1;
};
