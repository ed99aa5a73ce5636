/*
 * Finds, for a product code, the lane rack, cart or storage that its pallets belong to, and
 * prepares the links and files this needs. ConnectLinkedDevices sets the stock controller and
 * floor stock pointers that normal mode relies on, so it runs before any file is read. The
 * look-ups then go from the code through the location, cart and movable rack maps to an element
 * name, which the document resolves. FindSupplySourceForCode builds on FindStockForCode, which in
 * turn asks CountLaneShortage whether a lane still has room. ForgetDevice must clear whatever
 * ConnectLinkedDevices and InitializeFromFiles stored when an element goes away.
 */
#include "custom/pradol/PradolHiraokiController.h"

#include <algorithm>

#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolHiraokiController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr int kLevelError = 1;
constexpr int kLevelInfo = 3;
constexpr int kEventSystem = 12;

// Counts direct children only. A null rack gives 0, so the result of RackAt can be passed in
// unchecked.
int CountProductPallets(CGLElement* rack, const CString& code) {
    int n = 0;
    if (!rack) return 0;
    for (CObject* o : *rack->GetChildList())
        if (auto* pallet = dynamic_cast<CPradolPallet*>(o); pallet && pallet->GetCode() == code) ++n;
    return n;
}
}  // namespace

CPradolHiraokiController::CPradolHiraokiController() { CPradolHiraokiController::Init(); }

// The queue holds plain pointers and owns the messages, so whatever is still waiting has to be
// deleted here.
CPradolHiraokiController::~CPradolHiraokiController() {
    while (!m_Requests.IsEmpty()) delete static_cast<CMessage*>(m_Requests.RemoveHead());
}

int CPradolHiraokiController::Init() {
    CPradolController::Init();
    m_nVersion = 1;
    // Colours and size are the controller base's.
    return 0;
}

void CPradolHiraokiController::Serialize(CArchive& ar) { SerializeElementVersionAndLinks(ar, m_nVersion); }

int CPradolHiraokiController::EditProperties() {
    return EditElementSheet("Hiraoki Controller", "HiraokiController", {"通常功能", "扩展功能"});
}

// ---- Logging and look-ups of elements --------------------------------------------------------------

void CPradolHiraokiController::LogError(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(kLevelError, kEventSystem, this, LogTextError(text));
}

void CPradolHiraokiController::LogPalletError(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(kLevelError, kEventSystem, this, LogTextPaletteError(text));
}

void CPradolHiraokiController::LogMove(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(kLevelInfo, kEventSystem, this, LogTextMovePalette(text));
}

// Null stands for a bad record or place, an empty rack name and a missing document alike, so
// callers can compute an index without checking it first.
CGLElement* CPradolHiraokiController::RackAt(int record, int place) {
    if (record < 0 || record >= int(m_FlowLanes.size()) || place < 0 || place > 2 || !m_pDocument) return nullptr;
    const CString& name = m_FlowLanes[size_t(record)].m_strRacks[place];
    return name.IsEmpty() ? nullptr : m_pDocument->FindElementByName(name);
}

CPradolStock* CPradolHiraokiController::StockNamed(const CString& name) {
    if (name.IsEmpty() || !m_pDocument) return nullptr;
    return dynamic_cast<CPradolStock*>(m_pDocument->FindElementByName(name));
}

// A non-null result has both pack sizes above zero. An unknown code returns null silently; only a
// bad pack size is logged.
CPradolProduct* CPradolHiraokiController::PackedProduct(const CString& code) {
    CPradolProduct* product = thePradolProductMaster.FindProduct(code);
    if (product && (product->m_nPerCase <= 0 || product->m_nPerPallet <= 0)) {
        LogError(code + " pack size 0");
        return nullptr;
    }
    return product;
}

// Two dots in a row are refused anywhere in the name: "a.b" passes, "a..b" does not.
bool CPradolHiraokiController::IsSafeFileStem(const CString& name) {
    if (name.Find('/') < 0 && name.Find('\\') < 0 && name.Find(':') < 0 && name.Find("..") < 0) return true;
    LogError(name + " is not a file name of the current folder");
    return false;
}

void CPradolHiraokiController::LinkBothWays(CGLElement* element) {
    element->AddNamedLink2(this);
    AddNamedLink2(element);
}

// The queue keeps ownership of the returned message.
CMessage* CPradolHiraokiController::GetRequest(int index) {
    POSITION pos = m_Requests.FindIndex(index);
    return pos ? static_cast<CMessage*>(m_Requests.GetAt(pos)) : nullptr;
}

// ---- Links and initialisation -----------------------------------------------------------------------

int CPradolHiraokiController::ConnectLinkedDevices() {
    // Cleared first so that a repeated call cannot keep a partner that is no longer linked. If
    // several match, the last one in map order wins.
    m_pStockController = nullptr;
    m_pFloorStock = nullptr;
    bool workerSeen = false;
    ForEachLinkedElement(m_mapNamed2, [&](CGLElement* element) {
        if (auto* controller = dynamic_cast<CPradolStockController*>(element)) m_pStockController = controller;
        else if (auto* stock = dynamic_cast<CPradolStock*>(element)) {
            // Stocks of other forms may be linked too, but they do not count as the floor stock.
            if (stock->GetStockForm() == 1 || stock->GetStockForm() == 3) m_pFloorStock = stock;
        } else if (dynamic_cast<CPradolMan*>(element)) workerSeen = true;
    });
    const char* error = nullptr;
    // The order matters: both modes need a worker, while the extended mode returns before the
    // stock controller and floor stock are required. Only the first missing link is logged.
    if (!workerSeen) error = "作業員が接続されていません";
    else if (GetForm() == kExtendedMode) return 1;
    else if (!m_pStockController) error = "ストックコントローラに接続されていません";
    else if (!m_pFloorStock) error = "平置きが接続されていません";
    if (!error) return 1;
    LogError(error);
    return 0;
}

BOOL CPradolHiraokiController::InitializeFromFiles(CPradolController* initiator) {
    m_pInitiator = initiator;
    // InitializeNormalMode uses m_pFloorStock without a null test; this check is what guarantees
    // it there.
    if (!ConnectLinkedDevices()) return FALSE;
    if (GetForm() == kExtendedMode) return ReadExtendedFiles(GetHiraLoc()) ? TRUE : FALSE;
    return InitializeNormalMode() ? TRUE : FALSE;
}

int CPradolHiraokiController::InitializeNormalMode() {
    // The floor stock's own files: the names decorated with the stock's name before the first "."
    // of the file name (a folder may hold dots of its own).
    auto decorated = [this](const CString& path) {
        return CPradolStockController::StockFileName(path, m_pFloorStock->GetName());
    };
    if (!m_pFloorStock->LoadLocationFile(decorated(GetHiraLoc()))) {
        LogError("ロケーション情報が読み込めません");
        return 0;
    }
    if (!m_pFloorStock->LoadStockFile(decorated(GetHiraZaiko()))) {
        LogError("在庫情報が読み込めません");
        return 0;
    }
    return 1;
}

// ---- Lookups --------------------------------------------------------------------------------------------

int CPradolHiraokiController::FindLane(const CString& rackName, const CString& code, int& rackIndex) {
    // A match writes rackIndex even when -1 is returned for a middle rack; when nothing matches,
    // rackIndex is left as the caller set it.
    for (size_t record = 0; record < m_FlowLanes.size(); ++record) {
        const CFlowLaneRecord& lane = m_FlowLanes[record];
        if (lane.m_strCode != code) continue;
        // A record names at most three racks, so the count is held to 0..3 before it indexes them.
        const int racks = std::min(std::max(lane.m_nRackCount, 0), 3);
        for (int place = 0; place < racks; ++place) {
            if (lane.m_strRacks[place] != rackName) continue;
            rackIndex = place;
            // The middle rack of a three-rack position is no lane of its own.
            return racks == 3 && place == 1 ? -1 : int(record);
        }
    }
    return -1;
}

// Lane places for the code minus the pallets already in reserve. With two tier 1 records, three
// racks in the first record and 5 reserve pallets, the result is 2 * 3 * 2 - 5 = 7. It drops to
// zero or below when the reserve is full.
int CPradolHiraokiController::CountLaneShortage(const CString& code, int& reservePallets) {
    reservePallets = 0;
    int first = -1, groups = 0;
    for (size_t record = 0; record < m_FlowLanes.size(); ++record) {
        if (m_FlowLanes[record].m_strCode != code) continue;
        if (first < 0) first = int(record);
        if (m_FlowLanes[record].m_nTier == 1) ++groups;
    }
    // No lane for the code also gives a value below 1, which FindStockForCode treats like a full
    // lane.
    if (first < 0) return -1;
    // The reserve is the two records right after the first one, whatever code they carry, so the
    // order of m_FlowLanes matters.
    for (int record = first + 1; record <= first + 2 && record < int(m_FlowLanes.size()); ++record)
        for (int place = 0; place < std::min(m_FlowLanes[size_t(record)].m_nRackCount, 3); ++place)
            reservePallets += CountProductPallets(RackAt(record, place), code);
    return groups * m_FlowLanes[size_t(first)].m_nRackCount * 2 - reservePallets;
}

// Tries the lane, then the cart, then the shipping storages. Both output flags are reset first, so
// they are valid even when null is returned.
CGLElement* CPradolHiraokiController::FindStockForCode(const CString& code, int kind, int& reverse, int& isCart) {
    reverse = 0;
    isCart = 0;
    bool toBuffers = kind == 6;
    // For these kinds a product without a lane record goes to the shipping storages too, and its
    // cart is not looked up.
    if (kind == 2 || kind == 7) {
        int reserve = 0;
        if (CountLaneShortage(code, reserve) < 1) toBuffers = true;
    }
    CString location, cart;
    if (!toBuffers && m_mapCodeToLocation.Lookup(code.c_str(), location)) {
        int start = -1;
        for (size_t record = 0; record < m_FlowLanes.size() && start < 0; ++record)
            if (m_FlowLanes[record].m_strName == location) start = int(record);
        // A mapped location with no record ends the search; the cart and the storages are not
        // tried.
        if (start < 0) return nullptr;
        const int flags = m_FlowLanes[size_t(start)].m_nFlags;
        if (kind == 0) {
            reverse = (flags & CFlowLaneRecord::kReverseSelf) ? 1 : 0;
            return RackAt(start, 0);
        }
        // Counted from the location's first record: if start is 4, kinds 1 and 4 use record 5,
        // kinds 2 and 7 record 6, the rest record 4. Records 5 and 6 are the ones
        // CountLaneShortage counts as reserve.
        const int offset = (kind == 1 || kind == 4) ? 1 : (kind == 2 || kind == 7) ? 2 : 0;
        const int record = start + offset;
        if (record >= int(m_FlowLanes.size())) return nullptr;
        // Three racks give place 2; a count of 0 still gives place 0.
        const int last = std::max(m_FlowLanes[size_t(record)].m_nRackCount - 1, 0);
        // The flags are those of the start record, not of the record the offset leads to.
        reverse = (flags & CFlowLaneRecord::kReverseOthers) ? 1 : 0;
        return RackAt(record, (flags & CFlowLaneRecord::kFirstRack) ? 0 : last);
    }
    if (!toBuffers && m_mapCodeToCage.Lookup(code.c_str(), cart)) {
        CPradolStock* stock = StockNamed(cart);
        // The cart may be an element that is not a stock; it is still returned, with reverse left
        // at 0.
        CGLElement* element = stock ? stock : (m_pDocument ? m_pDocument->FindElementByName(cart) : nullptr);
        if (stock && stock->GetLoadingPosition() == 1) reverse = 1;
        isCart = 1;
        return element;
    }
    // The shipping temporary storages: one with room, or one holding the product.
    for (const CString& name : m_szShipBuffers) {
        CPradolStock* buffer = StockNamed(name);
        if (!buffer) continue;
        if (kind == 2 || kind == 7) {
            // At least two places must be free: 2 * 5 * 3 gives 30 places, so 28 loads still pass
            // and 29 do not.
            const int places = int(buffer->GetStockCount()) * buffer->GetBayCount() * buffer->GetLevelCount();
            if (places - 1 > buffer->GetLoadCount()) return buffer;
        } else if (kind == 6 && CountProductPallets(buffer, code) > 0) {
            return buffer;
        }
    }
    return nullptr;
}

// Reverse is only ever raised to 1 here, so the caller has to set it to 0 beforehand.
CGLElement* CPradolHiraokiController::FindMovableRackForCode(const CString& code, int& reverse) {
    CString name;
    if (!m_mapCodeToMovableRack.Lookup(code.c_str(), name) || !m_pDocument) return nullptr;
    CGLElement* rack = m_pDocument->FindElementByName(name);
    if (auto* stock = dynamic_cast<CPradolStock*>(rack); stock && stock->GetLoadingPosition() == 1) reverse = 1;
    return rack;
}

// A movable rack takes precedence over a cart, and a cart over a lane.
CGLElement* CPradolHiraokiController::FindSupplySourceForCode(const CString& code) {
    CString name;
    if (m_mapCodeToMovableRack.Lookup(code.c_str(), name))
        return m_pDocument ? m_pDocument->FindElementByName(name) : nullptr;
    if (m_mapCodeToCage.Lookup(code.c_str(), name)) {
        // Needed only as outputs of FindFreeLocation; the caller gets the stand, not the place in
        // it.
        int bank = 0, bay = 0, level = 0;
        // Stands recorded for the product's own cart come first; the second loop accepts any stand
        // with a free location.
        for (const CCageCartRecord& record : m_CageCarts)
            if (record.m_strCart == name)
                if (CPradolStock* stand = StockNamed(record.m_strStand);
                    stand && stand->FindFreeLocation(code, bank, bay, level))
                    return stand;
        for (const CCageCartRecord& record : m_CageCarts)
            if (CPradolStock* stand = StockNamed(record.m_strStand);
                stand && stand->FindFreeLocation(code, bank, bay, level))
                return stand;
        return nullptr;
    }
    if (m_mapCodeToLocation.Lookup(code.c_str(), name)) {
        // Kind 7 brings in the shortage test, so a full lane leads to a shipping storage. Both
        // flags are dropped here.
        int reverse = 0, isCart = 0;
        return FindStockForCode(code, 7, reverse, isCart);
    }
    return nullptr;
}

// ---- Removal --------------------------------------------------------------------------------------------

bool CPradolHiraokiController::ForgetDevice(CGLElement* element) {
    if (!element) return false;
    // The link goes with it: the link map is walked for workers on every step.
    bool held = RemoveFromNameMap(element, m_mapNamed2) != 0;
    // Separate tests, not an else chain, because one element may be held in more than one of these
    // pointers.
    if (element == m_pStockController) m_pStockController = nullptr, held = true;
    if (element == m_pFloorStock) m_pFloorStock = nullptr, held = true;
    if (element == m_pInitiator) m_pInitiator = nullptr, held = true;
    return held;
}

void CPradolHiraokiController::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
