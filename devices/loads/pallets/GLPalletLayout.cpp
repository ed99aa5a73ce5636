// How loads are laid out on the pallet's deck: rows along the length, rows side by side across the
// width, layers upwards; place-holders, fillers and probes; taking loads off again and searching.
#include <algorithm>

#include "core/doc/KorvexDoc.h"
#include "core/DummyBox.h"
#include "core/ElementUtil.h"
#include "devices/loads/pallets/GLPallet.h"
#include "wms/GLDenpyouKanriMgr.h"

namespace {

constexpr float kDeckMargin = 0.033333335f;

CDummyBox* AsDummy(CObject* o) { return DynamicDownCast<CDummyBox>(o); }

bool IsFiller(CDummyBox* d) { return d && d->GetGapFlag(); }
bool IsPlaceHolder(CDummyBox* d) { return d && d->GetMarkFlag(); }
bool IsProbe(CDummyBox* d) { return d && d->GetMarkValue() != 0; }

// A place-holder without a reservation.
bool IsOpenBarcode(const CString& barcode, const char* unknownText) {
    return barcode.IsEmpty() || barcode == unknownText;
}

bool FitsInside(CGLElement* load, CGLElement* box) {
    return load->GetLength() <= box->GetLength() && load->GetWidth() <= box->GetWidth() &&
           load->GetHeight() <= box->GetHeight();
}

// A dummy that the document knows has to leave through RemoveElement, or the model would keep a
// pointer to a deleted object. One outside the model is simply deleted.
void DeleteDummy(CKorvexDoc* document, CDummyBox* dummy) {
    if (document && document->IsInModel(dummy)) document->RemoveElement(dummy, TRUE);
    else delete dummy;
}

} // namespace

// ---- Layout state --------------------------------------------------------------------------------

void CGLPallet::ResetLayout() {
    m_fCursorY = 0;
    m_fRemainY = m_fHeight;
    m_fRowDepth = m_fLayerHeight = 0;
    // The cursor starts one thirtieth in from the edge and the remainder is the rest of the deck.
    // With a length of 1.2, m_fCursorX is 0.04 and m_fRemainX 1.16. From then on both must move by
    // the same amount in opposite directions.
    m_fCursorX = m_fLength * kDeckMargin;
    m_fRemainX = m_fLength - m_fCursorX;
    m_fCursorZ = m_fWidth * kDeckMargin;
    m_fRemainZ = m_fWidth - m_fCursorZ;
}

float CGLPallet::EffectiveHeight(CGLElement* load) {
    // A pallet stacked on a pallet counts with a tenth of its height unless it is a box or container.
    if (auto* pallet = DynamicDownCast<CGLPallet>(load)) {
        int form = pallet->GetForm();
        // A stacked pallet 1.5 high adds 0.15 to the layer. FitsInside does not use this rule and
        // compares full heights.
        if (form != FORM_BOX && form != FORM_ORICON) return load->GetHeight() * 0.1f;
    }
    return load->GetHeight();
}

int CGLPallet::GetRealLoadCount() {
    int n = 0;
    for (CObject* o : m_lstChildren)
        if (!AsDummy(o)) ++n;
    return n;
}

bool CGLPallet::IsEmpty() {
    for (CObject* o : m_lstChildren)
        if (!AsDummy(o)) return false;
    for (CObject* o : m_lstChildren2)
        if (!AsDummy(o)) return false;
    return true;
}

bool CGLPallet::AllChildrenAreFillers() {
    for (CObject* o : m_lstChildren)
        if (!IsFiller(AsDummy(o))) return false;
    return true;
}

// ---- Count and volume rules ----------------------------------------------------------------------

bool CGLPallet::IsFullForLoad(CGLElement* load) {
    // Below -1 the pallet is never full, -1 goes by volume, 0 sets no limit and a positive value
    // counts places. The loop counts the places that are taken as seen by this load. With a limit
    // of 3, two real loads and a place-holder reserved for A, load B finds 3 places taken and is
    // refused, while load A is let in by its reservation.
    if (m_nMaxCount < -1) return false;
    int n = 0;
    CDummyBox* offered = load ? AsDummy(load) : nullptr;
    for (CObject* o : m_lstChildren) {
        CDummyBox* c = AsDummy(o);
        if (!c) {
            ++n;
        } else if (IsFiller(c)) {
            // a filler is free room
        } else if (IsPlaceHolder(c) && !offered) {
            const CString reserved = c->GetBarcode();
            if (IsOpenBarcode(reserved, "UNKNOWN") || !load) continue;
            if (load->GetBarcode() == reserved) return false;  // the load has its reserved place
            ++n;
        } else if (!IsPlaceHolder(c)) {
            ++n;
        } else if (IsPlaceHolder(offered)) {
            ++n;
        } else {
            // An offered dummy that is no place-holder, such as a probe, competes with the
            // place-holder only when both carry a barcode and the two differ.
            const CString a = c->GetBarcode(), b = offered->GetBarcode();
            if (!(IsOpenBarcode(a, "UNKNOWN") || IsOpenBarcode(b, "UNKNOWN") || a == b)) ++n;
        }
    }
    if (m_nMaxCount > 0) return n >= m_nMaxCount;
    if (m_nMaxCount == -1) return IsOverVolume(load);
    return false;
}

bool CGLPallet::IsOverVolume(CGLElement* load) {
    // An offered load is not refused for volume. The total is compared only in calls without a
    // load, as from IsFull after an arrival, so the load that goes over the capacity still gets on
    // and m_bFull is set afterwards.
    if (load) return false;
    if (GetChildProductTotal() > double(m_fVolumeCapacity)) {
        m_bFull = 1;
        return true;
    }
    return false;
}

bool CGLPallet::IsFull() {
    if (m_nMaxCount > 0) return GetRealLoadCount() >= m_nMaxCount;
    if (m_nMaxCount == -1) return IsOverVolume(nullptr);
    return false;
}

bool CGLPallet::IsOverLimit() {
    if (!m_bFull) return false;
    for (CObject* o : m_lstChildren)
        if (IsPlaceHolder(AsDummy(o))) return false;
    return true;
}

float CGLPallet::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    if (IsFullForLoad(load)) return 0.0f;
    if (m_bLimit && m_bFull) return 0.0f;
    return 10.0f;
}

// ---- Placement -----------------------------------------------------------------------------------

BOOL CGLPallet::AcceptLoad(CGLElement* load) { return AddChild(load, 0) ? 1 : 0; }

// Tries a place-holder, then a filler, then the grid at the cursors. A new place-holder skips the
// first step, so it cannot settle in another one's place. A probe returns before AttachChild on
// each path: it is a local object of ProbeNextLoad that must not enter the list, and AttachChild
// probes in its turn, so attaching it would recurse.
bool CGLPallet::AddChild(CGLElement* load, int quiet) {
    if (!load || IsFullForLoad(load)) return false;
    CDummyBox* dummy = AsDummy(load);
    const bool probe = IsProbe(dummy);
    if ((!dummy || probe) && PlaceIntoPlaceHolder(load, quiet)) return true;
    if (PlaceIntoFiller(load, quiet)) return true;
    if (m_lstChildren.IsEmpty()) ResetLayout();
    const float L = m_fLength, W = m_fWidth;
    const float l = load->GetLength();
    m_fLastChildLength = l;
    const float w = load->GetWidth();
    const float h = EffectiveHeight(load);

    // The comparison is strict, so a load that would use up the row exactly starts a new one. With
    // a length of 1.2, a gap of 0.02 and loads 0.5 long, the first stands at x -0.31 and leaves
    // 0.64, the second stands at 0.21 and leaves 0.12, and the third needs 0.52 and goes to a new
    // row. Positions are measured from the deck's centre.
    if (l + m_fXGap < m_fRemainX) {
        // The load fits the current row; one wider than the pallet stands centred.
        load->SetPosition(l / 2 + m_fCursorX - L / 2, m_fCursorY, w > W ? 0.0f : w / 2 + m_fCursorZ - W / 2);
        if (probe) return true;
        m_fCursorX += l + m_fXGap;
        m_fRemainX -= l + m_fXGap;
        m_fRowDepth = std::max(m_fRowDepth, w);
        m_fLayerHeight = std::max(m_fLayerHeight, h);
        // The row cursor has already moved on, so this asks whether a second load of the same size
        // would find no room behind this one, beside it or above it. With m_bFull set here,
        // AttachChild need not probe.
        if (m_bLimit && l + m_fXGap >= m_fRemainX && m_fRemainZ - m_fRowDepth <= w + m_fZGap &&
            m_fRemainY - m_fLayerHeight <= h + m_fYGap)
            m_bFull = 1;
        AttachChild(load, nullptr, quiet);
        return true;
    }
    // A new row.
    m_fCursorZ += m_fRowDepth + m_fZGap;
    m_fRemainZ -= m_fRowDepth + m_fZGap;
    m_fRowDepth = 0;
    m_fCursorX = L * kDeckMargin;
    m_fRemainX = L - m_fCursorX;
    if (!(w + m_fZGap < m_fRemainZ)) {
        // A new layer.
        m_fCursorZ = W * kDeckMargin;
        m_fRemainZ = W - m_fCursorZ;
        m_fCursorY += m_fLayerHeight + m_fYGap;
        m_fRemainY -= m_fLayerHeight + m_fYGap;
        m_fLayerHeight = 0;
        // Height is checked here only when a layer begins, and the load must be lower than the
        // remainder less 0.001: with 0.5 left, a load 0.5 high is refused. The remainder of -1
        // then makes ProbeNextLoad answer 0 without a trial.
        if (m_fRemainY - 0.001f <= h && m_bLimit) {
            m_bFull = 1;
            m_fRemainY = -1;
            m_fEntrySpace = -1;
            return false;
        }
    }
    load->SetPosition(l / 2 + m_fCursorX - L / 2, m_fCursorY, w / 2 + m_fCursorZ - W / 2);
    if (probe) return true;
    m_fCursorX += l + m_fXGap;
    m_fRemainX -= l + m_fXGap;
    AttachChild(load, nullptr, quiet);
    m_fRowDepth = std::max(m_fRowDepth, w);
    m_fLayerHeight = std::max(m_fLayerHeight, h);
    return true;
}

// A real load replaces the place-holder, while a probe only takes its position to learn that it
// fits. If the place-holder is too small or reserved for another barcode, the answer is false and
// AddChild goes on to the fillers and the grid.
bool CGLPallet::PlaceIntoPlaceHolder(CGLElement* load, int quiet) {
    CDummyBox* offered = AsDummy(load);
    for (CObject* o : m_lstChildren) {
        CDummyBox* c = AsDummy(o);
        if (!IsPlaceHolder(c)) continue;
        // Only the first place-holder is looked at.
        const CString reserved = c->GetBarcode();
        bool eligible = IsOpenBarcode(reserved, "UNKOWN") || reserved == load->GetBarcode() ||
                        (offered && IsOpenBarcode(offered->GetBarcode(), "UNKOWN"));
        if (!eligible || !FitsInside(load, c)) return false;
        load->SetPosition(c->GetX(), c->GetY(), c->GetZ());
        if (!offered) AttachChild(load, c, quiet);
        return true;
    }
    return false;
}

// Takes the first filler that is large enough, not the closest in size. Even a smaller load uses
// up the whole filler, and the grid cursors stay where they are.
bool CGLPallet::PlaceIntoFiller(CGLElement* load, int quiet) {
    for (CObject* o : m_lstChildren) {
        CDummyBox* c = AsDummy(o);
        if (!IsFiller(c) || !FitsInside(load, c)) continue;
        load->CopyPositionFrom(c);
        if (IsProbe(AsDummy(load))) return true;
        AttachChild(load, c, quiet);
        return true;
    }
    return false;
}

// The load joins the list first so that IsFull counts it, then room for a further load is probed,
// and OnCaseArrived comes last so that the parent finds m_bFull settled. With quiet set, as in
// RebuildLayout, the parent is not told but m_bFull is still updated.
void CGLPallet::AttachChild(CGLElement* load, CDummyBox* replaced, int quiet) {
    load->SetParent(this);
    load->SetStatusValue(0);
    if (!load->GetSequenceId().IsEmpty()) m_strBatchID = load->GetSequenceId();
    if (replaced) {
        // The load takes over the dummy's spot because RebuildLayout lays the children out again
        // in list order. The dummy is unlinked before it is deleted, so the list holds no dead
        // pointer.
        POSITION pos = m_lstChildren.Find(replaced);
        m_lstChildren.InsertBefore(pos, load);
        m_lstChildren.RemoveAt(pos);
        if (IsFiller(replaced)) --m_nFillerCount;
        DeleteDummy(m_pDocument, replaced);
    } else {
        m_lstChildren.AddTail(load);
        CMapStringToPtr codes;
        load->AddProductCode(&codes);
        HasProductCode(&codes);
    }
    if (IsFull()) m_bFull = 1;
    if (!quiet && m_pParent) {
        // On these carriers a pick state on the load closes the pallet whatever room is left. The
        // state is used up by this, so it acts once.
        if ((IsKindOfClassNamed(m_pParent, "CGLRack") || m_pParent->IsPalletizingStation() ||
             IsKindOfClassNamed(m_pParent, "CGLKarioki")) &&
            load->GetPickState()) {
            load->SetPickState(0);
            m_bFull = 1;
        }
        m_pParent->WriteRecorderData(1, this);
        // A slip manager watching the carrier books the load on its slip.
        NotifyDenpyouKanriMgr(m_pParent, load);
    }
    if (!m_bFull && m_bLimit && ProbeNextLoad(nullptr, load) < 0.001f) m_bFull = 1;
    // The holder of the pallet hears of the case (a sorting area counts it as sorted).
    if (!quiet && m_pParent) m_pParent->OnCaseArrived(this, load);
}

// Answers 10 for room and 0 for none. The trial goes through the normal AcceptLoad, so the probe
// meets the same grid and filler rules as a real arrival.
float CGLPallet::ProbeNextLoad(CGLElement* /*sender*/, CGLElement* load) {
    if (IsFullForLoad(load)) return 0.0f;
    if (!m_bLimit) return 10.0f;
    CDummyBox probe;
    if (load) probe.SetDimensions(load->GetLength(), load->GetWidth(), load->GetHeight());
    else probe.SetDimensions(m_fChildLength, m_fChildWidth, m_fChildHeight);
    probe.SetPosition(0, 0, 0);
    probe.SetMarkValue(1);
    if (m_fRemainY < probe.GetHeight() || !AcceptLoad(&probe)) return 0.0f;
    return 10.0f;
}

bool CGLPallet::AddPlaceHolder(int withBarcode, int withSize, CString barcode, float length, float width, float height) {
    auto* holder = new CDummyBox;
    holder->SetMarkFlag(1);
    holder->SetColor1(0.8f, 0.0f, 0.0f);
    if (withSize) holder->SetDimensions(length, width, height);
    else holder->SetDimensions(m_fChildLength, m_fChildWidth, m_fChildHeight);
    if (withBarcode) holder->SetBarcode(barcode);
    if (AcceptLoad(holder)) return true;
    delete holder;
    return false;
}

int CGLPallet::RebuildLayout(int dropFillers) {
    CObList children;
    while (!m_lstChildren.IsEmpty()) {
        CObject* o = m_lstChildren.RemoveHead();
        CDummyBox* d = AsDummy(o);
        if (dropFillers && IsFiller(d)) {
            --m_nFillerCount;
            DeleteDummy(m_pDocument, d);
            continue;
        }
        children.AddTail(o);
    }
    ResetLayout();
    // The count limit is lifted while the children are added again, because loads already on the
    // pallet must not be refused for their number. The height check under m_bLimit can still
    // refuse one, and that load keeps its old position.
    const int maxCount = m_nMaxCount;
    m_nMaxCount = 0;
    for (CObject* o : children) {
        auto* child = static_cast<CGLElement*>(o);
        if (AddChild(child, 1)) continue;
        // A load that no longer fits stays on the pallet at the end of the list.
        child->SetParent(this);
        m_lstChildren.AddTail(child);
    }
    m_nMaxCount = maxCount;
    return 1;
}

// ---- Removal -------------------------------------------------------------------------------------

CDummyBox* CGLPallet::NewFillerFor(CGLElement* load) {
    auto* filler = new CDummyBox;
    filler->SetDimensions(load->GetLength(), load->GetWidth(), load->GetHeight());
    filler->SetPosition(load->GetX(), load->GetY(), load->GetZ());
    filler->SetColor1(0.0f, 0.0f, 0.8f);
    filler->SetGapFlag(1);
    filler->SetParent(this);
    ++m_nFillerCount;
    return filler;
}

// The filler holds the load's place, so the neighbours need not move and PlaceIntoFiller can use
// the gap again. It goes in before the removal because pos is invalid afterwards. The load still
// names this pallet as its parent.
CGLElement* CGLPallet::ReplaceWithFiller(CObList& list, POSITION pos) {
    auto* load = static_cast<CGLElement*>(list.GetAt(pos));
    list.InsertAfter(pos, NewFillerFor(load));
    list.RemoveAt(pos);
    return load;
}

// With m_bCompactOnRemoval the remaining loads close up at once. Otherwise a filler takes the
// place, and when nothing but fillers is left the rebuild drops them, so that the next load starts
// at the corner again.
void CGLPallet::RemoveReference(CGLElement* element) {
    if (m_bCompactOnRemoval) {
        if (m_lstChildren.RemoveValue(element)) RebuildLayout(1);
    } else if (POSITION pos = m_lstChildren.Find(element)) {
        ReplaceWithFiller(m_lstChildren, pos);
        if (AllChildrenAreFillers()) RebuildLayout(1);
    }
    if (m_pParent && m_pParent->GetPalDepalFlags()) m_pParent->RemoveHeldObject(element);
    CGLElement::RemoveReference(element);
}

// Searches from the tail, and an empty barcode matches any real load. A load that replaced a
// filler stands at the filler's place in the list, so the one taken is the last in list order and
// not necessarily the latest arrival.
bool CGLPallet::TakeChildByBarcode(CGLElement** out, CString barcode) {
    for (POSITION pos = m_lstChildren.GetTailPosition(); pos;) {
        POSITION at = pos;
        auto* child = static_cast<CGLElement*>(m_lstChildren.GetPrev(pos));
        if (AsDummy(child) || (!barcode.IsEmpty() && child->GetBarcode() != barcode)) continue;
        *out = child;
        if (m_bCompactOnRemoval) {
            m_lstChildren.RemoveAt(at);
            RebuildLayout(1);
        } else {
            ReplaceWithFiller(m_lstChildren, at);
            if (AllChildrenAreFillers()) RebuildLayout(1);
        }
        // Cleared last, because the rebuild adds the loads again and may set m_bFull itself.
        m_bFull = 0;
        return true;
    }
    return false;
}

CGLElement* CGLPallet::TakeLastLoad() {
    CGLElement* load = nullptr;
    return TakeChildByBarcode(&load, CString()) ? load : nullptr;
}

CGLElement* CGLPallet::RemoveLoadAt(int position) {
    POSITION pos = m_lstChildren.FindIndex(position);
    return pos ? ReplaceWithFiller(m_lstChildren, pos) : nullptr;
}

// Position and list kind belong together and are meant for RemoveFromList: 3 is m_lstChildren and
// 4 is m_lstChildren2.
CGLElement* CGLPallet::FindLoadByBarcodeFromBack(const CString& barcode, POSITION* position, int* listKind) {
    CObList* lists[2] = {&m_lstChildren, &m_lstChildren2};
    for (int k = 0; k < 2; ++k) {
        for (POSITION pos = lists[k]->GetTailPosition(); pos;) {
            POSITION at = pos;
            auto* e = static_cast<CGLElement*>(lists[k]->GetPrev(pos));
            if (AsDummy(e) || (!barcode.IsEmpty() && e->GetBarcode() != barcode)) continue;
            if (position) *position = at;
            if (listKind) *listKind = k == 0 ? 3 : 4;
            return e;
        }
    }
    return nullptr;
}

CGLElement* CGLPallet::RemoveFromList(POSITION position, int listKind) {
    return ReplaceWithFiller(listKind == 4 ? m_lstChildren2 : m_lstChildren, position);
}

// ---- Search and merging --------------------------------------------------------------------------

CGLElement* CGLPallet::FindLoadAt(int depth, CString key, BOOL remove, int kind) {
    // Depth 1 means the pallet's own loads, depth 2 the loads on those loads, and so on. An empty
    // key matches the first real load. A kind outside 0 to 2 yields an empty text, so a key that
    // is not empty then finds nothing. Removal at this level leaves no filler and closes no gap.
    if (depth < 1) return nullptr;
    auto keyOf = [kind](CGLElement* e) {
        switch (kind) {
        case 0: return e->GetBarcode();
        case 1: return e->GetShiwakeCode();
        case 2: return e->GetDestination();
        default: return CString();
        }
    };
    for (CObList* list : {&m_lstChildren, &m_lstChildren2}) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            POSITION at = pos;
            auto* e = static_cast<CGLElement*>(list->GetNext(pos));
            if (AsDummy(e)) continue;
            if (depth == 1) {
                if (!key.IsEmpty() && keyOf(e) != key) continue;
                if (remove) list->RemoveAt(at);
                return e;
            }
            if (CGLElement* found = e->FindLoadAt(depth - 1, key, remove, kind)) return found;
        }
    }
    return nullptr;
}

// Merges the contents of the offered load into the load here that has the same barcode; without a
// match, or at depth 0, the offered load is placed whole. At depth 2 the items go to the match
// with depth 1, which can merge once more. After a merge the answer is 1 even if items were
// refused; those stay in the offered load.
BOOL CGLPallet::AcceptLoadList(CGLElement* load, int depth) {
    CGLElement* match = FindLoadByBarcodeFromBack(load->GetBarcode(), nullptr, nullptr);
    if (!match || depth <= 0) return AcceptLoad(load);
    --depth;
    // A load the match takes leaves the offered load, so that it has one carrier only.
    for (CObList* list : {load->GetChildList(), load->GetChildList2()}) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            POSITION at = pos;
            auto* item = static_cast<CGLElement*>(list->GetNext(pos));
            if (AsDummy(item)) continue;
            BOOL taken = depth > 0 ? match->AcceptLoadList(item, depth) : match->AcceptLoad(item);
            // An item whose own contents were merged further down still has the offered load as
            // its parent and stays in the list. Only an item that changed its carrier is unlinked.
            if (taken && item->GetParent() != load) list->RemoveAt(at);
        }
    }
    if (m_pParent) m_pParent->WriteRecorderData(1, this);
    return 1;
}
