// CGLFlowRack: construction, the lanes (geometry, putting in, readiness, slot moves, motion per
// step), the rack operations it replaces and the points in front of its faces.
#include "devices/storage/racks/GLFlowRack.h"

#include <cmath>
#include <vector>

#include "core/AccelMotion.h"
#include "core/ElementContextMenus.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/RackCellLoads.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockOfFlowRack.h"
#include "fw/ui/UiHost.h"
#include "worker/motion/RoutePlanner.h"

// Keeps loads in sloping lanes, one list per cell, and moves them towards the end they are taken
// from. Puts pass through LaneTakesLoadNow and EnterLoad, takes through GetFirstLoadInCell, and
// UpdateStep moves the lanes marked as travelling. The methods share each lane's list, its flag
// word and the loads' own x and first user value. Asking whether a lane is ready is not a pure
// query: a refusal can order the lane to move, so callers ask again in a later step.
// ValidateParameters must run after a change of depth, cell width, slope or mode, because lane
// positions are computed from the values it derives.
KX_IMPLEMENT_SERIAL(CGLFlowRack, CGLRack, 1)

namespace {
CGLElement* LoadAt(CObList* list, POSITION at) { return static_cast<CGLElement*>(list->GetAt(at)); }
// Head and Tail need a list with at least one load, so callers rule out the empty lane first.
CGLElement* Head(CObList* list) { return static_cast<CGLElement*>(list->GetHead()); }
CGLElement* Tail(CObList* list) { return static_cast<CGLElement*>(list->GetTail()); }
bool IsEmptyLane(CObList* list) { return !list || list->IsEmpty(); }
} // namespace

// ---- Construction --------------------------------------------------------------------------------

CGLFlowRack::CGLFlowRack() { CGLFlowRack::Init(); }

// The delegated constructor has already run the whole of Init, so the rack is complete with
// default values before the stock's settings replace them.
CGLFlowRack::CGLFlowRack(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                         CGLElement* stock)
    : CGLFlowRack() {
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    SetParent(stock);
    auto* owner = DynamicDownCast<CGLStock>(stock);
    // A parent that is no CGLStock leaves the rack with the defaults and the cells built by Init.
    if (!owner) return;
    if (auto* flow = DynamicDownCast<CGLStockOfFlowRack>(stock)) {
        m_nRackDepthCount = flow->GetRackDepthCount();
        m_bTakeAtEntry = flow->IsFirstInFirstOut();
        m_fRackSlopeHeight = flow->GetRackSlopeHeight();
        m_nFlowRackMode = flow->GetFlowRackMode();
    }
    SetCellLength(owner->GetRackCellLength());
    SetCellHeight(owner->GetRackCellHeight());
    SetCellWidth(owner->GetRackCellWidth());
    SetRackSeparation(owner->GetRackSeparation());
    SetRackBarDiameter(owner->GetRackBarDiameter());
    SetRackCount(owner->GetRackCount());
    SetSpanCount(owner->GetRackSpanCount());
    SetSpanCellCount(owner->GetRackSpanCellCount());
    SetLevelCount(owner->GetRackLevelCount());
    SetBayCount(owner->GetRackBayCount());
    // The derived lane measures and the cells made by Init belong to the old counts, so both are
    // made again, measures first, once every setting has been handed down.
    ValidateParameters();
    BuildCells();
    RememberSheetValues();
}

// Later steps override earlier ones: general rack defaults, flow-rack defaults, then the stored
// section. The constructor calls this by its qualified name because virtual dispatch does not
// reach a derived class during construction.
int CGLFlowRack::Init() {
    CGLElement::Init();
    InitDefaults();
    InitFlowDefaults();
    ValidateParameters();
    BuildCells();
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    RememberSheetValues();
    return 1;
}

// Sets plain settings and no derived value. Slot pitch, lane length and take end are right again
// only after ValidateParameters, which Init calls next.
void CGLFlowRack::InitFlowDefaults() {
    SetSpeed(0.3f);
    SetHeight(5.0f);
    SetCellLength(1.1f), SetCellHeight(1.1f), SetCellWidth(1.1f);
    SetSpanCount(3), SetSpanCellCount(4);
    SetLevelCount(3), SetBayCount(12);
    SetFirstBayNumber(1);
    SetBank(1);
    SetStockKind(1);
    SetBarrier(1);
    SetCapacity(1);
    SetRackSeparation(2.2f);
    SetRackBarDiameter(0.05f);
    SetRackCount(1.0f);
    SetRackInputPosition(0.65f);
    SetAutoPalletGeneration(0);
    SetReverseCellOrder(0);
    SetForm(0);
    SetColor1(0.2f, 0.4f, 0.8f);
    SetColor2(0.6f, 0.6f, 0.9f);
    SetFloatMember(5.0f);
    m_nFlowRackVersion = kFlowRackVersion;
    m_fRackSlopeHeight = 0.0f;
    m_nRackDepthCount = 1;
    m_nFlowRackMode = kModeTakeAtExit;
    m_bKeepTopLevelFlat = 0;
    m_bAutoDeletePallet = 0;
}

// Clamps the depth to at least one slot and derives the rest from the settings. The take end
// follows from the mode here, so changing the mode alone has no effect on it until this has run.
void CGLFlowRack::ValidateParameters() {
    CGLRack::ValidateParameters();
    if (m_nRackDepthCount < 1) m_nRackDepthCount = 1;
    m_bTakeAtEntry = m_nFlowRackMode == kModeTakeAtEntry ? 1 : 0;
    const float depth = float(m_nRackDepthCount) * GetCellWidth();
    SetLength(depth);
    // A lane of no depth has no incline (and nothing is divided by its length).
    const float a = depth > 0.0f ? std::atan(m_fRackSlopeHeight / depth) : 0.0f;
    m_fSlopeAngle = a * 57.29578f;
    // Slots are measured on the incline, so the horizontal cell width is divided by the cosine.
    // With cells 1.1 wide, 4 deep and a slope height of 0.33, the depth is 4.4, the angle about
    // 4.29 degrees, the pitch about 1.103 and the lane about 4.412 long.
    m_fSlotPitch = GetCellWidth() / std::cos(a);
    m_fLaneLength = depth / std::cos(a);
}

// Inverse of SlotCentre, clamped to the lane: with a pitch of 1.1, x = 2.75 gives 2.5 and so slot
// 2. Positions before the exit end count as slot 0 and those beyond the entry end as the last
// slot.
int CGLFlowRack::SlotOfPosition(float x) const {
    const int last = m_nRackDepthCount - 1;
    if (!(m_fSlotPitch > 0.0f)) return 0;
    const float slots = std::floor(x / m_fSlotPitch);
    // Both limits are tested on the float, before the conversion to int, so a huge quotient cannot
    // overflow. The negated comparison also sends a NaN to slot 0.
    if (!(slots > 0.0f)) return 0;
    return slots >= float(last) ? last : int(slots);
}

// ---- Lanes ---------------------------------------------------------------------------------------

bool CGLFlowRack::GetLane(bool create, int bay, int level, CObList** list, int** flags) {
    // Cells are built on first use, so a lane can be asked for before anything else has made the
    // table.
    if (GetCellCount() == 0) BuildCells();
    const int index = CellTableIndex(bay, level);
    if (index < 0) return false;
    *list = CellListAt(index, create);
    *flags = CellFlagsAt(index);
    // Success depends on the flag word and not on the list: without create the list may still be
    // null, and callers have to test it separately.
    return *flags != nullptr;
}

// The entry is blocked while the newest load lies in the last slot. With 4 slots of 1.1 the limit
// is 3.3: a load centred in slot 3 (3.85) blocks, one in slot 2 (2.75) does not.
bool CGLFlowRack::EntryBlocked(CObList* list) {
    if (IsEmptyLane(list)) return false;
    CGLElement* tail = Tail(list);
    float t = tail->GetX();
    // Gravity loads stand at places set by their own length, not at slot centres, so the edge
    // facing the entry is compared. A load 1.0 long reaches 0.52 and blocks while its centre is
    // beyond 2.78.
    if (m_nFlowRackMode == kModeGravity) t += Reach(tail);
    return t > float(m_nRackDepthCount - 1) * m_fSlotPitch;
}

// The oldest load counts as arrived once it is inside the first slot, which can be before it has
// come to rest. In gravity mode its leading edge decides: with a pitch of 1.1 and a length of 1.0,
// that is from a centre below 1.62.
bool CGLFlowRack::ExitReached(CObList* list) {
    if (IsEmptyLane(list)) return false;
    CGLElement* head = Head(list);
    float h = head->GetX();
    if (m_nFlowRackMode == kModeGravity) h -= Reach(head);
    return h < m_fSlotPitch;
}

bool CGLFlowRack::IsEntryFree(CObList* list, int* flags) {
    if (!list) return false;
    // During a slot move the loads are between slots, so the lane refuses and is given no new
    // order. A gravity lane may travel and still accept, since new loads queue up behind the
    // others.
    if (m_nFlowRackMode != kModeGravity && (*flags & kCellFlowRack)) return false;
    if (!EntryBlocked(list)) return true;
    // Ordering the shift here is what makes room: the caller gets false now and finds the entry
    // free in a later step if the lane had a gap to close.
    ShiftOneTowardExit(list, flags);
    return false;
}

// The pick end is the entry with take-at-entry, where a "blocked" entry means that the newest load
// is within reach. An empty lane is never ready, and the order to close up then does nothing.
bool CGLFlowRack::IsReadyToTake(CObList* list, int* flags) {
    if (!list) return false;
    if (m_nFlowRackMode != kModeGravity && (*flags & kCellFlowRack)) return false;
    if (m_bTakeAtEntry ? EntryBlocked(list) : ExitReached(list)) return true;
    CompactTowardPickEnd(list, flags);
    return false;
}

int CGLFlowRack::IsLaneReady(int take, int bay, int level) {
    CObList* list = nullptr;
    int* flags = nullptr;
    // Only a put creates a missing list. A take from a lane that never had one gets a null list
    // and is answered with 0.
    if (!GetLane(!take, bay, level, &list, &flags)) return 0;
    // The held flag is tested first, so a held lane is not ordered to close up either.
    if (take) return !(*flags & kCellHeld) && IsReadyToTake(list, flags) ? 1 : 0;
    return IsEntryFree(list, flags) ? 1 : 0;
}

// Runs from the head, the load nearest the exit, to the tail. In gravity mode each target depends
// on the new place of the load in front, so the order of the list must match the order along the
// lane.
void CGLFlowRack::MoveLane(float dt, CObList* list, int* flags) {
    if (!flags || !(*flags & kCellFlowRack)) return;
    // A lane whose last load went with its list has nothing left to move.
    if (!list) {
        *flags &= ~kCellFlowRack;
        return;
    }
    const bool gravity = m_nFlowRackMode == kModeGravity;
    bool arrived = true;
    float previous = 0.0f;
    for (CObject* o : *list) {
        auto* load = static_cast<CGLElement*>(o);
        // Each load gets its own copy of the step time, because the move takes it by pointer and
        // the loads travel at the same time, not one after another.
        float time = dt;
        float x = load->GetX();
        // A gravity load aims for the rear of the load in front plus its own reach, the first one
        // for its reach alone. Two loads 1.0 long come to rest at 0.52 and 1.56. Slot loads aim
        // for the target set by the last shift.
        const float target = gravity ? previous + Reach(load) : load->GetUserValue1();
        if (!MoveAtSpeedF(&time, GetSpeed(), target, &x)) arrived = false;
        // Taken from the place just reached, not from the target, so a follower closes up to where
        // the load in front really is in this step.
        if (gravity) previous = x + Reach(load);
        load->SetX(x);
    }
    if (arrived) *flags &= ~kCellFlowRack;
}

// Gives each load a target slot nearer the exit and starts the lane; nothing moves until MoveLane
// runs. Going from the head, each load gets a slot behind the one before it.
void CGLFlowRack::ShiftTowardExit(int slots, CObList* list, int* flags) {
    const int last = m_nRackDepthCount - 1;
    int previous = -1;
    for (CObject* o : *list) {
        auto* load = static_cast<CGLElement*>(o);
        int s = SlotOfPosition(load->GetX()) - slots;
        s = s < 0 ? 0 : (s > last ? last : s);
        // Loads stopped at the exit hold back those behind, which closes gaps. Slots 0, 1 and 3
        // shifted by 1 become 0, 1 and 2: the second would land on slot 0 and is put back to 1.
        if (s <= previous) s = previous + 1;
        load->SetUserValue1(SlotCentre(s));
        previous = s;
    }
    *flags |= kCellFlowRack;
    WakeUp();
}

// Mirror image of ShiftTowardExit, run from the tail so that the load nearest the entry gets its
// slot first and the older ones stay below it.
void CGLFlowRack::ShiftTowardEntry(int slots, CObList* list, int* flags) {
    const int last = m_nRackDepthCount - 1;
    int next = m_nRackDepthCount;
    for (POSITION pos = list->GetTailPosition(); pos;) {
        auto* load = static_cast<CGLElement*>(list->GetPrev(pos));
        int s = SlotOfPosition(load->GetX()) + slots;
        s = s < 0 ? 0 : (s > last ? last : s);
        // Two loads cannot share a target: one that would reach the slot of its newer neighbour is
        // set one slot before it.
        if (s >= next) s = next - 1;
        load->SetUserValue1(SlotCentre(s));
        next = s;
    }
    *flags |= kCellFlowRack;
    WakeUp();
}

void CGLFlowRack::ShiftOneTowardExit(CObList* list, int* flags) {
    if (!IsEmptyLane(list)) ShiftTowardExit(1, list, flags);
}

// Moves the lane by the distance that brings the pick-end load to its end slot, and the others
// follow by the same count. With 4 slots and take-at-entry, loads in slots 0 and 1 move by 4 - 1 -
// 1 = 2 to slots 2 and 3. Gaps between loads are kept unless the end of the lane closes them.
void CGLFlowRack::CompactTowardPickEnd(CObList* list, int* flags) {
    if (IsEmptyLane(list)) return;
    if (m_bTakeAtEntry) ShiftTowardEntry(m_nRackDepthCount - SlotOfPosition(Tail(list)->GetX()) - 1, list, flags);
    else ShiftTowardExit(SlotOfPosition(Head(list)->GetX()), list, flags);
}

// Writes x and the target together and clears the travelling flag, so no earlier order is left to
// pull the loads away from their places. A missing list still gets its flag cleared.
void CGLFlowRack::LayOutLane(CObList* list, int* flags) {
    if (list) {
        int slot = 0;
        float s = 0.0f;
        for (CObject* o : *list) {
            auto* load = static_cast<CGLElement*>(o);
            float x = 0.0f;
            if (m_nFlowRackMode == kModeGravity) {
                x = s + Reach(load);
                // A load takes up its reach on both sides. Lengths 1.0 and 2.0 give centres 0.52
                // and 2.08, the same places MoveLane would bring them to.
                s += 2.0f * Reach(load);
            } else {
                x = SlotCentre(slot++);
            }
            load->SetX(x);
            load->SetUserValue1(x);
        }
    }
    if (flags) *flags &= ~kCellFlowRack;
}

void CGLFlowRack::LayOutAllLanes() {
    for (int i = 0; i < GetCellCount(); ++i) LayOutLane(CellListAt(i, false), CellFlagsAt(i));
}

void CGLFlowRack::RebuildLanesKeepingLoads() {
    // Every load of a lane in lane order, then the stored loads no lane holds.
    std::vector<CGLElement*> loads;
    // The loads are collected before BuildCells replaces the lanes. Lane order is kept so that the
    // oldest load becomes the head again.
    for (int i = 0; i < GetCellCount(); ++i)
        if (CObList* list = CellListAt(i, false))
            for (CObject* o : *list) loads.push_back(static_cast<CGLElement*>(o));
    CObList& stored = GetStoredLoads();
    // Depends on the old cells too: a load still found in a lane is already collected and must not
    // be added twice.
    for (CObject* o : stored)
        if (FindCellOfLoad(static_cast<CGLElement*>(o)) < 0) loads.push_back(static_cast<CGLElement*>(o));
    stored.RemoveAll();
    BuildCells();

    std::vector<CGLElement*> dropped;
    for (CGLElement* load : loads) {
        CObList* list = nullptr;
        int* flags = nullptr;
        // A bay or level the new counts no longer have gives no lane, and its load is dropped.
        if (!GetLane(true, load->GetBay(), load->GetLevel(), &list, &flags)) {
            dropped.push_back(load);
            continue;
        }
        // The lane takes the load as it would be put in at rest.
        LayOutLane(list, flags);
        // A gravity lane is full by length and a slot lane by count. The lane has just been laid
        // out at rest, so EntryBlocked judges resting places and not those of an interrupted run.
        const bool full = m_nFlowRackMode == kModeGravity ? EntryBlocked(list)
                                                          : list->GetCount() >= m_nRackDepthCount;
        if (full) {
            dropped.push_back(load);
            continue;
        }
        list->AddTail(load);
        stored.AddTail(load);
    }
    LayOutAllLanes();
    // Dropped loads go last, when lanes and stored list are complete and hold none of them. The
    // parent link is cut first, and without a document the rack deletes the load itself.
    for (CGLElement* load : dropped) {
        if (load->GetParent() == this) load->SetParent(nullptr);
        if (m_pDocument) m_pDocument->RemoveElement(load, 1);
        else delete load;
    }
}

// ---- Putting in --------------------------------------------------------------------------------

bool CGLFlowRack::LaneTakesLoadNow(CObList* list, int* flags) {
    if (m_nFlowRackMode == kModeGravity) return IsEntryFree(list, flags);
    // A full slot lane is refused before IsEntryFree is asked, so it is not set moving for a load
    // it could not take anyway.
    if (list->GetCount() >= m_nRackDepthCount) return false;
    // While the model stands still a count below the depth is enough, because EnterLoad puts the
    // load straight into the next slot. While it runs, the entry slot itself must be free.
    return !(m_pDocument && m_pDocument->IsRunning()) || IsEntryFree(list, flags);
}

// Checks everything before touching the load, then enters it in both the lane's list and the
// rack's stored loads; the two must stay in step.
int CGLFlowRack::EnterLoad(CGLElement* load, int bay, int level) {
    if (!load || IsPowerOff()) return 0;
    CObList* list = nullptr;
    int* flags = nullptr;
    if (!GetLane(true, bay, level, &list, &flags) || !list) return 0;
    // A refused load is left as its sender holds it.
    if (!LaneTakesLoadNow(list, flags)) return 0;
    const bool running = m_pDocument && m_pDocument->IsRunning();
    const bool gravity = m_nFlowRackMode == kModeGravity;
    load->SetParent(this);
    load->SetStatusValue(0);
    load->SetBankBayLevel(GetBank(), bay, level);
    float x = 0.0f;
    if (gravity) {
        // The rear of the load starts level with the entry end: in a lane 4.4 long, a load 1.0
        // long starts at 3.88.
        if (running) x = m_fLaneLength - Reach(load);
        else if (list->IsEmpty()) x = Reach(load);
        else x = Tail(list)->GetX() + Reach(Tail(list)) + Reach(load);
    } else {
        // With 4 slots of 1.1 a running model starts the load in slot 3 at 3.85. At standstill,
        // with two loads present, it goes to slot 2 at 2.75.
        x = SlotCentre(running ? m_nRackDepthCount - 1 : list->GetCount());
    }
    load->SetPosition(x, 0.0f, 0.0f);
    load->SetRotation(0.0f, 0.0f, 0.0f);
    // The target equals the place, so a slot load stays at the entry until a shift gives it
    // another one.
    load->SetUserValue1(x);
    list->AddTail(load);
    GetStoredLoads().AddTail(load);
    // Gravity starts the lane at once. Slot lanes wait until a put or a take asks for the move.
    if (gravity) {
        *flags |= kCellFlowRack;
        WakeUp();
    }
    return 1;
}

int CGLFlowRack::StoreLoad(CGLElement* load, int bay, int level, int* /*merged*/) {
    return EnterLoad(load, bay, level);
}

// The pallet is made and loaded first and joins the document only after the lane has accepted it,
// so a refused one can simply be deleted. A null load is allowed; the pallet then enters without
// taking anything over.
int CGLFlowRack::StoreLoadOrGenerate(CGLElement* load, int bay, int level, int kind) {
    if (GetAutoPalletGeneration() == 0 || (kind != 1 && kind != 2) || IsPowerOff()) return 0;
    // Nothing is made for a lane that cannot take a pallet now.
    CObList* list = nullptr;
    int* flags = nullptr;
    if (!GetLane(true, bay, level, &list, &flags) || !list || !LaneTakesLoadNow(list, flags)) return 0;
    CGLElement* pallet = MakeCellPallet(kind, 3, m_pDocument, this);
    if (kind == 1) {
        static_cast<CGLPallet*>(pallet)->SetLimited(1);
    } else {
        pallet->SetLength(GetCellLength());
        pallet->SetWidth(GetCellWidth());
    }
    pallet->SetBankBayLevel(GetBank(), bay, level);
    pallet->SetParent(this);
    pallet->SetStatusValue(0);
    // Read before the pallet accepts the load, since the parent is needed again if the lane
    // refuses.
    CGLElement* sender = load ? load->GetParent() : nullptr;
    if (load) pallet->AcceptLoad(load);
    if (EnterLoad(pallet, bay, level)) {
        if (m_pDocument) m_pDocument->AddElement(pallet, TRUE);
        return 1;
    }
    // The lane refused after all: the pallet goes and the load is its sender's again.
    if (load) {
        // The load is taken out of both child lists before the pallet is deleted, so the dying
        // pallet no longer refers to it.
        for (CObList* children : {pallet->GetChildList(), pallet->GetChildList2()}) children->RemoveValue(load);
        load->SetParent(sender);
    }
    delete pallet;
    return 0;
}

// ---- Taking --------------------------------------------------------------------------------------

CGLElement* CGLFlowRack::GetFirstLoad(CObList* list) {
    if (IsEmptyLane(list)) return nullptr;
    return m_bTakeAtEntry ? Tail(list) : Head(list);
}

// Common gate of the take methods: it returns the pick-end load once it is within reach, and
// otherwise null after ordering the lane to close up. The list and position are optional and are
// written only on success.
CGLElement* CGLFlowRack::GetFirstLoadInCell(int bay, int level, CObList** list, POSITION* position) {
    CObList* lane = nullptr;
    int* flags = nullptr;
    if (!GetLane(false, bay, level, &lane, &flags) || !lane) return nullptr;
    if (!IsReadyToTake(lane, flags)) return nullptr;
    POSITION at = m_bTakeAtEntry ? lane->GetTailPosition() : lane->GetHeadPosition();
    if (!at) return nullptr;
    if (list) *list = lane;
    if (position) *position = at;
    return LoadAt(lane, at);
}

CGLElement* CGLFlowRack::TakeLoad(int bay, int level) {
    CObList* list = nullptr;
    POSITION at = nullptr;
    CGLElement* load = GetFirstLoadInCell(bay, level, &list, &at);
    return load ? TakeLoadAt(list, at, bay, level, true) : nullptr;
}

// Judges the pick-end load alone; a suitable load behind it is not searched for. With the wrong
// type or fewer than minimum pieces the lane stays as it is.
CGLElement* CGLFlowRack::TakeLoadByProduct(int bay, int level, const CString& code, int minimum) {
    CObList* list = nullptr;
    POSITION at = nullptr;
    CGLElement* load = GetFirstLoadInCell(bay, level, &list, &at);
    if (!DynamicDownCast<CGLPalletOfBara>(load) || load->SumChildProducts(code, CString()) < minimum) return nullptr;
    return TakeLoadAt(list, at, bay, level, false);
}

CGLElement* CGLFlowRack::TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                             const CString& ticket, int count, int* taken) {
    *taken = 0;
    CGLElement* load = GetFirstLoadInCell(bay, level, nullptr, nullptr);
    if (!DynamicDownCast<CGLPallet>(load) && !DynamicDownCast<CGLPalletOfBara>(load)) return nullptr;
    // Takes pieces out of the load while it stays in the lane; taken reports how many. It was set
    // to 0 beforehand, so the early return reports nothing taken.
    CGLElement* carton = load->TakeProduct(code, ticket, ParsePackUnit(unit), count, *taken);
    if (load->CountContents() == 0 && m_bAutoDeletePallet) {
        // The emptied pallet must leave the lane before it is deleted, or the list would keep a
        // dangling pointer. TakeLoad checks readiness again, and the comparison makes sure that it
        // handed out this very load.
        if (TakeLoad(bay, level) == load) {
            if (m_pDocument) m_pDocument->RemoveElement(load, 0);
            else delete load;
        }
    }
    return carton;
}


void CGLFlowRack::OnLoadRemoved(CGLElement* load) {
    if (load) {
        // The position was a distance along the lane and means nothing to the next holder, so it
        // is cleared.
        load->SetPosition(0.0f, 0.0f, 0.0f);
        // The loads behind a removed one roll on by themselves in gravity mode. In the slot modes
        // the gap stays until a later request closes it.
        if (m_nFlowRackMode == kModeGravity && SetCellFlag(kCellFlowRack, load->GetBay(), load->GetLevel())) WakeUp();
    }
    CGLRack::OnLoadRemoved(load);
}

// An element that leaves without being taken can also open a gap, so its gravity lane is set
// travelling. If nothing has to move, MoveLane clears the flag in the next step.
void CGLFlowRack::RemoveReference(CGLElement* element) {
    if (element && m_nFlowRackMode == kModeGravity && SetCellFlag(kCellFlowRack, element->GetBay(), element->GetLevel()))
        WakeUp();
    CGLRack::RemoveReference(element);
}

// ---- Step and reset ------------------------------------------------------------------------------

BOOL CGLFlowRack::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // When the base step returns 0 the lanes do not move in this step either.
    if (!CGLRack::UpdateStep(dt, logFlag, source)) return 0;
    bool moving = false;
    for (int i = 0; i < GetCellCount(); ++i) {
        int* flags = CellFlagsAt(i);
        MoveLane(dt, CellListAt(i, false), flags);
        // Read after the move, so a lane that came to rest in this step no longer keeps the rack
        // awake.
        if (flags && (*flags & kCellFlowRack)) moving = true;
    }
    // The rack's own step sleeps without held cells; travelling lanes keep the rack stepping.
    if (moving) WakeUp();
    return 1;
}

BOOL CGLFlowRack::Reset() {
    CGLRack::Reset();
    // Depth and slot pitch must be current before the lanes are rebuilt, because capacity and
    // resting places are computed from them.
    ValidateParameters();
    RebuildLanesKeepingLoads();
    return 1;
}

// ---- Points --------------------------------------------------------------------------------------

void CGLFlowRack::GetCellOffsets(int face, int bay, int level, float* x, float* y, float* z) {
    // Gives the middle of the cell at the exit end, in the rack's frame. With cells 1.1 wide and a
    // separation of 2.2, face 1 gives x = 0.55 and face 2 gives 2.2 + 1.1 + 0.55 = 3.85; face / 2
    // is an integer division.
    int local = GetLocalBay(bay);
    // Mirrors the numbering along the rack: of 12 bays, local bay 3 becomes 10.
    if (GetReverseCellOrder()) local = GetBayCount() - local + 1;
    const float cw = GetCellWidth();
    *x = float(face / 2) * GetRackSeparation() + float(face - 1) * cw + 0.5f * cw;
    *y = float(level - 1) * GetCellHeight() + GetRack1stLevelHeight();
    *z = float(local - 1) * GetCellLength() + 0.5f * GetCellLength();
}

bool CGLFlowRack::GetFacePoint(bool exit, int face, int bay, float* x, float* z) {
    if (!IsBayInRange(bay)) return false;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    GetCellOffsets(face, bay, 1, &cx, &cy, &cz);
    // From the middle of a cell to its face and on by the input distance: 0.55 + 0.65 = 1.2. For
    // face 1 the exit point is then at -0.65 and, 4 slots deep, the entry point at 0.55 + 3.3 +
    // 1.2 = 5.05, which is 0.65 outside either face.
    const float d = 0.5f * GetCellWidth() + GetRackInputPosition();
    *x = exit ? cx - d : cx + float(m_nRackDepthCount - 1) * GetCellWidth() + d;
    *z = cz;
    return true;
}

bool CGLFlowRack::GetFacePointWorld(bool exit, int face, int bay, float* x, float* z) {
    float lx = 0.0f, lz = 0.0f, wy = 0.0f;
    if (!GetFacePoint(exit, face, bay, &lx, &lz)) return false;
    LocalToWorld(lx, 0.0f, lz, x, &wy, z);
    return true;
}

// Follows the take end, so with take-at-entry this is the point in front of the entry face, the
// same one GetCellEntrancePoint gives.
int CGLFlowRack::GetCellExitPoint(int face, int bay, float* x, float* z) {
    return GetFacePointWorld(!m_bTakeAtEntry, face, bay, x, z) ? 1 : 0;
}

int CGLFlowRack::GetCellEntrancePoint(int face, int bay, float* x, float* z) {
    return GetFacePointWorld(false, face, bay, x, z) ? 1 : 0;
}

namespace {

int AddFacePoint(CGLFlowRack& rack, bool exit, int face, int bay, CPtrList* route) {
    float wx = 0.0f, wz = 0.0f;
    if (!rack.GetFacePointWorld(exit, face, bay, &wx, &wz)) return 0;
    // A null route just asks whether the point exists. The list stores a bare pointer and does not
    // free it, so whoever empties the route has to delete the point.
    if (route) route->AddTail(new CGotoAction::RoutePoint{wx, wz});
    return 1;
}

}  // namespace

int CGLFlowRack::GetCellApproach(float /*x*/, float /*z*/, int face, int bay, CPtrList* route) {
    return AddFacePoint(*this, !m_bTakeAtEntry, face, bay, route);
}

int CGLFlowRack::GetCellApproach2(float /*x*/, float /*z*/, int face, int bay, CPtrList* route) {
    return AddFacePoint(*this, false, face, bay, route);
}

int CGLFlowRack::GetCellPositionForward(int face, int bay, int level, float* x, float* y, float* z, int flag) {
    if (!IsBayInRange(bay)) return 0;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    GetCellOffsets(face, bay, level, &cx, &cy, &cz);
    if (m_bTakeAtEntry || flag == 0) cy += m_fRackSlopeHeight;
    LocalToWorld(cx, cy, cz, x, y, z);
    return 1;
}

bool CGLFlowRack::AddFootprintObstacle() {
    if (!GetBarrier() || !m_pDocument) return false;
    CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor());
    if (!planner) return false;
    // The floor area uses the horizontal depth, not the longer lane length on the incline: 4 slots
    // and 12 bays of 1.1 cover 4.4 by 13.2.
    const float across = float(m_nRackDepthCount) * GetCellWidth();
    const float along = float(GetBayCount()) * GetCellLength();
    // The corners go round the rectangle in order, starting at the rack's origin. Each is
    // converted to world coordinates, so the obstacle follows the rack's placement.
    const float local[4][2] = {{0.0f, 0.0f}, {across, 0.0f}, {across, along}, {0.0f, along}};
    float corners[4][3] = {};
    for (int i = 0; i < 4; ++i)
        LocalToWorld(local[i][0], 0.0f, local[i][1], &corners[i][0], &corners[i][1], &corners[i][2]);
    planner->AddAreaObstacle(corners, 1, GetName());
    return true;
}

void CGLFlowRack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(0); }
