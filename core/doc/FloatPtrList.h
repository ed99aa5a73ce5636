#pragma once
// A serialisable list of elements kept in ascending order of a value, with a cursor. Entries with
// equal values keep their insertion order. The entries are owned; their elements are not.
#include "core/doc/FloatPtrCargo.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CFloatPtrList : public CObject {
    KX_DECLARE_SERIAL(CFloatPtrList)
public:
    CFloatPtrList() = default;
    ~CFloatPtrList() override { DeleteAll(); }
    CFloatPtrList(const CFloatPtrList&) = delete;
    CFloatPtrList& operator=(const CFloatPtrList&) = delete;

    // The entries as an object list; the cursor is not stored.
    void Serialize(CArchive& ar) override;

    // Inserts the element with its input offset as value; false for null or an element listed.
    virtual bool Add(CGLElement* element);
    virtual bool AddWithValue(float value, CGLElement* element);
    virtual bool Remove(CGLElement* element);
    virtual bool RemoveCurrent();
    virtual CGLElement* FindByName(CString name);
    virtual CGLElement* GetHeadCargo();
    virtual CGLElement* GetTailCargo();
    // Cargo at the cursor, then the cursor moves on; null when empty or the cursor is none.
    virtual CGLElement* GetNextCargo();
    virtual CGLElement* GetPrevCargo();
    virtual bool MoveLast();
    virtual bool MoveFirst();
    virtual bool SetCurrent(CGLElement* element);
    virtual void DeleteHead();
    virtual void DeleteTail();
    virtual void DeleteAll();
    virtual bool IsEmpty() { return m_entries.IsEmpty(); }
    virtual CGLElement* GetCargoAtValue(double value, bool forward);
    virtual int ReservedQuery() { return 0; }
    virtual CFloatPtrCargo* FindEntry(CGLElement* element);
    virtual CFloatPtrCargo* FindEntryOf(CGLElement* element, POSITION& position);
    // Forward: from the head, the first entry whose value is greater than the value; backward:
    // from the tail, the first whose value is not greater.
    virtual CFloatPtrCargo* FindEntryByValue(double value, POSITION& position, bool forward);

    int GetCount() const { return m_entries.GetCount(); }

private:
    bool Insert(double value, CGLElement* element);
    void RemoveEntryAt(POSITION position);

    CListT<CFloatPtrCargo*> m_entries{10};
    POSITION m_current = nullptr;
};
