// Stepping, reset, the wait timer and the carrier side of the load hand-over.
#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"

// ---- Stepping ------------------------------------------------------------------------------------

BOOL CGLElement::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // An element that is powered off does nothing and answers 0, so a chain of followers ends
    // there. Otherwise the answer is m_bPower brought down to 0 or 1, read after the follower has
    // had its step.
    if (IsPowerOff()) return 0;
    BeforeUpdateStep();
    // Only a step passed on from a source steps the follower (the document's own step leaves the
    // next device's link unread).
    if (source) UpdateFollower(dt, logFlag, m_pNextDevice, source);
    return m_bPower != 0 ? 1 : 0;
}

// The follower gets the same source, so its own UpdateStep carries the step on to the device after
// it. The comparison with source ends the run where a ring of devices leads back to the start.
void CGLElement::UpdateFollower(float dt, BOOL logFlag, CGLElement* follower, CGLElement* source) {
    if (follower && source && follower != source && !follower->IsPowerOff() && follower->IsSteppedByPrevious())
        follower->UpdateStep(dt, logFlag, source);
}

// Offers the value to the linked elements, port 1 first. Every matching link with an element is
// asked, even after one has accepted; this element switches its own power only when none of them
// did.
void CGLElement::RequestPower(int value) {
    BOOL handled = FALSE;
    for (int port = 1; port <= 8; ++port) {
        CString name;
        name.Format("ControlConnect%d", port);
        // Port names are matched without regard to letter case: older files spell them either way.
        for (POSITION pos = m_lstControlLinks2.GetHeadPosition(); pos;) {
            auto* link = static_cast<CLinkInfo*>(m_lstControlLinks2.GetNext(pos));
            if (link->m_strConnectionName.CompareNoCase(name) != 0) continue;
            if (link->m_pElement && link->m_pElement->HandlePowerRequest(this, value, port)) handled = TRUE;
        }
    }
    if (!handled) SetPower(value);
}

BOOL CGLElement::RefreshDocumentStopped() {
    m_bDocStopped = (m_pDocument && m_pDocument->IsRunning()) ? 0 : 1;
    return m_bDocStopped;
}

BOOL CGLElement::Reset() {
    ClearReservations();
    // Run-time bits 0x001 .. 0x800 and 0x40000 are cleared; the others are kept.
    m_nFlags &= ~(0xFFF | FLAG_RUN_BIT);
    if (m_pDocument) m_pDocument->PurgeElementUndo(this);
    return 1;
}

int CGLElement::RefreshStepMarker() {
    // Without a document the parity is the document's starting value.
    const int parity = m_pDocument ? m_pDocument->GetStepParity() : 1;
    m_nStepMarker = parity ? 0 : 1;
    return m_nStepMarker;
}

// ---- Idle sleep ----------------------------------------------------------------------------------

void CGLElement::FallAsleep(long long wakeAfterPasses) {
    // A sleeping element must not enter twice: that would overwrite the slot and m_nAsleepSince,
    // from which WakeFromSleep works out the missed passes.
    if (m_nSleepState || !m_pDocument || !m_pDocument->MayFallAsleep(this)) return;
    m_nAsleepSince = m_pDocument->NoteFellAsleep(&m_nSleepSlot, &m_nSleepSlotRound);
    m_nSleepState = SLEEP_ASLEEP;
    // A negative count means sleep without a timer. Otherwise the wake pass counts from the noted
    // pass: asleep since 100 with a count of 5 wakes at 105.
    if (wakeAfterPasses >= 0) {
        m_nSleepState |= SLEEP_TIMER;
        m_nWakePass = m_nAsleepSince + wakeAfterPasses;
        m_pDocument->WakeAtPass(this, m_nWakePass);
    }
}

// Gives an untimed sleep a timer. The state must be exactly SLEEP_ASLEEP, so an element that is
// awake or already has SLEEP_TIMER set is refused.
bool CGLElement::SleepOnFor(long long passes) {
    if (m_nSleepState != SLEEP_ASLEEP || !m_pDocument || passes < 1) return false;
    const long long since = m_pDocument->NoteSleepsOn(this, &m_nSleepSlot, &m_nSleepSlotRound);
    if (since < 0) return false;
    m_nAsleepSince = since;
    m_nSleepState |= SLEEP_TIMER;
    m_nWakePass = since + passes;
    m_pDocument->WakeAtPass(this, m_nWakePass);
    return true;
}

void CGLElement::WakeFromSleep() {
    const bool timer = (m_nSleepState & SLEEP_TIMER) != 0;
    m_nSleepState = 0;
    if (!m_pDocument) return;
    // The passes slept through: asleep since 100 and a noted wake at 130 leave 30 to catch up.
    const long long missed = m_pDocument->NoteWoke(this, m_nSleepSlot, m_nSleepSlotRound) - m_nAsleepSince;
    if (timer) m_pDocument->CancelWakeTimer(this, m_nWakePass);
    // A closing document deletes its elements without telling their neighbours: an element woken
    // then neither runs on nor wakes anything.
    if (m_pDocument->IsClosing()) return;
    // The missed passes are made up before the hook runs, so OnWokenFromSleep can count on them.
    if (missed > 0) CatchUpIdleSteps(m_pDocument->GetPassStep(), missed);
    OnWokenFromSleep();
}

// ---- Wait timer ----------------------------------------------------------------------------------

void CGLElement::SetTimerValue(float limit) {
    // A limit in force is kept, so repeated calls don't restart the count. A new limit is taken
    // only while the old one is 0, as ClearTimer leaves it.
    if (m_fTimerLimit != 0.0f) return;
    m_fTimerElapsed = 0.0f;
    m_fTimerLimit = limit;
}

void CGLElement::AdvanceTimer(float dt) {
    if (m_fTimerLimit > 0.0f) m_fTimerElapsed += dt;
}

BOOL CGLElement::IsTimerRunning() { return m_fTimerLimit > 0.0f && m_fTimerLimit > m_fTimerElapsed; }

int CGLElement::ClearTimer() {
    m_fTimerLimit = 0.0f;
    m_fTimerElapsed = 0.0f;
    return 0;
}

// ---- Hand-over answers ---------------------------------------------------------------------------

bool CGLElement::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return false;
}

bool CGLElement::GetExitInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return false;
}

CGLElement* CGLElement::GetLastLoad(CGLElement* /*sender*/) {
    if (m_lstChildren.IsEmpty()) return nullptr;
    return static_cast<CGLElement*>(IsReversed() ? m_lstChildren.GetHead() : m_lstChildren.GetTail());
}

// ---- Child lists ---------------------------------------------------------------------------------

BOOL CGLElement::HasLoad() {
    return !m_lstChildren.IsEmpty() || !m_lstChildren2.IsEmpty() || m_pLoad || m_pLoad2;
}

// Takes the tail whatever the direction, and hands the child to the caller without deleting it.
CGLElement* CGLElement::TakeLastLoad() {
    if (m_lstChildren.IsEmpty()) return nullptr;
    return static_cast<CGLElement*>(m_lstChildren.RemoveTail());
}

bool CGLElement::GetChildElements(CObList* out) {
    out->AddTail(m_lstChildren);
    out->AddTail(m_lstChildren2);
    return !out->IsEmpty();
}

// Takes the first match in m_lstChildren out of the list; an empty barcode matches any child.
// Without a match out is left unwritten, so the caller must test the result.
bool CGLElement::TakeChildByBarcode(CGLElement** out, CString barcode) {
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* child = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        if (barcode.IsEmpty() || child->GetBarcode() == barcode) {
            *out = child;
            m_lstChildren.RemoveAt(at);
            return true;
        }
    }
    return false;
}

CGLElement* CGLElement::FindStoppedChild() {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list)
            if (static_cast<CGLElement*>(o)->IsStopped()) return static_cast<CGLElement*>(o);
    return nullptr;
}

CGLElement* CGLElement::FindChildForKind(CString barcode, int kind) {
    CObList* list = kind == 2 ? GetChildList2() : GetChildList();
    for (CObject* o : *list) {
        auto* child = static_cast<CGLElement*>(o);
        if (barcode.IsEmpty() || child->GetBarcode() == barcode) return child;
    }
    return nullptr;
}

// Depth counts levels down: 0 is this element, 1 its children, 2 their children. At 0 the element
// is returned without a look at text, remove or kind. m_lstChildren2 is searched only if
// m_lstChildren gives nothing.
CGLElement* CGLElement::FindLoadAt(int depth, CString text, BOOL remove, int kind) {
    if (depth == 0) return this;
    if (CGLElement* found = FindLoadInList(&m_lstChildren, depth, text, remove, kind)) return found;
    return FindLoadInList(&m_lstChildren2, depth, text, remove, kind);
}

CGLElement* CGLElement::FindLoadInList(CObList* list, int depth, CString text, BOOL remove, int kind) {
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* child = static_cast<CGLElement*>(list->GetNext(pos));
        if (depth == 1) {
            CString value;
            switch (kind) {
            case 0: value = child->GetBarcode(); break;
            case 1: value = child->GetShiwakeCode(); break;
            case 2: value = child->GetDestination(); break;
            // This continue belongs to the for loop: with an unknown kind each child is passed
            // over, and even an empty text finds nothing.
            default: continue;
            }
            if (text.IsEmpty() || value == text) {
                // Only the low byte of remove counts. The load leaves the list that holds it but
                // is not deleted.
                if (remove & 0xFF) list->RemoveAt(at);
                return child;
            }
        } else if (depth > 1) {
            if (CGLElement* found = child->FindLoadAt(depth - 1, text, remove, kind)) return found;
        }
    }
    return nullptr;
}

// Appends the matching loads of one element (held load, then both child lists) at depth 0.
static void CollectHere(CObList* children1, CObList* children2, CGLElement* held,
                        const CString& barcode, bool emptyOnly, CObList* out) {
    auto take = [&](CGLElement* load) {
        if (emptyOnly && load->HasLoad()) return;
        if (barcode.IsEmpty() || load->GetBarcode() == barcode) out->AddTail(load);
    };
    if (held) take(held);
    for (CObject* o : *children1) take(static_cast<CGLElement*>(o));
    for (CObject* o : *children2) take(static_cast<CGLElement*>(o));
}

// Depth 0 means the loads held directly, one less than in FindLoadAt; depth 1 means the loads held
// by those. The answer covers the whole of out, with entries from earlier calls.
BOOL CGLElement::CollectLoadsByBarcode(int depth, CString barcode, CObList* out) {
    if (depth <= 0) {
        CollectHere(&m_lstChildren, &m_lstChildren2, m_pLoad, barcode, false, out);
    } else {
        CObList inner;
        CollectLoadsByBarcode(0, CString(), &inner);
        for (CObject* o : inner) static_cast<CGLElement*>(o)->CollectLoadsByBarcode(depth - 1, barcode, out);
    }
    return !out->IsEmpty();
}

BOOL CGLElement::CollectEmptyLoadsByBarcode(int depth, CString barcode, CObList* out) {
    if (depth <= 0) {
        CollectHere(&m_lstChildren, &m_lstChildren2, m_pLoad, barcode, true, out);
    } else {
        CObList inner;
        // The way down uses the collector without the empty-only test, because the loads that hold
        // something are just the ones that lead to the next level.
        CollectLoadsByBarcode(0, CString(), &inner);
        for (CObject* o : inner)
            static_cast<CGLElement*>(o)->CollectEmptyLoadsByBarcode(depth - 1, barcode, out);
    }
    return !out->IsEmpty();
}

// With depth 2, the loads at depth 1 that match outerBarcode are gathered first, then their direct
// loads that match barcode. At depth 0 outerBarcode plays no part.
BOOL CGLElement::CollectLoadsByBarcodePath(int depth, CString barcode, CString outerBarcode, CObList* out) {
    if (depth <= 0) return CollectLoadsByBarcode(0, barcode, out);
    CObList outer;
    CollectLoadsByBarcode(depth - 1, outerBarcode, &outer);
    for (CObject* o : outer) static_cast<CGLElement*>(o)->CollectLoadsByBarcode(0, barcode, out);
    return !out->IsEmpty();
}

// ---- Where a child is held -----------------------------------------------------------------------

static int IndexIn(const CObList& list, CObject* child) {
    int i = 0;
    for (CObject* o : list) {
        if (o == child) return i;
        ++i;
    }
    return -1;
}

// Describes a child's place in the codes that NotifyConnection takes, so the child can be put back
// there later. When the child is not held here, owner becomes -1 and kind and index stay
// unwritten.
BOOL CGLElement::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* /*subIndex*/,
                                   double* /*value*/, CElementSnapshot* /*snapshot*/) {
    *owner = 0;
    if (m_pLoad == child) { *kind = 2; *index = 0; return 1; }
    if (m_pLoad2 == child) { *kind = 3; *index = 0; return 1; }
    const struct { CObList* list; int kind; } lists[] = {{&m_lstChildren, 0}, {&m_lstChildren2, 1}, {&m_lstChildren3, 4}};
    for (const auto& l : lists) {
        int i = IndexIn(*l.list, child);
        if (i >= 0) {
            *kind = l.kind;
            *index = i;
            return 1;
        }
    }
    *owner = -1;
    return 0;
}

// Inserts at the index, or at the tail when the list is shorter.
static void InsertAtIndex(CObList& list, CObject* child, int index) {
    POSITION at = list.FindIndex(index);
    if (at) list.InsertBefore(at, child);
    else list.AddTail(child);
}

BOOL CGLElement::NotifyConnection(CGLElement* child, int owner, int kind, int index, int /*subIndex*/,
                                  double /*value*/, CElementSnapshot* /*snapshot*/) {
    if (owner != 0) return 0;
    WakeUp();
    switch (kind) {
    case 0: {
        // A placeholder standing where the child stood gives its place back.
        for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
            POSITION at = pos;
            auto* other = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
            // The placeholder is known by an x exactly equal to the child's. It goes before the
            // insertion so that the index fits: in A, P, B with index 1, removing P and inserting
            // gives A, child, B.
            if (other->IsPlaceholder() && other->GetX() == child->GetX()) {
                m_lstChildren.RemoveAt(at);
                delete other;
                break;
            }
        }
        InsertAtIndex(m_lstChildren, child, index);
        return 1;
    }
    case 1: InsertAtIndex(m_lstChildren2, child, index); return 1;
    case 4: InsertAtIndex(m_lstChildren3, child, index); return 1;
    case 2: m_pLoad = child; return 1;
    case 3: m_pLoad2 = child; return 1;
    default: return 0;
    }
}

// ---- Parent and attachment -----------------------------------------------------------------------

CGLElement* CGLElement::GetTopParent() {
    CGLElement* top = GetParent();
    if (!top) return nullptr;
    while (CGLElement* up = top->GetParent()) top = up;
    return top;
}

BOOL CGLElement::AttachChild(CGLElement* child) {
    // One attached child at a time; when the place is taken, the new child is left unchanged.
    if (m_pAttachedChild) return 0;
    m_pAttachedChild = child;
    child->SetParent(this);
    return 1;
}
