#pragma once
// The part of an element's state that refers to other elements: control links, link lists, named
// links, the carrier and the element's place in it, the nine fixed connections and the lock flag.
// Undo commands keep one per element; restoring swaps it with the element's state, so restoring
// the same snapshot again goes back.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/StringMap.h"

class CGLElement;

class CElementSnapshot : public CObject {
public:
    enum { CONNECTION_COUNT = 9 };

    CElementSnapshot() { CElementSnapshot::ClearValues(); }
    ~CElementSnapshot() override;  // deletes the control-link copies
    CElementSnapshot(const CElementSnapshot&) = delete;
    CElementSnapshot& operator=(const CElementSnapshot&) = delete;

    // Sets the nine connection references to none.
    virtual void ClearValues();
    // Replace the copies of the named-connection maps.
    virtual void TakeNamedLinks2(const CMapStringToPtr* map);
    virtual void TakeNamedLinks1(const CMapStringToPtr* map);
    // Replace the control-link copies with new copies of the list's records.
    virtual void TakeControlLinks1(const CObList* list);
    virtual void TakeControlLinks2(const CObList* list);
    // Replace the link-list copies with the list's entries.
    virtual void TakeLinkList1(const CObList* list);
    virtual void TakeLinkList2(const CObList* list);
    // Store the element's nine connection fields, or write them back.
    virtual void TakeConnections(CGLElement* element);
    virtual void PutConnections(CGLElement* element);
    // Purges a deleted element: every record, entry, map value, connection and the carrier that
    // refer to it are dropped, so no restore can bring the pointer back.
    virtual void RemoveReferencesTo(CGLElement* element);
    // Appends every referenced element not yet in the list; answers whether the list is non-empty.
    virtual bool CollectReferencedElements(CObList& list);
    // Takes over another snapshot's whole content (devices add their own parts).
    virtual void CopyFrom(const CElementSnapshot& other);

    // Connections in this order: next, previous 1 to 4, previous branch 1 and 2, branch next 1
    // and 2.
    CGLElement* GetConnection(int i) const { return m_pConnections[i]; }
    const CObList& GetControlLinks1() const { return m_lstControlLinks1; }
    const CObList& GetControlLinks2() const { return m_lstControlLinks2; }
    const CObList& GetLinkList1() const { return m_lstLinks1; }
    const CObList& GetLinkList2() const { return m_lstLinks2; }
    const CMapStringToPtr& GetNamedLinks1() const { return m_mapNamed1; }
    const CMapStringToPtr& GetNamedLinks2() const { return m_mapNamed2; }

    int m_bLocked = 0;
    CGLElement* m_pCarrier = nullptr;
    // Where the carrier holds the element (CGLElement::GetConnectionKind).
    int m_nStatus = -1;
    int m_nKind = 0;
    int m_nIndex = 0;
    int m_nSubIndex = 0;
    double m_dValue = 0.0;

protected:
    void DeleteControlLinkCopies();

    CObList m_lstControlLinks1{10};  // owned CLinkInfo copies
    CObList m_lstControlLinks2{10};  // owned CLinkInfo copies
    CObList m_lstLinks1{10};
    CObList m_lstLinks2{10};
    CMapStringToPtr m_mapNamed2{10};
    CMapStringToPtr m_mapNamed1{10};
    CGLElement* m_pConnections[CONNECTION_COUNT] = {};
};
