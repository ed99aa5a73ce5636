/*
 * Keeps the links between a rack, its input and output points and its stored loads, and answers
 * questions about the contents of a cell. Points stay in a list ordered by number, which
 * AddIOPoint relies on to find a free number and which the input and output queries filter by
 * type. An element that goes away leaves through RemoveReference one at a time, or through
 * DropDeletedReferences after a batch of deletions; both have to cover every pointer the rack
 * keeps to other elements. The item methods at the end work on the load list of one cell.
 */
#include "devices/storage/racks/GLRack.h"

#include "core/ElementContextMenus.h"
#include "core/ElementLoadTracker.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockIOpoint.h"

KX_IMPLEMENT_SERIAL(CGLRack, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
// The rack's entry of the element context menus.
constexpr int kRackPopup = 141;
} // namespace

CGLRack::~CGLRack() {
    // An open sheet goes with its level page while the rack is still a rack.
    CloseOpenPropertySheet();
    // A closing document deletes every element itself.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    ReleaseOwnedElements();
}

// ---- Aisle group and points ----------------------------------------------------------------------

CString CGLRack::GetGroupName() { return m_strStreetGroup.IsEmpty() ? GetName() : m_strStreetGroup; }

void CGLRack::SetStreetAccessLimit(int limit) {
    // Reservations were granted under the old limit, so they are dropped before the new one
    // applies, even if the value is the same. SetForkAccessLimit follows the same rule.
    ClearReservations();
    m_nStreetAccessLimit = limit;
}

void CGLRack::SetForkAccessLimit(int limit) {
    ClearReservations();
    m_nForkAccessLimit = limit;
}

int CGLRack::AddIOPoint(CGLElement* point) {
    if (!point) return 0;
    // The point takes the lowest number no attached point has, in its place in the list.
    int number = 0;
    POSITION before = nullptr;
    for (POSITION pos = m_lstIOPoints.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the current position is kept for the insertion. With points 0,
        // 1 and 3 attached, the count has reached 2 when point 3 is met; the new point becomes
        // number 2 and goes in front of it.
        POSITION here = pos;
        auto* attached = DynamicDownCast<CGLStockIOpoint>(static_cast<CObject*>(m_lstIOPoints.GetNext(pos)));
        if (attached && attached->GetIOPointNumber() > number) {
            before = here;
            break;
        }
        ++number;
    }
    // Without a gap in the numbers the new point goes to the end, and its number equals the
    // previous length of the list.
    if (before) m_lstIOPoints.InsertBefore(before, point);
    else m_lstIOPoints.AddTail(point);
    if (auto* io = DynamicDownCast<CGLStockIOpoint>(point)) io->SetIOPointNumber(number);
    // Even numbers stand before the first bay, odd numbers past the last one, facing back.
    if (number % 2 == 0) {
        // The half width sets the point's edge flush with the end of the rack: for a width of 1.0
        // and a rack length of 12, an even point is centred at z = -0.5 and an odd one at 12.5.
        point->SetPosition(1.5f * m_fCellWidth, 0.0f, -0.5f * point->GetWidth());
        point->SetRotation(0.0f, 0.0f, 0.0f);
    } else {
        point->SetPosition(1.5f * m_fCellWidth, 0.0f, 0.5f * point->GetWidth() + GetRackLength());
        point->SetRotation(0.0f, 180.0f, 0.0f);
    }
    return 1;
}

// Filtering by exclusion means that a point which is neither an entrance nor an exit shows up
// among both the inputs and the outputs. Points are appended to out without clearing it, and the
// answer tells whether this call added one.
int CGLRack::CollectPointsOfType(CObList& out, int excludedType) {
    int any = 0;
    for (CObject* o : m_lstIOPoints) {
        auto* point = DynamicDownCast<CGLStockIOpoint>(o);
        if (!point || point->GetIOPointType() == excludedType) continue;
        out.AddTail(point);
        any = 1;
    }
    return any;
}

int CGLRack::GetInputPoints(CObList& out) { return CollectPointsOfType(out, CGLStockIOpoint::kExit); }

int CGLRack::GetOutputPoints(CObList& out) { return CollectPointsOfType(out, CGLStockIOpoint::kEntrance); }

void CGLRack::RemoveReference(CGLElement* element) {
    if (m_lstIOPoints.Find(element)) {
        // The loop also clears repeated entries. A point can't be a stored load or a barrier here,
        // so the method ends without the steps below.
        while (m_lstIOPoints.RemoveValue(element)) {}
        return;
    }
    if (element && element == m_pBarrierElement) m_pBarrierElement = nullptr;
    if (element && element == m_pCopiedBarrier) m_pCopiedBarrier = nullptr;
    // A stored load leaves the rack's list and its cell.
    while (FindCellOfLoad(element) >= 0) RemoveLoadFromItsCell(element);
    // By now no cell holds the element any more. The call is made for every element that is not a
    // point, whether or not a cell held it.
    OnLoadRemoved(element);
    CGLElement::RemoveReference(element);
}

void CGLRack::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    // When nothing was destroyed, the scan over all cells is skipped.
    if (!tracker.HasDestroyed()) return;
    tracker.DropDeletedFrom(m_lstIOPoints);
    tracker.DropDeletedFrom(m_pBarrierElement);
    tracker.DropDeletedFrom(m_pCopiedBarrier);
    // Entries of the cell table may be null, so each one is tested before it is used.
    for (const std::unique_ptr<CObList>& cell : m_aCells)
        if (cell) tracker.DropDeletedFrom(*cell);
}

void CGLRack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kRackPopup); }

// ---- Items and texts of the cells ----------------------------------------------------------------

int CGLRack::CountItems(int bay, int level, int /*flag*/) {
    // A cell without a list counts as 0, and loads other than CGLPalletOfBara add nothing.
    CObList* list = GetCellList(bay, level);
    if (!list) return 0;
    int count = 0;
    for (CObject* o : *list)
        if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(o)) count += pallet->SumChildProducts(CString(), CString());
    return count;
}

// The incoming texts are ordered route text, destination, barcode, so the first two swap places in
// the call below. Texts after the third are ignored, missing ones are passed on empty, and count
// is written only on success.
int CGLRack::UpdateCellTexts(int bay, int level, const CStringList& texts, int* count, const CString& /*text*/) {
    CString values[3];
    int index = 0;
    for (const CString& value : texts)
        if (index < 3) values[index++] = value;
    // Destination, route text, barcode.
    if (!SetFirstLoadTexts(bay, level, values[1], values[0], values[2], CString())) return 0;
    if (count) *count = GetCellList(bay, level)->GetCount();
    return 1;
}

CGLElement* CGLRack::PickItemsFromCell(int bay, int level, const CString& item, const CString& secondCode,
                                       int quantity, int* taken) {
    *taken = 0;
    // Without an item code the cell's first load is the answer, and the number taken stays 0.
    if (item.IsEmpty()) return GetFirstLoad(GetCellList(bay, level));
    // The flag is on only while the product is taken. Restoring the former value instead of
    // clearing it keeps it on for an outer pick that is still running.
    const bool outer = m_bPickingForStock;
    m_bPickingForStock = true;
    CGLElement* picked = TakeProductFromCell(bay, level, item, CString(), secondCode, quantity, taken);
    m_bPickingForStock = outer;
    return picked;
}
