/*
 * Keeps elements sorted by ascending value, each wrapped in an entry object that the list owns;
 * the elements themselves are never deleted here. Both ways of adding end in Insert, which finds
 * the place with FindEntryByValue, and single removals end in RemoveEntryAt. One cursor,
 * m_current, is shared by insertion, stepping and removal, so a walk begins with MoveFirst,
 * MoveLast or SetCurrent and is disturbed by an insertion in between.
 */
#include "core/doc/FloatPtrList.h"

#include <memory>
#include <new>

#include "core/GLElement.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CFloatPtrList, CObject, VERSIONABLE_SCHEMA | 1)

void CFloatPtrList::Serialize(CArchive& ar) { SerializeOwnedObList(ar, m_entries); }

bool CFloatPtrList::Add(CGLElement* element) {
    if (!element) return false;
    // The offset is copied into the entry now; a later change of the element's offset does not
    // move it in the list.
    return Insert(element->GetInputOffset(), element);
}

bool CFloatPtrList::AddWithValue(float value, CGLElement* element) { return Insert(value, element); }

bool CFloatPtrList::Insert(double value, CGLElement* element) {
    // An element can be inserted only once, even under another value; to give it a new place,
    // remove it first.
    if (!element || FindEntry(element)) return false;
    try {
        // The unique_ptr frees the entry if adding the list node throws; it lets go only once the
        // list holds the pointer, so there is one owner at each moment.
        auto entry = std::make_unique<CFloatPtrCargo>(value, element);
        POSITION position = nullptr;
        if (m_entries.IsEmpty()) {
            position = m_entries.AddTail(entry.get());
        } else if (FindEntryByValue(value, position, true)) {
            // The new entry goes before the first greater value, hence behind equal ones:
            // inserting 2 into 1, 2, 3 puts it between the old 2 and 3.
            position = m_entries.InsertBefore(position, entry.get());
        } else {
            // No value is greater, so the backward search stops at the tail and always finds a
            // position: inserting 5 into 1, 3 places it after 3.
            FindEntryByValue(value, position, false);
            position = m_entries.InsertAfter(position, entry.get());
        }
        entry.release();
        m_current = position;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CFloatPtrList::RemoveEntryAt(POSITION position) {
    // The cursor must not keep the position of a node about to go. After this, stepping answers
    // null until the cursor is set again.
    if (m_current == position) m_current = nullptr;
    delete m_entries.GetAt(position);
    m_entries.RemoveAt(position);
}

bool CFloatPtrList::Remove(CGLElement* element) {
    POSITION position = nullptr;
    if (!FindEntryOf(element, position)) return false;
    RemoveEntryAt(position);
    return true;
}

bool CFloatPtrList::RemoveCurrent() {
    if (!m_current) return false;
    // The position is passed by value, so clearing m_current inside the call does not lose it.
    RemoveEntryAt(m_current);
    return true;
}

CGLElement* CFloatPtrList::FindByName(CString name) {
    for (CFloatPtrCargo* entry : m_entries) {
        CGLElement* cargo = entry->GetCargo();
        if (cargo && cargo->GetName() == name) return cargo;
    }
    return nullptr;
}

CGLElement* CFloatPtrList::GetHeadCargo() { return m_entries.IsEmpty() ? nullptr : m_entries.GetHead()->GetCargo(); }

CGLElement* CFloatPtrList::GetTailCargo() { return m_entries.IsEmpty() ? nullptr : m_entries.GetTail()->GetCargo(); }

CGLElement* CFloatPtrList::GetNextCargo() {
    if (m_entries.IsEmpty() || !m_current) return nullptr;
    // GetNext answers the entry at the cursor and then advances. With A and B, MoveFirst followed
    // by three calls gives A, B and null.
    return m_entries.GetNext(m_current)->GetCargo();
}

CGLElement* CFloatPtrList::GetPrevCargo() {
    if (m_entries.IsEmpty() || !m_current) return nullptr;
    return m_entries.GetPrev(m_current)->GetCargo();
}

bool CFloatPtrList::MoveLast() {
    m_current = m_entries.GetTailPosition();
    return m_current != nullptr;
}

bool CFloatPtrList::MoveFirst() {
    m_current = m_entries.GetHeadPosition();
    return m_current != nullptr;
}

bool CFloatPtrList::SetCurrent(CGLElement* element) {
    POSITION position = nullptr;
    if (!FindEntryOf(element, position)) return false;
    m_current = position;
    return true;
}

void CFloatPtrList::DeleteHead() {
    if (!m_entries.IsEmpty()) RemoveEntryAt(m_entries.GetHeadPosition());
}

void CFloatPtrList::DeleteTail() {
    if (!m_entries.IsEmpty()) RemoveEntryAt(m_entries.GetTailPosition());
}

void CFloatPtrList::DeleteAll() {
    while (!m_entries.IsEmpty()) delete m_entries.RemoveHead();
    m_current = nullptr;
}

// Forward answers the nearest cargo above the value, backward the nearest at or below it; null
// when that side has no entry.
CGLElement* CFloatPtrList::GetCargoAtValue(double value, bool forward) {
    POSITION position = nullptr;
    CFloatPtrCargo* entry = FindEntryByValue(value, position, forward);
    return entry ? entry->GetCargo() : nullptr;
}

CFloatPtrCargo* CFloatPtrList::FindEntry(CGLElement* element) {
    POSITION position = nullptr;
    return FindEntryOf(element, position);
}

CFloatPtrCargo* CFloatPtrList::FindEntryOf(CGLElement* element, POSITION& position) {
    for (POSITION p = m_entries.GetHeadPosition(); p;) {
        POSITION at = p;
        CFloatPtrCargo* entry = m_entries.GetNext(p);
        if (entry->GetCargo() == element) {
            position = at;
            return entry;
        }
    }
    return nullptr;
}

// In 1, 2, 3 the value 2 finds 3 going forward and 2 going backward. When nothing is found,
// position is left as it was.
CFloatPtrCargo* CFloatPtrList::FindEntryByValue(double value, POSITION& position, bool forward) {
    if (forward) {
        for (POSITION p = m_entries.GetHeadPosition(); p;) {
            POSITION at = p;
            CFloatPtrCargo* entry = m_entries.GetNext(p);
            if (entry->GetValue() > value) {
                position = at;
                return entry;
            }
        }
    } else {
        for (POSITION p = m_entries.GetTailPosition(); p;) {
            POSITION at = p;
            CFloatPtrCargo* entry = m_entries.GetPrev(p);
            // This is the exact opposite of the forward test, so in a list with entries at least
            // one direction finds something; Insert relies on that.
            if (!(entry->GetValue() > value)) {
                position = at;
                return entry;
            }
        }
    }
    return nullptr;
}
