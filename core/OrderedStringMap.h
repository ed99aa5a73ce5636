#pragma once
// Name-to-element map that also keeps the values in the order they were set, and is stored in
// that order. Every value in the map is held once in the order list; the values are elements and
// each key is that element's name.
#include "fw/List.h"
#include "fw/StringMap.h"

class CArchive;

class COrderedStringMap : public CMapStringToPtr {
public:
    COrderedStringMap();
    virtual ~COrderedStringMap();
    COrderedStringMap(const COrderedStringMap&) = delete;
    COrderedStringMap& operator=(const COrderedStringMap&) = delete;

    virtual void SetFormatNumber(int n) { m_nFormat = n; }
    int GetFormatNumber() const { return m_nFormat; }

    // Maps the key to the value; a value the key held before leaves the order list and the new
    // value joins it at the end. Answers the value's position in the order list.
    POSITION SetAt(const char* key, void* value);
    // Removes the key and its value's first place in the order list; false when absent.
    bool RemoveKey(const char* key);
    // Removes every key that maps to the value; the number of keys removed.
    int RemoveValue(const void* value);
    // Empties the map and the order list (the values are not deleted).
    void RemoveAll();

    // Iteration in setting order.
    POSITION GetHeadValuePosition() const { return m_lstOrder.GetHeadPosition(); }
    void* GetNextValue(POSITION& pos) const { return m_lstOrder.GetNext(pos); }
    int GetOrderCount() const { return m_lstOrder.GetCount(); }
    // Grows with every change of the order list, so that a reader can keep what it derived from it.
    unsigned GetRevision() const { return m_nRevision; }

    // Current layout (archives of files with the version header): format number, count, then
    // per value its element's name and the element; legacy layout: count, then the pairs.
    void Serialize(CArchive& ar);

private:
    CPtrList m_lstOrder{10};
    int m_nFormat = 1;
    unsigned m_nRevision = 0;
};
