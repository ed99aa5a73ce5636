/*
 * Keeps each bay as one ordered list of loads at level 1; which stack a load stands in is worked
 * out from its place in that list and the bay's level maximum, so no stack is stored. Storing
 * first checks the next load's stack against the depth, and plain taking removes the tail.
 * Restacking runs over several calls: ArmLastPalletTimer sets the blocked flag and a hold time,
 * AdvanceLastPalletTimer counts it down, and TakeLastPallet then moves the goods to the pallet
 * before. BuildCells sizes the per-bay tables, so it has to follow a change of the bay count.
 */
#include "devices/storage/racks/GLDandumiVirtualRack.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/RackCellLoads.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "worker/motion/RoutePlanner.h"

KX_IMPLEMENT_SERIAL(CGLDandumiVirtualRack, CGLRack, VERSIONABLE_SCHEMA | 1)

namespace {
bool IsPallet(CObject* load) { return DynamicDownCast<CGLPallet>(load) != nullptr; }
bool IsLoosePallet(CObject* load) { return DynamicDownCast<CGLPalletOfBara>(load) != nullptr; }
// 1 for a pallet, 2 for a pallet of loose goods, 0 for any other load.
int PalletKind(CObject* load) { return IsPallet(load) ? 1 : IsLoosePallet(load) ? 2 : 0; }
bool HasContents(CObject* load) { return static_cast<CGLElement*>(load)->CountChildren(1) != 0; }

// A quotient rounded up, for a non-negative numerator and a positive divisor.
int CeilDiv(int n, int d) { return d > 0 ? (n + d - 1) / d : 0; }
} // namespace

CGLDandumiVirtualRack::CGLDandumiVirtualRack() {
    InitStacking();
    // The settings are read after InitStacking so that stored values win over the built-in ones;
    // holding Ctrl keeps the built-in ones.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
}

CGLDandumiVirtualRack::CGLDandumiVirtualRack(float x, float y, float z, CString name, int number,
                                             CKorvexDoc* document, CGLElement* stock)
    : CGLRack(x, y, z, name, number, document, stock) {
    InitStacking();
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
}

int CGLDandumiVirtualRack::Init() {
    CGLElement::Init();
    // InitDefaults has to run before InitStacking, which lays the stacking values over the rack's
    // own.
    InitDefaults();
    InitStacking();
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

void CGLDandumiVirtualRack::InitStacking() {
    m_nVirtualRackVersion = kVirtualRackVersion;
    m_nDefaultLevelMax = 3;
    m_nDepth = 6;
    SetRackCount(1.0f);
    SetLevelCount(1);
    SetRack1stLevelHeight(0.0f);
    SetColor2(0.8f, 0.8f, 0.8f);
    SetStockKind(1);
    if (CGLDandumiStock* stock = GetStackingStock()) {
        // The 1st, 3rd, 5th ... area of a stock counts its bays from the far end.
        int racks = 0;
        // The rack leaves itself out of the count, so the result is the same whether or not the
        // stock lists it yet: no other rack gives 1 (reversed), one other gives 0, two give 1.
        for (CObject* o : stock->GetRackList())
            if (DynamicDownCast<CGLRack>(o) && o != this) ++racks;
        SetReverseCellOrder((racks + 1) % 2 != 0 ? 1 : 0);
    }
    // Comes last because the new level maximum table is filled from m_nDefaultLevelMax.
    BuildCells();
}

CGLDandumiStock* CGLDandumiVirtualRack::GetStackingStock() { return DynamicDownCast<CGLDandumiStock>(m_pParent); }

// ---- Tables --------------------------------------------------------------------------------------

void CGLDandumiVirtualRack::ResetLevelMaxTable() {
    // A negative bay count becomes an empty table; cast to size_t it would ask for a huge one.
    m_pLevelMax.assign(size_t(GetBayCount() > 0 ? GetBayCount() : 0), m_nDefaultLevelMax);
}

void CGLDandumiVirtualRack::ResetZaikoMinTable() {
    CGLDandumiStock* stock = GetStackingStock();
    m_pZaikoMin.assign(size_t(GetBayCount() > 0 ? GetBayCount() : 0), stock ? stock->GetDefaultZaikoMin() : 0);
}

// Table indexes count from the start bay number: with start 5 and 4 bays, bay 7 gives 2 and bay 9
// gives -1.
int CGLDandumiVirtualRack::BayIndex(int bay) {
    const int index = bay - GetStartBayNumber();
    return index >= 0 && index < GetBayCount() ? index : -1;
}

int CGLDandumiVirtualRack::GetLevelMax(int bay) {
    const int index = BayIndex(bay);
    // The table size is tested as well as the bay count, since the count can change before
    // BuildCells resizes the tables.
    return index >= 0 && size_t(index) < m_pLevelMax.size() ? m_pLevelMax[size_t(index)] : 0;
}

int CGLDandumiVirtualRack::GetZaikoMin(int bay) {
    const int index = BayIndex(bay);
    return index >= 0 && size_t(index) < m_pZaikoMin.size() ? m_pZaikoMin[size_t(index)] : 0;
}

void CGLDandumiVirtualRack::SetLevelMax(int bay, int levelMax) {
    const int index = BayIndex(bay);
    // A bay outside the table is ignored without a message.
    if (index >= 0 && size_t(index) < m_pLevelMax.size()) m_pLevelMax[size_t(index)] = levelMax;
}

void CGLDandumiVirtualRack::SetZaikoMin(int bay, int minimum) {
    const int index = BayIndex(bay);
    if (index >= 0 && size_t(index) < m_pZaikoMin.size()) m_pZaikoMin[size_t(index)] = minimum;
}

// ---- Stacking rules ------------------------------------------------------------------------------

namespace {
bool FrontOfLocation(CGLDandumiStock* stock) { return stock && stock->GetFrontOfLocation(); }
} // namespace

// With a level maximum of 3, bays holding 0 to 2 loads answer stack 1 and 3 loads answer stack 2.
// When the first pallet stands alone in front, 0 loads answer 1, 1 to 3 loads answer 2 and 4 loads
// answer 3.
int CGLDandumiVirtualRack::StackForNextLoad(int bay, int n) {
    const int m = GetLevelMax(bay);
    // A bay without a level maximum can take nothing: INT_MAX exceeds the depth in StoreLoad, and
    // the divisions below are not reached with 0.
    if (m <= 0) return INT_MAX;
    if (!FrontOfLocation(GetStackingStock())) return n / m + 1;
    return n == 0 ? 1 : (n - 1) / m + 2;
}

// Rounds up so that a part-filled stack counts whole: 8 loads at a level maximum of 3 take 3
// stacks, or 1 + 3 = 4 when the first load stands alone.
int CGLDandumiVirtualRack::OccupiedStacks(int bay, int n) {
    if (n <= 0) return 0;
    const int m = GetLevelMax(bay);
    if (!FrontOfLocation(GetStackingStock())) return CeilDiv(n, m);
    return 1 + CeilDiv(n - 1, m);
}

// Null covers both a bay without a list and one whose list is empty, so callers need one test.
CGLElement* CGLDandumiVirtualRack::LastLoad(int bay) {
    CObList* list = GetCellList(bay, 1);
    return list && !list->IsEmpty() ? static_cast<CGLElement*>(list->GetTail()) : nullptr;
}

int CGLDandumiVirtualRack::LoadCount(int bay) {
    CObList* list = GetCellList(bay, 1);
    return list ? int(list->GetCount()) : 0;
}

int CGLDandumiVirtualRack::GetStockQuantity(int bay) {
    CGLElement* last = LastLoad(bay);
    if (!last) return 0;
    // A plain pallet answers for itself; the cartons are added up one by one just for a pallet of
    // loose goods.
    if (IsPallet(last)) return last->CountContents();
    if (!IsLoosePallet(last)) return 0;
    int total = 0;
    for (CObList* list : {last->GetChildList(), last->GetChildList2()})
        for (CObject* o : *list)
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(o)) {
                // One negative count ends the sum at once, dropping what was added so far; the
                // large answer keeps NeedsReplenishment false for any minimum below it.
                if (carton->GetItemCount() < 0) return kUnlimitedQuantity;
                total += carton->GetItemCount();
            }
    return total;
}

// Reaching the minimum is enough: an empty bay with a minimum of 0 gives 0 <= 0 and needs
// replenishment.
bool CGLDandumiVirtualRack::NeedsReplenishment(int bay) { return GetStockQuantity(bay) <= GetZaikoMin(bay); }

bool CGLDandumiVirtualRack::IsBayReserved(int bay, int level) {
    const int flags = GetCellFlags(bay, level);
    // The sign is tested first because a negative answer could have the same bit set without being
    // a set of flags.
    return flags > 0 && (flags & kCellBlocked) != 0;
}

// ---- Restacking and its countdown ----------------------------------------------------------------

bool CGLDandumiVirtualRack::HandOnLoads(CGLElement* pallet, int bay, int kind) {
    for (CObList* list : {pallet->GetChildList(), pallet->GetChildList2()}) {
        // Walks a copy, because the loop removes loads from the pallet's own list and may append a
        // refused one again.
        const CObList carried(*list);
        for (CObject* o : carried) {
            auto* load = static_cast<CGLElement*>(o);
            POSITION at = list->Find(load);
            // A load that has left the list since the copy was made is passed over.
            if (!at) continue;
            list->RemoveAt(at);
            // TakeLastPallet has already removed this pallet from the bay, so the bay's last load
            // is now the pallet before it, and the goods go there.
            if (StoreLoadOrGenerate(load, bay, 1, kind)) continue;
            // No room on the new last pallet: the load stays on the pallet it came from.
            list->AddTail(load);
            load->SetParent(pallet);
            // Loads handed on before the refused one stay on the new pallet; nothing is rolled
            // back.
            return false;
        }
    }
    return true;
}

bool CGLDandumiVirtualRack::TakeLastPallet(int bay, CGLElement** pallet) {
    if (pallet) *pallet = nullptr;
    CObList* list = GetCellList(bay, 1);
    // With fewer than two loads there is no pallet to hand the goods on to.
    if (!list || list->GetCount() < 2) return false;
    // The pallet leaves the list before its goods are handed on; otherwise LastLoad would find it
    // again and the goods would be offered to the pallet they come from.
    auto* last = static_cast<CGLElement*>(list->RemoveTail());
    const int kind = PalletKind(last);
    // The kind is 1 or 2 past this test, never 3, which would place each piece of goods in the bay
    // as a load of its own.
    if (kind == 0 || !HandOnLoads(last, bay, kind)) {
        list->AddTail(last);
        return false;
    }
    OnLoadRemoved(last);
    if (pallet) *pallet = last;
    return true;
}

bool CGLDandumiVirtualRack::ArmLastPalletTimer(int bay, float time) {
    // The count is tested first, so the flag is not set on a bay with nothing to restack, and
    // LastLoad below cannot be null.
    if (LoadCount(bay) <= 1 || !SetBlockedFlag(bay, 1)) return false;
    LastLoad(bay)->SetHoldTime(time);
    return true;
}

bool CGLDandumiVirtualRack::AdvanceLastPalletTimer(float dt, int bay) {
    if (!IsBayReserved(bay, 1)) return false;
    if (LoadCount(bay) <= 1) {
        ClearBlockedFlag(bay, 1);
        return false;
    }
    CGLElement* last = LastLoad(bay);
    // The remaining time lives on the load, not on the bay. Armed with 5 and advanced by 2 each
    // call, it goes 3, 1, -1, and the third call restacks.
    const float left = last->GetHoldTime() - dt;
    last->SetHoldTime(left);
    if (left > 0.0f) return false;
    CGLElement* emptied = nullptr;
    // When the goods find no room, the flag stays set and the time stays at or below 0, so the
    // next call tries again.
    if (!TakeLastPallet(bay, &emptied)) return false;
    // The link to the rack is cut before the pallet is deleted, directly or through the document.
    if (emptied->GetParent() == this) emptied->SetParent(nullptr);
    if (m_pDocument) m_pDocument->ScheduleDeletion(emptied);
    else delete emptied;
    ClearBlockedFlag(bay, 1);
    return true;
}

// ---- Storing and taking --------------------------------------------------------------------------

int CGLDandumiVirtualRack::StoreLoad(CGLElement* load, int bay, int level, int* merged) {
    // Loads are stacked and not merged here, so the answer is 0 on every path.
    if (merged) *merged = 0;
    if (!load || IsPowerOff() || level != 1) return 0;
    // A rack without cells builds them on the first store; this also fills the level maximum table
    // that the stack check reads.
    if (GetCellCount() == 0) BuildCells();
    if (CellIndex(1, bay, level) < 0 || CellIndex(1, bay, level) >= GetCellCount()) return 0;
    // With depth 6 and a level maximum of 3, the 18th load goes to stack 17 / 3 + 1 = 6 and the
    // 19th is refused. With the front pallet alone, 1 + 5 x 3 = 16 loads fit.
    if (StackForNextLoad(bay, LoadCount(bay)) > m_nDepth) return 0;
    // The load stands at its stack's place, turned about the vertical only.
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetRotation(0.0f, load->GetYRotation(), 0.0f);
    load->SetBankBayLevel(GetBank(), bay, level);
    PlaceLoadAt(load, bay, level, INT_MAX, INT_MAX);
    load->SetStatusValue(0);
    return 1;
}

int CGLDandumiVirtualRack::StoreLoadArranged(CGLElement* load, int bay, int level) {
    int merged = 0;
    return StoreLoad(load, bay, level, &merged);
}

// Kind 3 puts the load in the bay by itself. Other kinds put it on the bay's last pallet; when the
// bay has no list yet and automatic generation is on, kind 1 or 2 first has a pallet made to carry
// it.
int CGLDandumiVirtualRack::StoreLoadOrGenerate(CGLElement* load, int bay, int level, int kind) {
    if (!load || CellIndex(1, bay, level) < 0) return 0;
    if (!GetCellList(bay, level)) {
        if (GetAutoPalletGeneration() == 0) return 0;
        if (GetCellCount() == 0) BuildCells();
        // The upper bound is tested after BuildCells, since before it the cell count may still be
        // 0.
        if (CellIndex(1, bay, level) >= GetCellCount()) return 0;
        CGLElement* made = nullptr;
        if (kind == 1 || kind == 2) {
            made = MakeCellPallet(kind, 3, m_pDocument, this);
            if (m_pDocument) m_pDocument->AddElement(made, TRUE);
        } else if (kind == 3) {
            made = load;
        } else {
            return 0;
        }
        made->SetBankBayLevel(GetBank(), bay, level);
        made->SetStatusValue(0);
        PlaceLoadAt(made, bay, level, INT_MAX, INT_MAX);
        // For kind 3 the placed element is the load itself, so going on would offer it to itself.
        if (kind == 3) return 1;
    } else if (kind == 3) {
        // The load joins the bay by itself.
        load->SetBankBayLevel(GetBank(), bay, level);
        load->SetStatusValue(0);
        PlaceLoadAt(load, bay, level, INT_MAX, INT_MAX);
        return 1;
    }
    CGLElement* last = LastLoad(bay);
    // The entry space is measured for this load on the last pallet; a load that is too high is
    // refused before AcceptLoad changes anything.
    if (!last || load->GetHeight() > last->GetEntrySpace(this, load)) return 0;
    return last->AcceptLoad(load);
}

CGLElement* CGLDandumiVirtualRack::TakeLoad(int bay, int level) {
    CObList* list = GetCellList(bay, level);
    if (!list || list->IsEmpty()) return nullptr;
    auto* load = static_cast<CGLElement*>(list->RemoveTail());
    // The flags described the cell with this load in it, so they go with the load.
    ClearCellFlag(kCellReserved | kCellComplete, bay, level);
    OnLoadRemoved(load);
    return load;
}

CGLElement* CGLDandumiVirtualRack::TakeLoadByProduct(int bay, int level, const CString& code, int minimum) {
    CObList* list = GetCellList(bay, level);
    if (!list) return nullptr;
    POSITION best = FindLeastHoldingLoad(*list, code, minimum, true, false);
    if (!best) return nullptr;
    auto* load = static_cast<CGLElement*>(list->GetAt(best));
    // The load may stand anywhere in the bay. Those after it move up one place, which can bring
    // them into another stack, because stacks follow from list order.
    list->RemoveAt(best);
    OnLoadRemoved(load);
    ClearCellFlag(kCellReserved | kCellComplete, bay, level);
    return load;
}

// Looks at the last load alone, so goods on the pallets before it are not in the answer. With a
// code, that product is summed for any kind of load; without one, just the two pallet kinds give a
// quantity.
int CGLDandumiVirtualRack::GetCellProductQuantity(int bay, int level, const CString& code, const CString& /*unit*/,
                                                  const CString& third, int* count) {
    *count = 0;
    CObList* list = GetCellList(bay, level);
    if (!list || list->IsEmpty()) return 0;
    auto* last = static_cast<CGLElement*>(list->GetTail());
    if (!code.IsEmpty()) return *count = last->SumChildProducts(code, third);
    if (IsPallet(last)) return *count = last->CountContents();
    if (IsLoosePallet(last)) return *count = last->SumChildProducts(code, third);
    return 0;
}

CGLElement* CGLDandumiVirtualRack::TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                                       const CString& ticket, int count, int* taken) {
    *taken = 0;
    CObList* list = GetCellList(bay, level);
    if (!list || list->IsEmpty()) return nullptr;
    CObList cartons{10};
    // Goes from the last pallet towards the first until the count is met. If 10 are wanted and the
    // last pallet gives 4, the pallet before it is asked for 6.
    for (POSITION pos = list->GetTailPosition(); pos && *taken != count;) {
        auto* pallet = static_cast<CGLElement*>(list->GetPrev(pos));
        if (!PalletKind(pallet)) continue;
        int got = 0;
        // Each pallet gives no more than is still missing; without a product code its first product.
        const int missing = count - *taken;
        CGLElement* carton = code.IsEmpty() ? pallet->GetProductQuantity(code, unit, missing, got)
                                            : pallet->TakeProduct(code, ticket, ParsePackUnit(unit), missing, got);
        if (carton) {
            *taken += got;
            cartons.AddTail(carton);
        }
    }
    // A pick that took nothing still asks for replenishment and clears the empty pallets.
    CGLElement* kept = KeepFirstCarton(cartons, *taken, m_pDocument);
    bool stocked = false;
    // Looked at after the pick, so it tells whether any pallet still holds goods once the cartons
    // are gone.
    for (CObject* o : *list)
        if (PalletKind(o) && HasContents(o)) stocked = true;
    CGLDandumiStock* stock = GetStackingStock();
    // Replenishment is requested when the whole bay is out of goods, not when a single pallet runs
    // out, and not while m_bPickingForStock is set.
    if (!stocked && stock && !m_bPickingForStock) stock->RequestJob4(GetBank(), bay, level, code);
    if (stock && stock->GetEmptyPalletDeleteAfterReplenishment()) {
        for (POSITION pos = list->GetTailPosition(); pos;) {
            // GetPrev moves pos on before the pallet is removed, so the walk continues from a node
            // that is still in the list.
            POSITION here = pos;
            auto* pallet = static_cast<CGLElement*>(list->GetPrev(pos));
            // Loads of other kinds stay in the bay even when they hold nothing.
            if (!PalletKind(pallet) || HasContents(pallet)) continue;
            list->RemoveAt(here);
            OnLoadRemoved(pallet);
            if (pallet->GetParent() == this) pallet->SetParent(nullptr);
            if (m_pDocument) m_pDocument->RemoveElement(pallet, 1);
            else delete pallet;
        }
    }
    return kept;
}

BOOL CGLDandumiVirtualRack::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    int bay = 0, level = 0;
    // The result needs no test, as FindFreeCell returns 1 in every case; a rack with no room is
    // refused by the depth check in StoreLoad.
    FindFreeCell(&bay, &level);
    load->SetBankBayLevel(GetBank(), bay, 1);
    int merged = 0;
    return StoreLoad(load, bay, 1, &merged);
}

// A bay without a list wins at once, even over an earlier bay that is merely empty now. Loads are
// compared, not free places, so differing level maxima play no part.
int CGLDandumiVirtualRack::FindFreeCell(int* bay, int* level) {
    const int first = GetStartBayNumber();
    *bay = first;
    *level = 1;
    int fewest = INT_MAX;
    for (int b = first; b < first + GetBayCount(); ++b) {
        CObList* list = GetCellList(b, 1);
        if (!list) {
            *bay = b;
            return 1;
        }
        // The strict comparison gives a tie to the lowest bay number.
        if (int(list->GetCount()) < fewest) {
            fewest = int(list->GetCount());
            *bay = b;
        }
    }
    return 1;
}

// ---- Geometry ------------------------------------------------------------------------------------

void CGLDandumiVirtualRack::GetCellOffsets(int /*face*/, int bay, int /*level*/, float* x, float* y, float* z) {
    const int local = bay - GetStartBayNumber() + 1;
    // Mirrors the bay within the row: of 4 bays, the first becomes k = 4. Its z is then (4 - 2 -
    // 0.5) = 1.5 cell lengths instead of -1.5.
    const int k = GetReverseCellOrder() ? GetBayCount() - local + 1 : local;
    *x = 0.5f * GetCellWidth();
    *y = GetRack1stLevelHeight();
    *z = (float(k - GetBayCount() / 2) - 0.5f) * GetCellLength();
}

int CGLDandumiVirtualRack::GetCellExitPoint(int face, int bay, float* x, float* z) {
    if (BayIndex(bay) < 0) return 0;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f, wy = 0.0f;
    GetCellOffsets(face, bay, 1, &cx, &cy, &cz);
    const float side = 0.5f * GetCellWidth() + GetRackInputPosition();
    const int n = LoadCount(bay);
    // One cell width for each stack behind the first: 7 loads at a level maximum of 3 give 6 / 3 =
    // 2 widths. An odd face then lies towards positive x, an even one towards negative x.
    const float behind = float(n > 0 ? CeilDiv(n - 1, GetLevelMax(bay)) : 0) * GetCellWidth();
    cx += face % 2 != 0 ? side + behind : -side - behind;
    LocalToWorld(cx, 0.0f, cz, x, &wy, z);
    return 1;
}

bool CGLDandumiVirtualRack::AddFootprintObstacle() {
    if (!GetBarrier() || GetCellCount() == 0 || !m_pDocument) return false;
    CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor());
    if (!planner) return false;
    bool any = false;
    for (int bay = GetStartBayNumber(); bay < GetStartBayNumber() + GetBayCount(); ++bay) {
        const int n = LoadCount(bay);
        // An empty bay adds no area, so routes may cross it.
        if (n == 0) continue;
        float cx = 0.0f, cy = 0.0f, cz = 0.0f;
        GetCellOffsets(1, bay, 1, &cx, &cy, &cz);
        // The area starts at the rack's front edge, x = 0, and grows by a whole cell width with
        // each occupied stack.
        const float depth = float(OccupiedStacks(bay, n)) * GetCellWidth();
        const float z0 = cz - 0.5f * GetCellLength(), z1 = cz + 0.5f * GetCellLength();
        const float local[4][2] = {{0.0f, z0}, {depth, z0}, {depth, z1}, {0.0f, z1}};
        float corners[4][3] = {};
        for (int i = 0; i < 4; ++i)
            LocalToWorld(local[i][0], 0.0f, local[i][1], &corners[i][0], &corners[i][1], &corners[i][2]);
        // One area per occupied bay: the planner keeps one area per name.
        CString name;
        // The bay number makes the name unique within the rack; without it each bay would replace
        // the area of the one before.
        name.Format("%s-%02d", GetName().c_str(), bay);
        planner->AddAreaObstacle(corners, 1, name);
        any = true;
    }
    return any;
}

float CGLDandumiVirtualRack::GetLevelClearHeight(int /*level*/) { return GetCellHeight(); }

// Every rebuild refills both tables, so values given to single bays by SetLevelMax and SetZaikoMin
// are lost and must be set again afterwards.
void CGLDandumiVirtualRack::BuildCells() {
    CGLRack::BuildCells();
    ResetLevelMaxTable();
    ResetZaikoMinTable();
}

// ---- Element operations --------------------------------------------------------------------------

BOOL CGLDandumiVirtualRack::Reset() {
    auto* stock = DynamicDownCast<CGLStock>(m_pParent);
    if (stock && stock->GetRackList().Find(this)) return CGLRack::Reset();
    // A rack its stock no longer lists leaves the model.
    SetParent(nullptr);
    // Deletion is left to the document because this object is still running its own method.
    if (m_pDocument) m_pDocument->ScheduleDeletion(this);
    return 1;
}

void CGLDandumiVirtualRack::Copy(CGLElement* /*target*/) { UiMessageBox("CGLDandumiVirtualRack::Copy() not implemented!"); }

CGLElement* CGLDandumiVirtualRack::CreateInstance() {
    UiMessageBox("CGLDandumiVirtualRack::Create() not implemented!");
    return nullptr;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLDandumiVirtualRack::Serialize(CArchive& ar) {
    // The rack's own record comes first, because the bay count it holds sizes the tables below.
    CGLRack::Serialize(ar);
    int version = kVirtualRackVersion;
    if (ar.IsStoring()) {
        m_nVirtualRackVersion = kVirtualRackVersion;
        ar << int32_t(m_nVirtualRackVersion);
    } else {
        version = ReadRecordInt(ar);
        m_nVirtualRackVersion = version;
    }
    const int bays = GetBayCount() > 0 ? GetBayCount() : 0;
    if (ar.IsLoading()) {
        // The count read from the record is checked before the tables are allocated from it.
        ar.CheckCount(uint64_t(bays), 8);
        m_pLevelMax.assign(size_t(bays), m_nDefaultLevelMax);
        m_pZaikoMin.assign(size_t(bays), 0);
    } else {
        // When storing, resize keeps the present values and just pads or cuts, so the loop below
        // finds one entry per bay in each table.
        m_pLevelMax.resize(size_t(bays), m_nDefaultLevelMax);
        m_pZaikoMin.resize(size_t(bays), 0);
    }
    // The two tables are interleaved, level maximum then minimum stock for each bay; this order is
    // the record's format.
    for (int i = 0; i < bays; ++i) {
        RecordInt(ar, m_pLevelMax[size_t(i)]);
        RecordInt(ar, m_pZaikoMin[size_t(i)]);
    }
    // A version 1 record ends with the tables, version 2 adds the depth and version 3 the default
    // level maximum. Loading an older record keeps the present values of the missing fields, and
    // storing writes both.
    if (version >= 2) RecordInt(ar, m_nDepth);
    if (version >= 3) RecordInt(ar, m_nDefaultLevelMax);
}
