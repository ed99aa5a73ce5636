// CGLPickingHojyuuJM: replenishment for a piece sorter's shortage. The sorter hands its batch's
// sort lines over; arriving cartons and oricons are split against them into loose-piece requests
// and summarised-case requests, queued at once or once a karioki area has reserved room.
#include <cstdlib>

#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"

namespace {

// Shortage row entries.
enum : int { kRowBatch = 0, kRowProduct = 1, kRowPieces = 2, kRowPerCase = 3, kRowTaken = 4, kRowFilled = 5 };
// Replenishment record entries of the column map.
enum : int { kColId = 0, kColProduct = 8, kColPieces = 9, kColLevel = 27 };

// Text that is empty or does not begin with a number gives 0, so a blank count reads as none.
int Number(const CString& text) { return std::atoi(text.c_str()); }

// Rows and records hold text only, so counts are written back through this and read again with
// Number.
CString Decimal(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// The cast is unchecked; the objects must be CStringArrayObject rows.
CStringArray& Row(CObject* o) { return static_cast<CStringArrayObject*>(o)->m_texts; }

}  // namespace

// Replaces the shortage rows with the sort lines of one batch, condenses them and then accepts the
// requests parked until now. A missing or empty list returns early and keeps the rows already
// loaded. Later arrivals reach the rows through HandleShortageArrival, which counts them down and
// removes those that are used up.
void CGLPickingHojyuuJM::LoadShortageData(CObList* batchData, const CString& batchNo) {
    if (!batchData || batchData->IsEmpty()) return;
    WakeUp();
    m_readerShortage.Clear();
    const int number = Number(batchNo);
    for (CObject* o : *batchData) {
        auto* m = DynamicDownCast<CMessage>(o);
        // Batch numbers are compared as numbers, so 007 and 7 are the same batch. Objects of
        // another class are passed over.
        if (!m || Number(m->GetString("BatchNo")) != number) continue;
        CStringArray row;
        // The order of the fields must match the kRow entries; the two zeros added after them are
        // the taken and the filled count.
        for (const char* field : {"BatchNo", "SyouhinCode", "Suryou", "MatomeCount"}) row.Add(m->GetString(field));
        row.Add("0");
        row.Add("0");
        m_readerShortage.AddRecordCopy(row);
    }
    // The product index must exist before condensing, which walks its keys and looks the groups up
    // in it.
    m_readerShortage.BuildKeyIndex(kRowProduct);
    CondenseShortageRows();
    // Raised once the rows are complete and before the parked requests are accepted, so that these
    // meet the loaded state.
    m_bShortageLoaded = 1;
    while (!m_listParkedRequests.IsEmpty()) AcceptRequest(static_cast<CJobInfo*>(m_listParkedRequests.RemoveHead()), 0);
}

// Only the rows and the flag go; open cases and requests waiting for room stay in their lists.
void CGLPickingHojyuuJM::ClearShortageData() {
    m_bShortageLoaded = 0;
    m_readerShortage.Clear();
}

void CGLPickingHojyuuJM::CondenseShortageRows() {
    // Works on a copy of the keys, because removing a row takes its key out of the index and files
    // it again during the walk.
    const CStringList keys = m_readerShortage.GetKeys();
    for (const CString& key : keys) {
        CObList rows{10};
        if (m_readerShortage.GetRecordObjects(key, rows)) CondenseShortageGroup(&rows);
    }
}

// Merges the rows with a per-case count of 1 or less into the first of them: 5, 3 and 4 pieces
// become one row of 12. Rows with a larger count stay separate. The list passed in is separate
// from the index, so removing rows from the reader does not disturb the loop.
void CGLPickingHojyuuJM::CondenseShortageGroup(CObList* rows) {
    CObject* first = nullptr;
    int sum = 0;
    for (CObject* r : *rows) {
        if (Number(Row(r)[kRowPerCase]) > 1) continue;
        if (!first) {
            first = r;
            continue;
        }
        sum += Number(Row(r)[kRowPieces]);
        RemoveShortageRow(static_cast<CStringArrayObject*>(r));
    }
    if (first && sum > 0) Row(first)[kRowPieces] = Decimal(Number(Row(first)[kRowPieces]) + sum);
}

// Takes the row out of the reader and deletes it, so the caller must not touch it afterwards. The
// result tells whether the product still has other rows.
bool CGLPickingHojyuuJM::RemoveShortageRow(CStringArrayObject* row) {
    const CString key = row->m_texts[kRowProduct];
    CObList group{10};
    // The group has to be read before its key is dropped, or the remaining rows could not be filed
    // again.
    m_readerShortage.GetRecordObjects(key, group);
    // The index holds no single-record removal: the group is filed again without the row.
    m_readerShortage.RemoveKey(key.c_str());
    m_readerShortage.RemoveRecord(row);
    bool left = false;
    for (CObject* r : group)
        if (r != row) {
            m_readerShortage.AddToKeyIndex(static_cast<CStringArrayObject*>(r), kRowProduct);
            left = true;
        }
    delete row;
    return left;
}

// Splits an arrived load by its kind: a carton at level 0, an oricon's own contents at level 1,
// the oricons inside it at level 2. The counter runs on over the whole arrival and keeps the
// record IDs apart. The jobs are copies of the request, which is neither queued nor freed here.
void CGLPickingHojyuuJM::HandleShortageArrival(CJobInfo* request) {
    if (!request || !m_pDocument) return;
    CGLElement* load = m_pDocument->FindElementByName(request->m_strTrueRequestDeviceName);
    int counter = 1, madeCase = 0;
    CObList out{10};
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        AllocateShortage(0, request, carton->GetLoadText(), carton->GetItemCount(), &counter, &out, &madeCase);
    } else if (auto* oricon = DynamicDownCast<CGLOricon>(load)) {
        if (oricon->HasChildOricon()) {
            AllocateShortageForOricons(oricon, 2, request, &counter, &out, &madeCase);
        } else {
            AllocateShortageForChildren(oricon, 1, request, &counter, &out, &madeCase);
            // Contents that went to loose pieces alone become one request. Once a case has taken a
            // part, the loose requests stay separate.
            if (!madeCase && !out.IsEmpty()) MergeShortageRequests(&out);
        }
    } else {
        return;
    }
    QueueOrReserve(&out);
}

// Only oricons directly inside are split; other children are passed over. The counter and the case
// flag are shared by all of them.
void CGLPickingHojyuuJM::AllocateShortageForOricons(CGLElement* oricon, int level, CJobInfo* request, int* counter,
                                                    CObList* out, int* madeCase) {
    for (CObject* o : *oricon->GetChildList())
        if (auto* inner = DynamicDownCast<CGLOricon>(o))
            AllocateShortageForChildren(inner, level, request, counter, out, madeCase);
}

void CGLPickingHojyuuJM::AllocateShortageForChildren(CGLElement* oricon, int level, CJobInfo* request, int* counter,
                                                     CObList* out, int* madeCase) {
    // Products can only be asked of a CGLPalletOfBara, so another kind of load yields no jobs.
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(oricon);
    if (!pallet) return;
    CStringList products{10};
    pallet->CollectProducts(products);
    for (const CString& p : products)
        AllocateShortage(level, request, p, pallet->GetProductCount(p), counter, out, madeCase);
}

// Serves the product's rows in two passes, the preferred kind first and the other with what is
// left. With priority 0, an arrival of 10 pieces, 4 open on a loose row and 12 on a case row, the
// loose row takes 4 and the case row 6. Pieces that no row asks for get no job, and neither does a
// product without rows.
void CGLPickingHojyuuJM::AllocateShortage(int level, CJobInfo* request, const CString& product, int count,
                                          int* counter, CObList* out, int* madeCase) {
    CObList rows{10};
    if (!m_readerShortage.GetRecordObjects(product, rows)) return;
    int remaining = 0;
    if (m_nKVTInvestPriority == 0) AllocateBara(&rows, level, request, product, count, &remaining, counter, out);
    else AllocateSummary(&rows, level, request, product, count, &remaining, counter, madeCase);
    if (remaining <= 0) return;
    // Used-up rows are gone: the second kind walks the group as it is now.
    CObList rest{10};
    if (!m_readerShortage.GetRecordObjects(product, rest)) return;
    const int left = remaining;
    if (m_nKVTInvestPriority == 0) AllocateSummary(&rest, level, request, product, left, &remaining, counter, madeCase);
    else AllocateBara(&rest, level, request, product, left, &remaining, counter, out);
}

// Takes as much of count as the row still needs and keeps count and remaining equal. For a row of
// 10 with 4 taken, a count of 8 gives an amount of 6, taken 10 and 2 remaining; a count of 3 gives
// an amount of 3, taken 7 and none remaining.
void CGLPickingHojyuuJM::TakeQuantity(int rowPieces, int* taken, int* count, int* remaining, int* amount) {
    const int available = rowPieces - *taken;
    if (available < *count) {
        *amount = available;
        *taken = rowPieces;
        *count = *remaining = *count - available;
    } else {
        *amount = *count;
        *taken += *count;
        *count = *remaining = 0;
    }
}

void CGLPickingHojyuuJM::AllocateBara(CObList* rows, int level, CJobInfo* request, const CString& product, int count,
                                      int* remaining, int* counter, CObList* out) {
    *remaining = count;
    for (CObject* r : *rows) {
        if (Number(Row(r)[kRowPerCase]) != 1) continue;
        const int pieces = Number(Row(r)[kRowPieces]);
        int taken = Number(Row(r)[kRowTaken]), amount = 0;
        TakeQuantity(pieces, &taken, &count, remaining, &amount);
        MakeBaraJob(request, product, amount, level, counter, out);
        if (taken == pieces) {
            // False means that the product has no rows left, so the walk ends.
            if (!RemoveShortageRow(static_cast<CStringArrayObject*>(r))) break;
        } else {
            // The progress is stored in the row, and the next arrival of the product goes on from
            // there.
            Row(r)[kRowTaken] = Decimal(taken);
        }
        if (*remaining == 0) break;
    }
}

void CGLPickingHojyuuJM::AllocateSummary(CObList* rows, int level, CJobInfo* request, const CString& product,
                                         int count, int* remaining, int* counter, int* madeCase) {
    *remaining = count;
    for (CObject* r : *rows) {
        const int perCase = Number(Row(r)[kRowPerCase]);
        if (perCase <= 1) continue;
        const int pieces = Number(Row(r)[kRowPieces]), filled = Number(Row(r)[kRowFilled]);
        int taken = Number(Row(r)[kRowTaken]), amount = 0;
        TakeQuantity(pieces, &taken, &count, remaining, &amount);
        MakeSummaryJobs(request, product, amount, level, filled, perCase, counter);
        *madeCase = 1;
        if (taken == pieces) {
            if (!RemoveShortageRow(static_cast<CStringArrayObject*>(r))) break;
        } else {
            Row(r)[kRowTaken] = Decimal(taken);
            // The filled count wraps at a full case: 7 filled and 5 added at 10 per case leave 2
            // in the next case. It therefore stays below perCase, which MakeSummaryJobs needs to
            // have room above zero.
            Row(r)[kRowFilled] = Decimal((filled + amount) % perCase);
        }
        if (*remaining == 0) break;
    }
}

// Writes entries 18 to 21 of the column map, in the order of the texts; BindRecordVariables reads
// the same entries back. Columns that the record does not have are skipped.
void CGLPickingHojyuuJM::FillRequestColumns(CJobInfo* request, CStringArray* record) {
    const CString texts[4] = {request->m_strRequestDeviceName, request->m_strRequestLocation,
                              request->m_strTrueRequestDeviceName, request->m_strReserveDeviceName};
    for (int k = 18; k <= 21; ++k) {
        const int column = m_nColumnMap[k];
        if (column >= 0 && column < record->GetSize()) (*record)[column] = texts[k - 18];
    }
}

CStringArrayObject* CGLPickingHojyuuJM::MakeShortageRecord(CJobInfo* request, const CString& product, int pieces,
                                                           int level, int* counter) {
    auto* record = new CStringArrayObject;
    CStringArray& texts = record->m_texts;
    // The record reaches as far as the level column and has at least one entry. Values whose
    // column lies beyond that are dropped by put.
    const int size = m_nColumnMap[kColLevel] + 1;
    for (int i = 0; i < (size > 0 ? size : 1); ++i) texts.Add(CString());
    auto put = [&](int k, const CString& text) {
        const int column = m_nColumnMap[k];
        if (column >= 0 && column < texts.GetSize()) texts[column] = text;
    };
    FillRequestColumns(request, &texts);
    put(kColProduct, product);
    put(kColPieces, Decimal(pieces));
    put(kColLevel, Decimal(level));
    CString id;
    // The running counter keeps the IDs of one arrival apart: barcode B1 with the counters 1 and 2
    // gives B1_P1 and B1_P2.
    id.Format("%s_P%d", LoadBarcode(request).c_str(), *counter);
    put(kColId, id);
    ++*counter;
    return record;
}

// The job is a copy of the arrival's request with its own product, quantity and record. It stays
// in out until the caller merges, queues or parks it.
void CGLPickingHojyuuJM::MakeBaraJob(CJobInfo* request, const CString& product, int amount, int level, int* counter,
                                     CObList* out) {
    auto* job = new CJobInfo(*request);
    job->m_strProductCode = product;
    job->m_nQuantity = amount;
    job->SetRecord(MakeShortageRecord(request, product, amount, level, counter));
    out->AddTail(job);
}

// Spreads the amount over cases of perCase pieces, one record per contribution. With 10 per case,
// 7 filled and an amount of 15, the first 3 complete the open case, the next 10 make a full case
// and the last 2 open a new one.
void CGLPickingHojyuuJM::MakeSummaryJobs(CJobInfo* request, const CString& product, int amount, int level, int filled,
                                         int perCase, int* counter) {
    int room = perCase - filled;
    while (amount > 0) {
        CStringArrayObject* record = MakeShortageRecord(request, product, room < amount ? room : amount, level, counter);
        // A contribution whose open case is not found starts a case of its own.
        CJobInfo* job = filled != 0 ? FindShortageJob(product) : nullptr;
        const bool wasOpen = job != nullptr;
        if (!job) {
            job = new CJobInfo(*request);
            job->m_strProductCode = product;
            job->m_nQuantity = amount;
            // A summarised case: the kind changes, the job file stays the arrival's.
            job->m_nJobDetailType = 4;
        }
        job->AddRecord(record);
        // A case that is not full waits in m_listShortageRequests for the next contribution; one
        // that was already there is not added again. An amount equal to the room closes the case.
        if (amount < room) {
            amount = 0;
            if (!wasOpen) m_listShortageRequests.AddTail(job);
            continue;
        }
        // A full case has to leave the open list before it is queued, or FindShortageJob would
        // offer it again.
        if (wasOpen) m_listShortageRequests.RemoveAt(m_listShortageRequests.Find(job));
        amount -= room;
        room = perCase;
        filled = 0;
        if (m_nKVTReserveTarget > 0 && GetReserveTarget(job)) m_listReserveWaiting.AddTail(job);
        else QueueRequest(job, 0);
    }
}

// The first open case of the product in list order is taken; null means there is none and the
// caller starts a new one.
CJobInfo* CGLPickingHojyuuJM::FindShortageJob(const CString& product) {
    for (CObject* o : m_listShortageRequests)
        if (static_cast<CJobInfo*>(o)->m_strProductCode == product) return static_cast<CJobInfo*>(o);
    return nullptr;
}

// Empties the list in order. A request waits for room only when a reserve target is chosen and a
// matching device is linked; otherwise it is queued at once.
void CGLPickingHojyuuJM::QueueOrReserve(CObList* requests) {
    while (!requests->IsEmpty()) {
        auto* request = static_cast<CJobInfo*>(requests->RemoveHead());
        if (m_nKVTReserveTarget > 0 && GetReserveTarget(request)) m_listReserveWaiting.AddTail(request);
        else QueueRequest(request, 0);
    }
}

// Folds the requests into the first one: records of 4, 3 and 5 pieces leave a single record of 12.
// The others are deleted, and the first gets detail type 5 even when it was alone.
void CGLPickingHojyuuJM::MergeShortageRequests(CObList* requests) {
    if (requests->IsEmpty()) return;
    auto* first = static_cast<CJobInfo*>(requests->RemoveHead());
    const int column = m_nColumnMap[kColPieces];
    auto pieces = [column](CJobInfo* r) {
        return r->m_pRecord && column >= 0 && column < r->m_pRecord->m_texts.GetSize()
                   ? Number(r->m_pRecord->m_texts[column])
                   : 0;
    };
    if (!requests->IsEmpty()) {
        int sum = 0;
        while (!requests->IsEmpty()) {
            auto* other = static_cast<CJobInfo*>(requests->RemoveHead());
            sum += pieces(other);
            delete other;
        }
        if (first->m_pRecord && column >= 0 && column < first->m_pRecord->m_texts.GetSize())
            first->m_pRecord->m_texts[column] = Decimal(pieces(first) + sum);
    }
    first->m_nJobDetailType = 5;
    requests->AddTail(first);
}

// Returns the first device linked under the numbered connection whose job text suits the
// requester's. An empty text on either side suits everything, so a linked device without a job
// text accepts any requester. Null means that no link fits.
CGLElement* CGLPickingHojyuuJM::FindTargetDevice(int n, CJobInfo* request) {
    CGLElement* requester = m_pDocument ? m_pDocument->FindElementByName(request->m_strRequestDeviceName) : nullptr;
    const CString wanted = requester ? requester->GetJobText() : CString();
    CString port;
    port.Format("TargetDeviceConnect%d", n);
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (!link->m_pElement || link->m_strConnectionName != port) continue;
        const CString text = link->m_pElement->GetJobText();
        if (wanted.IsEmpty() || text == wanted || text.IsEmpty() || MatchNamePattern(wanted, text))
            return link->m_pElement;
    }
    return nullptr;
}

CGLElement* CGLPickingHojyuuJM::GetReserveTarget(CJobInfo* request) {
    if (m_nKVTReserveTarget < 1 || m_nKVTReserveTarget > 5) return nullptr;
    return FindTargetDevice(m_nKVTReserveTarget, request);
}

CGLElement* CGLPickingHojyuuJM::GetCaseGenerator(CJobInfo* request) {
    // Position 3 of the choice leads to connection 5, as number 4 is not offered. The order
    // follows the choices on the property sheet.
    static const int kConnection[6] = {1, 2, 3, 5, 6, 7};
    if (m_nKVTCaseGenerator < 0 || m_nKVTCaseGenerator > 5) return nullptr;
    return FindTargetDevice(kConnection[m_nKVTCaseGenerator], request);
}

// Tries each waiting request once. Those that get room are queued and the rest keep their place
// for the next call, so one that fails does not hold up those behind it.
void CGLPickingHojyuuJM::ProcessReserveWaiting() {
    for (POSITION pos = m_listReserveWaiting.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the current entry is kept for RemoveAt.
        const POSITION at = pos;
        auto* request = static_cast<CJobInfo*>(m_listReserveWaiting.GetNext(pos));
        auto* area = DynamicDownCast<CGLKarioki>(GetReserveTarget(request));
        BOOL reserved = FALSE;
        if (request->m_nJobDetailType == 4) {
            // A summarised case reserves by the size of the device linked as case generator, not
            // by that of the arrived load. Without a generator it goes on waiting.
            CGLElement* generator = GetCaseGenerator(request);
            if (area && generator)
                reserved = area->ReservePlace(nullptr, TRUE, FALSE, generator->GetLength(), generator->GetWidth(),
                                              generator->GetHeight());
        } else {
            CGLElement* load =
                m_pDocument ? m_pDocument->FindElementByName(request->m_strTrueRequestDeviceName) : nullptr;
            const CStringArray* record = request->m_pRecord ? &request->m_pRecord->m_texts : nullptr;
            // Without a record or column this gives empty text, which Number turns into 0 pieces.
            auto field = [&](int k) {
                const int column = m_nColumnMap[k];
                return record && column >= 0 && column < record->GetSize() ? (*record)[column] : CString();
            };
            if (area && load)
                reserved = area->ReservePlacesForProduct(load, TRUE, FALSE, field(kColProduct), Number(field(kColPieces)));
        }
        if (!reserved) continue;
        m_listReserveWaiting.RemoveAt(at);
        QueueRequest(request, 0);
    }
}
