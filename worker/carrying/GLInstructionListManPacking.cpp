// The worker's packing of picked goods: whole cases into new cases, loose pieces into one-piece
// cartons, put into a container it carries; the products of delivery records taken out of its
// loads by case and by piece; and the loads stored into a stock cell.
#include <cstdio>
#include <functional>
#include <vector>

#include "core/CollectionRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/PendingPickLists.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/picking/PickingResultInfo.h"
#include "wms/DeliveryInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Turns picked cartons into barcoded cases and single pieces inside a container the worker
// carries, and takes them out again by the same barcodes for delivery. Packing names a numbered
// case with the prefix, "S" and a number, and a numbered piece with the prefix, "B" and a number;
// the delivery side builds the same names to find the goods, so the two must change together. The
// amounts really taken travel back through out parameters into new delivery infos. The last step
// puts loads into one stock cell, emptying pallets first in the loose-goods modes.
constexpr UINT kStrNoCaseSource = 451;  // "没有指定生成货箱时的有效的参照设备。"

const StringTableEntry kPackingStrings[] = {
    {kStrNoCaseSource, nullptr, "没有指定生成货箱时的有效的参照设备。"},
};
// The registrar does its work while static objects are built, so no code here calls it. The 1 is
// the number of rows in the table and has to grow with it.
const StringTableRegistrar kRegisterPackingStrings(kPackingStrings, 1);

// Joins the parts without separator or padding: prefix "A7", kind "S" and number 3 give "A7S3".
CString Numbered(const CString& prefix, const char* kind, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", kind, number);
    return prefix + text;
}

bool MatchesAny(CGLElement* load, const CString& name) {
    return name.IsEmpty() || name == "UNKNOWN" || load->GetBarcode() == name;
}

// The first child of the container with that barcode; null when none.
CGLElement* ChildWithBarcode(CGLElement* container, const CString& barcode) {
    // The first list is searched to its end before the second, so with a duplicate barcode the
    // child in the first list wins. The child stays linked; a caller that wants it out has to
    // unlink it.
    for (CObList* list : {container->GetChildList(), container->GetChildList2()})
        for (CObject* o : *list) {
            auto* child = static_cast<CGLElement*>(o);
            if (!child->IsPlaceholder() && child->GetBarcode() == barcode) return child;
        }
    return nullptr;
}

// The kubun texts and the sorting code of the carton go to the load.
void CopyCartonTexts(CGLElement* carton, CGLElement* load) {
    for (int k = 1; k <= 3; ++k) load->SetKubunText(k, carton->GetKubunText(k));
    load->SetShiwakeCode(carton->GetShiwakeCode());
}

// Takes the load off the list it lies in; the hand is not a list.
bool TakeOffList(CObList* list, CGLElement* load) {
    // Drops only the entry in the list: the load stays alive and keeps its parent link. False
    // means that the load was not in this list and nothing changed, which lets callers try a
    // second list.
    if (POSITION at = list->Find(load)) {
        list->RemoveAt(at);
        return true;
    }
    return false;
}

}  // namespace

// Finds the container on the worker, then finds or creates the receiver the mode asks for inside
// it, then uses one carton for each record with a positive quantity. Returns 0 without a
// container, a receiver or a source for a needed case, otherwise 1, even if the cartons ran out
// before the records. A 0 from the record loop does not undo the records packed before it. Used
// cartons leave the caller's list; the records are only read.
int CGLInstructionListMan::PackPickedCartons(CObList& cartons, CObList& records, int level, const CString& name,
                                             const CString& mode, const CString& itemName) {
    auto* batch = DynamicDownCast<CStringArrayObject>(m_parameters.GetObject(m_strBFRecordVar));
    const int recordCount = m_nRecordCount;
    CString workMode;
    if (recordCount >= 1 && batch && m_nPickingColumnMap[4] >= 0 && m_nPickingColumnMap[4] < batch->m_texts.GetSize())
        workMode = batch->m_texts[m_nPickingColumnMap[4]];
    auto markWork = [&](CGLElement* load) {
        if (recordCount >= 1) load->SetWorkMode(workMode);
    };

    // The container: the worker, a load it holds or carries first, or a load inside those.
    CGLElement* container = nullptr;
    // Level 0 or less is the worker itself, 1 a load directly on it, 2 or more a load inside one
    // of those. FindLoadAt is called on the carried load, hence level - 1: level 3 from the worker
    // is level 2 from its load.
    if (level <= 0) {
        container = this;
    } else if (level == 1) {
        // The order is the preference: the hand, then the head of each child list. Loads behind
        // the heads are not tried at this level.
        for (CGLElement* load : {m_pLoad, m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead()),
                                 m_lstChildren2.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren2.GetHead())})
            if (!container && load && MatchesAny(load, name)) container = load;
    } else {
        if (m_pLoad) container = m_pLoad->FindLoadAt(level - 1, name, FALSE, 0);
        for (CObList* list : {&m_lstChildren, &m_lstChildren2})
            for (CObject* o : *list) {
                auto* load = static_cast<CGLElement*>(o);
                if (!container && (DynamicDownCast<CGLPallet>(load) || DynamicDownCast<CGLPalletOfBara>(load)))
                    container = load->FindLoadAt(level - 1, name, FALSE, 0);
            }
    }
    if (!container) return 0;

    // The shortage rows join the container's pending list; a container that keeps none lets them go.
    if (m_pShortageRecords) {
        // The rows change owner here: the pointers are copied to the new list and the old list is
        // emptied before it is destroyed. If the container refuses the new list, both the list and
        // its rows are deleted. Without a container the method has already returned, so the rows
        // then stay with the worker.
        auto* rows = new CObList(10);
        rows->AddTail(*m_pShortageRecords);
        m_pShortageRecords->RemoveAll();
        if (!AddPendingPickRows(container, rows)) DeleteObListAndItems(rows);
        m_pShortageRecords.reset();
    }

    CKorvexDoc* doc = m_pDocument;
    CGLElement* receiver = container;
    bool itemOricon = false;
    if (mode == "BARA_INTO_ORICON" || mode == "ORICON_AND_BARA_INTO_ITEM_ORICON") {
        itemOricon = mode == "ORICON_AND_BARA_INTO_ITEM_ORICON";
        // Tested before the receiver is created, so a call without cartons leaves no empty item
        // oricon in the container and still counts as success.
        if (itemOricon && cartons.IsEmpty()) return 1;
        // A child that already has this barcode is used again, so several calls with one itemName
        // fill the same receiver instead of creating duplicates.
        receiver = ChildWithBarcode(container, itemName);
        if (!receiver && doc) {
            receiver = doc->CreateOricon();
            receiver->SetBarcode(itemName);
            if (itemOricon) markWork(receiver);
            else receiver->SetWorkMode(itemName);
            container->AcceptLoad(receiver);
        }
    } else if (mode == "ORICON_AND_BARA_INTO_PALLET") {
        receiver = ChildWithBarcode(container, itemName);
        if (!receiver && doc) {
            receiver = doc->CreatePallet();
            receiver->SetBarcode(itemName);
            container->AcceptLoad(receiver);
        }
    }
    if (!receiver) return 0;

    // Cases: new oricons for the product-code pick-up, else the case generation device's loads.
    const bool oriconCases = IsKeywordFamily(m_strCommand, {"PICKUP_BY_SYOUHIN_CODE3"});
    // The product-code pick-up never looks up the device. For the others a missing device is
    // reported only when a case is needed, so records of loose pieces alone pack without one.
    CGLElement* caseSource = oriconCases ? nullptr : FindDeviceByName(m_strCaseRefDeviceName);
    auto makeCase = [&]() -> CGLElement* {
        if (oriconCases) return doc ? doc->CreateOricon() : nullptr;
        return caseSource ? caseSource->CreateCartLoad() : nullptr;
    };
    auto noCaseSource = [&] {
        UiMessageBox(kStrNoCaseSource);
        return 0;
    };
    auto newPiece = [&](CGLBoxOfCarton* model, int count) {
        auto* piece = static_cast<CGLBoxOfCarton*>(doc->CreateBoxOfCarton());
        model->CopyProductInfo(piece);
        piece->SetQuantity(count);
        if (m_bBaraSizeFlag) piece->SetDimensions(m_fBaraLength, m_fBaraWidth, m_fBaraHeight);
        return piece;
    };

    for (CObject* o : records) {
        auto* record = DynamicDownCast<CPickingResultInfo>(o);
        if (!record) continue;
        CString location, code, prefix;
        int total = 0, quantity = 0, further = 0, cases = 0;
        record->GetValues(location, code, total, quantity, further, cases, prefix);
        // Cartons and records are paired by order alone. A record without quantity must not use up
        // a carton, or the records after it would get the wrong goods.
        if (quantity <= 0) continue;
        // Entries that are not cartons are dropped from the list on the way to the next carton.
        CGLBoxOfCarton* carton = nullptr;
        while (!carton && !cartons.IsEmpty()) carton = DynamicDownCast<CGLBoxOfCarton>(cartons.RemoveHead());
        if (!carton) continue;
        if (m_bBaraSizeFlag) carton->SetDimensions(m_fBaraLength, m_fBaraWidth, m_fBaraHeight);

        // One case takes the whole carton with its quantity unchanged, under the bare prefix. If
        // the receiver already has a case of that name, the carton joins it.
        if (cases == 1) {
            if (CGLElement* existing = ChildWithBarcode(receiver, prefix)) {
                existing->AcceptLoad(carton);
                continue;
            }
            CGLElement* box = makeCase();
            if (!box) return noCaseSource();
            box->SetBarcode(prefix);
            CopyCartonTexts(carton, box);
            if (itemOricon) CopyCartonTexts(carton, receiver);
            markWork(box);
            box->AcceptLoad(carton);
            receiver->AcceptLoad(box);
        } else if (cases == 0) {
            // Outside a counted run a lone piece keeps the bare prefix; PackRecordProducts asks
            // for that same name when there are no cases and the quantity is 1.
            if (quantity == 1 && recordCount == 0) {
                carton->SetBarcode(prefix);
                receiver->AcceptLoad(carton);
                continue;
            }
            // Numbering goes on from the pieces before this run: total 12 and recordCount 7 give
            // first = 6, so a quantity of 3 becomes B6, B7 and B8. The picked carton is the first
            // of them, and the loop creates the other two.
            const int first = (recordCount >= 1 ? total - recordCount : 0) + 1;
            carton->SetQuantity(1);
            carton->SetBarcode(Numbered(prefix, "B", first));
            markWork(carton);
            receiver->AcceptLoad(carton);
            for (int i = 1; i < quantity && doc; ++i) {
                CGLBoxOfCarton* piece = newPiece(carton, 1);
                piece->SetBarcode(Numbered(prefix, "B", first + i));
                markWork(piece);
                receiver->AcceptLoad(piece);
            }
        } else {
            // A case holds at least one piece, also when there are more cases than pieces.
            const int p = total / cases > 0 ? total / cases : 1;
            // A run may start in the middle of a case. With total 12, cases 3 and recordCount 7, p
            // is 4 and done is 5: case 1 is full and case 2 holds one piece, so number starts at 2
            // and firstSize is 4 - 1 = 3. A quantity of 7 then gives S2 with 3 pieces and S3 with
            // 4.
            int number = 1, firstSize = p;
            if (recordCount >= 1) {
                const int done = total - recordCount > 0 ? total - recordCount : 0;
                number = done / p + 1;
                firstSize = p - done % p;
            }
            int remaining = quantity;
            CGLBoxOfCarton* contents = carton;
            int size = firstSize;
            for (int made = 0; made < cases && remaining > 0; ++made, ++number, size = p) {
                CGLElement* box = makeCase();
                if (!box) return noCaseSource();
                const int n = remaining < size ? remaining : size;
                // The picked carton itself fills the first case, cut down to n; contents is null
                // afterwards, so each later case gets a new piece modelled on it.
                if (contents == carton) carton->SetQuantity(n);
                else contents = newPiece(carton, n);
                box->SetBarcode(Numbered(prefix, "S", number));
                CopyCartonTexts(carton, box);
                markWork(box);
                box->AcceptLoad(contents);
                receiver->AcceptLoad(box);
                remaining -= n;
                contents = nullptr;
            }
            // What the division leaves over becomes loose pieces: with recordCount 0, total and
            // quantity 10 and 3 cases, S1 to S3 hold 3 each and one piece B1 remains.
            for (int i = 1; remaining > 0 && doc; ++i, --remaining) {
                CGLBoxOfCarton* piece = newPiece(carton, 1);
                piece->SetBarcode(Numbered(prefix, "B", i));
                markWork(piece);
                receiver->AcceptLoad(piece);
            }
        }
    }
    return 1;
}

// ---- Products of delivery records ------------------------------------------------------------------

CGLElement* CGLInstructionListMan::TakePiecesOfProduct(CGLElement* source, const CString& code,
                                                       const CString& barcode, int wanted, int* taken) {
    *taken = 0;
    if (!source) return nullptr;
    // From the worker the search goes from exact to loose: first a carton matching product and
    // barcode, then pieces of the product under any barcode. An exact match is handed over whole
    // even if it holds more than wanted, so callers must go by *taken.
    if (source == this) {
        auto cartonOf = [&](CObject* o) { return DynamicDownCast<CGLBoxOfCarton>(o); };
        // A carton of the product and the barcode is taken whole.
        if (auto* held = cartonOf(m_pLoad); held && held->GetLoadText() == code && held->GetBarcode() == barcode) {
            m_pLoad = nullptr;
            *taken = held->GetItemCount();
            return held;
        }
        for (CObList* list : {&m_lstChildren, &m_lstChildren2})
            for (CObject* o : *list)
                if (auto* c = cartonOf(o); c && c->GetLoadText() == code && c->GetBarcode() == barcode) {
                    // Changing the list inside its own loop works only because the method returns
                    // right after it.
                    TakeOffList(list, c);
                    *taken = c->GetItemCount();
                    return c;
                }
        // Otherwise pieces of the product: more than wanted stay behind in their carton.
        auto takeUpTo = [&](CGLBoxOfCarton* c, int count) { return c->GetItemCount() > count ? c->SplitOff(count) : c; };
        // A carton of the product in the hand settles the matter: its pieces are returned even if
        // fewer than wanted, and the child lists are not searched.
        if (auto* held = cartonOf(m_pLoad); held && held->GetLoadText() == code) {
            CGLBoxOfCarton* part = takeUpTo(held, wanted);
            if (part == held) m_pLoad = nullptr;
            if (part) {
                part->SetBarcode(barcode);
                *taken = part->GetItemCount();
            }
            return part;
        }
        CGLBoxOfCarton* result = nullptr;
        for (CObList* list : {&m_lstChildren, &m_lstChildren2}) {
            // The loop runs over a copy of the pointers because cartons used up whole are removed
            // from the real list meanwhile.
            CObList snapshot;
            snapshot.AddTail(*list);
            for (CObject* o : snapshot) {
                if (*taken >= wanted) break;
                auto* c = cartonOf(o);
                if (!c || c->GetLoadText() != code) continue;
                // With 10 wanted and cartons of 4 and 8, the first goes whole and 6 are split off
                // the second, which keeps 2.
                CGLBoxOfCarton* part = takeUpTo(c, wanted - *taken);
                if (!part) continue;
                if (part == c) TakeOffList(list, c);
                *taken += part->GetItemCount();
                if (!result) {
                    result = part;
                    result->SetBarcode(barcode);
                } else {
                    // Later parts are merged into the first one: their count is added before the
                    // part is removed from the document, so the caller gets a single carton.
                    result->AddQuantity(part->GetItemCount());
                    if (m_pDocument) m_pDocument->RemoveElement(part, TRUE);
                }
            }
        }
        if (result) result->SetParent(nullptr);
        return result;
    }
    int got = 0;
    CGLElement* carton = nullptr;
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(source)) {
        carton = bara->TakeProduct(code, CString(), CGLBoxOfCarton::UNIT_INNER, wanted, got);
    } else if (auto* pallet = DynamicDownCast<CGLPallet>(source)) {
        if (auto* child = DynamicDownCast<CGLBoxOfCarton>(ChildWithBarcode(pallet, barcode))) {
            // The || is used for its short circuit: the second list is tried only if the child was
            // not in the first.
            TakeOffList(pallet->GetChildList(), child) || TakeOffList(pallet->GetChildList2(), child);
            child->SetParent(nullptr);
            *taken = child->GetItemCount();
            return child;
        }
        carton = pallet->TakeProduct(code, CString(), CGLBoxOfCarton::UNIT_INNER, wanted, got);
    }
    if (carton) {
        carton->SetBarcode(barcode);
        *taken = got;
    }
    return carton;
}

CGLElement* CGLInstructionListMan::TakePiecesFromOricons(const CString& code, int wanted, int* taken) {
    *taken = 0;
    auto takeFrom = [&](CGLElement* load, int count, int& got) -> CGLBoxOfCarton* {
        got = 0;
        auto* oricon = DynamicDownCast<CGLOricon>(load);
        return oricon ? DynamicDownCast<CGLBoxOfCarton>(
                            oricon->TakeProduct(code, CString(), CGLBoxOfCarton::UNIT_BARA, count, got))
                      : nullptr;
    };
    int got = 0;
    // An oricon in the hand is the only source considered, even when it yields nothing. Otherwise
    // the carried oricons are drawn on in turn until wanted is reached, and their pieces are
    // merged into the first carton.
    if (DynamicDownCast<CGLOricon>(m_pLoad)) {
        CGLBoxOfCarton* carton = takeFrom(m_pLoad, wanted, got);
        if (carton) {
            carton->SetBaraSize(m_fBaraLength, m_fBaraWidth, m_fBaraHeight);
            *taken = got;
        }
        return carton;
    }
    CGLBoxOfCarton* result = nullptr;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) {
            if (*taken >= wanted) break;
            CGLBoxOfCarton* carton = takeFrom(static_cast<CGLElement*>(o), wanted - *taken, got);
            if (!carton) continue;
            *taken += got;
            if (!result) {
                result = carton;
            } else {
                result->AddQuantity(carton->GetItemCount());
                if (m_pDocument) m_pDocument->RemoveElement(carton, TRUE);
            }
        }
    return result;
}

CGLElement* CGLInstructionListMan::TakeCaseOfProduct(CGLElement* source, const CString& code,
                                                     const CString& caseName, int pieces, int* taken) {
    *taken = 0;
    if (!source) return nullptr;
    const bool deleteEmpty = m_strDeliverType == "BARA_AND_DELETE_EMPTY_CASE";
    // The pieces out of the oricon of that name; an oricon emptied in the deleting mode goes as a
    // whole with its goods (the store unpacks it and lets it go).
    auto takeOut = [&](CGLOricon* oricon, const std::function<void()>& release) -> CGLElement* {
        int got = 0;
        CGLElement* carton = oricon->TakeProduct(code, CString(), CGLBoxOfCarton::UNIT_BARA, pieces, got);
        if (!carton) return nullptr;
        *taken = got;
        // The goods go back into the emptied oricon so that both leave together. It is unlinked
        // through release because the hand and the lists need different steps, and *taken still
        // counts the pieces.
        if (deleteEmpty && oricon->IsEmpty()) {
            oricon->AcceptLoad(carton);
            release();
            oricon->SetParent(nullptr);
            return oricon;
        }
        return carton;
    };
    if (source == this) {
        if (auto* held = DynamicDownCast<CGLOricon>(m_pLoad); held && held->GetBarcode() == caseName)
            if (CGLElement* got = takeOut(held, [&] { m_pLoad = nullptr; })) return got;
        for (CObList* list : {&m_lstChildren, &m_lstChildren2})
            for (CObject* o : *list)
                if (auto* oricon = DynamicDownCast<CGLOricon>(o); oricon && oricon->GetBarcode() == caseName)
                    if (CGLElement* got = takeOut(oricon, [&] { TakeOffList(list, oricon); })) return got;
    } else if (DynamicDownCast<CGLPalletOfBara>(source) || DynamicDownCast<CGLPallet>(source)) {
        // On a pallet a case of that name settles the result, null included; on the worker the
        // search goes on when the case yields nothing.
        if (auto* oricon = DynamicDownCast<CGLOricon>(ChildWithBarcode(source, caseName)))
            return takeOut(oricon, [&] {
                TakeOffList(source->GetChildList(), oricon) || TakeOffList(source->GetChildList2(), oricon);
            });
    }
    // No such case: the pieces go into a new one.
    CGLElement* carton = TakePiecesOfProduct(source, code, caseName, pieces, taken);
    // *taken was set by the call above and stays valid, since the new oricon only wraps that
    // carton. Without a document the bare carton is returned.
    if (!carton || !m_pDocument) return carton;
    CGLElement* oricon = m_pDocument->CreateOricon();
    oricon->SetBarcode(caseName);
    oricon->SetDimensions(carton->GetLength(), carton->GetWidth(), carton->GetHeight());
    oricon->AcceptLoad(carton);
    return oricon;
}

void CGLInstructionListMan::PackRecordProducts(CGLElement* target, const CString& code, int cases, int quantity,
                                               const CString& prefix, const CString& mode, const CString& itemName,
                                               const CString& palletName, CObList& out, int* packed, int* done) {
    *packed = 0;
    if (mode == "ORICON_AND_BARA_INTO_PALLET") {
        // The pallet leaves as a whole and its pieces are not counted: *packed stays 0, and *done
        // becomes 1 even if no pallet was found.
        if (CGLElement* pallet = target ? target->FindLoadAt(1, palletName, TRUE, 0) : nullptr) {
            pallet->SetParent(nullptr);
            out.AddTail(pallet);
        }
        *done = 1;
        return;
    }
    if (mode != "ORICON_AND_BARA" && mode != "ORICON_AND_BARA_INTO_ITEM_ORICON") return;
    if (mode == "ORICON_AND_BARA_INTO_ITEM_ORICON" && target) target = target->FindLoadAt(1, itemName, FALSE, 0);
    auto piece = [&](const CString& name) {
        int taken = 0;
        CGLElement* carton = TakePiecesOfProduct(target, code, name, 1, &taken);
        if (!carton) return false;
        out.AddTail(carton);
        *packed += taken;
        return true;
    };
    auto box = [&](const CString& name, int pieces) {
        int taken = 0;
        CGLElement* load = TakeCaseOfProduct(target, code, name, pieces, &taken);
        if (!load) return false;
        out.AddTail(load);
        *packed += taken;
        return true;
    };
    if (target) {
        // The names follow PackPickedCartons: bare prefix for one piece or one case, numbers from
        // 1 otherwise.
        if (cases == 0 && quantity == 1) {
            piece(prefix);
        } else if (cases == 0) {
            for (int i = 1; i <= quantity; ++i) piece(Numbered(prefix, "B", i));
        } else if (cases == 1) {
            box(prefix, quantity);
        } else {
            // Each case is asked for the rounded-down share, the rest comes as pieces: quantity 10
            // in 3 cases gives 3 times 3, then B1. The first failure ends either loop, so *packed
            // may stay below quantity.
            for (int i = 1; i <= cases; ++i)
                if (!box(Numbered(prefix, "S", i), quantity / cases)) break;
            for (int i = 1; *packed < quantity; ++i)
                if (!piece(Numbered(prefix, "B", i))) break;
        }
    }
    *done = 1;
}

int CGLInstructionListMan::PackDeliveryRecords(CObList& records, CObList& infos, CObList& loads,
                                               const CString& mode, const CString& palletName) {
    for (CObject* o : records) {
        auto* record = DynamicDownCast<CDeliveryInfo>(o);
        if (!record) continue;
        CString locationA, locationB, third, code, id, kubun1, kubun2, kubun3, syuukei;
        int baraCount = 0, handled = 0, outerCount = 0;
        record->GetValues(locationA, locationB, third, code, baraCount, handled, outerCount, id, kubun1, kubun2, kubun3,
                          syuukei);
        // The load is looked up again for each record, as packing an earlier record may have taken
        // things off the worker.
        CGLElement* target = FindLoadAt(m_nFromChildLevel, m_strBarcode2, FALSE, 0);
        int packed = 0, done = 0;
        PackRecordProducts(target, code, outerCount, baraCount, id, mode, palletName, palletName, loads, &packed,
                           &done);
        // The new info repeats the record except for the handled count, which becomes the number
        // packed. The record stays unchanged, and the new object passes to the infos list.
        auto* info = new CDeliveryInfo;
        info->SetValues(locationA, locationB, third, code, baraCount, packed, outerCount, id, kubun1, kubun2, kubun3,
                        syuukei);
        infos.AddTail(info);
    }
    return 1;
}

// ---- Storing ---------------------------------------------------------------------------------------

int CGLInstructionListMan::StoreLoadsIntoStock(CGLElement* stockElement, int bank, int bay, int level,
                                               const CString& mode, CObList& loads) {
    auto* stock = DynamicDownCast<CGLStock>(stockElement);
    const bool bara = mode == "BARA" || mode == "BARA_AND_DELETE_EMPTY_CASE";
    if (!bara && mode != "ORICON_AND_BARA") return 1;
    int result = 1;
    // A failed placement makes the result 0 but does not stop the loop, so the remaining loads are
    // still tried.
    auto store = [&](CGLElement* load, int kind) {
        if (!stock || !stock->PlaceLoadInCell(load, bank, bay, level, kind)) result = 0;
    };
    if (bara) {
        // Pallets are emptied into the list and leave the model.
        for (POSITION pos = loads.GetHeadPosition(); pos;) {
            // The position is kept because GetNext moves pos on; removing the entry at the old
            // position leaves pos usable.
            const POSITION at = pos;
            auto* pallet = DynamicDownCast<CGLPallet>(loads.GetNext(pos));
            if (!pallet) continue;
            loads.RemoveAt(at);
            // The children are unlinked and added to loads before the pallet is removed from the
            // document, so they outlive it and are stored by the loop below.
            for (CObList* list : {pallet->GetChildList(), pallet->GetChildList2()}) {
                while (!list->IsEmpty()) {
                    auto* child = static_cast<CGLElement*>(list->RemoveHead());
                    child->SetParent(nullptr);
                    loads.AddTail(child);
                }
            }
            if (m_pDocument) m_pDocument->RemoveElement(pallet, TRUE);
        }
    }
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        if (!bara) {
            store(load, 1);
            continue;
        }
        // A loose-goods pallet is drained carton by carton into the cell and is not stored itself.
        if (auto* container = DynamicDownCast<CGLPalletOfBara>(load)) {
            while (CGLElement* carton = container->TakeFirstCarton()) store(carton, 2);
            if (m_pDocument) m_pDocument->RemoveElement(container, TRUE);
            continue;
        }
        store(load, 2);
    }
    return result;
}
