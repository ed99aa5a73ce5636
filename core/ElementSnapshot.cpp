#include "core/ElementSnapshot.h"

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"

CElementSnapshot::~CElementSnapshot() { DeleteControlLinkCopies(); }

void CElementSnapshot::DeleteControlLinkCopies() {
    for (CObject* o : m_lstControlLinks1) delete o;
    m_lstControlLinks1.RemoveAll();
    for (CObject* o : m_lstControlLinks2) delete o;
    m_lstControlLinks2.RemoveAll();
}

void CElementSnapshot::ClearValues() {
    for (CGLElement*& c : m_pConnections) c = nullptr;
}

void CElementSnapshot::TakeNamedLinks2(const CMapStringToPtr* map) { CopyStringPtrMap(*map, m_mapNamed2); }

void CElementSnapshot::TakeNamedLinks1(const CMapStringToPtr* map) { CopyStringPtrMap(*map, m_mapNamed1); }

static void ReplaceLinkCopies(CObList& copies, const CObList& source) {
    for (CObject* o : copies) delete o;
    CopyLinkInfoList(source, copies);
}

void CElementSnapshot::TakeControlLinks1(const CObList* list) { ReplaceLinkCopies(m_lstControlLinks1, *list); }

void CElementSnapshot::TakeControlLinks2(const CObList* list) { ReplaceLinkCopies(m_lstControlLinks2, *list); }

// A refill replaces the entries: appending would restore stale and doubled entries.
void CElementSnapshot::TakeLinkList1(const CObList* list) { CopyObList(*list, m_lstLinks1); }

void CElementSnapshot::TakeLinkList2(const CObList* list) { CopyObList(*list, m_lstLinks2); }

void CElementSnapshot::TakeConnections(CGLElement* e) {
    m_pConnections[0] = e->GetNextDevice();
    m_pConnections[1] = e->GetPreviousDevice();
    m_pConnections[2] = e->GetPreviousDevice2();
    m_pConnections[3] = e->GetPreviousDevice3();
    m_pConnections[4] = e->GetPreviousDevice4();
    m_pConnections[5] = e->GetPreviousBranchDevice();
    m_pConnections[6] = e->GetPreviousBranchDevice2();
    m_pConnections[7] = e->GetBranchNextDevice();
    m_pConnections[8] = e->GetBranchNextDevice2();
}

void CElementSnapshot::PutConnections(CGLElement* e) {
    e->SetNextDevice(m_pConnections[0]);
    e->SetPreviousDevice(m_pConnections[1]);
    e->SetPreviousDevice2(m_pConnections[2]);
    e->SetPreviousDevice3(m_pConnections[3]);
    e->SetPreviousDevice4(m_pConnections[4]);
    e->SetPreviousBranchDevice(m_pConnections[5]);
    e->SetPreviousBranchDevice2(m_pConnections[6]);
    e->SetBranchNextDevice(m_pConnections[7]);
    e->SetBranchNextDevice2(m_pConnections[8]);
}

static void RemoveMapValue(CMapStringToPtr& map, CGLElement* element) {
    CStringList keys;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        if (value == element) keys.AddTail(key);
    }
    for (const CString& k : keys) map.RemoveKey(k);
}

void CElementSnapshot::RemoveReferencesTo(CGLElement* element) {
    auto removeRecords = [element](CObList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            POSITION at = pos;
            auto* link = static_cast<CLinkInfo*>(list.GetNext(pos));
            if (link->m_pElement == element) {
                list.RemoveAt(at);
                delete link;
            }
        }
    };
    removeRecords(m_lstControlLinks1);
    removeRecords(m_lstControlLinks2);
    while (m_lstLinks1.RemoveValue(element)) {}
    while (m_lstLinks2.RemoveValue(element)) {}
    RemoveMapValue(m_mapNamed2, element);
    RemoveMapValue(m_mapNamed1, element);
    if (m_pCarrier == element) {
        m_pCarrier = nullptr;
        m_nStatus = -1;
    }
    for (CGLElement*& c : m_pConnections)
        if (c == element) c = nullptr;
}

static void AddOnce(CObList& list, CObject* object) {
    if (object && !list.Find(object)) list.AddTail(object);
}

bool CElementSnapshot::CollectReferencedElements(CObList& list) {
    for (const CObList* links : {&m_lstControlLinks1, &m_lstControlLinks2})
        for (CObject* o : *links) AddOnce(list, static_cast<CLinkInfo*>(o)->m_pElement);
    for (CObject* o : m_lstLinks1) AddOnce(list, o);
    for (CObject* o : m_lstLinks2) AddOnce(list, o);
    for (const CMapStringToPtr* map : {&m_mapNamed2, &m_mapNamed1}) {
        CString key;
        void* value = nullptr;
        for (POSITION pos = map->GetStartPosition(); pos;) {
            map->GetNextAssoc(pos, key, value);
            AddOnce(list, static_cast<CGLElement*>(value));
        }
    }
    AddOnce(list, m_pCarrier);
    for (CGLElement* c : m_pConnections) AddOnce(list, c);
    return !list.IsEmpty();
}

void CElementSnapshot::CopyFrom(const CElementSnapshot& other) {
    DeleteControlLinkCopies();
    for (int i = 0; i < CONNECTION_COUNT; ++i) m_pConnections[i] = other.m_pConnections[i];
    m_pCarrier = other.m_pCarrier;
    CopyLinkInfoList(other.m_lstControlLinks1, m_lstControlLinks1);
    CopyLinkInfoList(other.m_lstControlLinks2, m_lstControlLinks2);
    CopyObList(other.m_lstLinks1, m_lstLinks1);
    CopyObList(other.m_lstLinks2, m_lstLinks2);
    CopyStringPtrMap(other.m_mapNamed1, m_mapNamed1);
    CopyStringPtrMap(other.m_mapNamed2, m_mapNamed2);
    m_nStatus = other.m_nStatus;
    m_nKind = other.m_nKind;
    m_nIndex = other.m_nIndex;
    m_nSubIndex = other.m_nSubIndex;
    m_dValue = other.m_dValue;
    m_bLocked = other.m_bLocked;
}
