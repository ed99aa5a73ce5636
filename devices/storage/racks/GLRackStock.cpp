// The rack in its stock: its input/output points, its aisle group and the group's limits, the
// barrier across its aisle and the job managers that serve it.
#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolDummy.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockIOpoint.h"

// Appends to out. The result tells whether out holds anything afterwards, including what the
// caller had put there before.
bool CGLRack::GetIOPoints(CObList& out) {
    for (CObject* o : m_lstIOPoints) out.AddTail(o);
    return !out.IsEmpty();
}

bool CGLRack::HasInputPoint() {
    for (CObject* o : m_lstIOPoints)
        if (auto* point = DynamicDownCast<CGLStockIOpoint>(o); point && point->IsEntrance()) return true;
    return false;
}

bool CGLRack::HasOutputPoint() {
    for (CObject* o : m_lstIOPoints)
        if (auto* point = DynamicDownCast<CGLStockIOpoint>(o); point && point->IsExit()) return true;
    return false;
}

// A rack without input/output points belongs to no group. Where the group name is empty, the
// rack's own name serves as the group, so a single rack can be addressed like a group of one.
bool CGLRack::IsInGroup(const CString& name) {
    if (m_lstIOPoints.IsEmpty()) return false;
    if (m_strStreetGroup == name) return true;
    return m_strStreetGroup.IsEmpty() && GetName() == name;
}

CGLElement* CGLRack::FindGroupInputPoint() {
    auto* stock = DynamicDownCast<CGLStock>(m_pParent);
    return stock ? stock->FindGroupEntrancePoint(GetGroupName()) : nullptr;
}

// The rack's own limit goes first; 0 means not set here and hands the question to the stock. A
// parent that is not a stock gives 0.
int CGLRack::GetGroupAccessLimit(const CString& /*key*/) {
    if (m_nStreetAccessLimit != 0) return m_nStreetAccessLimit;
    auto* stock = DynamicDownCast<CGLStock>(m_pParent);
    return stock ? stock->GetStreetAccessLimit() : 0;
}

// Returns false when the parent is not a stock, which ForwardToGroupBarriers uses to fall back on
// this rack alone.
bool CGLRack::CollectGroupRacks(CObList& out) {
    auto* stock = DynamicDownCast<CGLStock>(m_pParent);
    return stock && stock->CollectGroupRacks(GetGroupName(), out);
}

bool CGLRack::AddBarrierToList(CObList& out) {
    if (!m_pBarrierElement) return false;
    out.AddTail(m_pBarrierElement);
    return true;
}

void CGLRack::ForwardToGroupBarriers(int limited, int value) {
    CObList racks{10};
    if (!CollectGroupRacks(racks)) racks.AddTail(this);
    for (CObject* o : racks) {
        auto* rack = DynamicDownCast<CGLRack>(o);
        // Racks without a barrier of this class are skipped, so a group may be only partly fitted
        // with barriers.
        if (auto* barrier = rack ? DynamicDownCast<CPradolDummy>(rack->m_pBarrierElement) : nullptr)
            barrier->SetAccessLimit(limited, value);
    }
}

// The rack takes over the barrier: a different earlier one is removed through the document, or
// deleted when there is none. Passing the present barrier again keeps it and just lays it out
// anew; passing null removes it.
void CGLRack::SetBarrierElement(CGLElement* barrier) {
    if (m_pBarrierElement && m_pBarrierElement != barrier) {
        CGLElement* old = m_pBarrierElement;
        // Cleared before the removal, so that the rack does not point at an element that is on its
        // way out.
        m_pBarrierElement = nullptr;
        if (m_pDocument) m_pDocument->RemoveElement(old, 1);
        else delete old;
    }
    m_pBarrierElement = barrier;
    if (!barrier) return;
    // It stands in the rack's frame and is drawn with the rack.
    barrier->SetParent(this);
    barrier->SetDrawable(0);
    // The width has to be set before the position, because the next line reads it back from the
    // barrier. With a separation of 1.2 and a cell width of 1.0 the barrier stands at X 2.2.
    barrier->SetWidth(m_fRackSeparation);
    barrier->SetX(barrier->GetWidth() + m_fCellWidth);
    barrier->SetYRotation(-90.0f);
    barrier->SetLength(GetRackLength());
    barrier->SetHeight(0.05f);
}

// Adds to names without clearing it and skips names already present, so it can be called for
// several elements in turn.
void CGLRack::AddJobManagerNamesOf(CGLElement* element, CStringList& names) {
    for (CObList* links : {&element->GetControlLinks1(), &element->GetControlLinks2()})
        for (CObject* o : *links) {
            auto* link = static_cast<CLinkInfo*>(o);
            // Just this one connection counts; a link whose element is not set is passed over
            // before its class is asked for.
            if (link->m_strConnectionName != "ControlConnect8" || !link->m_pElement) continue;
            if (!IsKindOfClassNamed(link->m_pElement, "CGLJobManager")) continue;
            const CString name = link->m_pElement->GetName();
            if (!names.Find(name)) names.AddTail(name);
        }
}

void CGLRack::GetJobManagerNames(CStringList& names) {
    // Starts from an empty list, then takes the rack's managers before the parent's. A manager
    // linked to both appears once, in the rack's place.
    names.RemoveAll();
    AddJobManagerNamesOf(this, names);
    if (m_pParent) AddJobManagerNamesOf(m_pParent, names);
}

// ---- Connections for undo ------------------------------------------------------------------------

BOOL CGLRack::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                                CElementSnapshot* snapshot) {
    *owner = 1;
    // Tells undo how the child hangs on the rack, in the terms NotifyConnection reads back: owner
    // 1 with kind 1 is the barrier, owner 1 with kind 0 a stored load.
    if (child && child == m_pBarrierElement) {
        *kind = 1;
        return 1;
    }
    // A stored load: its place among the stored loads and, when its own cell holds it, within
    // that cell (also a load that the cells forgot is given back to the stored loads).
    if (child && m_lstLinks1.Find(child)) {
        // Counts from zero, as PlaceLoadAt expects: the third stored load gets index 2. The caller
        // has made sure that the child is in the list.
        auto placeIn = [child](const CObList& list) {
            int at = 0;
            for (CObject* o : list) {
                if (o == child) break;
                ++at;
            }
            return at;
        };
        *kind = 0;
        *index = placeIn(m_lstLinks1);
        // The load's own bay and level lead to the cell. If that cell does not hold it, subIndex
        // keeps the value the caller gave.
        const int cell = CellIndex(1, child->GetBay(), child->GetLevel());
        if (cell >= 0 && size_t(cell) < m_aCells.size() && m_aCells[size_t(cell)] &&
            m_aCells[size_t(cell)]->Find(child))
            *subIndex = placeIn(*m_aCells[size_t(cell)]);
        return 1;
    }
    // The base class is asked after the rack's own cases; if it does not know the child either,
    // owner becomes -1.
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

BOOL CGLRack::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                               CElementSnapshot* snapshot) {
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (owner != 1) return 0;
    if (kind == 1) {
        // The pointer is put back directly, without SetBarrierElement, so no other barrier is
        // removed and the size and position of this one stay as they are.
        m_pBarrierElement = child;
        return 1;
    }
    // The load must already carry its bay and level, as the cell is found from them.
    if (kind == 0) return PlaceLoadAt(child, child->GetBay(), child->GetLevel(), index, subIndex);
    return 0;
}

// ---- Leaving the model ---------------------------------------------------------------------------

void CGLRack::ReleaseOwnedElements() {
    auto release = [this](CGLElement* element) {
        if (!element) return;
        // A parent other than this rack is left alone, since the element may have been handed on.
        if (element->GetParent() == this) element->SetParent(nullptr);
        if (m_pDocument) m_pDocument->RemoveElement(element, 1);
        else delete element;
    };
    CGLElement* barrier = m_pBarrierElement;
    // Both pointers are cleared before the barrier is released, so that nothing called during the
    // removal finds it through the rack.
    m_pBarrierElement = m_pCopiedBarrier = nullptr;
    release(barrier);
    ClearAll();
    // The points are walked in a copy, with the rack's list already empty, so a removal that
    // reaches back into the rack cannot disturb the loop.
    CObList points = m_lstIOPoints;
    m_lstIOPoints.RemoveAll();
    for (CObject* o : points) release(static_cast<CGLElement*>(o));
}

void CGLRack::ForgetFailedRead() {
    CGLElement::ForgetFailedRead();
    m_lstLinks1.RemoveAll();
    ClearCells();
    // Unlike ReleaseOwnedElements, this just drops the pointers to barrier and points and removes
    // or deletes none of those elements.
    m_pBarrierElement = m_pCopiedBarrier = nullptr;
    m_lstIOPoints.RemoveAll();
}

// ---- Selection, highlight and names --------------------------------------------------------------

int CGLRack::GetStockMember() {
    // A fork limit or access control set on the rack itself decides; otherwise the parent answers,
    // and without a parent the result is 0.
    if (m_nForkAccessLimit || m_bAccessControl) return 1;
    return m_pParent ? m_pParent->GetStockMember() : 0;
}

void CGLRack::HighlightLinkedElements(BOOL on) {
    if (m_pDocument && m_pDocument->IsClosing()) return;
    CObList racks;
    // The result is not tested: with no stock above, the list stays empty and just the base
    // class's highlighting takes place.
    CollectGroupRacks(racks);
    for (CObject* o : racks) {
        auto* rack = DynamicDownCast<CGLRack>(o);
        if (!rack) continue;
        // The group's points and barriers: this rack's own in 4, the others' in 6.
        CObList marks;
        rack->GetIOPoints(marks);
        rack->AddBarrierToList(marks);
        for (CObject* m : marks) static_cast<CGLElement*>(m)->SetHighlightColor(on ? (rack == this ? 4 : 6) : 0);
        if (rack != this) rack->SetHighlightColor(on ? 6 : 0);
    }
    CGLElement::HighlightLinkedElements(on);
}

void CGLRack::ResolveNamedConnections() {
    CGLElement::ResolveNamedConnections();
    // The points are held in the rack's own list, so the call is passed on to them from here.
    for (CObject* o : m_lstIOPoints) static_cast<CGLElement*>(o)->ResolveNamedConnections();
}

void CGLRack::SelectHeldObjects() {
    CGLElement::SelectHeldObjects();
    if (!m_pDocument || !m_pBarrierElement) return;
    // The barrier is selected together with the rack, followed by whatever the barrier itself
    // holds.
    m_pDocument->SelectElement(m_pBarrierElement);
    m_pBarrierElement->SelectHeldObjects();
}
