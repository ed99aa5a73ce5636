// The missing-goods transfer. Striking works on a tally of the pending rows first and touches the
// list only once the whole load is known to be covered, so that a refused load leaves every row as
// it was.
#include "devices/loads/MissingLoadTransfer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/CollectionRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/PendingPickLists.h"
#include "fw/StringArrayObject.h"

namespace {

constexpr int kCodeEntry = 8, kQuantityEntry = 25;

// The rows of a pending list as a strike sees them: each row's code and quantity, whether it can
// match at all, and what the strikes so far did to it.
struct RowTally {
    struct Row {
        CStringArrayObject* record = nullptr;  // null: the row never matches
        CString code;
        int quantity = 0;
        bool removed = false;
        bool changed = false;
    };
    std::vector<Row> rows;

    RowTally(CObList* list, const int* map) {
        const int codeColumn = map[kCodeEntry], quantityColumn = map[kQuantityEntry];
        for (CObject* o : *list) {
            Row row;
            auto* record = DynamicDownCast<CStringArrayObject>(o);
            const int size = record ? int(record->m_texts.GetSize()) : 0;
            if (record && codeColumn >= 0 && quantityColumn >= 0 && codeColumn < size && quantityColumn < size) {
                row.record = record;
                row.code = record->m_texts[codeColumn];
                row.quantity = std::atoi(record->m_texts[quantityColumn].c_str());
            }
            rows.push_back(row);
        }
    }

    // Strikes count pieces of the code from the head; false, with the tally unchanged, when the
    // rows run out first.
    bool Strike(const CString& code, int count) {
        std::vector<Row> work = rows;
        for (Row& row : work) {
            if (!row.record || row.removed || row.code != code) continue;
            if (count < row.quantity) {
                row.quantity -= count;
                row.changed = true;
                rows.swap(work);
                return true;
            }
            row.removed = true;
            if (count == row.quantity) {
                rows.swap(work);
                return true;
            }
            count -= row.quantity;
        }
        return false;
    }

    // The strikes go to the list: used-up rows leave it and are deleted, the others get their
    // quantity written back.
    void Apply(CObList* list, const int* map) {
        const int quantityColumn = map[kQuantityEntry];
        size_t i = 0;
        for (POSITION pos = list->GetHeadPosition(); pos && i < rows.size(); ++i) {
            const POSITION at = pos;
            CObject* o = list->GetNext(pos);
            const Row& row = rows[i];
            if (row.removed) {
                list->RemoveAt(at);
                delete o;
            } else if (row.changed) {
                char text[32];
                std::snprintf(text, sizeof text, "%d", row.quantity);
                row.record->m_texts[quantityColumn] = text;
            }
        }
        rows = RowTally(list, map).rows;
    }
};

bool MovesGoods(const CString& caseType) {
    return caseType == "BARA" || caseType == "ORICON_AND_BARA" || caseType == "ORICON_AND_BARA_INTO_ITEM_ORICON";
}

CGLBoxOfCarton* TakeNextCarton(CGLPalletOfBara* container) {
    return static_cast<CGLBoxOfCarton*>(container->TakeFirstCarton());
}

// The cartons taken out of a container go back into it in the order given.
void PutBack(CGLPalletOfBara* container, const std::vector<CGLBoxOfCarton*>& cartons) {
    for (CGLBoxOfCarton* carton : cartons) container->AcceptLoad(carton);
}

// Takes every carton out of the container and strikes it on the tally; the cartons stay aside.
// On a carton the tally cannot cover, it and then those set aside go back into the container.
bool StrikeContainer(CGLPalletOfBara* container, RowTally& tally) {
    std::vector<CGLBoxOfCarton*> aside;
    while (CGLBoxOfCarton* carton = TakeNextCarton(container)) {
        if (!tally.Strike(carton->GetLoadText(), carton->GetItemCount())) {
            container->AcceptLoad(carton);
            PutBack(container, aside);
            return false;
        }
        aside.push_back(carton);
    }
    PutBack(container, aside);
    return true;
}

}  // namespace

void CMissingLoadTransfer::Init(CKorvexDoc* document, CGLElement* worker) {
    m_pDocument = document;
    m_pWorker = worker;
}

bool CMissingLoadTransfer::ConsumePickRows(const CString& caseType, const CString& code, int count,
                                           CGLElement* /*load*/, CObList* rows, const int* columnMap) {
    if (!MovesGoods(caseType) || !rows || !columnMap) return false;
    RowTally tally(rows, columnMap);
    if (!tally.Strike(code, count)) return false;
    tally.Apply(rows, columnMap);
    return true;
}

bool CMissingLoadTransfer::TransferLoad(const CString& caseType, CGLElement* target, CGLElement* load,
                                        const int* columnMap) {
    if (!target || !load || !columnMap || !MovesGoods(caseType)) return false;
    CObList* pending = GetPendingPickList(target);
    if (!pending) return false;
    auto* container = DynamicDownCast<CGLPalletOfBara>(load);
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(load);

    auto complete = [&] {
        CObList* list = GetPendingPickList(target);
        if (list && list->IsEmpty()) {
            DeleteObListAndItems(list);
            SetMissingPickComplete(target, 1);
            SetPendingPickList(target, nullptr);
        }
        return true;
    };
    auto moveCarton = [&](CGLBoxOfCarton* c) {
        if (!ConsumePickRows(caseType, c->GetLoadText(), c->GetItemCount(), c, pending, columnMap)) return false;
        c->SetParent(nullptr);
        target->AcceptLoad(c);
        return true;
    };

    if (caseType == "ORICON_AND_BARA_INTO_ITEM_ORICON") {
        // Only a container of containers and cartons moves this way.
        if (!container) return false;
        RowTally tally(pending, columnMap);
        CObList children;
        children.AddTail(*container->GetChildList());
        for (CObject* o : children) {
            if (auto* inner = DynamicDownCast<CGLPalletOfBara>(o)) {
                if (!StrikeContainer(inner, tally)) return false;
            } else if (auto* c = DynamicDownCast<CGLBoxOfCarton>(o)) {
                if (!tally.Strike(c->GetLoadText(), c->GetItemCount())) return false;
            }
        }
        tally.Apply(pending, columnMap);
        target->AcceptLoadList(container, 2);
        return complete();
    }
    if (container) {
        if (caseType == "ORICON_AND_BARA") {
            RowTally tally(pending, columnMap);
            if (!StrikeContainer(container, tally)) return false;
            tally.Apply(pending, columnMap);
            target->AcceptLoadList(container, 1);
            return complete();
        }
        // "BARA": carton by carton; those moved before a refused one stay on the target.
        while (CGLBoxOfCarton* next = TakeNextCarton(container)) {
            if (!moveCarton(next)) {
                container->AcceptLoad(next);
                return false;
            }
        }
        if (m_pDocument) m_pDocument->RemoveElement(container, FALSE);
        return complete();
    }
    if (carton && !moveCarton(carton)) return false;
    return complete();
}
