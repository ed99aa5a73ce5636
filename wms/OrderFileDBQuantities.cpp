// The order file database's quantity summaries: per order, the ordered and done quantities of each
// product by destination (picking and assort sections) and by route (assort sections), the
// deliveries that workers record, and the shipment sums.
#include <unordered_set>

#include "fw/Archive.h"
#include "fw/DWordArrayObject.h"
#include "fw/ObArrayObject.h"
#include "fw/StringToObMapObject.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

namespace {
// Slots of the summaries record. Records are also read back from model files, so a changed number
// would misread those already stored.
constexpr int kPickingByDestination = 0;
constexpr int kAssortByDestination = 1;
constexpr int kAssortByRoute = 2;

// Key text to product ID to (ordered, done); null when the sections are none.
CStringToObMapObject* BuildSummary(const CObList& sections, bool byRoute) {
    // No sections give null, not an empty map; the look-ups below take a null slot as nothing
    // ordered.
    if (sections.IsEmpty()) return nullptr;
    auto* summary = new CStringToObMapObject;
    for (CObject* s : sections) {
        auto* section = DynamicDownCast<COrderSection>(s);
        if (!section) continue;
        for (const CString& id : section->GetListIDs()) {
            const CObList* lines = section->GetOrderLines(id);
            if (!lines) continue;
            for (CObject* o : *lines) {
                auto* line = DynamicDownCast<COrderData>(o);
                if (!line) continue;
                // A line whose route or destination is empty is summed under the empty key, not
                // passed over.
                const CString key = byRoute ? line->GetRoute() : line->GetDestination();
                CObject* products = nullptr;
                if (!summary->m_map.Lookup(key, products)) {
                    products = new CStringToObMapObject;
                    summary->m_map.SetAt(key, products);
                }
                // The cast goes unchecked because this function itself put every value into the
                // map.
                auto& byProduct = static_cast<CStringToObMapObject*>(products)->m_map;
                CObject* counts = nullptr;
                if (!byProduct.Lookup(line->GetProductID(), counts)) {
                    auto* pair = new CDWordArrayObject;
                    // Slot 0 holds the ordered quantity, slot 1 the done one. Only slot 0 is added
                    // to here; AddDoneQuantity raises slot 1.
                    pair->m_values.SetSize(2);
                    counts = pair;
                    byProduct.SetAt(line->GetProductID(), counts);
                }
                // Lines with the same key and product share one pair: quantities 3 and 4 add 7 to
                // its ordered slot.
                static_cast<CDWordArrayObject*>(counts)->m_values[0] += uint32_t(line->GetQuantity());
            }
        }
    }
    return summary;
}

// The (ordered, done) pair of the key and product in the summary, or null.
CDWordArrayObject* FindCounts(CObject* summary, const CString& key, const CString& productId) {
    // Each level is checked on the way down, since a slot may be null and a key or product may
    // have no entry.
    auto* map = DynamicDownCast<CStringToObMapObject>(summary);
    CObject* products = nullptr;
    if (!map || !map->m_map.Lookup(key, products)) return nullptr;
    auto* byProduct = DynamicDownCast<CStringToObMapObject>(products);
    CObject* counts = nullptr;
    if (!byProduct || !byProduct->m_map.Lookup(productId, counts)) return nullptr;
    auto* pair = DynamicDownCast<CDWordArrayObject>(counts);
    // The size check lets callers use slots 0 and 1 without a check of their own.
    return pair && pair->m_values.GetSize() >= 2 ? pair : nullptr;
}

// Walks a summaries record down to its count pairs.
template <class Visit>
void ForEachSummaryObject(CObject* obj, Visit&& visit) {
    // One call visits one level; the visitors call back in to go deeper. A count pair is neither
    // array nor map, so it ends the descent.
    if (!obj) return;
    if (auto* array = DynamicDownCast<CObArrayObject>(obj))
        for (CObject*& child : array->m_objects) visit(child);
    else if (auto* map = DynamicDownCast<CStringToObMapObject>(obj)) {
        CString key;
        CObject* child = nullptr;
        for (POSITION p = map->m_map.GetStartPosition(); p;) {
            map->m_map.GetNextAssoc(p, key, child);
            CObject* before = child;
            visit(child);
            // An array child is visited in place, but a map child is a copy, so a pointer that the
            // visitor changed must be stored back. The key is already there: SetAt replaces its
            // value and adds no entry during the walk.
            if (child != before) map->m_map.SetAt(key, child);
        }
    }
}
} // namespace

// Takes a snapshot: lines added or changed later do not alter the ordered quantities. Every part
// is newly allocated, and DeleteQuantitySummaries frees the whole tree.
CObject* COrderFileDB::BuildQuantitySummaries(const COrderInfo& info) {
    auto* summaries = new CObArrayObject;
    summaries->m_objects.SetSize(3);
    summaries->m_objects[kPickingByDestination] = BuildSummary(info.m_listPicking, false);
    summaries->m_objects[kAssortByDestination] = BuildSummary(info.m_listAssort, false);
    summaries->m_objects[kAssortByRoute] = BuildSummary(info.m_listAssort, true);
    return summaries;
}

// Frees the children before their parent. The set remembers each object visited, so one reached by
// two paths is deleted once. It should serve a single clean-up pass: later, a new object at a
// reused address would be taken for a deleted one and kept.
void COrderFileDB::DeleteQuantitySummaries(CObject* summaries, std::unordered_set<const CObject*>& deleted) {
    if (!summaries || !deleted.insert(summaries).second) return;
    ForEachSummaryObject(summaries, [&](CObject*& child) { DeleteQuantitySummaries(child, deleted); });
    delete summaries;
}

// Read from a model file: the summaries take what lies below them; a part another owner took (a
// damaged file) is left to that owner.
void COrderFileDB::ClaimQuantitySummaries(CArchive& ar, CObject* summaries) {
    bool damaged = false;
    ForEachSummaryObject(summaries, [&](CObject*& child) {
        if (!child) return;
        // A child that cannot be claimed is nulled in its parent, so that deleting these summaries
        // later does not delete what another owner holds.
        if (!ar.ClaimObject(child)) {
            child = nullptr;
            damaged = true;
            return;
        }
        ClaimQuantitySummaries(ar, child);
    });
    // Thrown after the walk and not inside the visitor, because a map stores the null only once
    // the visitor has returned.
    if (damaged) CArchive::Throw(CArchiveException::badIndex, "quantity summary owned twice");
}

void COrderFileDB::RecordDelivery(COrderData* line, int* destinationComplete, int* routeComplete) {
    // Both answers start as complete and stay so when the line is null or its order is no longer
    // held.
    int destinationDone = TRUE, routeDone = TRUE;
    // Only an order info still held here is read: a copied line may outlive the order it came from.
    COrderInfo* info = nullptr;
    if (line && line->m_pOrderInfo) {
        CString path;
        CObject* held = nullptr;
        for (POSITION p = m_mapOrderInfos.GetStartPosition(); p && !info;) {
            m_mapOrderInfos.GetNextAssoc(p, path, held);
            if (held == line->m_pOrderInfo) info = line->m_pOrderInfo;
        }
    }
    if (info) {
        const CString id = info->GetID();
        // The quantity is added before the checks, which must count this line; otherwise the last
        // delivery of a destination would still report it as incomplete.
        AddDoneQuantity(id, line->GetDestination(), line->GetRoute(), line->GetProductID(), line->GetProductIDExt(),
                        line->GetQuantity());
        destinationDone = IsDestinationComplete(id, line->GetDestination());
        routeDone = IsRouteComplete(id, line->GetRoute());
    }
    // Either pointer may be null when the caller does not want that answer.
    if (destinationComplete) *destinationComplete = destinationDone;
    if (routeComplete) *routeComplete = routeDone;
}

// Raises the done quantity in the two assort summaries; the picking summary is not touched.
// Destination and route are looked up separately, so one can be raised while the other has no
// entry. An unknown order, key or product is passed over, and the result is TRUE all the same.
BOOL COrderFileDB::AddDoneQuantity(const CString& id, const CString& destination, const CString& route,
                                   const CString& productId, const CString& /*productIdExt*/, int quantity) {
    CObject* found = nullptr;
    auto* summaries = m_mapSummaries.Lookup(id, found) ? DynamicDownCast<CObArrayObject>(found) : nullptr;
    if (!summaries || summaries->m_objects.GetSize() < 3) return TRUE;
    if (auto* counts = FindCounts(summaries->m_objects[kAssortByDestination], destination, productId))
        counts->m_values[1] += uint32_t(quantity);
    if (auto* counts = FindCounts(summaries->m_objects[kAssortByRoute], route, productId))
        counts->m_values[1] += uint32_t(quantity);
    return TRUE;
}

// Complete means that nothing is known to be outstanding: a missing order, summary or key gives
// TRUE as well.
BOOL COrderFileDB::IsComplete(const CString& id, int summary, const CString& key) const {
    CObject* found = nullptr;
    auto* summaries = m_mapSummaries.Lookup(id, found) ? DynamicDownCast<CObArrayObject>(found) : nullptr;
    if (!summaries || summaries->m_objects.GetSize() <= summary) return TRUE;
    auto* map = DynamicDownCast<CStringToObMapObject>(summaries->m_objects[summary]);
    CObject* products = nullptr;
    if (!map || !map->m_map.Lookup(key, products)) return TRUE;
    auto* byProduct = DynamicDownCast<CStringToObMapObject>(products);
    if (!byProduct) return TRUE;
    CString productId;
    CObject* counts = nullptr;
    for (POSITION p = byProduct->m_map.GetStartPosition(); p;) {
        byProduct->m_map.GetNextAssoc(p, productId, counts);
        auto* pair = DynamicDownCast<CDWordArrayObject>(counts);
        // Products are compared one by one, so a surplus of one cannot cover a shortage of
        // another: pairs (5, 7) and (3, 1) give FALSE although 8 were ordered and 8 done.
        if (pair && pair->m_values.GetSize() >= 2 && pair->m_values[1] < pair->m_values[0]) return FALSE;
    }
    return TRUE;
}

BOOL COrderFileDB::IsDestinationComplete(const CString& id, const CString& destination) const {
    return IsComplete(id, kAssortByDestination, destination);
}

BOOL COrderFileDB::IsRouteComplete(const CString& id, const CString& route) const {
    return IsComplete(id, kAssortByRoute, route);
}

// Adds up the lines themselves and not the summaries, so recorded deliveries do not lower the sum.
int COrderFileDB::SumShipmentQuantity(const CString& to, const CString& device) const {
    int sum = 0;
    for (CObject* o : m_listShipment) {
        auto* info = DynamicDownCast<COrderInfo>(o);
        if (!info) continue;
        for (CObject* s : info->m_listManOutOrder) {
            auto* section = DynamicDownCast<COrderSection>(s);
            // An empty device matches every section; otherwise the sub-device must be equal to it.
            if (!section || (!device.IsEmpty() && device != section->GetOrderSubDevice())) continue;
            for (const CString& id : section->GetListIDs()) {
                const COrderListAttr* attributes = section->GetListAttr(id);
                const CObList* lines = section->GetOrderLines(id);
                // The goal is an attribute of the whole order list, so a list counts with all its
                // lines or not at all.
                if (!attributes || !lines || attributes->GetTo() != to) continue;
                for (CObject* l : *lines)
                    if (auto* line = DynamicDownCast<COrderData>(l)) sum += line->GetQuantity();
            }
        }
    }
    return sum;
}
