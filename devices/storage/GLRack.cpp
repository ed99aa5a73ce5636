#include "devices/storage/GLRack.h"

#include <algorithm>

#include "core/ElementContextMenus.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/GLPallet.h"
#include "devices/loads/GLPalletOfBara.h"
#include "devices/storage/GLStock.h"
#include "devices/storage/GLStockIOpoint.h"

KX_IMPLEMENT_SERIAL(CGLRack, CGLElement, 1)

static const AddDeviceLeastForm kLeastForm("CGLRack");

namespace {
// Cell flags: a pallet of loose goods complete, reserved for storing, claimed as a put-away target.
// The rack's entry of the element context menus.
constexpr int kRackPopup = 141;
constexpr int kFlagRequested = 0x02, kFlagRemoval = 0x40;
constexpr int kFlagComplete = 0x04, kFlagReserved = 0x10, kFlagClaimed = 0x80;

bool IsPalletKind(CGLElement* load) {
    return DynamicDownCast<CGLPallet>(load) || DynamicDownCast<CGLPalletOfBara>(load);
}
} // namespace

CGLRack::~CGLRack() {
    // An open sheet goes with its level page while the rack is still a rack.
    CloseOpenPropertySheet();
    // A closing document deletes every element itself.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    ReleaseOwnedElements();
}

// ---- Cells ---------------------------------------------------------------------------------------

CObList* CGLRack::GetCellList(int bay, int level) {
    auto it = m_cellLoads.find({bay, level});
    return it == m_cellLoads.end() ? nullptr : it->second.get();
}

CObList& CGLRack::CellLoads(int bay, int level) {
    std::unique_ptr<CObList>& list = m_cellLoads[{bay, level}];
    if (!list) list = std::make_unique<CObList>(10);
    return *list;
}

int CGLRack::StoreLoadInCell(int bay, int level, CGLElement* load) {
    if (!load || !InRack(bay, level)) return 0;
    CellLoads(bay, level).AddTail(load);
    load->SetParent(this);
    load->SetBankBayLevel(GetBank(), bay, level);
    return 1;
}

int CGLRack::GetCellStatus(int bay, int level) {
    if (!InRack(bay, level)) return 0;
    const int flags = GetCellFlag(bay, level);
    CObList* list = GetCellList(bay, level);
    if (!list || list->IsEmpty()) {
        if (flags == 0) return 1;
        return flags == kFlagReserved ? 5 : 2;
    }
    for (CObject* o : *list) {
        auto* load = static_cast<CGLElement*>(o);
        if (DynamicDownCast<CGLPallet>(load)) return load->IsOverLimit() ? 0 : 6;
        if (DynamicDownCast<CGLPalletOfBara>(load)) return (flags & kFlagComplete) ? 4 : 3;
    }
    return 7;
}

int CGLRack::FindFreeCell(int* bay, int* level) {
    const int count = m_nBayCount * m_nLevelCount;
    if (count <= 0) return 0;
    for (int n = 0; n < count; ++n) {
        const int index = (m_nNextCell + n) % count;
        const int b = m_nStartBay + index % m_nBayCount, l = 1 + index / m_nBayCount;
        CObList* list = GetCellList(b, l);
        if ((!list || list->IsEmpty()) && GetCellFlag(b, l) == 0) {
            *bay = b, *level = l;
            m_nNextCell = index + 1;
            return 1;
        }
    }
    return 0;
}

int CGLRack::ReserveCell(int bay, int level) {
    CObList* list = GetCellList(bay, level);
    if (list && !list->IsEmpty()) return 0;
    if (InRack(bay, level) && GetCellStatus(bay, level) != 0)
        SetCellFlag(bay, level, GetCellFlag(bay, level) | kFlagReserved);
    return 1;
}

int CGLRack::FindAndReserveFreeCell(int* bay, int* level) {
    if (!FindFreeCell(bay, level)) return 0;
    return ReserveCell(*bay, *level);
}

int CGLRack::FindFreeLocation(int limit, int bay, int level, int* outBay, int* outLevel) {
    auto qualifies = [this, limit](int b, int l) {
        CObList* list = GetCellList(b, l);
        return !list || limit == 0 || list->GetCount() < limit;
    };
    if (bay != 0 || level != 0) {
        if (!InRack(bay, level) || !qualifies(bay, level)) return 0;
        *outBay = bay, *outLevel = level;
        return 1;
    }
    for (int l = 1; l <= m_nLevelCount; ++l)
        for (int b = m_nStartBay; b < m_nStartBay + m_nBayCount; ++b)
            if (qualifies(b, l)) {
                *outBay = b, *outLevel = l;
                return 1;
            }
    return 0;
}

bool CGLRack::FindAndMarkCell(int* bay, int* level, int mode) {
    if (mode != 0 && mode != 1) return false;
    for (int l = 1; l <= m_nLevelCount; ++l) {
        if (*level != 0 && l != *level) continue;
        for (int b = m_nStartBay; b < m_nStartBay + m_nBayCount; ++b) {
            if (*bay != 0 && b != *bay) continue;
            if (GetCellFlag(b, l) & kFlagClaimed) continue;
            CObList* list = GetCellList(b, l);
            bool take = !list || list->IsEmpty();
            if (!take && mode == 1) {
                take = true;
                for (CObject* o : *list)
                    if (static_cast<CGLElement*>(o)->CountChildren(1) != 0) take = false;
            }
            if (!take) continue;
            SetCellFlag(b, l, GetCellFlag(b, l) | kFlagClaimed);
            *bay = b, *level = l;
            return true;
        }
    }
    return false;
}

CGLElement* CGLRack::TakeLoad(int bay, int level) {
    CObList* list = GetCellList(bay, level);
    if (!list || list->IsEmpty()) return nullptr;
    auto* load = static_cast<CGLElement*>(list->RemoveHead());
    SetCellFlag(bay, level, GetCellFlag(bay, level) & ~(kFlagReserved | kFlagComplete));
    if (load && load->GetParent() == this) load->SetParent(nullptr);
    // The owning stock hears of a cell emptied.
    if (list->IsEmpty())
        if (auto* stock = DynamicDownCast<CGLStock>(m_pParent)) stock->OnCellEmptied(GetBank(), bay, level);
    return load;
}

CGLElement* CGLRack::TakeBestCase(int bay, int level, const CString& item, int quantity) {
    CObList* list = GetCellList(bay, level);
    if (!list) return nullptr;
    POSITION best = nullptr;
    int bestQuantity = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        POSITION here = pos;
        const int held = static_cast<CGLElement*>(list->GetNext(pos))->SumChildProducts(item, CString());
        if (held >= quantity && (!best || held < bestQuantity)) {
            best = here;
            bestQuantity = held;
        }
    }
    if (!best) return nullptr;
    auto* load = static_cast<CGLElement*>(list->GetAt(best));
    list->RemoveAt(best);
    SetCellFlag(bay, level, GetCellFlag(bay, level) & ~(kFlagReserved | kFlagComplete));
    if (load->GetParent() == this) load->SetParent(nullptr);
    return load;
}

void CGLRack::CollectLoadsByBarcode(int bay, int level, const CString& barcode, CObList& out) {
    auto visit = [&](int b, int l) {
        if (CObList* list = GetCellList(b, l))
            for (CObject* o : *list)
                if (barcode.IsEmpty() || static_cast<CGLElement*>(o)->GetBarcode() == barcode) out.AddTail(o);
    };
    if (bay != 0 || level != 0) {
        visit(bay, level);
        return;
    }
    for (int l = 1; l <= m_nLevelCount; ++l)
        for (int b = m_nStartBay; b < m_nStartBay + m_nBayCount; ++b) visit(b, l);
}

void CGLRack::CollectItemLocations(int kind, const CString& text, CStringList& out) {
    for (int l = 1; l <= m_nLevelCount; ++l)
        for (int b = m_nStartBay; b < m_nStartBay + m_nBayCount; ++b) {
            CObList* list = GetCellList(b, l);
            if (!list) continue;
            for (CObject* o : *list) {
                auto* pallet = DynamicDownCast<CGLPalletOfBara>(o);
                if (!pallet) continue;
                CString value;
                if (kind == 1) {
                    value = pallet->GetSequenceId();
                } else {
                    CStringList codes;
                    pallet->CollectProducts(codes);
                    if (!codes.IsEmpty()) value = codes.GetHead();
                }
                if (value == text) {
                    CString location;
                    location.Format("%02d-%02d-%02d", GetBank(), b, l);
                    out.AddTail(location);
                }
            }
        }
}

int CGLRack::HasEmptyPallet(int bay, int level) {
    CObList* list = GetCellList(bay, level);
    if (!list || list->IsEmpty()) return 0;
    auto* first = static_cast<CGLElement*>(list->GetHead());
    if (auto* pallet = DynamicDownCast<CGLPallet>(first)) return pallet->IsEmpty() ? 1 : 0;
    if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(first)) return pallet->IsEmpty() ? 1 : 0;
    return 0;
}

int CGLRack::CountLoadsInCell(int bay, int level) {
    CObList* list = GetCellList(bay, level);
    if (!list) return 0;
    int count = 0;
    for (CObject* o : *list)
        if (IsPalletKind(static_cast<CGLElement*>(o))) ++count;
    return count;
}

int CGLRack::CountLoadsInBay(int bay) {
    int count = 0;
    for (int l = 1; l <= m_nLevelCount; ++l) count += CountLoadsInCell(bay, l);
    return count;
}

void CGLRack::Clear() {
    std::map<std::pair<int, int>, std::unique_ptr<CObList>> cells;
    cells.swap(m_cellLoads);
    m_cellFlags.clear();
    m_nNextCell = 0;
    for (auto& [cell, loads] : cells)
        for (CObject* o : *loads) {
            auto* load = static_cast<CGLElement*>(o);
            if (!load) continue;
            if (load->GetParent() == this) load->SetParent(nullptr);
            if (m_pDocument) m_pDocument->RemoveElement(load, 1);
            else delete load;
        }
}

int CGLRack::GetLocationAccessLimit(int bay, int level) {
    if (CObList* list = GetCellList(bay, level))
        if (!list->IsEmpty()) {
            const int limit = static_cast<CGLElement*>(list->GetHead())->GetCapacity();
            if (limit != 0) return limit;
        }
    return m_nCellAccessLimit;
}

// ---- Aisle group and points ----------------------------------------------------------------------

CString CGLRack::GetGroupName() { return m_strStreetGroup.IsEmpty() ? GetName() : m_strStreetGroup; }

void CGLRack::SetStreetAccessLimit(int limit) {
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
        POSITION here = pos;
        auto* attached = DynamicDownCast<CGLStockIOpoint>(static_cast<CObject*>(m_lstIOPoints.GetNext(pos)));
        if (attached && attached->GetIOPointNumber() > number) {
            before = here;
            break;
        }
        ++number;
    }
    if (before) m_lstIOPoints.InsertBefore(before, point);
    else m_lstIOPoints.AddTail(point);
    if (auto* io = DynamicDownCast<CGLStockIOpoint>(point)) io->SetIOPointNumber(number);
    // Even numbers stand before the first bay, odd numbers past the last one, facing back.
    if (number % 2 == 0) {
        point->SetPosition(1.5f * m_fCellWidth, 0.0f, -0.5f * point->GetWidth());
        point->SetRotation(0.0f, 0.0f, 0.0f);
    } else {
        point->SetPosition(1.5f * m_fCellWidth, 0.0f, 0.5f * point->GetWidth() + GetRackLength());
        point->SetRotation(0.0f, 180.0f, 0.0f);
    }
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

int CGLRack::GetInputPoints(CObList& out) { return CollectPointsOfType(out, CGLStockIOpoint::kExit); }

int CGLRack::GetOutputPoints(CObList& out) { return CollectPointsOfType(out, CGLStockIOpoint::kEntrance); }

void CGLRack::RemoveReference(CGLElement* element) {
    if (m_lstIOPoints.Find(element)) {
        while (m_lstIOPoints.RemoveValue(element)) {}
        return;
    }
    if (element && element == m_pBarrierElement) m_pBarrierElement = nullptr;
    if (element && element == m_pCopiedBarrier) m_pCopiedBarrier = nullptr;
    bool found = false;
    for (auto& [cell, loads] : m_cellLoads)
        while (loads->RemoveValue(element)) found = true;
    if (!found) CGLElement::RemoveReference(element);
}

void CGLRack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kRackPopup); }

// ---- Items and texts of the cells ----------------------------------------------------------------

int CGLRack::CountItems(int bay, int level, int /*flag*/) { return GetCellQuantity(bay, level, CString()); }

int CGLRack::GetCellQuantity(int bay, int level, const CString& item) {
    CObList* list = GetCellList(bay, level);
    if (!list) return 0;
    int count = 0;
    for (CObject* o : *list)
        if (auto* pallet = DynamicDownCast<CGLPalletOfBara>(o)) count += pallet->SumChildProducts(item, CString());
    return count;
}

int CGLRack::UpdateCellTexts(int bay, int level, const CStringList& texts, int* count, const CString& /*text*/) {
    CObList* list = GetCellList(bay, level);
    if (!list || list->IsEmpty()) return 0;
    auto* load = static_cast<CGLElement*>(list->GetHead());
    int index = 0;
    for (const CString& value : texts) {
        if (!value.IsEmpty()) {
            if (index == 0) load->SetDestination(value);
            else if (index == 1) load->SetRouteText(value);
            else if (index == 2) load->SetBarcode(value);
        }
        ++index;
    }
    if (count) *count = list->GetCount();
    return 1;
}

void CGLRack::WriteLocationList(const CString& prefix, CStringList& out, int /*mode*/) {
    for (int l = 1; l <= m_nLevelCount; ++l)
        for (int b = m_nStartBay; b < m_nStartBay + m_nBayCount; ++b) {
            CString line;
            line.Format("%s-%02d-%02d-%02d", prefix.c_str(), GetBank(), b, l);
            out.AddTail(line);
        }
}

CGLElement* CGLRack::PickLoadFromCell(int bay, int level, const CString& item, const CString& unit,
                                      const CString& /*ticket*/, int quantity, int* taken) {
    *taken = 0;
    CObList* list = GetCellList(bay, level);
    if (!list) return nullptr;
    CGLElement* result = nullptr;
    for (CObject* o : *list) {
        auto* load = static_cast<CGLElement*>(o);
        if (!IsPalletKind(load) || *taken >= quantity) continue;
        int got = 0;
        CGLElement* part = load->GetProductQuantity(item, unit, quantity - *taken, got);
        if (!part) continue;
        *taken += got;
        if (!result) result = part;
        else if (m_pDocument) m_pDocument->RemoveElement(part, 1);
        else delete part;
    }
    bool goodsLeft = false;
    for (CObject* o : *list)
        if (static_cast<CGLElement*>(o)->HasLoad()) goodsLeft = true;
    if (!goodsLeft)
        if (auto* stock = DynamicDownCast<CGLStock>(m_pParent)) stock->RequestJob4(GetBank(), bay, level, item);
    return result;
}

// ---- Item records of the cells ------------------------------------------------------------------

namespace {
template <class Record>
Record* FindRecord(std::vector<std::unique_ptr<Record>>& records, const CString& item, CString Record::*key) {
    for (auto& record : records)
        if (item.IsEmpty() || (*record).*key == item) return record.get();
    return nullptr;
}
} // namespace

int CGLRack::GetVirtualZaiko(int bay, int level, const CString& item, int* target, int* available,
                             int* reorderPoint, int* requested) {
    auto it = m_virtualStock.find({bay, level});
    if (it == m_virtualStock.end()) return 0;
    CVirtualZaikoInfo* record = FindRecord(it->second, item, &CVirtualZaikoInfo::m_strKey);
    if (!record) return 0;
    *target = record->m_nValue1;
    *available = record->m_nValue2;
    *reorderPoint = record->m_nValue3;
    *requested = record->m_nValue4;
    return 1;
}

int CGLRack::SetVirtualZaiko(int bay, int level, const CString& item, int target, int available, int reorderPoint,
                             int requested) {
    auto& records = m_virtualStock[{bay, level}];
    CVirtualZaikoInfo* record = FindRecord(records, item, &CVirtualZaikoInfo::m_strKey);
    if (!record) {
        records.push_back(std::make_unique<CVirtualZaikoInfo>());
        record = records.back().get();
        record->m_strKey = item;
    }
    record->Set(item.IsEmpty() ? record->m_strKey : item, target, available, reorderPoint, requested);
    return 1;
}

int CGLRack::GetMissingQuantity(int bay, int level, const CString& item, int* missing) {
    auto it = m_missingProducts.find({bay, level});
    if (it == m_missingProducts.end()) return 0;
    CMissingProductInfo* record = FindRecord(it->second, item, &CMissingProductInfo::m_strProductCode);
    if (!record) return 0;
    *missing = record->m_nQuantity;
    return 1;
}

void CGLRack::SetMissingQuantity(int bay, int level, const CString& item, int missing) {
    auto& records = m_missingProducts[{bay, level}];
    if (CMissingProductInfo* record = FindRecord(records, item, &CMissingProductInfo::m_strProductCode)) {
        record->m_nQuantity = missing;
        return;
    }
    records.push_back(std::make_unique<CMissingProductInfo>());
    records.back()->Set(item, missing);
}

void CGLRack::ChangeMissingQuantity(int bay, int level, const CString& item, int change, int /*flag*/) {
    auto& records = m_missingProducts[{bay, level}];
    int missing = change;
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const auto& record) { return record->m_strProductCode == item; });
    if (it != records.end()) missing += (*it)->m_nQuantity;
    if (missing <= 0) {
        if (it != records.end()) records.erase(it);
    } else if (it != records.end()) {
        (*it)->m_nQuantity = missing;
    } else {
        records.push_back(std::make_unique<CMissingProductInfo>());
        records.back()->Set(item, missing);
    }
    if (change < 0 && missing > 0)
        if (auto* stock = DynamicDownCast<CGLStock>(m_pParent)) stock->RequestJob6(item, missing, GetBank(), bay, level, 0);
}

CGLElement* CGLRack::PickItemsFromCell(int bay, int level, const CString& item, const CString& secondCode,
                                       int quantity, int* taken) {
    *taken = 0;
    if (item.IsEmpty()) {
        CObList* list = GetCellList(bay, level);
        return list && !list->IsEmpty() ? static_cast<CGLElement*>(list->GetHead()) : nullptr;
    }
    return PickLoadFromCell(bay, level, item, CString(), secondCode, quantity, taken);
}

// ---- Storing and request marks -------------------------------------------------------------------

int CGLRack::MarkRequested(int bay, int level) {
    const int flags = GetCellFlag(bay, level);
    if (flags & kFlagRequested) return 0;
    SetCellFlag(bay, level, flags | kFlagRequested);
    return 1;
}

void CGLRack::ClearRequested(int bay, int level) {
    if (GetCellFlag(bay, level) & kFlagRequested) SetCellFlag(bay, level, GetCellFlag(bay, level) & ~kFlagRequested);
}

int CGLRack::PutLoad(CGLElement* load, int bay, int level, int* deleteFlag) {
    *deleteFlag = 0;
    CObList* list = GetCellList(bay, level);
    if (list && !list->IsEmpty()) return 0;
    return StoreLoadInCell(bay, level, load);
}

void CGLRack::SetCellTexts(int bay, int level, const CString& barcode, const CString& destination) {
    if (CObList* list = GetCellList(bay, level))
        for (CObject* o : *list) {
            auto* load = static_cast<CGLElement*>(o);
            if (!barcode.IsEmpty()) load->SetBarcode(barcode);
            if (!destination.IsEmpty()) load->SetDestination(destination);
        }
}

int CGLRack::MarkEmptyPalletForRemoval(int bay, int level, float value) {
    if (!HasEmptyPallet(bay, level) || (GetCellFlag(bay, level) & kFlagRemoval)) return 0;
    SetCellFlag(bay, level, GetCellFlag(bay, level) | kFlagRemoval);
    m_fRemovalValue = value;
    return 1;
}
