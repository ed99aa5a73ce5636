// CGLRack: storing loads into cells (stacking on pallets, merging pallets of loose goods, making
// pallets for empty cells, laying loads out side by side) and taking them out whole, in part or
// after a timed hold.
#include <climits>
#include <cmath>

#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/buffers/KariokiArrange.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/racks/RackCellLoads.h"
#include "devices/storage/stocks/GLStock.h"
#include "wms/GLNyuuShukkoMgr.h"

namespace {
bool IsPallet(CObject* load) { return DynamicDownCast<CGLPallet>(load) != nullptr; }
bool IsLoosePallet(CObject* load) { return DynamicDownCast<CGLPalletOfBara>(load) != nullptr; }

// A pallet of either kind that holds no load.
bool IsRemovable(CGLElement* load) { return load && (IsPallet(load) || IsLoosePallet(load)) && !load->HasLoad(); }

// Where a load stood before a store prepared it, so that a refused load goes back to its sender
// as it was.
struct SavedPlacement {
    // The position and two of the angles are read through CGLElement by name, which bypasses an
    // override in the load's own class and gets the base class's values.
    explicit SavedPlacement(CGLElement* load)
        : parent(load->GetParent()), x(load->CGLElement::GetX()), y(load->CGLElement::GetY()),
          z(load->CGLElement::GetZ()), rx(load->CGLElement::GetXRotation()), ry(load->GetYRotation()),
          rz(load->CGLElement::GetZRotation()), status(load->IsDrawable()), bank(load->GetBank()),
          bay(load->GetBay()), level(load->GetLevel()), length(load->GetLength()),
          width(load->GetWidth()), height(load->GetHeight()) {}
    // sized must say whether PrepareLoad fitted the load to the cell; otherwise its size was not
    // touched and is not written back.
    void Restore(CGLElement* load, bool sized) const {
        load->SetParent(parent);
        load->SetPosition(x, y, z);
        load->SetRotation(rx, ry, rz);
        load->SetStatusValue(status);
        load->SetBankBayLevel(bank, bay, level);
        if (!sized) return;
        load->SetLength(length);
        load->SetWidth(width);
        load->SetHeight(height);
    }
    CGLElement* parent;
    float x, y, z, rx, ry, rz;
    BOOL status;
    int bank, bay, level;
    float length, width, height;
};

// An angle brought into [-180, 180].
float NormalizedDegrees(float degrees) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 270 becomes -90, -200 becomes 160, and 540 becomes 180, which stays.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}
} // namespace

// ---- Preparing and registering -------------------------------------------------------------------

int CGLRack::PrepareLoad(CGLElement* load, int bay, int level) {
    // The refusal comes before the first change, so a caller that gets 0 from here has nothing to
    // restore.
    if (!load || IsPowerOff()) return 0;
    load->SetPosition(0.0f, 0.0f, 0.0f);
    // The turn about the vertical axis is kept, merely brought into range, while the other two
    // angles are reset.
    load->SetRotation(0.0f, NormalizedDegrees(load->GetYRotation()), 0.0f);
    load->SetParent(this);
    load->SetStatusValue(0);
    load->SetBankBayLevel(GetBank(), bay, level);
    if (m_nDisplayOption & kDisplaySizeToCell) {
        // Width and length are crossed on purpose: the load's width follows the cell's length and
        // its length the cell's width, as for the pallets StoreLoadOrGenerate makes. The 0.95
        // leaves a margin, so a cell length of 2.0 gives a width of 1.9.
        load->SetWidth(0.95f * m_fCellLength);
        load->SetLength(0.95f * m_fCellWidth);
        load->SetHeight(0.95f * GetLevelClearHeight(level));
    }
    return 1;
}

void CGLRack::TellInOutManagers(CGLElement* load) {
    if (m_pParent) NotifyNyuuShukkoMgrArrival(m_pParent, load);
}

// Stored goods are booked as a negative amount against what is missing: a carton of 12 pieces
// books -12. For a pallet both child lists are walked, and loose pallets standing on it are
// followed recursively.
void CGLRack::BookMissingProducts(CGLElement* load, int bay, int level) {
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        AddMissingProductQuantity(bay, level, carton->GetLoadText(), -carton->GetItemCount(), 0);
        return;
    }
    if (!IsPallet(load) && !IsLoosePallet(load)) return;
    for (CObList* list : {load->GetChildList(), load->GetChildList2()})
        for (CObject* o : *list) {
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(o))
                AddMissingProductQuantity(bay, level, carton->GetLoadText(), -carton->GetItemCount(), 0);
            else if (IsLoosePallet(o))
                BookMissingProducts(static_cast<CGLElement*>(o), bay, level);
        }
}

namespace {
// The owning stock keeps missing products without virtual stock: stores are booked against them.
bool BooksMissingProducts(CGLElement* parent) {
    auto* stock = DynamicDownCast<CGLStock>(parent);
    return stock && stock->IsMissingProduct() && !stock->IsVirtualStock();
}
} // namespace

// Completes a store into the cell itself. The caller must have put the load into the cell's list
// already; here it joins the stored loads, and the targeted mark set by FindAndMarkCell is lifted.
int CGLRack::RegisterLoad(CGLElement* load, int bay, int level) {
    // It is either booking or telling the managers, never both. The quiet option silences the
    // managers but has no effect on the booking.
    if (BooksMissingProducts(m_pParent)) BookMissingProducts(load, bay, level);
    else if (!(m_nDisplayOption & kDisplayQuietStore)) TellInOutManagers(load);
    // Repeated from PrepareLoad because a pallet made by StoreLoadOrGenerate arrives here without
    // having been prepared.
    load->SetParent(this);
    load->SetStatusValue(0);
    m_lstLinks1.AddTail(load);
    ClearCellFlag(kCellTargeted, bay, level);
    return 1;
}

int CGLRack::RegisterOnto(CGLElement* container, CGLElement* load, int bay, int level) {
    // Nothing is booked or announced until the container has accepted the load. From then on the
    // load belongs to the container and does not enter the rack's own list of stored loads.
    if (!container->AcceptLoad(load)) return 0;
    if (BooksMissingProducts(m_pParent)) BookMissingProducts(load, bay, level);
    else TellInOutManagers(load);
    ClearCellFlag(kCellTargeted, bay, level);
    return 1;
}

void CGLRack::MergeLoads(CGLElement* from, CGLElement* onto, bool relocate) {
    for (CObList* list : {from->GetChildList(), from->GetChildList2()}) {
        // A copy is walked because the real list changes with each child moved. The child is
        // looked up again before it is removed, in case an earlier step has already taken it away.
        const CObList children(*list);
        for (CObject* o : children) {
            auto* child = static_cast<CGLElement*>(o);
            POSITION at = list->Find(child);
            if (!at) continue;
            list->RemoveAt(at);
            // The children receive the address of the incoming pallet, which PrepareLoad has set
            // to this cell.
            if (relocate) child->SetBankBayLevel(from->GetBank(), from->GetBay(), from->GetLevel());
            // A load the target refuses stays on the incoming pallet.
            if (!onto->AcceptLoad(child)) list->AddTail(child);
        }
    }
}

// ---- Storing -------------------------------------------------------------------------------------

int CGLRack::StoreLoad(CGLElement* load, int bay, int level, int* merged) {
    *merged = 0;
    // merged becomes 1 when the goods went over to a pallet already in the cell. The incoming
    // pallet was then not added to the cell, and the caller still has it to deal with.
    if (!load) return 0;
    const SavedPlacement before(load);
    if (!PrepareLoad(load, bay, level)) return 0;
    const int stored = StorePreparedLoad(load, bay, level, merged);
    // A refused load gets back its parent, position and address; without this it would go on
    // claiming a cell it never entered.
    if (!stored) before.Restore(load, (m_nDisplayOption & kDisplaySizeToCell) != 0);
    return stored;
}

int CGLRack::StorePreparedLoad(CGLElement* load, int bay, int level, int* merged) {
    if (m_aCells.empty()) BuildCells();
    const int index = TableIndex(bay, level);
    if (index < 0) return 0;
    CObList* list = m_aCells[index].get();
    if (!list) {
        NewCellList(index).AddTail(load);
        return RegisterLoad(load, bay, level);
    }
    if (list->IsEmpty()) {
        list->AddTail(load);
        return RegisterLoad(load, bay, level);
    }
    auto* first = static_cast<CGLElement*>(list->GetHead());
    // A CGLPallet at the head takes the load on top of itself, if the height fits the space it
    // reports. This is checked before the stock kind, so it holds for every kind.
    if (IsPallet(first)) {
        if (load->GetHeight() > first->GetEntrySpace(this, load)) return 0;
        return RegisterOnto(first, load, bay, level);
    }
    // In this stock kind a cell keeps several loads side by side. Two loose pallets with the same
    // barcode are merged; any other load is added at the end of the list.
    if (m_nStockKind == 1) {
        CGLElement* same = FindLoadInListByBarcode(list, load->GetBarcode());
        if (same && IsLoosePallet(same) && IsLoosePallet(load)) {
            MergeLoads(load, same, false);
            *merged = 1;
            return 1;
        }
        list->AddTail(load);
        return RegisterLoad(load, bay, level);
    }
    // Elsewhere an occupied cell accepts nothing but loose goods onto loose goods.
    if (!IsLoosePallet(load) || !IsLoosePallet(first)) return 0;
    MergeLoads(load, first, true);
    *merged = 1;
    return 1;
}

int CGLRack::StoreLoadOrGenerate(CGLElement* load, int bay, int level, int kind) {
    if (CellIndex(1, bay, level) < 0) return 0;
    if (m_aCells.empty()) BuildCells();
    const int index = TableIndex(bay, level);
    if (index < 0) return 0;
    CObList* list = m_aCells[index].get();
    if (!list || list->IsEmpty()) {
        // The rack's setting overrides the caller's kind: 0 refuses an empty cell, 1 forces kind 2
        // and 2 forces kind 1. With any other value the kind passed in stands.
        if (m_nAutoPalletGeneration == 0) return 0;
        if (m_nAutoPalletGeneration == 1) kind = 2;
        else if (m_nAutoPalletGeneration == 2) kind = 1;
        list = &NewCellList(index);
        if (kind == 1 || kind == 2) {
            CGLElement* pallet = MakeCellPallet(kind, 1, m_pDocument, this);
            pallet->SetBankBayLevel(GetBank(), bay, level);
            // The pallet is made as large as the cell, with length and width crossed as in
            // PrepareLoad.
            pallet->SetLength(m_fCellWidth);
            pallet->SetWidth(m_fCellLength);
            pallet->SetHeight(GetLevelClearHeight(level));
            list->AddTail(pallet);
            if (m_pDocument) m_pDocument->AddElement(pallet, TRUE);
            // The pallet is registered as a stored load in its own right; the incoming load is
            // then put onto it below, as on a pallet that was there before.
            RegisterLoad(pallet, bay, level);
        } else if (kind == 3) {
            list->AddTail(load);
            return RegisterLoad(load, bay, level);
        } else {
            return 0;
        }
    } else if (kind == 3) {
        // The load joins the cell as it stands, like one stored by itself.
        if (!PrepareLoad(load, bay, level)) return 0;
        list->AddTail(load);
        return RegisterLoad(load, bay, level);
    }
    CGLElement* first = GetFirstLoad(list);
    // The height is tested before the pallet is offered the load, so one that is too tall is
    // turned away without any booking.
    if (!first || load->GetHeight() > first->GetEntrySpace(this, load)) return 0;
    return RegisterOnto(first, load, bay, level);
}

int CGLRack::StoreLoadArranged(CGLElement* load, int bay, int level) {
    if (!load) return 0;
    // Saved before PrepareLoad changes the load, for the case that the location has no cell in the
    // table.
    const SavedPlacement before(load);
    if (!PrepareLoad(load, bay, level)) return 0;
    if (m_aCells.empty()) BuildCells();
    const int index = TableIndex(bay, level);
    if (index < 0) {
        before.Restore(load, (m_nDisplayOption & kDisplaySizeToCell) != 0);
        return 0;
    }
    CObList* list = m_aCells[index].get();
    if (!list) {
        // The first load of a cell keeps the position PrepareLoad gave it; there is nothing to
        // arrange it against.
        NewCellList(index).AddTail(load);
        return RegisterLoad(load, bay, level);
    }
    CKariokiArrange arrange;
    arrange.Setup(this, nullptr, m_fCellWidth, m_fCellLength, m_fCellHeight, 0.01f, 0.01f,
                  0.01f, 0, 0.01f, 0.01f, 0);
    // The new load goes in last and then the whole cell is laid out again in list order, so loads
    // already stored may move too.
    list->AddTail(load);
    for (CObject* o : *list) {
        auto* item = static_cast<CGLElement*>(o);
        float height = item->GetHeight();
        // An empty pallet counts with a tenth of its height: one of 1.5 is placed as 0.15.
        if (auto* pallet = DynamicDownCast<CGLPallet>(item))
            if (pallet->IsEmpty()) height *= 0.1f;
        arrange.Place(item, height);
    }
    return RegisterLoad(load, bay, level);
}

// Puts a load back at its recorded places in the cell and among the stored loads. Unlike
// RegisterLoad it books nothing, tells no manager and leaves the flags alone, so undo does not
// count a store twice.
int CGLRack::PlaceLoadAt(CGLElement* load, int bay, int level, int storedPosition, int cellPosition) {
    if (!load) return 0;
    if (m_aCells.empty()) BuildCells();
    const int index = TableIndex(bay, level);
    if (index < 0) return 0;
    CObList* list = m_aCells[index] ? m_aCells[index].get() : &NewCellList(index);
    auto insert = [load](CObList& into, int position) {
        // A negative position, or one past the end, adds the load at the tail.
        POSITION at = position >= 0 ? into.FindIndex(position) : nullptr;
        if (at) into.InsertBefore(at, load);
        else into.AddTail(load);
    };
    insert(*list, cellPosition);
    insert(m_lstLinks1, storedPosition);
    load->SetParent(this);
    return 1;
}

// ---- Taking --------------------------------------------------------------------------------------

void CGLRack::OnLoadRemoved(CGLElement* load) {
    // Loops until no entry is left, so a load that was listed more than once does not linger.
    while (m_lstLinks1.RemoveValue(load)) {}
}

void CGLRack::RemoveLoadFromItsCell(CGLElement* load) {
    // Searches the cells for the load instead of relying on its bay and level, which may no longer
    // agree.
    const int index = FindCellOfLoad(load);
    if (index < 0) return;
    m_aCells[index]->RemoveValue(load);
    // The emptied list is destroyed here, so a pointer to it obtained earlier must not be used
    // afterwards. The list of stored loads is not touched; that is OnLoadRemoved's part.
    if (m_aCells[index]->IsEmpty()) m_aCells[index].reset();
}

CGLElement* CGLRack::TakeLoad(int bay, int level) {
    CObList* list = GetCellList(bay, level);
    if (!list) return nullptr;
    POSITION at = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos && !at;) {
        // GetNext moves pos on, so the place of the entry is remembered first. The first entry
        // that is not null is taken.
        POSITION here = pos;
        if (list->GetNext(pos)) at = here;
    }
    if (!at) return nullptr;
    return TakeLoadAt(list, at, bay, level, true);
}

CGLElement* CGLRack::TakeLoadAt(CObList* list, POSITION at, int bay, int level, bool tellStock) {
    // Must be read before RemoveAt, which ends the life of the position. The load's parent and
    // address are left as they are for the taker.
    auto* load = static_cast<CGLElement*>(list->GetAt(at));
    list->RemoveAt(at);
    ClearCellFlag(kCellReserved | kCellComplete, bay, level);
    OnLoadRemoved(load);
    // The stock hears of the empty cell after the load has left both lists, so it finds the rack
    // in its final state.
    if (tellStock && list->IsEmpty())
        if (auto* stock = DynamicDownCast<CGLStock>(m_pParent)) stock->OnCellEmptied(GetBank(), bay, level);
    return load;
}

CGLElement* CGLRack::TakeLoadByProduct(int bay, int level, const CString& code, int minimum) {
    CObList* list = GetCellList(bay, level);
    if (!list) return nullptr;
    POSITION best = FindLeastHoldingLoad(*list, code, minimum, false, true);
    if (!best) return nullptr;
    // With false here the stock is not told, even if this load was the last one in the cell.
    return TakeLoadAt(list, best, bay, level, false);
}

int CGLRack::IsCellLoadRemovable(int bay, int level) {
    return IsRemovable(GetFirstLoad(GetCellList(bay, level))) ? 1 : 0;
}

int CGLRack::RemoveLoadFromCell(int bay, int level, const CString& /*text*/) {
    CObList* list = GetCellList(bay, level);
    CGLElement* first = GetFirstLoad(list);
    if (!IsRemovable(first)) return 0;
    // Takes the pallet out of the cell and the stored loads without deleting it. The cell's flags
    // stay as they are.
    list->RemoveValue(first);
    OnLoadRemoved(first);
    return 1;
}

int CGLRack::HoldLoadInCell(int bay, int level, float time) {
    CGLElement* first = GetFirstLoad(GetCellList(bay, level));
    // Just an empty pallet at the head of the cell can be held, and a hold already running is not
    // restarted.
    if (!IsRemovable(first) || (GetCellFlags(bay, level) & kCellHeld)) return 0;
    SetCellFlag(kCellHeld, bay, level);
    first->SetHoldTime(time);
    // UpdateStep counts the hold down, so the rack has to be awake for it to end.
    WakeUp();
    return 1;
}

BOOL CGLRack::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    bool holding = false;
    for (size_t i = 0; i < m_anCellFlags.size() && i < m_aCells.size(); ++i) {
        if (!(m_anCellFlags[i] & kCellHeld)) continue;
        CObList* list = m_aCells[i].get();
        CGLElement* first = GetFirstLoad(list);
        // If the pallet has left or been loaded in the meantime, the hold lapses: nothing is
        // removed and the flag is cleared below.
        if (IsRemovable(first)) {
            const float left = first->GetHoldTime() - dt;
            first->SetHoldTime(left);
            // The flag stays set while time is left. A hold of 1.0 with steps of 0.4 goes to 0.6,
            // then 0.2, then below zero, and the pallet leaves in the third step.
            if (left > 0.0f) {
                holding = true;
                continue;
            }
            // The hold is over: the pallet leaves the cell and the model.
            list->RemoveValue(first);
            OnLoadRemoved(first);
            if (m_pDocument) {
                CString text;
                text.Format("%s removed after its hold", first->GetName().c_str());
                m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_REMOVE, this, text);
                // Handed to the document for deletion instead of being deleted in the middle of an
                // update step.
                m_pDocument->ScheduleDeletion(first);
            }
        }
        m_anCellFlags[i] &= ~kCellHeld;
    }
    // The rack sleeps again once no cell has a hold left to count.
    if (!holding) FallAsleep();
    return 1;
}

CGLElement* CGLRack::TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                         const CString& ticket, int count, int* taken) {
    *taken = 0;
    CObList* list = GetCellList(bay, level);
    if (!list || list->IsEmpty()) return nullptr;
    CObList cartons{10};
    // Pallets are asked in list order, each for what is still lacking. For 10 pieces with 4 on the
    // first pallet and 9 on the second, the first gives 4 and the second is asked for 6.
    int remaining = count;
    for (CObject* o : *list) {
        if (!IsPallet(o) && !IsLoosePallet(o)) continue;
        int got = 0;
        // A load counts its pieces before it gives any, so one whose product ran out gives nothing;
        // without a product code the first product the load keeps is taken.
        auto* load = static_cast<CGLElement*>(o);
        // The ticket is used only when a product code is given.
        CGLElement* carton = code.IsEmpty() ? load->GetProductQuantity(code, unit, remaining, got)
                                            : load->TakeProduct(code, ticket, ParsePackUnit(unit), remaining, got);
        if (carton) {
            *taken += got;
            cartons.AddTail(carton);
            if (*taken == count) break;
        }
        remaining -= got;
    }
    // Several pallets may have given a carton each; one carton is handed back. It may stand for
    // fewer pieces than asked, so the caller has to look at taken.
    CGLElement* kept = KeepFirstCarton(cartons, *taken, m_pDocument);
    if (!kept) return nullptr;
    bool emptied = true;
    for (CObject* o : *list)
        if (static_cast<CGLElement*>(o)->CountChildren(1) != 0) emptied = false;
    // Job 4 is requested when no load in the cell has children left, and not while
    // m_bPickingForStock is set.
    if (emptied && !m_bPickingForStock)
        if (auto* stock = DynamicDownCast<CGLStock>(m_pParent)) stock->RequestJob4(GetBank(), bay, level, code);
    return kept;
}
