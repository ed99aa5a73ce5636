// Connections of the element base: the nine fixed connection fields, the reciprocal link lists,
// control links and named maps, clean forgetting of removed elements, the check after loading,
// masked writes of a subset and the element's snapshots.
#include <cmath>

#include "core/doc/KorvexDoc.h"
#include "core/ChildRemovalIndex.h"
#include "core/ConnectionInfo.h"
#include "core/ConnectionNames.h"
#include "core/ElementSnapshot.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/ModelCheck.h"
#include "core/ConnectionMakers.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoManager.h"

// ---- Link lists, named maps and control links ----------------------------------------------------

void CGLElement::AddNamedLink1(CGLElement* element) { m_mapNamed1.SetAt(element->GetName(), element); }

// The key is the name at the time of the call. A second element of the same name replaces the
// first, and a later rename leaves the old key in place, which RemoveFromNamedMap has to allow
// for.
void CGLElement::AddNamedLink2(CGLElement* element) { m_mapNamed2.SetAt(element->GetName(), element); }

// Removing first keeps the element from appearing twice and moves it to the end: adding A to A, B,
// C gives B, C, A. Only this element's list changes; the other side has to be linked by its own
// call.
void CGLElement::AddToLinkList1(CGLElement* element) {
    m_lstLinks1.RemoveValue(element);
    m_lstLinks1.AddTail(element);
}

void CGLElement::AddToLinkList2(CGLElement* element) {
    m_lstLinks2.RemoveValue(element);
    m_lstLinks2.AddTail(element);
}

// Name and element together make a record unique, so one element may be linked under several
// names. An existing pair keeps its place, unlike in the link lists, where adding again moves the
// entry to the end.
static void AddControlLink(CObList& list, const CString& name, CGLElement* element) {
    for (CObject* o : list) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == name && link->m_pElement == element) return;
    }
    // The list owns the new record, and RemoveControlLinksIf deletes it again. The element it
    // points to is not owned.
    list.AddTail(new CLinkInfo(name, element));
}

// Removes and deletes every record for which the test holds.
template <class Test>
static void RemoveControlLinksIf(CObList& list, Test test) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the record is removed, so the walk never stands on a deleted
        // node.
        POSITION at = pos;
        auto* link = static_cast<CLinkInfo*>(list.GetNext(pos));
        if (test(link)) {
            list.RemoveAt(at);
            delete link;
        }
    }
}

// WakeUp is called even when the pair is already there and nothing is added.
void CGLElement::AddControlLink1(CString name, CGLElement* element) { WakeUp(); AddControlLink(m_lstControlLinks1, name, element); }

void CGLElement::AddControlLink2(CString name, CGLElement* element) { WakeUp(); AddControlLink(m_lstControlLinks2, name, element); }

// Drops every record to the element, under whatever name. RemoveControlLinks1 is the counterpart
// that goes by name and takes records to any element.
void CGLElement::RemoveControlLink1(CGLElement* element) {
    RemoveControlLinksIf(m_lstControlLinks1, [element](CLinkInfo* l) { return l->m_pElement == element; });
}

void CGLElement::RemoveControlLink2(CGLElement* element) {
    RemoveControlLinksIf(m_lstControlLinks2, [element](CLinkInfo* l) { return l->m_pElement == element; });
}

void CGLElement::RemoveControlLinks1(CString name) {
    RemoveControlLinksIf(m_lstControlLinks1, [&name](CLinkInfo* l) { return l->m_strConnectionName == name; });
}

void CGLElement::RemoveControlLinks2(CString name) {
    RemoveControlLinksIf(m_lstControlLinks2, [&name](CLinkInfo* l) { return l->m_strConnectionName == name; });
    // Besides the records this call also resets the element's own highlight, which
    // RemoveControlLinks1 leaves as it is.
    m_nHighlight = 0;
}

// The position found can start a walk with GetNextControlLinkElement; null means that no record
// has the name.
POSITION CGLElement::FindControlLink1(CString name) {
    for (POSITION pos = m_lstControlLinks1.GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (static_cast<CLinkInfo*>(m_lstControlLinks1.GetNext(pos))->m_strConnectionName == name) return at;
    }
    return nullptr;
}

POSITION CGLElement::FindControlLink2(CString name) {
    for (POSITION pos = m_lstControlLinks2.GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (static_cast<CLinkInfo*>(m_lstControlLinks2.GetNext(pos))->m_strConnectionName == name) return at;
    }
    return nullptr;
}

// Positions belong to either control-link list; the record itself carries the name.
CGLElement* CGLElement::GetNextControlLinkElement(CString name, POSITION& pos) {
    // The caller passes only a position, so its list has to be worked out: the record at pos is
    // looked up in list 1, and finding it at that same position proves the place. Anything else is
    // taken to be in list 2.
    CObList& list = (pos && m_lstControlLinks1.Find(m_lstControlLinks1.GetAt(pos)) == pos) ? m_lstControlLinks1
                                                                                           : m_lstControlLinks2;
    CGLElement* found = nullptr;
    while (pos) {
        auto* link = static_cast<CLinkInfo*>(list.GetNext(pos));
        if (link->m_strConnectionName == name) {
            found = link->m_pElement;
            break;
        }
    }
    // Looks ahead so that pos ends on the next record of the same name, or null when there is
    // none. With records A, B, A and pos on the first, the call returns the first element and
    // leaves pos on the third; the next call returns the third and leaves null. A caller can
    // therefore loop until pos is null.
    while (pos) {
        POSITION at = pos;
        if (static_cast<CLinkInfo*>(list.GetNext(pos))->m_strConnectionName == name) {
            pos = at;
            break;
        }
    }
    return found;
}

// Counts records and not distinct elements; a name that is not in the list gives 0.
int CGLElement::CountControlLinks1(CString name) {
    int n = 0;
    for (CObject* o : m_lstControlLinks1)
        if (static_cast<CLinkInfo*>(o)->m_strConnectionName == name) ++n;
    return n;
}

int CGLElement::CountControlLinks2(CString name) {
    int n = 0;
    for (CObject* o : m_lstControlLinks2)
        if (static_cast<CLinkInfo*>(o)->m_strConnectionName == name) ++n;
    return n;
}

// The sense is inverted: 1 means that the name is free in list 1, 0 that at least one record uses
// it.
int CGLElement::HasNoControlLink1(CString name) { return FindControlLink1(name) ? 0 : 1; }

CGLElement* CGLElement::FindJobManagerLink(CString name) {
    // List order decides: the first record of the name that leads to one of the two classes wins,
    // and records of the name to other classes are passed over.
    for (CObject* o : m_lstControlLinks1) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != name) continue;
        if (IsKindOfClassNamed(link->m_pElement, "CGLJobManager") ||
            IsKindOfClassNamed(link->m_pElement, "CGLJobRequestRouter"))
            return link->m_pElement;
    }
    return nullptr;
}

CGLElement* CGLElement::FindJobManagerLinkFor(CString name, CString job) {
    for (CObject* o : m_lstControlLinks1) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != name) continue;
        CGLElement* e = link->m_pElement;
        if (IsKindOfClassNamed(e, "CGLJobManager")) {
            // An empty text on either side fits everything; otherwise the texts must be equal or
            // match as a name pattern. A manager that does not fit is skipped and the search goes
            // on.
            CString text = e->GetJobText();
            if (text.IsEmpty() || job.IsEmpty() || text == job || MatchNamePattern(job, text)) return e;
        } else if (IsKindOfClassNamed(e, "CGLJobRequestRouter")) {
            // A router is taken without looking at the job, so one that stands ahead of a fitting
            // manager in the list is the one returned.
            return e;
        }
    }
    return nullptr;
}

// Keeps the registration unless one of the same event name is there (the message's own name
// getter answers it); the position of the entry either way.
static POSITION AddUnique(CObList& list, std::unique_ptr<CMessage>& message,
                          CString (CMessage::*name)() const) {
    // The getter is passed in, so the same search serves both lists: list 1 compares report event
    // names and list 2 update event names.
    const CString key = (message.get()->*name)();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        // The message is not released here and stays with the caller. Only the append below
        // empties the pointer, so the caller can tell from it whether the registration was new.
        if ((static_cast<CMessage*>(list.GetNext(pos))->*name)() == key) return at;
    }
    return list.AddTail(message.release());
}

POSITION CGLElement::AddUnique1(std::unique_ptr<CMessage>& message) {
    return AddUnique(m_lstUnique1, message, &CMessage::GetReportEventName);
}

POSITION CGLElement::AddUnique2(std::unique_ptr<CMessage>& message) {
    return AddUnique(m_lstUnique2, message, &CMessage::GetUpdateEventName);
}

void CGLElement::DeleteUniqueLists() {
    // Both lists own their messages, so each one is deleted as it is taken off.
    for (CObList* list : {&m_lstUnique1, &m_lstUnique2})
        while (!list->IsEmpty()) delete static_cast<CMessage*>(list->RemoveHead());
}

void CGLElement::DetachFromPreviousDevice() {
    if (m_pPreviousDevice) m_pPreviousDevice->DisconnectNextDevice(this);
    // Cleared here as well, because the previous device only makes this element forget it when its
    // next field really leads here.
    m_pPreviousDevice = nullptr;
}

// Places this element in front of the other one. It refuses with 0, changing nothing, when the
// other already has a previous device, so an existing link there is never replaced silently.
int CGLElement::ConnectBefore(CGLElement* other) {
    if (!other || other->GetPreviousDevice()) return 0;
    // The old next device must be let go before the field is overwritten; otherwise it would keep
    // naming this element as its previous device.
    DisconnectNextDevice(m_pNextDevice);
    SetNextDevice(other);
    other->SetPreviousDevice(this);
    return 1;
}

// The mirror of ConnectBefore: this element goes behind the other, which must have no next device
// yet.
int CGLElement::ConnectAfter(CGLElement* other) {
    if (!other || other->GetNextDevice()) return 0;
    DetachFromPreviousDevice();
    SetPreviousDevice(other);
    other->SetNextDevice(this);
    return 1;
}

int CGLElement::IsRotationReversed() {
    const float rotation = GetYRotation();
    if (rotation == 0.0f) return 0;
    // Whole degrees kept as a double: a damaged file's huge turn cannot overflow an integer.
    const double degrees = std::trunc(double(rotation));
    // Full turns have to be sorted out before the half-turn test, because 360 leaves no rest with
    // 180 either: 360 gives 0 here, while 180 and 540 pass on and give 1 below.
    if (std::fmod(degrees, 360.0) == 0.0) return 0;
    const double rest = std::fmod(degrees, 180.0);
    if (rest == 0.0) return 1;
    // std::fmod keeps the sign of the rotation, hence the two limits. 45 leaves 45 and gives 0;
    // 270 leaves 90 and gives 1; 200 leaves 20 and gives 0; -100 stays -100 and gives 1.
    return rest >= 90.0 || rest <= -90.0 ? 1 : 0;
}

// The fields are joined with commas, as in "CV1,D,CV2,text". Without another element its field
// stays empty: "CV1,D,,text".
void CGLElement::LogDeviceEvent(CGLElement* other, const CString& text) {
    if (m_pDocument) m_pDocument->ShowMessage(GetName() + ",D," + (other ? other->GetName() : CString()) + "," + text);
}

// ---- Detaching from linked elements --------------------------------------------------------------

void CGLElement::DetachLinkList1() {
    if (m_lstLinks1.IsEmpty()) return;
    // The walk runs over a copy, so this list may change while the others let go. The pairing is
    // crosswise: what stands in list 1 here is removed from list 2 over there. This call does not
    // empty the element's own list itself.
    CObList linked(m_lstLinks1);
    for (CObject* o : linked) static_cast<CGLElement*>(o)->RemoveFromLinkList2(this);
}

void CGLElement::DetachLinkList2() {
    if (m_lstLinks2.IsEmpty()) return;
    CObList linked(m_lstLinks2);
    for (CObject* o : linked) static_cast<CGLElement*>(o)->RemoveFromLinkList1(this);
}

// The elements of the records with the name (every record when the name is empty).
static CObList LinkedUnder(const CObList& links, const CString& name) {
    // Collects the elements and not the records, so records may be deleted while a caller walks
    // the result. An element linked under several names can appear more than once.
    CObList elements;
    for (CObject* o : links) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (name.IsEmpty() || link->m_strConnectionName == name) elements.AddTail(link->m_pElement);
    }
    return elements;
}

void CGLElement::DetachControlLinks1(CString name) {
    if (m_lstControlLinks1.IsEmpty()) return;
    // The name selects which elements are told, but each of them then drops all its list 2 records
    // to this element, whatever their names. This element's own records are not touched here.
    for (CObject* o : LinkedUnder(m_lstControlLinks1, name))
        if (o) static_cast<CGLElement*>(o)->RemoveControlLink2(this);
}

void CGLElement::DetachControlLinks2(CString name) {
    if (m_lstControlLinks2.IsEmpty()) return;
    for (CObject* o : LinkedUnder(m_lstControlLinks2, name))
        if (o) static_cast<CGLElement*>(o)->RemoveControlLink1(this);
}

void CGLElement::DetachFromControlLinks() {
    if (m_lstControlLinks1.IsEmpty() && m_lstControlLinks2.IsEmpty()) return;
    CObList linked = LinkedUnder(m_lstControlLinks1, CString());
    // An element found in both lists is told just once. That is enough, because RemoveReference
    // clears both of its control-link lists.
    AppendUniqueObjects(linked, LinkedUnder(m_lstControlLinks2, CString()));
    for (CObject* o : linked)
        if (o && o != this) static_cast<CGLElement*>(o)->RemoveReference(this);
}

// Removes the element from the map: the entry under its name, or when there is none (it was
// renamed since), every entry that maps to it.
static void RemoveFromNamedMap(CMapStringToPtr& map, CGLElement* element) {
    void* value = nullptr;
    // The value is compared too, since another element may by now be registered under this name;
    // its entry must stay.
    if (map.Lookup(element->GetName(), value) && value == element) {
        map.RemoveKey(element->GetName());
        return;
    }
    // Reached after a rename: an element stored as "CV1" and now called "CV9" is found by its
    // pointer. The keys are collected first and removed afterwards, so the map does not change
    // during the walk.
    CStringList keys;
    CString key;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        if (value == element) keys.AddTail(key);
    }
    for (const CString& k : keys) map.RemoveKey(k);
}

static CObList MapValues(const CMapStringToPtr& map) {
    // The values are copied into a list so that the maps may change while a caller goes through
    // them. An element stored under two keys appears twice.
    CObList values;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        values.AddTail(static_cast<CObject*>(value));
    }
    return values;
}

// Every element of the map forgets this element in its map of the same number.
static void DetachNamed(CGLElement* self, CMapStringToPtr& (CGLElement::*mapOf)()) {
    // Named maps pair by the same number, map 1 with map 1 and map 2 with map 2, unlike the link
    // lists, which pair 1 with 2. Passing the getter lets one routine read the same map on both
    // sides.
    for (CObject* o : MapValues((self->*mapOf)())) {
        auto* other = static_cast<CGLElement*>(o);
        if (other && other != self) RemoveFromNamedMap((other->*mapOf)(), self);
    }
}

void CGLElement::DetachNamedLinks1() {
    if (!m_mapNamed1.IsEmpty()) DetachNamed(this, &CGLElement::GetNamedLinks1);
}

void CGLElement::DetachNamedLinks2() {
    if (!m_mapNamed2.IsEmpty()) DetachNamed(this, &CGLElement::GetNamedLinks2);
}

void CGLElement::ResolveNamedConnections() {
    if (!m_pDocument) return;
    // The names count and the stored pointers do not: each name is looked up in the document
    // again, and a name without an element loses its entry. The old pointers are never followed,
    // so they may be out of date.
    for (CMapStringToPtr* map : {&m_mapNamed1, &m_mapNamed2}) {
        CStringList names;
        CString name;
        void* value = nullptr;
        for (POSITION pos = map->GetStartPosition(); pos;) {
            map->GetNextAssoc(pos, name, value);
            // Names are gathered first because the loop below sets and removes entries.
            names.AddTail(name);
        }
        for (const CString& n : names) {
            if (CGLElement* element = m_pDocument->FindElementByName(n)) map->SetAt(n, element);
            else map->RemoveKey(n);
        }
    }
}

// ---- Fixed connections ---------------------------------------------------------------------------

// A field whose element has left the document is simply cleared before it is used.
static void ClearIfStale(CKorvexDoc* document, CGLElement*& field) {
    // The pointer is only searched for in the model list and never followed, so it may point to an
    // element that no longer exists. Without a document there is nothing to check against and the
    // field keeps its value.
    if (field && document && !document->GetModelList().Find(field)) field = nullptr;
}

// Clears every one of the four fields that names the element, and answers TRUE if at least one
// did.
BOOL CGLElement::RemovePreviousDevice(CGLElement* element) {
    BOOL any = FALSE;
    for (CGLElement** f : {&m_pPreviousDevice, &m_pPreviousDevice2, &m_pPreviousDevice3, &m_pPreviousDevice4})
        if (*f == element) {
            *f = nullptr;
            any = TRUE;
        }
    return any;
}

BOOL CGLElement::RemovePreviousBranchDevice(CGLElement* element) {
    if (m_pPreviousBranchDevice != element) return FALSE;
    m_pPreviousBranchDevice = nullptr;
    return TRUE;
}

BOOL CGLElement::RemovePreviousBranchDevice2(CGLElement* element) {
    if (m_pPreviousBranchDevice2 != element) return FALSE;
    m_pPreviousBranchDevice2 = nullptr;
    return TRUE;
}

// Drops one outgoing field: its target forgets this element on its incoming side.
static void DropOutgoing(CGLElement* self, CKorvexDoc* document, CGLElement*& field) {
    // The check comes first because the calls below reach into the target, which must still be in
    // the model.
    ClearIfStale(document, field);
    if (CGLElement* target = field) {
        // The target may hold this element as a plain previous device or on either branch side.
        // All three removals are called, and those that find no match change nothing.
        target->RemovePreviousDevice(self);
        target->RemovePreviousBranchDevice(self);
        target->RemovePreviousBranchDevice2(self);
        target->SetHighlightColor(0);
    }
    field = nullptr;
}

// The argument is not read: whatever the field holds now is dropped, no matter which element is
// passed. A caller must therefore disconnect before it stores a new next device.
void CGLElement::DisconnectNextDevice(CGLElement* /*element*/) { DropOutgoing(this, m_pDocument, m_pNextDevice); }

void CGLElement::DisconnectBranchNextDevice(CGLElement* /*element*/) {
    DropOutgoing(this, m_pDocument, m_pBranchNextDevice);
}

void CGLElement::DisconnectBranchNextDevice2(CGLElement* /*element*/) {
    DropOutgoing(this, m_pDocument, m_pBranchNextDevice2);
}

BOOL CGLElement::DisconnectNextDevices(CGLElement* element) {
    // Nothing to drop (a load has no fixed connections).
    if (!m_pNextDevice && !m_pBranchNextDevice && !m_pBranchNextDevice2) return FALSE;
    BOOL handled = FALSE;
    for (CGLElement** f : {&m_pNextDevice, &m_pBranchNextDevice, &m_pBranchNextDevice2}) {
        // A null element means all outgoing fields; otherwise only the fields that name it are
        // dropped.
        if (!*f || (element && *f != element)) continue;
        // Counts as handled even when the next line finds the field stale, since the field is
        // cleared in that case too.
        handled = TRUE;
        ClearIfStale(m_pDocument, *f);
        if (CGLElement* target = *f) {
            target->SetHighlightColor(0);
            target->RemovePreviousDevice(this);
            target->RemovePreviousBranchDevice(this);
            target->RemovePreviousBranchDevice2(this);
        }
        *f = nullptr;
    }
    return handled;
}

BOOL CGLElement::DisconnectPreviousDevices(CGLElement* element) {
    // With no incoming field set the answer is FALSE at once.
    if (!m_pPreviousDevice && !m_pPreviousDevice2 && !m_pPreviousDevice3 && !m_pPreviousDevice4 &&
        !m_pPreviousBranchDevice && !m_pPreviousBranchDevice2)
        return FALSE;
    BOOL handled = FALSE;
    for (CGLElement** f : {&m_pPreviousDevice, &m_pPreviousDevice2, &m_pPreviousDevice3, &m_pPreviousDevice4,
                           &m_pPreviousBranchDevice, &m_pPreviousBranchDevice2}) {
        if (!*f || (element && *f != element)) continue;
        handled = TRUE;
        ClearIfStale(m_pDocument, *f);
        // The source is kept in a local variable because the calls below make it drop its link,
        // and this element then clears its own previous fields, the one being visited among them.
        if (CGLElement* source = *f) {
            source->SetHighlightColor(0);
            source->DisconnectNextDevice(this);
            source->DisconnectBranchNextDevice(this);
            source->DisconnectBranchNextDevice2(this);
        }
        *f = nullptr;
    }
    return handled;
}

void CGLElement::ShowConnectionHighlights(BOOL on) {
    // Outgoing neighbours get code 2 and incoming ones code 3. An element on both sides ends with
    // 3, because the incoming loop runs last.
    for (CGLElement* e : {m_pBranchNextDevice, m_pBranchNextDevice2, m_pNextDevice})
        if (e) e->SetHighlightColor(on ? 2 : 0);
    for (CGLElement* e : {m_pPreviousDevice, m_pPreviousDevice2, m_pPreviousDevice3, m_pPreviousDevice4,
                          m_pPreviousBranchDevice, m_pPreviousBranchDevice2})
        if (e) e->SetHighlightColor(on ? 3 : 0);
}

// ---- Whole-element operations --------------------------------------------------------------------

void CGLElement::HighlightLinkedElements(BOOL on) {
    if (m_pDocument && m_pDocument->IsClosing()) return;
    const int code = on ? 4 : 0;
    // Only the named maps need a copy of their values to walk: most elements have none.
    if (!m_mapNamed2.IsEmpty())
        for (CObject* o : MapValues(m_mapNamed2)) static_cast<CGLElement*>(o)->SetHighlightColor(code);
    if (!m_mapNamed1.IsEmpty())
        for (CObject* o : MapValues(m_mapNamed1)) static_cast<CGLElement*>(o)->SetHighlightColor(code);
    for (CObject* o : m_lstLinks1) static_cast<CGLElement*>(o)->SetHighlightColor(code);
    for (CObject* o : m_lstLinks2) static_cast<CGLElement*>(o)->SetHighlightColor(code);
    if (m_lstControlLinks1.IsEmpty() && m_lstControlLinks2.IsEmpty()) return;
    // Control links are coloured only under the displayed connection name. That name should be the
    // same for the on and the off call, since elements linked under other names are left as they
    // are.
    const CString shown = GetDisplayedConnectionName();
    for (const CObList* list : {&m_lstControlLinks1, &m_lstControlLinks2})
        for (CObject* o : *list) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_pElement && link->m_strConnectionName == shown) link->m_pElement->SetHighlightColor(code);
        }
}

BOOL CGLElement::RemoveLinksTo(CGLElement* element) {
    BOOL any = FALSE;
    for (CMapStringToPtr* map : {&m_mapNamed1, &m_mapNamed2}) {
        // Keys are collected per map and removed after the walk. The element may stand under
        // several keys, or under a name it no longer has.
        CStringList keys;
        CString key;
        void* value = nullptr;
        for (POSITION pos = map->GetStartPosition(); pos;) {
            map->GetNextAssoc(pos, key, value);
            if (value == element) keys.AddTail(key);
        }
        // The element is still used here, so it must exist when this is called. Its highlight is
        // reset only if one of the named maps held it.
        if (!keys.IsEmpty()) element->SetHighlightColor(0);
        for (const CString& k : keys) map->RemoveKey(k);
        any |= !keys.IsEmpty();
    }
    while (m_lstLinks1.RemoveValue(element)) any = TRUE;
    while (m_lstLinks2.RemoveValue(element)) any = TRUE;
    // The removals return nothing, so comparing the record counts before and after shows whether a
    // control link was dropped.
    const int before = m_lstControlLinks1.GetCount() + m_lstControlLinks2.GetCount();
    RemoveControlLink1(element);
    RemoveControlLink2(element);
    if (m_lstControlLinks1.GetCount() + m_lstControlLinks2.GetCount() != before) any = TRUE;
    return any;
}

// Removes a load from a child list that holds it at most once. A round of removals that knows the
// load's place takes it off there; otherwise the list is searched from both ends at the same time,
// so a load near either end is found at once, whichever end its carrier takes loads from.
static void RemoveChild(const CGLElement* carrier, CObList& list, CGLElement* element) {
    // An active round of removals is asked first, and the search below runs only when it did not
    // take the element off.
    if (CChildRemovalIndex* round = CChildRemovalIndex::Active(); round && round->Take(carrier, list, element)) return;
    POSITION front = list.GetHeadPosition();
    POSITION back = list.GetTailPosition();
    // left counts the entries not yet looked at, two per round. With five entries the front visits
    // 1, 2 and 3 and the back visits 5 and 4.
    for (int left = list.GetCount(); left > 0; left -= 2) {
        const POSITION head = front;
        if (list.GetNext(front) == element) return list.RemoveAt(head);
        // With an odd count the last entry left is the middle one, which the front has just
        // checked, so the back must not look at it again.
        if (left == 1) return;
        const POSITION tail = back;
        if (list.GetPrev(back) == element) return list.RemoveAt(tail);
    }
}

// The carrier forgets the element: its child lists, its held loads and its attached child, and
// the control-link records that point to it. The fixed connection fields are left to the
// disconnect operations. A child list holds a load once: it leaves its place, and the rest of the
// list is not searched (a sink holding the many loads of a long tick lets each go in turn, in
// whatever order the tick took them out).
void CGLElement::RemoveReference(CGLElement* element) {
    RemoveChild(this, m_lstChildren, element);
    RemoveChild(this, m_lstChildren2, element);
    // Each single field is cleared only if it names this element, so another load held there
    // stays.
    if (m_pLoad == element) m_pLoad = nullptr;
    if (m_pLoad2 == element) m_pLoad2 = nullptr;
    if (m_pAttachedChild == element) m_pAttachedChild = nullptr;
    RemoveControlLink1(element);
    RemoveControlLink2(element);
}

void CGLElement::DropStaleConnections() {
    CKorvexDoc* document = m_pDocument;
    if (!document) return;
    // Each field is read again after every check: a check that removes an element clears every
    // field of the model that named it.
    CGLElement** fields[] = {&m_pNextDevice, &m_pBranchNextDevice, &m_pBranchNextDevice2,
                             &m_pPreviousDevice, &m_pPreviousDevice2, &m_pPreviousDevice3,
                             &m_pPreviousDevice4, &m_pPreviousBranchDevice, &m_pPreviousBranchDevice2,
                             &m_pLoad, &m_pLoad2, &m_pParent, &m_pGroup};
    // The array holds the addresses of the fields and not their values, so every turn sees what
    // the earlier checks have left.
    for (CGLElement** f : fields)
        if (CheckElementInModel(document, *f)) *f = nullptr;
    for (CObList* list : {&m_lstControlLinks1, &m_lstControlLinks2}) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            CGLElement* linked = static_cast<CLinkInfo*>(list->GetNext(pos))->m_pElement;
            if (!CheckElementInModel(document, linked)) continue;
            // The element is gone: drop every record naming it and look through the list again.
            RemoveControlLink1(linked);
            RemoveControlLink2(linked);
            // The record that pos had moved on to may be among those just deleted, so the walk
            // starts again from the head. It still ends, because every restart follows the removal
            // of at least one record.
            pos = list->GetHeadPosition();
        }
    }
}

// ---- Subsets of the model ------------------------------------------------------------------------

void CGLElement::RestrictToSet(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode) {
    // Reports each dropped object once, even if it was linked in several places. The caller may
    // pass null when it does not need the report.
    auto drop = [dropped](CObject* o) {
        if (dropped && o && !dropped->Find(o)) dropped->AddTail(o);
    };
    auto inSet = [set](CObject* o) { return set->Find(o) != nullptr; };

    for (CObList* children : {&m_lstChildren, &m_lstChildren2})
        for (POSITION pos = children->GetHeadPosition(); pos;) {
            POSITION at = pos;
            auto* child = static_cast<CGLElement*>(children->GetNext(pos));
            // A child outside the set is taken off only if it is drawable; other children stay
            // although the set does not hold them.
            if (!inSet(child) && child->IsDrawable()) {
                children->RemoveAt(at);
                drop(child);
            }
        }

    for (CMapStringToPtr* map : {&m_mapNamed2, &m_mapNamed1}) {
        CString key;
        void* value = nullptr;
        CStringList removed, renamed;
        for (POSITION pos = map->GetStartPosition(); pos;) {
            map->GetNextAssoc(pos, key, value);
            void* renamedTo = nullptr;
            // Being outside the set comes first: such an entry is removed even if its name is also
            // in the rename table.
            if (!inSet(static_cast<CGLElement*>(value))) removed.AddTail(key);
            else if (renames && renames->Lookup(key, renamedTo)) renamed.AddTail(key);
        }
        for (const CString& k : removed) {
            // The element is fetched before its key goes, as it could not be found for the report
            // afterwards.
            map->Lookup(k, value);
            map->RemoveKey(k);
            drop(static_cast<CGLElement*>(value));
        }
        for (const CString& k : renamed) {
            void* renamedTo = nullptr;
            renames->Lookup(k, renamedTo);
            // The entry leaves its old key and comes back under the replacement's own name,
            // pointing to the replacement. If the table holds null for the name, the entry is just
            // removed.
            map->RemoveKey(k);
            auto* element = static_cast<CGLElement*>(renamedTo);
            if (element) map->SetAt(element->GetName(), element);
        }
    }

    for (CObList* links : {&m_lstLinks1, &m_lstLinks2})
        for (POSITION pos = links->GetHeadPosition(); pos;) {
            POSITION at = pos;
            // Link-list entries outside the set go without being reported, unlike children, named
            // links, control links and the parent.
            if (!inSet(links->GetNext(pos))) links->RemoveAt(at);
        }

    for (CObList* list : {&m_lstControlLinks1, &m_lstControlLinks2})
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            POSITION at = pos;
            auto* link = static_cast<CLinkInfo*>(list->GetNext(pos));
            if (inSet(link->m_pElement)) continue;
            list->RemoveAt(at);
            // The element is reported before the record is deleted, because the pointer is read
            // from that record.
            drop(link->m_pElement);
            // The records are this element's own in both lists.
            delete link;
        }

    // In mode 1 a parent outside the set is kept, and it is not reported either.
    if (m_pParent && !inSet(m_pParent) && mode != 1) {
        drop(m_pParent);
        m_pParent = nullptr;
    }
}

CConnectionInfo* CGLElement::GetConnectionInfo() {
    // Made on first use and owned by the element. DeleteConnectionInfo frees it and sets the
    // pointer to null, so the next call makes a fresh one.
    if (!m_pConnectionInfo) m_pConnectionInfo = new CConnectionInfo;
    return m_pConnectionInfo;
}

void CGLElement::MaskExternalConnections(CObList* subset) {
    // A null field is not outside, so an unconnected field sets no bit.
    auto outside = [subset](CGLElement* e) { return e && !subset->Find(e); };
    // The mask is rebuilt from zero, one bit for each field that leads out of the subset. With the
    // next device and the parent outside and the rest inside or empty it becomes 0x001 | 0x200 |
    // 0x400 = 0x601.
    m_nWriteMask = 0;
    const struct { CGLElement* field; int bit; } fields[] = {
        {m_pNextDevice, 0x001},          {m_pPreviousDevice, 0x002},        {m_pPreviousDevice2, 0x004},
        {m_pPreviousDevice3, 0x008},     {m_pPreviousDevice4, 0x010},       {m_pPreviousBranchDevice, 0x020},
        {m_pPreviousBranchDevice2, 0x040}, {m_pBranchNextDevice, 0x080},    {m_pBranchNextDevice2, 0x100},
    };
    for (const auto& f : fields)
        if (outside(f.field)) m_nWriteMask |= f.bit;
    // This bit is set in every masking, whether or not a connection leads outside.
    m_nWriteMask |= 0x200;

    // The lists below are appended to and not cleared. Call DeleteConnectionInfo between two
    // maskings, or the links of the first remain beside those of the second.
    CConnectionInfo* info = GetConnectionInfo();
    const struct { CObList* from; CObList* to; } links[] = {
        {&m_lstControlLinks1, &info->m_lstControlLinks1}, {&m_lstControlLinks2, &info->m_lstControlLinks2}};
    for (const auto& l : links)
        for (CObject* o : *l.from) {
            auto* link = static_cast<CLinkInfo*>(o);
            // Copies the record and does not share it, because the original is owned, and later
            // deleted, by the element's own list.
            if (subset->Find(link->m_pElement)) l.to->AddTail(new CLinkInfo(link->m_strConnectionName, link->m_pElement));
        }
    for (CObject* o : m_lstLinks1)
        if (subset->Find(o)) info->m_lstLinks1.AddTail(o);
    for (CObject* o : m_lstLinks2)
        if (subset->Find(o)) info->m_lstLinks2.AddTail(o);
    if (outside(m_pParent)) {
        // An outside parent is kept in the info as well as marked in the mask; the element's own
        // field does not change.
        info->m_pParent = m_pParent;
        m_nWriteMask |= 0x400;
    }
}

void CGLElement::DeleteConnectionInfo() {
    // Deleting null is allowed, so this may be called when no info was ever made.
    delete m_pConnectionInfo;
    m_pConnectionInfo = nullptr;
}

// ---- Snapshots -----------------------------------------------------------------------------------

CElementSnapshot* CGLElement::CreateSnapshot() { return new CElementSnapshot; }

void CGLElement::FillSnapshot(CElementSnapshot* snapshot) {
    snapshot->TakeControlLinks1(&m_lstControlLinks1);
    snapshot->TakeControlLinks2(&m_lstControlLinks2);
    snapshot->TakeLinkList1(&m_lstLinks1);
    snapshot->TakeLinkList2(&m_lstLinks2);
    snapshot->TakeNamedLinks2(&m_mapNamed2);
    snapshot->TakeNamedLinks1(&m_mapNamed1);
    snapshot->m_pCarrier = GetParent();
    snapshot->TakeConnections(this);
    snapshot->m_bLocked = IsLocked();
    // Stands for "no carrier told us". It is set before the carrier is asked, so it remains when
    // the element has no carrier.
    snapshot->m_nStatus = -1;
    if (CGLElement* carrier = snapshot->m_pCarrier)
        carrier->GetConnectionKind(this, &snapshot->m_nStatus, &snapshot->m_nKind, &snapshot->m_nIndex,
                                   &snapshot->m_nSubIndex, &snapshot->m_dValue, snapshot);
}

void CGLElement::RestoreSnapshot(CElementSnapshot* snapshot) {
    CElementSnapshot* current = CreateSnapshot();
    // The present state is saved before the restore, and the snapshot receives it afterwards, so
    // the call swaps the two. With state B and snapshot A it leaves state A and snapshot B, and a
    // second call brings B back.
    FillSnapshot(current);
    RestoreLinksFromSnapshot(snapshot);
    // Has to follow the restore: copying earlier would overwrite the very state that is to be
    // restored.
    snapshot->CopyFrom(*current);
    delete current;
}

void CGLElement::RestoreLinksFromSnapshot(CElementSnapshot* snapshot) {
    // The records belong to the element, so they are freed before its lists are filled from the
    // snapshot. The link lists and named maps hold elements, which are not owned and must not be
    // deleted.
    for (CObject* o : m_lstControlLinks1) delete o;
    for (CObject* o : m_lstControlLinks2) delete o;
    CopyLinkInfoList(snapshot->GetControlLinks1(), m_lstControlLinks1);
    CopyLinkInfoList(snapshot->GetControlLinks2(), m_lstControlLinks2);
    CopyObList(snapshot->GetLinkList1(), m_lstLinks1);
    CopyObList(snapshot->GetLinkList2(), m_lstLinks2);
    CopyStringPtrMap(snapshot->GetNamedLinks1(), m_mapNamed1);
    CopyStringPtrMap(snapshot->GetNamedLinks2(), m_mapNamed2);
    snapshot->PutConnections(this);
    SetLocked(snapshot->m_bLocked);
    // The element first leaves the place it holds now, so that a carrier never holds it twice.
    if (CGLElement* holder = GetParent()) {
        while (holder->m_lstChildren.RemoveValue(this)) {}
        while (holder->m_lstChildren2.RemoveValue(this)) {}
        while (holder->m_lstChildren3.RemoveValue(this)) {}
        if (holder->m_pLoad == this) holder->m_pLoad = nullptr;
        if (holder->m_pLoad2 == this) holder->m_pLoad2 = nullptr;
    }
    // The parent is set before the carrier is notified. The status, kind and indices passed on are
    // those FillSnapshot got from the carrier's GetConnectionKind, so the carrier can give the
    // element its former place.
    SetParent(snapshot->m_pCarrier);
    if (CGLElement* carrier = snapshot->m_pCarrier)
        carrier->NotifyConnection(this, snapshot->m_nStatus, snapshot->m_nKind, snapshot->m_nIndex,
                                  snapshot->m_nSubIndex, snapshot->m_dValue, snapshot);
}

// ---- Linking through a new straight conveyor -----------------------------------------------------

namespace {
// Null until a maker is set, and without one InsertConveyorTo does nothing.
StraightConveyorMaker g_straightConveyorMaker = nullptr;
CompactSorterJoiner g_compactSorterJoiner = nullptr;
}  // namespace

CompactSorterJoiner SetCompactSorterJoiner(CompactSorterJoiner joiner) {
    // The previous joiner is returned so that a caller can put it back later.
    CompactSorterJoiner previous = g_compactSorterJoiner;
    g_compactSorterJoiner = joiner;
    return previous;
}

CompactSorterJoiner GetCompactSorterJoiner() { return g_compactSorterJoiner; }

StraightConveyorMaker SetStraightConveyorMaker(StraightConveyorMaker maker) {
    StraightConveyorMaker previous = g_straightConveyorMaker;
    g_straightConveyorMaker = maker;
    return previous;
}

StraightConveyorMaker GetStraightConveyorMaker() { return g_straightConveyorMaker; }

void CGLElement::InsertConveyorTo(CGLElement* target) {
    if (!target || target == this || !g_straightConveyorMaker) return;
    CKorvexDoc* doc = m_pDocument;
    CString name;
    // Without a document the conveyor is made with an empty name and number 0.
    const int number = doc ? doc->MakeUniqueName("STRAIGHT_CONVEYER_", name) : 0;
    float sx = 0, sy = 0, sz = 0, ex = 0, ey = 0, ez = 0;
    // The conveyor runs from this element's exit to the centre of the target.
    GetExitPosition(&sx, &sy, &sz);
    target->GetCenterPosition(&ex, &ey, &ez);
    CGLElement* conveyor = g_straightConveyorMaker(this, sx, sy, sz, ex, ey, ez, name, number, doc);
    // Nothing has been linked or recorded up to here, so a maker that returns null leaves both
    // elements as they were.
    if (!conveyor) return;
    // Inside an open undo group (a connection click) the links are recorded with the creation, so
    // one undo takes the conveyor away and gives the element its old next device back.
    const bool grouped = doc && doc->IsUndoEnabled() && doc->GetUndoManager()->GetOpenComposite();
    CGLElement* oldNext = m_pNextDevice;
    if (grouped) {
        // Recorded before any link changes, so that undo has the old connections to return to.
        doc->RecordUndo(this, CUndoCommand::kConnect);
        doc->RecordUndo(target, CUndoCommand::kConnect);
        // When the target already is the next device it has just been recorded, and a second
        // record is left out.
        if (oldNext && oldNext != target) doc->RecordUndo(oldNext, CUndoCommand::kConnect);
    }
    conveyor->SetNextDevice(target);
    conveyor->SetPreviousDevice(this);
    // Has to come before SetNextDevice: the disconnect drops whatever the field holds at that
    // moment, and later that would be the new conveyor.
    if (oldNext) DisconnectNextDevice(oldNext);
    SetNextDevice(conveyor);
    target->SetPreviousDevice(conveyor);
    // Without a document the three elements are linked all the same; only adding, speed and undo
    // are skipped.
    if (!doc) return;
    doc->AddNewElement(conveyor);
    conveyor->ChangeSpeed(GetCurrentSpeed());
    // The creation is recorded last, when the conveyor is in the document with its links and speed
    // set. In an open group it joins the connection records above; otherwise it is recorded on its
    // own.
    if (grouped) doc->RecordUndo(conveyor, CUndoCommand::kCreate);
    else doc->RecordCreation(conveyor);
}
