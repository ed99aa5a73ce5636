/*
 * Picks one product at a section by moving cases from its child list, or from the pallets standing
 * on it, to the output list. PickBySyouhinCode zeroes the counts, keeps the source's child list in
 * m_pSourceList for the helpers, and then branches to a search for full cases or one for pieces.
 * The pallet searches go through PalletOf, which hides the two pallet classes, and choose a pallet
 * before they take from it. A pick that finds no more stock just ends, so the picked counts can be
 * lower than those asked for.
 */
#include "logic/picking/CaseSplitPicker.h"


#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "logic/picking/PickingReturnInfo.h"

namespace {

// The pieces of the product in a case.
int SyouhinQuantity(CGLOricon* load, const CString& code) {
    // CountProduct reports through its second argument, so the count starts from a defined 0.
    int n = 0;
    load->CountProduct(code, n);
    return n;
}

// A full case holding the product.
bool IsFullCaseOf(CGLOricon* load, const CString& code) {
    return SyouhinQuantity(load, code) > 0 && load->IsOuterPackComplete();
}

// The pallet operations the rules ask of either kind of pallet (a pallet leaves a place holder
// where a case was taken, a pallet of loose goods does not).
struct PalletOf {
    // At most one of the two pointers is set. When both are null the object is no pallet, and the
    // operations below must not be called, as they would go through a null bara; callers test the
    // bool first.
    CGLPallet* pallet = nullptr;
    CGLPalletOfBara* bara = nullptr;

    explicit PalletOf(CObject* o)
        : pallet(DynamicDownCast<CGLPallet>(o)), bara(pallet ? nullptr : DynamicDownCast<CGLPalletOfBara>(o)) {}
    explicit operator bool() const { return pallet || bara; }
    CGLElement* Element() const { return pallet ? static_cast<CGLElement*>(pallet) : bara; }

    int CountFullCases(const CString& code) const {
        return pallet ? pallet->CountReadyOriconsWithProduct(code) : bara->CountChildLoads(code);
    }
    void TakeFullCases(CObList* out, const CString& code, int n, int& cases, int& pieces) const {
        if (pallet) pallet->TakeOriconsWithProduct(out, code, n, cases, pieces);
        else bara->TakeOriconsWithProduct(out, code, n, cases, pieces);
    }
    POSITION FindCaseWithFewestPieces(const CString& code, int& count) const {
        return pallet ? pallet->FindOriconWithLeastProduct(code, count) : bara->FindOriconWithLeastProduct(code, count);
    }
    // The two classes remove by different keys: bara takes the list position itself, while
    // CGLPallet wants an index. The walk turns one into the other, so the third child gives index
    // 2; a position not in the list gives null.
    CGLElement* TakeCaseAt(POSITION position) const {
        if (bara) return bara->RemoveLoadAt(position);
        int index = 0;
        for (POSITION pos = pallet->GetChildList()->GetHeadPosition(); pos; ++index) {
            if (pos == position) return pallet->RemoveLoadAt(index);
            pallet->GetChildList()->GetNext(pos);
        }
        return nullptr;
    }
    CGLElement* SplitPiecesToCarton(POSITION position, const CString& code, int n) const {
        int taken = 0;
        return pallet ? pallet->TakeFromOriconAt(position, code, n, taken)
                      : bara->TakeFromOriconAt(position, code, n, taken);
    }
};

}  // namespace

void CCaseSplitPicker::Init(CKorvexDoc* document, CGLInstructionListMan* worker) {
    m_pDocument = document;
    m_pWorker = worker;
}

// The element is read before its node is removed, because the position is no longer usable
// afterwards. The position must belong to this device's child list.
CGLElement* CCaseSplitPicker::TakeAt(CGLElement* device, POSITION position) {
    CObList* list = device->GetChildList();
    auto* element = static_cast<CGLElement*>(list->GetAt(position));
    list->RemoveAt(position);
    return element;
}

void CCaseSplitPicker::PickBySyouhinCode(CObList* output, CGLElement* source, const CString& pickingType,
                                         int fromChildLevel, const CString& /*fromPalletID*/,
                                         const CString& syouhinCode, int outerCount, int baraCount,
                                         int& pickedOuterCount, int& pickedBaraCount,
                                         CPickingReturnInfo& returnInfo) {
    // Zeroed ahead of the guard, so that a refused source or an unknown type also reports nothing
    // taken.
    pickedOuterCount = pickedBaraCount = 0;
    m_pSourceList = source ? source->GetChildList() : nullptr;
    if (!output || !DynamicDownCast<CGLIOSection2>(source)) return;
    const bool palletLevel = fromChildLevel >= 1;
    if (pickingType == "FULL_CASE_ONLY") {
        // Here outerCount is the limit and baraCount is ignored; pickedBaraCount still receives
        // the pieces inside the cases taken. The piece types below work the other way round and
        // leave pickedOuterCount at 0.
        if (palletLevel) TakeFullCasesFromPallets(output, syouhinCode, outerCount, pickedOuterCount, pickedBaraCount);
        else TakeFullCases(output, syouhinCode, outerCount, pickedOuterCount, pickedBaraCount);
    } else if (pickingType == "HASUU_CASE" || pickingType == "HASUU_CASE_WITH_RETURN" ||
               (pickingType == "BARA_INTO_CASE" && palletLevel)) {
        PickPieces(output, source, pickingType, palletLevel, syouhinCode, baraCount, pickedBaraCount, returnInfo);
    }
}

void CCaseSplitPicker::TakeFullCases(CObList* output, const CString& code, int outerCount, int& pickedOuter,
                                     int& pickedBara) {
    int cases = 0, pieces = 0;
    for (POSITION pos = m_pSourceList->GetHeadPosition(); pos && outerCount > 0;) {
        // GetNext moves pos on before the node is removed, so the walk can go on after RemoveAt.
        const POSITION at = pos;
        auto* load = DynamicDownCast<CGLOricon>(m_pSourceList->GetNext(pos));
        if (!load || !IsFullCaseOf(load, code)) continue;
        const int quantity = SyouhinQuantity(load, code);
        m_pSourceList->RemoveAt(at);
        output->AddTail(load);
        --outerCount;
        ++cases;
        pieces += quantity;
    }
    pickedOuter += cases;
    pickedBara += pieces;
}

CGLElement* CCaseSplitPicker::FindPalletWithFewestFullCases(const CString& code) {
    CGLElement* best = nullptr;
    int fewest = 0;
    for (CObject* o : *m_pSourceList) {
        const PalletOf pallet(o);
        if (!pallet) continue;
        const int n = pallet.CountFullCases(code);
        // Pallets with no full case are passed over, as their 0 would otherwise beat every real
        // count. With counts 0, 3 and 1 the third pallet wins.
        if (n > 0 && (!best || n < fewest)) best = pallet.Element(), fewest = n;
    }
    return best;
}

// With pallets of 5 and 2 full cases and 4 wanted, the first round takes 2 from the smaller one
// and the second round 2 of the 5. The pallet is searched anew each round because the counts have
// changed.
void CCaseSplitPicker::TakeFullCasesFromPallets(CObList* output, const CString& code, int outerCount,
                                                int& pickedOuter, int& pickedBara) {
    // Each round empties a pallet of its full cases or reaches the count; a round that takes no
    // case (or a count already reached) ends the pick.
    while (pickedOuter < outerCount) {
        CGLElement* found = FindPalletWithFewestFullCases(code);
        if (!found) return;
        int cases = 0, pieces = 0;
        PalletOf(found).TakeFullCases(output, code, outerCount - pickedOuter, cases, pieces);
        pickedOuter += cases;
        pickedBara += pieces;
        if (cases <= 0) return;
    }
}

// With 10 wanted and cases of 4 and 8, the 4 go first and leave a need of 6. The case of 8 then
// ends the pick with 8 held and 2 over in the return record. The picked count is 12, since it
// counts the whole case and not just the wanted pieces.
void CCaseSplitPicker::PickPieces(CObList* output, CGLElement* source, const CString& pickingType,
                                  bool palletLevel, const CString& code, int baraCount, int& pickedBara,
                                  CPickingReturnInfo& returnInfo) {
    int need = baraCount;
    while (need > 0) {
        int got = 0;
        CString barcode;
        CGLElement* taken = TakeCaseForPieces(pickingType, palletLevel, code, need, got, barcode);
        if (!taken) return;
        pickedBara += got;
        output->AddTail(taken);
        if (got > need) {
            // The barcode is empty for a case that stood on the section itself, as only the pallet
            // search fills it.
            returnInfo.SetValues(source->GetName(), "", barcode, code, got, got - need);
            return;
        }
        if (got == need) return;
        need -= got;
    }
}

CGLElement* CCaseSplitPicker::TakeCaseWithFewestPieces(const CString& code, int& got) {
    got = 0;
    POSITION best = nullptr;
    for (POSITION pos = m_pSourceList->GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* load = DynamicDownCast<CGLOricon>(m_pSourceList->GetNext(pos));
        if (!load) continue;
        const int quantity = SyouhinQuantity(load, code);
        // got doubles as the smallest quantity so far, and best tells whether it holds one yet.
        // The node is removed only after the whole scan, which leaves the list unchanged while it
        // is walked.
        if (quantity > 0 && (!best || quantity < got)) best = at, got = quantity;
    }
    if (!best) return nullptr;
    auto* load = static_cast<CGLElement*>(m_pSourceList->GetAt(best));
    m_pSourceList->RemoveAt(best);
    return load;
}

// Compares the smallest case of each pallet and takes the smallest of those. The need plays no
// part in that choice; it only decides whether the chosen case is taken whole or split.
CGLElement* CCaseSplitPicker::TakeCaseForPieces(const CString& pickingType, bool palletLevel, const CString& code,
                                                int need, int& got, CString& barcode) {
    got = 0;
    barcode = "";
    if (!palletLevel) return TakeCaseWithFewestPieces(code, got);
    CGLElement* winner = nullptr;
    POSITION winnerCase = nullptr;
    for (CObject* o : *m_pSourceList) {
        const PalletOf pallet(o);
        if (!pallet) continue;
        int count = 0;
        const POSITION at = pallet.FindCaseWithFewestPieces(code, count);
        if (at && (!winner || count < got)) winner = pallet.Element(), winnerCase = at, got = count;
    }
    if (!winner) return nullptr;
    const PalletOf pallet(winner);
    barcode = winner->GetBarcode();
    // A case that fits the need is taken whole even for "BARA_INTO_CASE". With 6 wanted, a case of
    // 5 leaves the pallet as it is, while a case of 8 goes on to the split below.
    if (pickingType != "BARA_INTO_CASE" || got <= need) return pallet.TakeCaseAt(winnerCase);
    // From here on exactly the need is delivered, so PickPieces sees got equal to need, writes no
    // return record and stops. On a null result it returns before adding got to the picked count.
    got = need;
    if (!m_pDocument) return nullptr;  // no new case could take the pieces: nothing is split off
    auto* splitCase = static_cast<CGLElement*>(winner->GetChildList()->GetAt(winnerCase));
    CGLElement* carton = pallet.SplitPiecesToCarton(winnerCase, code, need);
    if (!carton) return nullptr;
    return NewCaseForCarton(splitCase, carton);
}

// The output gets a case and not a bare carton, so the carton is loaded into a new one that copies
// the look of the case it was split from.
CGLElement* CCaseSplitPicker::NewCaseForCarton(CGLElement* splitCase, CGLElement* carton) {
    CGLElement* newCase = m_pDocument ? m_pDocument->CreateOricon() : nullptr;
    if (!newCase) return nullptr;
    newCase->SetLength(splitCase->GetLength());
    newCase->SetWidth(splitCase->GetWidth());
    newCase->SetHeight(splitCase->GetHeight());
    newCase->SetColor1(splitCase->GetColor1Red(), splitCase->GetColor1Green(), splitCase->GetColor1Blue());
    newCase->AcceptLoad(carton);
    return newCase;
}
