// The stock's locations: finding the rack of a location, the location's status and loads, put-away
// and free-cell choice, the choice of aisle-group entrances and exits by walking distance, and the
// aisle groups' racks and points.
#include <cstdio>
#include <cstring>
#include <vector>

#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockIOpoint.h"
#include "worker/motion/GotoAction.h"
#include "worker/motion/RoutePlanner.h"

namespace {
// Builds the bank-bay-level text that ParseLocationText reads back: 3, 12, 2 gives "03-12-02". The
// two digits are a minimum width, so bay 120 stays "120" and is not cut.
CString LocationText(int bank, int bay, int level) {
    CString text;
    text.Format("%02d-%02d-%02d", bank, bay, level);
    return text;
}

// Takes the group name from the parent of the first point alone, so the list is expected to hold
// points of one group. A null or empty list, or a parent that is not a rack, gives an empty
// string.
CString GroupOfPointRack(CObList* points) {
    if (!points || points->IsEmpty()) return CString();
    auto* point = static_cast<CGLElement*>(points->GetHead());
    auto* rack = DynamicDownCast<CGLRack>(point->GetParent());
    return rack ? rack->GetGroupName() : CString();
}
} // namespace

// ---- Finding the rack ----------------------------------------------------------------------------

CGLElement* CGLStock::FindRackByBankBay(int bank, int bay) {
    // Scans the links in order and returns the first child that matches, so link order decides if
    // two racks cover the same bank and bay. Group children are passed over.
    for (CObject* o : m_lstLinks1) {
        auto* child = static_cast<CGLElement*>(o);
        if (child->IsGroup() || child->GetBank() != bank) continue;
        auto* rack = DynamicDownCast<CGLRack>(child);
        const int start = rack ? rack->GetStartBayNumber() : 1;
        // A child that is not a rack gets start 1 and count 0, a range no bay can fall into, so
        // what comes back is a rack or null.
        const int count = rack ? rack->GetBayCount() : 0;
        // The bay range is inclusive at both ends: a rack starting at bay 5 with 3 bays answers
        // for 5, 6 and 7, but not for 8.
        if (start <= bay && bay <= start + count - 1) return child;
    }
    return nullptr;
}

// The common gate of the per-location methods below. A null result means that no rack covers the
// bank and bay, and each caller turns it into its own neutral answer, such as 0 or nullptr.
CGLRack* CGLStock::RackAt(int bank, int bay) { return DynamicDownCast<CGLRack>(FindRackByBankBay(bank, bay)); }

// An uncovered location answers 0, so a caller cannot tell it from a rack that itself reports
// status 0.
int CGLStock::GetLocationStatus(int bank, int bay, int level) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetCellStatus(bay, level) : 0;
}

CObList* CGLStock::GetCellList(int bank, int bay, int level) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetCellList(bay, level) : nullptr;
}

// Tests that a rack covers the bank and bay. The level and the cell's contents play no part, so a
// 1 does not mean that the cell exists or is free.
int CGLStock::CanUseCell(int bank, int bay, int /*level*/) { return RackAt(bank, bay) ? 1 : 0; }

int CGLStock::HasEmptyPalletAt(int bank, int bay, int level) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->IsCellLoadRemovable(bay, level) : 0;
}

int CGLStock::CountPalletsAt(int bank, int bay, int level) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->CountLoadsInCell(bay, level) : 0;
}

int CGLStock::CountPalletsInBay(int bank, int bay) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->CountLoadsInBay(bay) : 0;
}

// ---- Location texts ------------------------------------------------------------------------------

bool CGLStock::ParseLocationText(const CString& text, int* bank, int* bay, int* level) {
    int a = 0, b = 0, c = 0;
    // All three numbers must be read, or the text counts as not matching. Characters after the
    // third number are ignored.
    if (std::sscanf(text.c_str(), "%d-%d-%d", &a, &b, &c) != 3) {
        // Second try for texts with a prefix, such as the working area that FindLocationCode puts
        // in front: "A-03-12-02" fails at the "A", is read again after the first dash and gives 3,
        // 12, 2.
        const char* dash = std::strchr(text.c_str(), '-');
        if (!dash || std::sscanf(dash + 1, "%d-%d-%d", &a, &b, &c) != 3) return false;
    }
    *bank = a, *bay = b, *level = c;
    // The outputs are written only on success, so a caller's starting values survive a text that
    // cannot be parsed.
    return true;
}

// Falls through three conditions: the key must parse, a rack must cover it, and that rack's limit
// must not be zero. If one fails, the stock's own m_nCapacity applies, so a rack limit of 0 means
// "not set here" rather than "no access".
int CGLStock::GetAccessCapacity(CString key, CGLElement* object) {
    int bank = 0, bay = 0, level = 0;
    if (ParseLocationText(key, &bank, &bay, &level))
        if (CGLRack* rack = RackAt(bank, bay))
            if (const int limit = rack->GetAccessCapacity(key, object)) return limit;
    return m_nCapacity;
}

CString CGLStock::FindDefaultLocation(CString /*name*/) {
    int cells = 0, empty = 0, occupied = 0;
    CString found;
    // The first pass does two jobs: it returns at once on a cell with a preferred status, and
    // otherwise tallies the cells for the decision about a second pass.
    for (CObject* o : m_lstLinks1) {
        auto* rack = DynamicDownCast<CGLRack>(o);
        if (!rack || rack->IsGroup()) continue;
        // Levels form the outer loop, so level 1 is tried across the rack's whole bay range before
        // level 2 is looked at.
        for (int level = 1; level <= rack->GetLevelCount(); ++level)
            for (int bay = rack->GetStartBayNumber(); bay < rack->GetStartBayNumber() + rack->GetBayCount(); ++bay) {
                ++cells;
                const int status = rack->GetCellStatus(bay, level);
                // Statuses 3 and 6 are accepted in any rack, while 1 and 2 are accepted at this
                // point only if the rack has automatic generation switched on.
                if (status == 3 || status == 6 || (rack->GetAutoGenerate() && (status == 1 || status == 2)))
                    return LocationText(rack->GetBank(), bay, level);
                // Status 5 is tallied with 1 and 2, yet neither pass returns a cell that has it.
                if (status == 1 || status == 2 || status == 5) ++empty;
                else ++occupied;
            }
    }
    // The second pass runs only for a mixed stock. With 10 cells, 4 tallied as empty and 6 as
    // occupied, it looks for the first cell of status 1 or 2; with 10 and 0 it is skipped. A stock
    // without cells has all three counts at 0 and skips it too.
    if (cells != empty && cells != occupied) {
        for (CObject* o : m_lstLinks1) {
            auto* rack = DynamicDownCast<CGLRack>(o);
            if (!rack || rack->IsGroup()) continue;
            for (int level = 1; level <= rack->GetLevelCount(); ++level)
                for (int bay = rack->GetStartBayNumber(); bay < rack->GetStartBayNumber() + rack->GetBayCount();
                     ++bay) {
                    const int status = rack->GetCellStatus(bay, level);
                    if (status == 1 || status == 2) return LocationText(rack->GetBank(), bay, level);
                }
        }
    }
    // A fixed fallback text, returned without checking that a rack covers it, so the caller gets a
    // well-formed location even from a stock with no racks.
    return "01-01-01";
}

int CGLStock::FindLoadLocation(CString barcode, CString* stockName, int* bank, int* bay, int* level) {
    for (CObject* o : m_lstLinks1) {
        auto* rack = DynamicDownCast<CGLRack>(o);
        if (!rack || rack->IsGroup()) continue;
        // A new list for each rack, so that the IsEmpty test below speaks of this rack alone.
        CObList loads{10};
        rack->CollectLoadsByBarcode(0, 0, barcode, loads);
        if (loads.IsEmpty()) continue;
        // If several loads in the rack carry the barcode, the first one collected supplies the
        // location. Later racks are not searched.
        static_cast<CGLElement*>(loads.GetHead())->GetBankBayLevel(bank, bay, level);
        *stockName = GetName();
        return 1;
    }
    return 0;
}

void CGLStock::CollectItemLocations(int kind, CString text, CStringList* out) {
    ForEachRack([&](CGLRack* rack) { rack->ListProductLocations(kind, text, *out); });
}

// ---- Element location slots ----------------------------------------------------------------------

bool CGLStock::IsValidLocation(int bank, int bay, int level) {
    // The all-zero location is accepted without looking for a rack. Anything else, including a
    // location with just one or two zeros, needs a covering rack that also approves the cell.
    if (bank == 0 && bay == 0 && level == 0) return true;
    CGLElement* rack = FindRackByBankBay(bank, bay);
    return rack && rack->IsValidLocation(bank, bay, level);
}

bool CGLStock::FindLocation(CString code, CString destination, CString unit, CString& location) {
    bool found = false;
    // The visitor cannot break out of the walk, so the found flag keeps later children from being
    // asked and from overwriting the location of the first match.
    ForEachNonGroupChild([&](CGLElement* child) {
        if (!found && child->FindLocation(code, destination, unit, location)) found = true;
    });
    return found;
}

bool CGLStock::FindLocationCode(CString text, CString& location) {
    for (CObject* o : m_lstLinks1) {
        auto* child = static_cast<CGLElement*>(o);
        if (child->IsGroup()) continue;
        // The child writes into a local text, so the caller's location stays as it was until a
        // match is certain.
        CString found;
        if (child->FindLocationCode(text, found)) {
            // The working area goes in front of the child's code, which is the prefixed form that
            // ParseLocationText accepts on its second try.
            location = m_strWorkingArea + "-" + found;
            return true;
        }
    }
    return false;
}

// Shared walk behind GetCraneDestination and FindRackForLoad, which differ only in the rack method
// they pass in. The search fills bay and level; the bank is added here because the rack method
// does not receive it.
int CGLStock::FirstRackCell(int* bank, int* bay, int* level, int (CGLRack::*search)(int*, int*)) {
    for (CObject* o : m_lstLinks1) {
        auto* rack = DynamicDownCast<CGLRack>(o);
        if (rack && !rack->IsGroup() && (rack->*search)(bay, level)) {
            *bank = rack->GetBank();
            return 1;
        }
    }
    return 0;
}

int CGLStock::GetCraneDestination(int* bank, int* bay, int* level) {
    return FirstRackCell(bank, bay, level, &CGLRack::FindFreeCell);
}

int CGLStock::FindRackForLoad(int* bank, int* bay, int* level) {
    // Passes the reserving search where GetCraneDestination passes the plain one, so use that
    // method instead for a query that should not take the cell.
    return FirstRackCell(bank, bay, level, &CGLRack::FindAndReserveFreeCell);
}

int CGLStock::FindLocationInRacks(int* bank, int* bay, int* level) {
    // The zeros mean no cell limit argument and no wish for a bank, bay or level; bank 0 lets
    // FindFreeLocation ask the racks of every bank.
    return FindFreeLocation(0, 0, 0, 0, bank, bay, level);
}

int CGLStock::StoreInRack(int bank, int bay, int level) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->ReserveCell(bay, level) : 0;
}

int CGLStock::GetRackLocation(int* bank, int* bay, int* level) {
    // Here the three pointers are inputs: they name the cell passed to TakeLoadFromCell and are
    // not written by this method.
    return TakeLoadFromCell(*bank, *bay, *level) ? 1 : 0;
}

int CGLStock::GetFirstLocation(int* bank, int* bay, int* level) {
    // Gives the start bay and level 1 of the first rack in link order, without asking whether that
    // cell is free.
    for (CObject* o : m_lstLinks1) {
        auto* rack = DynamicDownCast<CGLRack>(o);
        if (!rack || rack->IsGroup()) continue;
        *bank = rack->GetBank(), *bay = rack->GetStartBayNumber(), *level = 1;
        return 1;
    }
    return 0;
}

int CGLStock::HasRackAtOffset(int value) {
    int found = 0;
    ForEachRack([&](CGLRack* rack) {
        // Compares start bay plus bank minus 1 with the value: a rack in bank 3 starting at bay 5
        // matches 7. Different racks can share a value, for example bank 2 starting at bay 6.
        if (rack->GetStartBayNumber() + rack->GetBank() - 1 == value) found = 1;
    });
    return found;
}

// ---- Put-away and free cells ---------------------------------------------------------------------

int CGLStock::CollectCandidates(int bank, int bay, int level, int depth, CString code, CObList* out) {
    // With a depth, the loads standing directly in the cells are gathered first, then each is
    // asked for its own contents one step shallower: depth 1 asks each of them with 0, depth 2
    // with 1. The code is applied only in that second step.
    if (depth > 0) {
        CObList loads{10};
        CollectCandidates(bank, bay, level, 0, CString(), &loads);
        for (CObject* o : loads) static_cast<CGLElement*>(o)->CollectLoadsByBarcode(depth - 1, code, out);
        // The answer tells whether the list holds anything at all, so entries the caller left in
        // it count as well. Pass an empty list if the result matters.
        return out->IsEmpty() ? 0 : 1;
    }
    // Bank and bay must both be 0 to search the whole stock, and the level is then ignored. Bank 3
    // with bay 0 is treated as a real location and looked up through RackAt.
    if (bank == 0 && bay == 0) {
        ForEachRack([&](CGLRack* rack) { rack->CollectLoadsByBarcode(0, 0, code, *out); });
    } else if (CGLRack* rack = RackAt(bank, bay)) {
        // The cell is asked for its list first, so a location without one adds nothing.
        if (rack->GetCellList(bay, level)) rack->CollectLoadsByBarcode(bay, level, code, *out);
    }
    return out->IsEmpty() ? 0 : 1;
}

int CGLStock::CollectCandidates2(int bank, int bay, int level, int depth, CString code, CObList* out) {
    CObList loads{10};
    CollectCandidates(bank, bay, level, depth > 0 ? 0 : 0, depth > 0 ? CString() : code, &loads);
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        // With a depth, the loads found serve as containers and are searched for empty loads with
        // the code. Without one, the code has already filtered the loads, and those that carry
        // nothing themselves are kept.
        if (depth > 0) load->CollectEmptyLoadsByBarcode(depth - 1, code, out);
        else if (!load->HasLoad()) out->AddTail(load);
    }
    return out->IsEmpty() ? 0 : 1;
}

int CGLStock::CollectNearCandidates(int bank, int bay, int level, int depth, CString itemCode, CString containerCode,
                                    CObList* out) {
    if (depth <= 0) return CollectCandidates(bank, bay, level, 0, itemCode, out);
    CObList containers{10};
    // Finds the containers first and then the items inside them. For depth 1, containerCode
    // selects loads standing in the cells, and itemCode selects what lies in those loads.
    CollectCandidates(bank, bay, level, depth - 1, containerCode, &containers);
    for (CObject* o : containers) static_cast<CGLElement*>(o)->CollectLoadsByBarcode(0, itemCode, out);
    return out->IsEmpty() ? 0 : 1;
}

int CGLStock::ChoosePutawayLocation(int bank, int bay, int level, CString mode, CString itemCode,
                                    CString containerCode, double usableShare, double itemVolume, int cellLimit,
                                    int depth, int /*spare*/, int* outBank, int* outBay, int* outLevel) {
    CObList candidates{10};
    // Preference runs from a matching candidate with room, through an empty one, then a container
    // with room, to a free cell at the end. Each later stage is reached only if the earlier ones
    // found nothing.
    CollectNearCandidates(bank, bay, level, depth, itemCode, containerCode, &candidates);
    CGLElement* chosen = nullptr;
    CGLElement* firstEmpty = nullptr;
    const bool byVolume = mode == "VOLUME";
    for (CObject* o : candidates) {
        auto* candidate = static_cast<CGLElement*>(o);
        // The first candidate without loads is remembered as a fallback, chosen by load count
        // alone.
        if (!firstEmpty && candidate->GetLoadCount() == 0) firstEmpty = candidate;
        if (byVolume) {
            const double volume = candidate->GetVolume();
            // A volume of 0 counts as unlimited. Otherwise at least one whole item must fit into
            // the usable remainder: volume 100, share 0.75 and 70 used leave 5, and with items of
            // 2 the quotient 2.5 becomes 2, so it fits. With 74 used, 0.5 becomes 0 and it does
            // not. The test for a zero item volume must come first, as it guards the division.
            if (volume == 0.0 ||
                (itemVolume != 0.0 &&
                 int((volume * usableShare - candidate->GetChildProductTotal()) / itemVolume) >= 1))
                chosen = candidate;
        } else if (!chosen && (candidate->GetLimit() == 0 || candidate->GetLoadCount() < candidate->GetLimit())) {
            chosen = candidate;
        }
    }
    if (!chosen) chosen = firstEmpty;
    // Reached only when there was neither a candidate with room nor an empty one, so firstEmpty is
    // still null here and can be reused for the containers.
    if (!chosen && depth > 0) {
        CObList containers{10};
        CollectCandidates(bank, bay, level, depth - 1, containerCode, &containers);
        for (CObject* o : containers) {
            auto* container = static_cast<CGLElement*>(o);
            if (container->GetLoadCount() == 0) {
                // Empty containers are held back so that one already in use and below its limit is
                // taken first. This stage goes by load count in both modes.
                if (!firstEmpty) firstEmpty = container;
            } else if (!chosen && (container->GetLimit() == 0 || container->GetLoadCount() < container->GetLimit())) {
                chosen = container;
            }
        }
        if (!chosen) chosen = firstEmpty;
    }
    if (chosen) {
        // The chosen load reports its location itself, so the result may differ from the requested
        // bank, bay and level, for example when the request was all zeros.
        chosen->QueryViaParent(outBank, outBay, outLevel);
        return 1;
    }
    // Note the argument order: the cell limit comes first here, before the location.
    return FindFreeLocation(cellLimit, bank, bay, level, outBank, outBay, outLevel);
}

int CGLStock::FindFreeLocation(int cellLimit, int bank, int bay, int level, int* outBank, int* outBay,
                               int* outLevel) {
    for (CObject* o : m_lstLinks1) {
        auto* rack = DynamicDownCast<CGLRack>(o);
        // Bank 0 means any bank; otherwise only racks of that bank are asked. Bay and level are
        // passed on for the rack to interpret.
        if (!rack || rack->IsGroup() || (bank != 0 && rack->GetBank() != bank)) continue;
        if (const int answer = rack->FindFreeLocation(cellLimit, bay, level, outBay, outLevel)) {
            *outBank = rack->GetBank();
            // Hands on the rack's own nonzero answer, so callers should test for nonzero rather
            // than for 1.
            return answer;
        }
    }
    return 0;
}

int CGLStock::FindRackFromLast(int* bank, int* bay, int* level, int mode) {
    std::vector<CGLRack*> racks;
    size_t start = 0;
    for (CObject* o : m_lstLinks1) {
        auto* child = static_cast<CGLElement*>(o);
        // The test runs before the rack is appended, so size() is still that rack's own index and
        // the +1 points to the one after it.
        if (!m_strLastRack.IsEmpty() && child->GetName() == m_strLastRack) start = racks.size() + 1;
        if (child->IsGroup()) continue;
        if (auto* rack = DynamicDownCast<CGLRack>(child)) racks.push_back(rack);
    }
    for (size_t n = 0; n < racks.size(); ++n) {
        // Starts after the rack used last and wraps around: with racks R1, R2, R3 and R2 last, the
        // order is R3, R1, R2. If R3 was last, start is 3 and the remainder brings it back to 0.
        // An empty list never enters the loop, so the remainder is never taken by zero.
        CGLRack* rack = racks[(start + n) % racks.size()];
        if (*bank != 0 && rack->GetBank() != *bank) continue;
        // Each rack gets new copies of the wished bay and level, so a failed search in one rack
        // cannot change the wish for the next. The caller's values are overwritten only on
        // success.
        int b = *bay, l = *level;
        if (!rack->FindAndMarkCell(&b, &l, mode)) continue;
        *bank = rack->GetBank(), *bay = b, *level = l;
        // Remembered across calls, and only after a success, so repeated calls spread over the
        // racks instead of filling the first one.
        m_strLastRack = rack->GetName();
        return 1;
    }
    return 0;
}

void CGLStock::ResetRackCells() {
    ForEachRack([](CGLRack* rack) {
        rack->ClearAll();
        rack->BuildCells();
    });
}

// ---- Aisle groups --------------------------------------------------------------------------------

CString CGLStock::GetRackGroup(int bank, int bay) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetGroupName() : CString();
}

int CGLStock::InSameRackGroup(int bank1, int bay1, int bank2, int bay2) {
    CGLRack* first = RackAt(bank1, bay1);
    CGLRack* second = RackAt(bank2, bay2);
    if (!first || !second) return 0;
    // The class is looked up by its runtime name, so this code needs no header for it. A rack of
    // that class is never in the same group as another, whatever the names say; if the name is not
    // registered, only the group names decide.
    if (const CRuntimeClass* carrousel = CRuntimeClass::FromName("CGLCarrousel"))
        if (first->IsKindOf(carrousel) || second->IsKindOf(carrousel)) return 0;
    return first->GetGroupName() == second->GetGroupName() ? 1 : 0;
}

int CGLStock::HasIOGroup(CString group) {
    int found = 0;
    ForEachRack([&](CGLRack* rack) {
        if (rack->HasIOPoints() && rack->GetGroupName() == group) found = 1;
    });
    return found;
}

int CGLStock::CollectGroupRacks(CString group, CObList& out) {
    ForEachRack([&](CGLRack* rack) {
        // Appends without clearing, and the return value looks at the whole list, so callers pass
        // in an empty one.
        if (rack->GetGroupName() == group) out.AddTail(rack);
    });
    return out.IsEmpty() ? 0 : 1;
}

int CGLStock::CollectGroupEntrancePoints(int bank, int bay, CObList* out) {
    CGLRack* rack = RackAt(bank, bay);
    if (!rack) return 0;
    const CString group = rack->GetGroupName();
    int any = 0;
    ForEachRack([&](CGLRack* member) {
        // The answer comes from the racks' own results and not from the list, so points already in
        // the list do not turn it into 1.
        if (member->GetGroupName() == group && member->GetInputPoints(*out)) any = 1;
    });
    return any;
}

int CGLStock::GroupHasExitPoint(int bank, int bay) {
    CGLRack* rack = RackAt(bank, bay);
    if (!rack) return 0;
    CObList points{10};
    CollectGroupRacks(rack->GetGroupName(), points);
    // Despite its name, the list holds the racks added by CollectGroupRacks, which is what makes
    // the cast below valid.
    for (CObject* o : points) {
        CObList exits{10};
        if (static_cast<CGLRack*>(o)->GetOutputPoints(exits)) return 1;
    }
    return 0;
}

int CGLStock::GroupHasReadyRack(int bank, int bay) {
    CObList entrances{10};
    // The answer is whether some rack of the group delivers input points; the collected list is
    // dropped and no working state is looked at.
    return CollectGroupEntrancePoints(bank, bay, &entrances);
}

CGLElement* CGLStock::FindGroupEntrancePoint(CString group) {
    CObList racks{10};
    CollectGroupRacks(group, racks);
    for (CObject* o : racks) {
        CObList entrances{10};
        // GetHead needs a list with something in it, so this relies on a nonzero answer meaning
        // that at least one point was added.
        if (static_cast<CGLRack*>(o)->GetInputPoints(entrances))
            return static_cast<CGLElement*>(entrances.GetHead());
    }
    return nullptr;
}

void CGLStock::SetGroupStreetLimit(CString group, int value) {
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetGroupName() == group) rack->SetStreetAccessLimit(value);
    });
}

void CGLStock::SetGroupForkLimit(CString group, int value) {
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetGroupName() == group) rack->SetForkAccessLimit(value);
    });
}

int CGLStock::CollectGroupPoints(CString group, CObList& out) {
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetGroupName() != group) return;
        for (CObject* o : rack->GetIOPoints()) out.AddTail(o);
    });
    return out.IsEmpty() ? 0 : 1;
}

int CGLStock::CollectGroupAttachments(CString group, CObList& out) {
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetGroupName() != group) return;
        // Racks without a device add nothing. A device attached to two racks of the group is
        // listed twice, so do not use the list's length as a number of devices.
        if (CGLElement* device = rack->GetAttachedDevice()) out.AddTail(device);
    });
    return out.IsEmpty() ? 0 : 1;
}

int CGLStock::GroupIsBusy(CString group) {
    CObList devices{10};
    CollectGroupAttachments(group, devices);
    for (CObject* o : devices) {
        auto* device = static_cast<CGLElement*>(o);
        // Working (its busy state) or with a job waiting.
        if (device->IsBusy() || device->GetJobCount() > 0) return 1;
    }
    return 0;
}

// ---- Entrance and exit choice --------------------------------------------------------------------

double CGLStock::TrialWalk(float fromX, float fromZ, float toX, float toZ, float clearance, int closedFlag, int kind,
                           const CString& name1, const CString& group1, const CString& name2, const CString& group2) {
    // The action is a local that serves only to plan and measure a route; it is gone when the
    // method returns. The kinds used below are 1 start to entrance, 2 entrance to target, 3 start
    // to exit, 4 exit to target and 5 exit to entrance.
    CGotoAction walk;
    walk.SetRouteKind(kind);
    // Kind and names are set before PlanPath so that the planning can take them into account.
    // Slots 0 and 1 hold the first stock and group, slots 2 and 3 the second.
    walk.SetRouteName(0, name1);
    walk.SetRouteName(1, group1);
    walk.SetRouteName(2, name2);
    walk.SetRouteName(3, group2);
    // No route is reported as -1.0, which no real length can be; callers must test for a negative
    // value before adding lengths, or a blocked route would look like a short one.
    if (!walk.PlanPath(GetFloorPlanner(m_pDocument, GetFloor()), 0, fromX, fromZ, toX, toZ, clearance, closedFlag))
        return -1.0;
    return walk.GetRouteLength(fromX, fromZ);
}

CGLElement* CGLStock::ChooseEntrancePoint(CString group, float startX, float startZ, float targetX, float targetZ,
                                          float clearance, int closedFlag, float* outX, float* outZ) {
    CObList points{10};
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetGroupName() == group) rack->GetInputPoints(points);
    });
    if (points.IsEmpty()) return nullptr;
    float x = 0, y = 0, z = 0;
    // A single point is returned without planning a walk, which saves the work but also means that
    // a result does not prove the point can be reached.
    if (points.GetCount() == 1) {
        auto* only = static_cast<CGLElement*>(points.GetHead());
        only->GetCenterPosition(&x, &y, &z);
        *outX = x, *outZ = z;
        return only;
    }
    CGLElement* best = nullptr;
    double bestLength = 0.0;
    for (CObject* o : points) {
        auto* point = static_cast<CGLElement*>(o);
        point->GetCenterPosition(&x, &y, &z);
        const double in = TrialWalk(startX, startZ, x, z, clearance, closedFlag, 1, GetName(), group, "", "");
        if (in < 0.0) continue;
        const double on = TrialWalk(x, z, targetX, targetZ, clearance, closedFlag, 2, "", "", GetName(), group);
        if (on < 0.0) continue;
        // The whole way counts, not the nearest point: 12 in and 8 on make 20 and beat 5 in and 18
        // on, which make 23. Testing best first is needed because bestLength starts at 0, and on a
        // tie the earlier point stays.
        if (!best || in + on < bestLength) best = point, bestLength = in + on;
    }
    // Null here means that points exist but none had both legs walkable. The output position is
    // left untouched then.
    if (!best) return nullptr;
    best->GetCenterPosition(&x, &y, &z);
    *outX = x, *outZ = z;
    return best;
}

CGLElement* CGLStock::ChooseExitPoint(CString group, float startX, float startZ, float targetX, float targetZ,
                                      float clearance, int closedFlag, float* outX, float* outZ) {
    CObList points{10};
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetGroupName() == group) rack->GetOutputPoints(points);
    });
    if (points.IsEmpty()) return nullptr;
    float x = 0, y = 0, z = 0;
    CGLElement* best = nullptr;
    if (points.GetCount() == 1) {
        best = static_cast<CGLElement*>(points.GetHead());
    } else {
        double bestLength = 0.0;
        for (CObject* o : points) {
            auto* point = static_cast<CGLElement*>(o);
            // The trial walks use the exit position of the point, where the entrance choice uses
            // the centre.
            point->GetExitPosition(&x, &y, &z);
            const double out = TrialWalk(startX, startZ, x, z, clearance, closedFlag, 3, GetName(), group, "", "");
            if (out < 0.0) continue;
            const double on = TrialWalk(x, z, targetX, targetZ, clearance, closedFlag, 4, GetName(), group, "", "");
            if (on < 0.0) continue;
            if (!best || out + on < bestLength) best = point, bestLength = out + on;
        }
    }
    if (!best) return nullptr;
    best->GetCenterPosition(&x, &y, &z);
    *outX = x, *outZ = z;
    return best;
}

bool CGLStock::ChooseBestPair(CObList& exits, CObList& entrances, const CString exitPair[2],
                              const CString entrancePair[2], float startX, float startZ, float targetX, float targetZ,
                              float clearance, int closedFlag, CGLElement** exit, CGLElement** entrance) {
    if (exits.IsEmpty() || entrances.IsEmpty()) return false;
    // With one exit and one entrance there is nothing to compare, so the pair is returned without
    // checking that it can be walked.
    if (exits.GetCount() == 1 && entrances.GetCount() == 1) {
        *exit = static_cast<CGLElement*>(exits.GetHead());
        *entrance = static_cast<CGLElement*>(entrances.GetHead());
        return true;
    }
    bool any = false;
    double bestLength = 0.0;
    float ex = 0, ey = 0, ez = 0, cx = 0, cy = 0, cz = 0;
    for (CObject* eo : exits) {
        auto* exitPoint = static_cast<CGLElement*>(eo);
        exitPoint->GetExitPosition(&ex, &ey, &ez);
        // Each pair may need three planned walks, so 4 exits and 3 entrances can cost 36
        // plannings. Leaving at the first blocked leg spares the remaining ones.
        for (CObject* io : entrances) {
            auto* entrancePoint = static_cast<CGLElement*>(io);
            entrancePoint->GetCenterPosition(&cx, &cy, &cz);
            const double a = TrialWalk(startX, startZ, ex, ez, clearance, closedFlag, 3, exitPair[0], exitPair[1], "", "");
            if (a < 0.0) continue;
            const double b = TrialWalk(ex, ez, cx, cz, clearance, closedFlag, 5, exitPair[0], exitPair[1],
                                       entrancePair[0], entrancePair[1]);
            if (b < 0.0) continue;
            const double c = TrialWalk(cx, cz, targetX, targetZ, clearance, closedFlag, 2, entrancePair[0],
                                       entrancePair[1], entrancePair[0], entrancePair[1]);
            if (c < 0.0) continue;
            // Start to exit, exit to entrance and entrance to target are added: 10 + 30 + 5 is 45
            // and loses to 20 + 12 + 8, which is 40. The two outputs are set together, so they
            // always belong to the same pair.
            if (!any || a + b + c < bestLength) {
                any = true;
                bestLength = a + b + c;
                *exit = exitPoint, *entrance = entrancePoint;
            }
        }
    }
    // On false the caller's two pointers keep their earlier values.
    return any;
}

CGLElement* CGLStock::ChooseExitTowards(CString otherName, CString group, float startX, float startZ, float targetX,
                                        float targetZ, float clearance, int closedFlag, float* outX, float* outZ,
                                        CObList* entrances, CGLElement** entrance) {
    CObList exits{10};
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetGroupName() == group) rack->GetOutputPoints(exits);
    });
    const CString exitPair[2] = {GetName(), group};
    // The other side is described by the name passed in and by the group of its first entrance;
    // this is done before the null test below, which GroupOfPointRack allows for.
    const CString entrancePair[2] = {otherName, GroupOfPointRack(entrances)};
    CGLElement* exit = nullptr;
    CGLElement* chosenEntrance = nullptr;
    // The null test must stay on the left, since the list is dereferenced in the call on the
    // right.
    if (!entrances || !ChooseBestPair(exits, *entrances, exitPair, entrancePair, startX, startZ, targetX, targetZ,
                                      clearance, closedFlag, &exit, &chosenEntrance))
        return nullptr;
    float x = 0, y = 0, z = 0;
    exit->GetExitPosition(&x, &y, &z);
    *outX = x, *outZ = z;
    // Exit and entrance were chosen as a pair, so a caller that goes on to the other stock should
    // use this entrance and not choose again. It may pass null if it does not need it.
    if (entrance) *entrance = chosenEntrance;
    return exit;
}

CGLElement* CGLStock::ChooseEntranceFrom(CString otherName, CString group, float startX, float startZ, float targetX,
                                         float targetZ, float clearance, int closedFlag, float* outX, float* outZ,
                                         CObList* exits, CGLElement** exit) {
    CObList entrances{10};
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetGroupName() == group) rack->GetInputPoints(entrances);
    });
    // Mirror of ChooseExitTowards: here the exits belong to the other stock and this stock
    // supplies the entrances. The trial walks still run on this stock's floor.
    const CString exitPair[2] = {otherName, GroupOfPointRack(exits)};
    const CString entrancePair[2] = {GetName(), group};
    CGLElement* chosenExit = nullptr;
    CGLElement* entrance = nullptr;
    if (!exits || !ChooseBestPair(*exits, entrances, exitPair, entrancePair, startX, startZ, targetX, targetZ,
                                  clearance, closedFlag, &chosenExit, &entrance))
        return nullptr;
    float x = 0, y = 0, z = 0;
    entrance->GetCenterPosition(&x, &y, &z);
    *outX = x, *outZ = z;
    if (exit) *exit = chosenExit;
    return entrance;
}

// ---- Forwards to the location's rack -------------------------------------------------------------

int CGLStock::PutToLocation(float x, float z, int bank, int bay, float* outX, float* outZ) {
    CGLRack* rack = RackAt(bank, bay);
    // The bay is the last argument of this rack method, unlike its neighbours below. Without a
    // rack the result is 0 and the output position is not written.
    return rack ? rack->GetAisleBayPoint(x, z, outX, outZ, bay) : 0;
}

int CGLStock::GetLocationState(float x, float z, int bank, int bay, float* outX, float* outZ) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetAisleFacePoint(x, z, 1, bay, outX, outZ) : 0;
}

int CGLStock::TakeFromLocation(float x, float z, int bank, int bay, CPtrList* route, float /*limit*/) {
    // The limit parameter is accepted but has no effect; only position and bay reach the rack,
    // which receives the caller's route list directly.
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetCellApproach(x, z, 1, bay, route) : 0;
}

int CGLStock::ApproachCellFace(float x, float z, int bank, int bay, CPtrList* route, float /*limit*/) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetCellApproach2(x, z, 1, bay, route) : 0;
}

int CGLStock::SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetCellWorldPoint(1, bay, level, x, y, z) : 0;
}

int CGLStock::GetCellPoint2(int bank, int bay, int level, float* x, float* y, float* z) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetCellWorldPoint2(1, bay, level, 0, x, y, z) : 0;
}

int CGLStock::GetCellExitPoint(int /*unused1*/, int /*unused2*/, int bank, int bay, float* x, float* z) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetCellFrontPoint(1, bay, x, z) : 0;
}

int CGLStock::GetCellEntrancePoint(int /*unused1*/, int /*unused2*/, int bank, int bay, float* x, float* z) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetCellEntryPoint(1, bay, x, z) : 0;
}

int CGLStock::GetCellLoadCount(int bank, int bay, int level, int flag, int* count) {
    CGLRack* rack = RackAt(bank, bay);
    // Without a rack, count keeps its old value, so rely on the return value; GetCellQuantity
    // clears its count first.
    if (!rack) return 0;
    *count = rack->CountItems(bay, level, flag);
    return *count;
}

int CGLStock::GetCellQuantity(int bank, int bay, int level, CString code, int* count) {
    *count = 0;
    // The count was cleared before the lookup, so a missing rack gives 0 both in the output and as
    // the result.
    if (CGLRack* rack = RackAt(bank, bay)) rack->FindProductInCell(bay, level, code, count);
    return *count;
}

int CGLStock::FindCellHolding(const CString& item, int count, int* bank, int* bay, int* level) {
    // A count of 0 or less is raised to 1, as otherwise a cell holding nothing would satisfy the
    // request.
    const int needed = count < 1 ? 1 : count;
    int found = 0;
    ForEachRack([&](CGLRack* rack) {
        const int first = rack->GetStartBayNumber(), end = first + rack->GetBayCount();
        // The found flag stands in both loop conditions and also stops the racks visited later,
        // since the visitor itself cannot end the walk. Here all levels of one bay are tried
        // before the next bay.
        for (int b = first; !found && b < end; ++b)
            for (int l = 1; !found && l <= rack->GetLevelCount(); ++l) {
                int held = 0;
                rack->FindProductInCell(b, l, item, &held);
                // One cell must hold the whole amount: for 5 needed, two cells with 3 and 2 are
                // both passed over.
                if (held < needed) continue;
                *bank = rack->GetBank();
                *bay = b;
                *level = l;
                found = 1;
            }
    });
    return found;
}

CGLElement* CGLStock::PickLoadAt(int bank, int bay, int level, CString item, CString unit, CString ticket,
                                 int quantity, int* taken) {
    *taken = 0;
    CGLRack* rack = RackAt(bank, bay);
    // The taken amount was set to 0 first, so a null result for a missing rack comes with a valid
    // count.
    return rack ? rack->TakeProductFromCell(bay, level, item, unit, ticket, quantity, taken) : nullptr;
}

void CGLStock::LightOn(int bank, int bay, int level, float r, float g, float b) {
    // A location without a rack is ignored silently, here and in LightOff, so callers need no
    // check of their own.
    if (CGLRack* rack = RackAt(bank, bay)) rack->SetCellColor(1, bay, level, r, g, b);
}

void CGLStock::LightOff(int bank, int bay, int level) {
    if (CGLRack* rack = RackAt(bank, bay)) rack->RestoreCellColor(1, bay, level);
}

int CGLStock::UpdateCellTexts(int bank, int bay, int level, const CStringList& texts, int* count, CString text) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->UpdateCellTexts(bay, level, texts, count, text) : 0;
}

void CGLStock::SetRackValue(int value) {
    ForEachRack([value](CGLRack* rack) { rack->SetRackValue(value); });
}

void CGLStock::ListRacks(CString text, CStringList& out, int mode) {
    // Each rack appends to the same list in turn, and the working area is handed over because it
    // belongs to the stock.
    ForEachRack([&](CGLRack* rack) { rack->WriteLocationMaster(text, m_strWorkingArea, out, mode); });
}
