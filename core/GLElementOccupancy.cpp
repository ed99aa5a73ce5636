// The occupancy registry, the named text attributes and the element's own undo and redo lists.
#include "core/undo/UndoCommand.h"
#include "core/GLElement.h"

// ---- Occupancy -----------------------------------------------------------------------------------

int CGLElement::GetAccessCapacity(CString key, CGLElement* /*object*/) {
    if (key.Left(7) == "OUTPUT|" || key.Left(6) == "INPUT|") return 1;
    return m_nCapacity;
}

CGLElement::OccupancyRecord* CGLElement::FindOccupancy(const CString& key) {
    OccupancyRecord* record = nullptr;
    return m_mapOccupancy.Lookup(key, record) ? record : nullptr;
}

// Adds an occupant before the position (at the tail when null) with its priority alongside.
static void AddOccupant(CGLElement::OccupancyRecord& r, POSITION before, POSITION priorityBefore,
                        CGLElement* object, int priority, BOOL busy) {
    if (before) {
        r.occupants.InsertBefore(before, object);
        r.occupantPriorities.InsertBefore(priorityBefore, priority);
    } else {
        r.occupants.AddTail(object);
        r.occupantPriorities.AddTail(priority);
    }
    ++r.count;
    if (busy) ++r.busyCount;
}

BOOL CGLElement::ReserveAccess(CGLElement* object, CString key, int* full, int* managed, int priority,
                               int /*reserved*/) {
    const int cap = GetAccessCapacity(key, object);
    const BOOL busy = object->IsBusy();
    *full = *managed = 0;
    const int excl = GetStockMember();

    if (cap <= 0 && excl == 0) return 1;
    if (excl) *managed = 1;

    OccupancyRecord* r = FindOccupancy(key);
    if (!r) {
        r = new OccupancyRecord;
        AddOccupant(*r, nullptr, nullptr, object, priority, busy);
        m_mapOccupancy.SetAt(key, r);
        if ((cap > 0 && r->count >= cap) || (busy && excl)) *full = *managed = 1;
        return 1;
    }

    if (!r->waiting.IsEmpty()) {
        if (r->waiting.GetHead() != object) {
            *full = *managed = 1;
            if (!r->waiting.Find(object)) {
                POSITION pos = r->waiting.GetHeadPosition();
                POSITION ppos = r->waitingPriorities.GetHeadPosition();
                while (pos) {
                    if (r->waitingPriorities.GetAt(ppos) < priority) break;
                    r->waiting.GetNext(pos);
                    r->waitingPriorities.GetNext(ppos);
                }
                if (pos) {
                    r->waiting.InsertBefore(pos, object);
                    r->waitingPriorities.InsertBefore(ppos, priority);
                } else {
                    r->waiting.AddTail(object);
                    r->waitingPriorities.AddTail(priority);
                }
            }
            return 0;
        }
        r->waiting.RemoveHead();
        r->waitingPriorities.RemoveHead();
    }

    int counter = cap;
    bool blocked = false;
    POSITION pos = r->occupants.GetHeadPosition();
    POSITION ppos = r->occupantPriorities.GetHeadPosition();
    while (pos) {
        if ((cap > 0 && counter <= 0) || blocked) break;
        if (r->occupantPriorities.GetAt(ppos) < priority) {
            AddOccupant(*r, pos, ppos, object, priority, busy);
            if (cap <= r->count || (r->busyCount > 0 && excl)) *full = *managed = 1;
            return 1;
        }
        auto* occupant = static_cast<CGLElement*>(r->occupants.GetNext(pos));
        r->occupantPriorities.GetNext(ppos);
        if (excl && (occupant->IsBusy() || busy)) blocked = true;
        --counter;
    }

    if ((counter > 0 || cap <= 0) && !blocked) {
        AddOccupant(*r, nullptr, nullptr, object, priority, busy);
        if ((cap > 0 && r->count >= cap) || (r->busyCount > 0 && excl)) *full = *managed = 1;
        return 1;
    }

    *full = 1;
    r->waiting.AddHead(object);
    r->waitingPriorities.AddHead(priority);
    return 0;
}

void CGLElement::ReleaseAccess(CGLElement* object, CString key, int* full, int* occupied) {
    *occupied = *full = 0;
    const int cap = GetAccessCapacity(key, object);
    const BOOL busy = object->IsBusy();
    const int excl = GetStockMember();
    if (cap <= 0 && excl == 0) return;
    OccupancyRecord* r = FindOccupancy(key);
    if (!r) return;

    POSITION pos = r->occupants.GetHeadPosition();
    POSITION ppos = r->occupantPriorities.GetHeadPosition();
    while (pos && r->occupants.GetAt(pos) != object) {
        r->occupants.GetNext(pos);
        r->occupantPriorities.GetNext(ppos);
    }
    if (pos) {
        r->occupants.RemoveAt(pos);
        r->occupantPriorities.RemoveAt(ppos);
        --r->count;
        if (busy) --r->busyCount;
        if (r->count == 0 && r->waiting.IsEmpty()) {
            m_mapOccupancy.RemoveKey(key);
            delete r;
            return;
        }
        if (excl && r->busyCount > 0) *full = 1;
        if (cap > 0 && r->count >= cap) *full = 1;
        if (r->count > 0 && (cap > 0 || excl)) *occupied = 1;
        return;
    }

    if ((excl && r->busyCount > 0) || (cap > 0 && r->count >= cap)) *full = 1;
    pos = r->waiting.GetHeadPosition();
    ppos = r->waitingPriorities.GetHeadPosition();
    while (pos) {
        if (r->waiting.GetAt(pos) == object) {
            r->waiting.RemoveAt(pos);
            r->waitingPriorities.RemoveAt(ppos);
            break;
        }
        r->waiting.GetNext(pos);
        r->waitingPriorities.GetNext(ppos);
    }
}

void CGLElement::ClearReservations() {
    for (POSITION pos = m_mapOccupancy.GetStartPosition(); pos;) {
        CString key;
        OccupancyRecord* record = nullptr;
        m_mapOccupancy.GetNextAssoc(pos, key, record);
        delete record;
    }
    m_mapOccupancy.RemoveAll();
}

// ---- Attributes ----------------------------------------------------------------------------------

int CGLElement::SetAttribute(CString key, CString value) {
    if (!m_pAttributes) m_pAttributes = new CMapStringToString(10);
    m_pAttributes->SetAt(key, value);
    return 1;
}

BOOL CGLElement::LookupAttribute(CString key, CString& value) {
    return m_pAttributes && m_pAttributes->Lookup(key, value) ? 1 : 0;
}

BOOL CGLElement::RemoveAttribute(CString key) {
    // Without a map there is nothing to remove.
    if (!m_pAttributes) return 0;
    return m_pAttributes->RemoveKey(key) ? 1 : 0;
}

void CGLElement::RemoveAttributeIfAny(CString key) {
    if (m_pAttributes) m_pAttributes->RemoveKey(key);
}

void CGLElement::DeleteAttributes() {
    delete m_pAttributes;
    m_pAttributes = nullptr;
}

// ---- Undo (list A) and redo (list B) lists -------------------------------------------------------

void CGLElement::AddToListA(CUndoCommand* command) {
    if (!m_pUndoList) m_pUndoList = new CObList(10);
    command->SetState(1);
    m_pUndoList->AddTail(command);
}

void CGLElement::AddToListB(CUndoCommand* command) {
    if (!m_pRedoList) m_pRedoList = new CObList(10);
    command->SetState(0);
    m_pRedoList->AddTail(command);
}

int CGLElement::MoveTailAToB() {
    if (!m_pUndoList || m_pUndoList->IsEmpty()) return 0;
    auto* command = static_cast<CUndoCommand*>(m_pUndoList->RemoveTail());
    AddToListB(command);
    return command->Undo();
}

int CGLElement::MoveTailBToA() {
    if (!m_pRedoList || m_pRedoList->IsEmpty()) return 0;
    auto* command = static_cast<CUndoCommand*>(m_pRedoList->RemoveTail());
    AddToListA(command);
    return command->Redo();
}

// Removes the oldest command and deletes it; every undo command answers 0 to its size query.
static int PopHead(CObList* list) {
    if (!list || list->IsEmpty()) return 0;
    delete list->RemoveHead();
    return 0;
}

int CGLElement::PopHeadA() { return PopHead(m_pUndoList); }

int CGLElement::PopHeadB() { return PopHead(m_pRedoList); }

static CUndoCommand* Peek(CObList* list, bool tail) {
    if (!list || list->IsEmpty()) return nullptr;
    return static_cast<CUndoCommand*>(tail ? list->GetTail() : list->GetHead());
}

CUndoCommand* CGLElement::PeekTailA() { return Peek(m_pUndoList, true); }

CUndoCommand* CGLElement::PeekHeadA() { return Peek(m_pUndoList, false); }

CUndoCommand* CGLElement::PeekTailB() { return Peek(m_pRedoList, true); }

BOOL CGLElement::RemoveFromListA(CUndoCommand* command) {
    return m_pUndoList && m_pUndoList->RemoveValue(command) ? 1 : 0;
}

BOOL CGLElement::RemoveFromListB(CUndoCommand* command) {
    return m_pRedoList && m_pRedoList->RemoveValue(command) ? 1 : 0;
}

void CGLElement::RemoveManyFromListA(CObList* list) {
    for (CObject* o : *list) RemoveFromListA(static_cast<CUndoCommand*>(o));
}

void CGLElement::RemoveManyFromListB(CObList* list) {
    for (CObject* o : *list) RemoveFromListB(static_cast<CUndoCommand*>(o));
}

BOOL CGLElement::HasListedObjects() {
    return (m_pUndoList && !m_pUndoList->IsEmpty()) || (m_pRedoList && !m_pRedoList->IsEmpty());
}

static void DeleteAll(CObList*& list) {
    if (!list) return;
    for (CObject* o : *list) delete o;
    delete list;
    list = nullptr;
}

void CGLElement::DeleteAllA() { DeleteAll(m_pUndoList); }

void CGLElement::DeleteAllB() { DeleteAll(m_pRedoList); }
