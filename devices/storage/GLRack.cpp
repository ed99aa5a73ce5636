#include "devices/storage/GLRack.h"

#include "core/ElementContextMenus.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/GLPalletOfBara.h"
#include "devices/storage/GLStock.h"
#include "devices/storage/GLStockIOpoint.h"

KX_IMPLEMENT_SERIAL(CGLRack, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLRack");

namespace {
// The rack's entry of the element context menus.
constexpr int kRackPopup = 141;
} // namespace

CGLRack::~CGLRack() {
    // The points stay document elements; they only lose their rack (a closing document deletes
    // them all). The loads of the cells are the document's.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    for (CObject* o : m_lstIOPoints) {
        auto* point = static_cast<CGLElement*>(o);
        if (point->GetParent() == this) point->SetParent(nullptr);
    }
    m_lstIOPoints.RemoveAll();
}

// ---- Aisle group and points ----------------------------------------------------------------------

CString CGLRack::GetStreetGroup() { return m_strStreetGroup.IsEmpty() ? GetName() : m_strStreetGroup; }

void CGLRack::SetStreetAccessLimit(int limit) {
    ClearReservations();
    m_nStreetAccessLimit = limit;
}

void CGLRack::SetForkAccessLimit(int limit) {
    ClearReservations();
    m_nForkAccessLimit = limit;
}

int CGLRack::AddStockIOPoint(CGLElement* point) {
    if (!point) return 0;
    const bool farEnd = m_lstIOPoints.GetCount() % 2 == 1;
    m_lstIOPoints.AddTail(point);
    // In the aisle beside the rack, at one end of it and then at the other, facing along it.
    point->SetPosition(GetWidth() / 2.0f + GetRackSeparation() / 2.0f, 0.0f,
                       farEnd ? GetLength() / 2.0f : -GetLength() / 2.0f);
    point->SetRotation(0.0f, farEnd ? 180.0f : 0.0f, 0.0f);
    return 1;
}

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

int CGLRack::CollectEntrancePoints(CObList& out) { return CollectPointsOfType(out, CGLStockIOpoint::kExit); }

int CGLRack::CollectExitPoints(CObList& out) { return CollectPointsOfType(out, CGLStockIOpoint::kEntrance); }

void CGLRack::RemoveReference(CGLElement* element) {
    if (m_lstIOPoints.Find(element)) {
        while (m_lstIOPoints.RemoveValue(element)) {}
        return;
    }
    // A stored load leaves the rack's list and its cell.
    while (FindCellOfLoad(element) >= 0) RemoveLoadFromItsCell(element);
    OnLoadRemoved(element);
    CGLElement::RemoveReference(element);
}

void CGLRack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kRackPopup); }

// ---- Items and texts of the cells ----------------------------------------------------------------

int CGLRack::CountItems(int bay, int level, int /*flag*/) {
    CObList* list = GetCellList(bay, level);
    if (!list) return 0;
    int count = 0;
    for (CObject* o : *list)
        if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(o)) count += pallet->SumChildProducts(CString(), CString());
    return count;
}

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
    if (item.IsEmpty()) return GetFirstLoad(GetCellList(bay, level));
    return TakeProductFromCell(bay, level, item, CString(), secondCode, quantity, taken);
}
