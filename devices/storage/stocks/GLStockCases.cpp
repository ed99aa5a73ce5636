// Case picking from the stock: choosing whole or partial cases of an item near a location, taking
// them out of their carriers, recording the surplus of a case pick and taking a quantity out of
// the chosen cases; the working-area count of the racks.
#include <algorithm>

#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"

namespace {
// Compared with the mode argument below: a match switches a pick from CGLPalletOfBara loads to
// complete CGLOricon loads.
constexpr const char* kFullCaseOnly = "FULL_CASE_ONLY";

int QuantityOf(CGLElement* load, const CString& item) { return load->SumChildProducts(item, CString()); }

// The cast screens out other load types before anything is asked of them, so a true answer also
// proves that the object is a CGLOricon. The static casts in the callers rely on that.
bool IsFullOriconWith(CObject* o, const CString& item) {
    auto* oricon = DynamicDownCast<CGLOricon>(o);
    return oricon && oricon->IsOuterPackComplete() && QuantityOf(oricon, item) > 0;
}

// The first full folding container of the list holding the item, taken out of it; null when none.
CGLElement* TakeFirstFullOricon(const CString& item, CObList* candidates) {
    for (POSITION pos = candidates->GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the current entry is kept for RemoveAt. The
        // walk ends right after the removal and never steps through the changed list.
        POSITION here = pos;
        CObject* o = candidates->GetNext(pos);
        if (!IsFullOriconWith(o, item)) continue;
        candidates->RemoveAt(here);
        return static_cast<CGLElement*>(o);
    }
    return nullptr;
}
} // namespace

// Picks the CGLPalletOfBara with the smallest holding above zero and takes it off the candidate
// list, leaving its carrier untouched. With holdings of 12, 0, 5 and 5 the first 5 wins, because
// an equal quantity does not replace an earlier choice.
CGLElement* CGLStock::ChooseBestCase(CString item, CObList* candidates) {
    POSITION best = nullptr;
    int bestQuantity = 0;
    for (POSITION pos = candidates->GetHeadPosition(); pos;) {
        POSITION here = pos;
        auto* bara = DynamicDownCast<CGLPalletOfBara>(candidates->GetNext(pos));
        if (!bara) continue;
        const int held = QuantityOf(bara, item);
        // The test on best must come first: bestQuantity starts at 0, and no positive holding is
        // below that.
        if (held > 0 && (!best || held < bestQuantity)) {
            best = here;
            bestQuantity = held;
        }
    }
    if (!best) return nullptr;
    auto* chosen = static_cast<CGLElement*>(candidates->GetAt(best));
    candidates->RemoveAt(best);
    return chosen;
}

// Chooses among complete containers holding the item by how little stands on their carrier. With
// carriers of 4, 2 and 2 loads the first of the twos is taken; null means that no candidate
// qualified.
CGLElement* CGLStock::ChooseBestOricon(CString item, CObList* candidates) {
    POSITION best = nullptr;
    int fewest = 0;
    for (POSITION pos = candidates->GetHeadPosition(); pos;) {
        POSITION here = pos;
        CObject* o = candidates->GetNext(pos);
        if (!IsFullOriconWith(o, item)) continue;
        CGLElement* carrier = static_cast<CGLElement*>(o)->GetParent();
        // A container whose parent is a rack ends the search at once, even if an earlier candidate
        // had a carrier with fewer loads.
        if (DynamicDownCast<CGLRack>(carrier)) {
            best = here;
            break;
        }
        // No carrier counts as zero loads, so such a container beats those on a loaded carrier.
        const int loads = carrier ? carrier->GetLoadCount() : 0;
        if (!best || loads < fewest) {
            best = here;
            fewest = loads;
        }
    }
    if (!best) return nullptr;
    auto* chosen = static_cast<CGLElement*>(candidates->GetAt(best));
    candidates->RemoveAt(best);
    return chosen;
}

CGLElement* CGLStock::TakeCaseFromLocation(int bank, int bay, int level, CString item, int quantity) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->TakeLoadByProduct(bay, level, item, quantity) : nullptr;
}

// Chooses a load without detaching it from its carrier; PickCases does that itself. The candidate
// source and the chooser go together: other modes use near candidates and the smallest pallet, the
// full-case mode with a positive depth uses near candidates and ChooseBestOricon, and without
// depth it takes the first complete container collected.
CGLElement* CGLStock::PickOneCase(int bank, int bay, int level, CString mode, CString caseCode, CString containerCode,
                                  int depth, CString item, int /*unused*/, int* outBank, int* outBay, int* outLevel) {
    CObList candidates{10};
    CGLElement* chosen = nullptr;
    if (mode != kFullCaseOnly || depth > 0) {
        CollectNearCandidates(bank, bay, level, depth, caseCode, containerCode, &candidates);
        chosen = mode != kFullCaseOnly ? ChooseBestCase(item, &candidates) : ChooseBestOricon(item, &candidates);
    } else {
        CollectCandidates(bank, bay, level, 0, caseCode, &candidates);
        chosen = TakeFirstFullOricon(item, &candidates);
    }
    // The outputs are written only through this call, so callers set them beforehand in case
    // nothing is chosen.
    if (chosen) chosen->QueryViaParent(outBank, outBay, outLevel);
    return chosen;
}

int CGLStock::FindProductLocation(CString pickingType, CString containerCode, int depth, CString productCode,
                                  int /*count*/, int* bank, int* bay, int* level) {
    int b = 0, y = 0, l = 0;
    if (!PickOneCase(0, 0, 0, pickingType, CString(), containerCode, depth, productCode, 0, &b, &y, &l)) return 0;
    // All zeros stand for no location, so a load found without one counts as not found, and the
    // caller's outputs stay unchanged.
    if (b == 0 && y == 0 && l == 0) return 0;
    *bank = b, *bay = y, *level = l;
    return 1;
}

// Gathers cases until their sum reaches the quantity, without detaching them. For 25 pieces and
// cases of 10 the sum runs 10, 20, 30 and three cases are listed. Running out of candidates early
// still returns 1 if the list holds anything, so the caller has to check the amount itself.
int CGLStock::CollectCasesForPicking(int bank, int bay, int level, CString mode, CString caseCode,
                                     CString containerCode, int depth, CString item, int quantity, int* outBank,
                                     int* outBay, int* outLevel, CObList* result) {
    const bool fullByList = mode == kFullCaseOnly && depth <= 0;
    CObList candidates{10};
    auto collect = [&](int b, int y, int l) {
        candidates.RemoveAll();
        if (fullByList) CollectCandidates(b, y, l, 0, caseCode, &candidates);
        else CollectNearCandidates(b, y, l, depth, caseCode, containerCode, &candidates);
    };
    auto choose = [&]() -> CGLElement* {
        if (fullByList) return TakeFirstFullOricon(item, &candidates);
        return mode != kFullCaseOnly ? ChooseBestCase(item, &candidates) : ChooseBestOricon(item, &candidates);
    };
    // A request for 0, 0, 0 names no cell; the first case chosen then fixes the cell for the rest.
    const bool sameCell = bank == 0 && bay == 0 && level == 0;
    collect(bank, bay, level);
    int sum = 0;
    int firstBank = 0, firstBay = 0, firstLevel = 0;
    CGLElement* first = nullptr;
    while (sum < quantity) {
        CGLElement* chosen = choose();
        if (!chosen) break;
        if (!first) {
            first = chosen;
            chosen->QueryViaParent(&firstBank, &firstBay, &firstLevel);
            *outBank = firstBank;
            *outBay = firstBay;
            *outLevel = firstLevel;
            // The near candidates are collected again around the first case's cell. That new list
            // can contain the first case, which must come off it or it would be counted twice.
            if (sameCell && !fullByList) {
                collect(firstBank, firstBay, firstLevel);
                candidates.RemoveValue(first);
            }
        } else if (sameCell && fullByList) {
            int b = 0, y = 0, l = 0;
            chosen->QueryViaParent(&b, &y, &l);
            // A container from another cell is skipped. The chooser has already taken it off the
            // candidates, so the loop still moves towards its end.
            if (b != firstBank || y != firstBay || l != firstLevel) continue;
        }
        result->AddTail(chosen);
        sum += QuantityOf(chosen, item);
    }
    return result->IsEmpty() ? 0 : 1;
}

// Detaches whole cases until the quantity is covered, then reports what the last one brought in
// excess. For 25 pieces and cases of 10, count is 3, total is 30 and the recorder receives a
// surplus of 5 with a last case of 10.
void CGLStock::PickCases(int bank, int bay, int level, CObList* result, int /*unused1*/, CString mode, int depth,
                         CString containerCode, CString item, int /*unused2*/, int quantity, int* count, int* total,
                         const SurplusRecorder& recorder) {
    *count = 0;
    *total = 0;
    CGLElement* last = nullptr;
    CGLElement* lastCarrier = nullptr;
    while (*total < quantity) {
        int b = 0, y = 0, l = 0;
        CGLElement* chosen = PickOneCase(bank, bay, level, mode, CString(), containerCode, depth, item, 0, &b, &y, &l);
        if (!chosen) break;
        *total += QuantityOf(chosen, item);
        ++*count;
        // The carrier is read before the case is detached, because its barcode is needed for the
        // surplus record. Detaching matters for the loop too: PickOneCase collects its candidates
        // afresh on each pass.
        lastCarrier = chosen->GetParent();
        if (lastCarrier) lastCarrier->RemoveReference(chosen);
        result->AddTail(chosen);
        last = chosen;
    }
    const bool caseMode = mode == "HASUU_CASE" || mode == "HASUU_CASE_WITH_RETURN" || mode == kFullCaseOnly;
    // An exact or short pick leaves no surplus, and modes other than the three above are not
    // recorded.
    if (!last || *total <= quantity || !caseMode || !recorder) return;
    const CString name = GetName();
    // The label starts with the last two characters of the stock name: a name ending in 07 with
    // bank 3, bay 12, level 1 gives 07-03-12-01.
    const CString tail = name.GetLength() > 2 ? name.Right(2) : name;
    CString location;
    location.Format("%s-%02d-%02d-%02d", tail.c_str(), bank, bay, level);
    recorder(name, location, lastCarrier ? lastCarrier->GetBarcode() : CString(), item, QuantityOf(last, item),
             *total - quantity);
}

// Gathers the quantity into a single carton returned through load. When no case is found, load
// stays null and total stays 0.
void CGLStock::TakeProductQuantity(int bank, int bay, int level, CGLElement** load, CString mode, int depth,
                                   CString containerCode, CString item, int /*unused*/, int quantity, int* zero,
                                   int* total) {
    *load = nullptr;
    *zero = 0;
    *total = 0;
    CObList cases{10};
    int b = 0, y = 0, l = 0;
    if (!CollectCasesForPicking(bank, bay, level, mode, CString(), containerCode, depth, item, quantity, &b, &y, &l,
                                &cases))
        return;
    CGLBoxOfCarton* result = nullptr;
    int remaining = quantity;
    for (CObject* o : cases) {
        if (remaining <= 0) break;
        auto* caseLoad = static_cast<CGLElement*>(o);
        // The request is capped by what the case holds: 25 pieces from cases of 10 are asked for
        // as 10, 10 and 5.
        const int want = std::min(remaining, QuantityOf(caseLoad, item));
        int taken = 0;
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(caseLoad->GetProductQuantity(item, CString(), want, taken));
        if (!carton) continue;
        // The first carton becomes the result. Later ones only hand over their quantity and are
        // then disposed of, through the document when there is one.
        if (!result) {
            result = carton;
            *load = carton;
        } else {
            result->AddQuantity(taken);
            if (m_pDocument) m_pDocument->ScheduleDeletion(carton);
            else delete carton;
        }
        *total += taken;
        remaining -= taken;
    }
}
