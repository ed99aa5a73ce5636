/*
 * Follows which elements are created and destroyed during a load, so that references to dead
 * elements and drawing records without an owner can be cleared up afterwards. Trackers form a
 * stack: a normal one becomes active when constructed and restores its predecessor when destroyed,
 * so they must end in reverse order. ReadOwnedElementPart puts a tracker of its own around one
 * part and then hands the results to the tracker before it.
 */
#include "core/ElementLoadTracker.h"

#include <string>

#include "core/GL3DSGraphic.h"
#include "core/GLElement.h"
#include "core/OrderedStringMap.h"
#include "fw/Archive.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

CElementLoadTracker* CElementLoadTracker::s_pActive = nullptr;

CElementLoadTracker::CElementLoadTracker() : m_pPrevious(s_pActive) { s_pActive = this; }

// A detached tracker does not become the active one and has no predecessor, so its destructor
// leaves s_pActive alone.
CElementLoadTracker::CElementLoadTracker(Detached) : m_pPrevious(nullptr), m_bDetached(true) {}

CElementLoadTracker::~CElementLoadTracker() {
    if (!m_bDetached) s_pActive = m_pPrevious;
    // Records let go that no settling took: the tracker before this one settles them, else they go.
    for (CObject* record : m_letGo) {
        if (m_pPrevious) m_pPrevious->m_letGo.push_back(record);
        else delete record;
    }
}

void CElementLoadTracker::NoteLetGoRecord(CObject* record) {
    if (!record) return;
    // The record is kept for settling, because elements may still show it; with no active tracker
    // it is deleted at once.
    if (s_pActive) s_pActive->m_letGo.push_back(record);
    else delete record;
}

void CElementLoadTracker::NoteCreated(CGLElement* element) {
    if (m_live.Insert(element)) m_order.push_back(element);
    // A new element can get the address of a destroyed one. Without this erase, references to the
    // new element would be dropped as dead.
    if (!m_destroyed.empty()) m_destroyed.erase(element);
}

void CElementLoadTracker::NoteDestroyed(CGLElement* element) {
    if (m_live.Erase(element)) m_destroyed.insert(element);
}

std::vector<CGLElement*> CElementLoadTracker::GetLiveElements() const {
    std::vector<CGLElement*> out;
    out.reserve(m_live.Size());
    fw::PointerSet seen;
    seen.Reserve(m_live.Size());
    // An address that was freed and used again is in m_order twice; the seen set lists it once, at
    // its first place.
    for (CGLElement* e : m_order)
        if (m_live.Contains(e) && seen.Insert(e)) out.push_back(e);
    return out;
}

void CElementLoadTracker::DropDeletedFrom(CMapStringToPtr& map) const {
    CStringList dead;
    CString key;
    void* value = nullptr;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, key, value);
        if (value && WasDestroyed(value)) dead.AddTail(key);
    }
    // Keys are removed only after the walk, so the map does not change under the position being
    // followed.
    for (const CString& k : dead) map.RemoveKey(k);
}

void CElementLoadTracker::DropDeletedFrom(COrderedStringMap& map) const {
    std::vector<void*> dead;
    for (POSITION p = map.GetHeadValuePosition(); p;)
        if (void* value = map.GetNextValue(p); value && WasDestroyed(value)) dead.push_back(value);
    for (void* value : dead) map.RemoveValue(value);
}

void CElementLoadTracker::DropUnlistedGroups() const {
    for (CGLElement* e : GetLiveElements()) {
        CGLElement* group = e->GetGroup();
        if (!group) continue;
        // WasDestroyed comes first because the calls after it would read a deleted group. The link
        // survives only if the group lists the element as a child.
        if (!WasDestroyed(group) && group->IsGroup() && group->GetChildList()->Find(e)) continue;
        e->SetGroup(nullptr);
        e->SetGrouped(0);
    }
}

void CElementLoadTracker::SettleBorrowedDrawings(const std::function<bool(CGLElement*)>& stays) const {
    const std::vector<CGLElement*> live = GetLiveElements();
    // The first set decides whether a borrower may go on showing a record, the second whether the
    // record may be deleted here. A record owned by an element that does not stay is left to that
    // owner.
    fw::PointerSet ownedByKept, ownedByAny;
    for (CGLElement* e : live) {
        const CObject* own[2] = {};
        e->GetOwnDrawingRecords(own);
        const bool kept = stays(e);
        for (const CObject* record : own) {
            if (!record) continue;
            ownedByAny.Insert(record);
            if (kept) ownedByKept.Insert(record);
        }
    }
    std::vector<CObject*> unowned;
    fw::PointerSet seen;
    for (CGLElement* e : live) {
        CDXFFileEntry* ownFile = nullptr;
        CDXFDataEntry* ownData = nullptr;
        if (!e->GetSetAsideDrawing(&ownFile, &ownData)) continue;
        // The borrowed pointers are taken before RestoreTexture, while the element still shows
        // them.
        CObject* const lent[2] = {e->GetDxfData(), e->GetDxfDrawing()};
        bool lenderStays = true;
        for (CObject* record : lent)
            if (record && !ownedByKept.Contains(record)) lenderStays = false;
        if (lenderStays) continue;
        e->RestoreTexture();
        for (CObject* record : lent)
            if (record && !ownedByAny.Contains(record) && seen.Insert(record)) unowned.push_back(record);
    }
    // What failed reads let go is freed once, whoever else showed it.
    for (CObject* record : m_letGo)
        if (!ownedByAny.Contains(record) && seen.Insert(record)) unowned.push_back(record);
    m_letGo.clear();
    for (CGLElement* e : live) e->ForgetForeignDrawingRecords();
    // Deleting comes last, after the live elements were told to forget foreign records, and the
    // seen set has kept each record from being listed twice.
    for (CObject* record : unowned) delete record;
}

void CElementLoadTracker::HandOverToPrevious(const CGLElement* part) {
    if (!m_pPrevious) return;
    m_pPrevious->m_letGo.insert(m_pPrevious->m_letGo.end(), m_letGo.begin(), m_letGo.end());
    m_letGo.clear();
    // The part itself is held back from the outer tracker; with a null part, as after a failed
    // read, all live elements are passed on.
    for (CGLElement* e : m_order)
        if (e != part && m_live.Contains(e)) m_pPrevious->NoteCreated(e);
    for (const void* d : m_destroyed) {
        m_pPrevious->m_live.Erase(d);
        m_pPrevious->m_destroyed.insert(d);
    }
}

CGLElement* ReadOwnedElementPart(CArchive& ar, const CRuntimeClass* expected, const char* what) {
    struct PartRead {
        CElementLoadTracker local;
        const CGLElement* part = nullptr;
        // This body runs before the member tracker is destroyed, and also when ReadObject throws,
        // so the outer tracker still learns what was created.
        ~PartRead() { local.HandOverToPrevious(part); }
    } read;
    auto* part = static_cast<CGLElement*>(ar.ReadObject(expected));
    if (!part) return nullptr;
    // A part that is not live in this tracker was not created by this read: the archive answered a
    // reference to an earlier object, which a second owner must not take.
    if (!read.local.IsLive(part)) CArchive::Throw(CArchiveException::badIndex, std::string(what) + " owned twice");
    read.part = part;
    return part;
}

CGL3DSGraphic* Read3dsFigure(CArchive& ar) {
    auto* figure = static_cast<CGL3DSGraphic*>(ReadOwnedElementPart(ar, RUNTIME_CLASS(CGL3DSGraphic), "3DS figure"));
    if (figure) figure->SetHeldAsFigure(1);
    return figure;
}
