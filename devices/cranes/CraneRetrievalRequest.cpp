/*
 * Finds a stored pallet by name or by product and queues a crane job that fetches its cell. A
 * product request takes the best candidate of each rack side, chooses between the two, fills the
 * out values and queues the job through Answer. Pallets with a queued retrieval are passed over in
 * product searches, so a caller can ask again for the remaining quantity without being given the
 * same pallet. Nothing is queued when a search fails.
 */
#include "devices/cranes/CraneRetrievalRequest.h"

#include <algorithm>
#include <memory>

#include "core/Message.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

bool CCraneRetrievalRequest::RequestLoad(const CString& sectionName, const CString& palletName) {
    CGLElement* pallet = m_pCrane ? m_pCrane->FindStoredLoadByName(palletName) : nullptr;
    if (!pallet) return false;
    QueueRetrieval(sectionName, pallet);
    return true;
}

// Uses m_pCrane unchecked; the public methods return before this point when it is null. The job
// names the pallet's cell, not the pallet, and the message passes to the crane.
void CCraneRetrievalRequest::QueueRetrieval(const CString& sectionName, CGLElement* pallet) {
    auto message = std::make_unique<CMessage>();
    message->SetInt("m_nCraneBankDestination", pallet->GetBank());
    message->SetInt("m_nCraneBayDestination", pallet->GetBay());
    message->SetInt("m_nCraneLevelDestination", pallet->GetLevel());
    message->SetInt("m_nMessageType", 6);
    message->SetString("m_strIOSecitionName", sectionName);
    message->SetInt("m_nPriority", 0);
    m_pCrane->AddJob(std::move(message));
}

namespace {

// The product queries of the two pallet kinds a rack side holds; other loads answer nothing.
struct StoredProductQueries {
    static CGLPallet* Pallet(CObject* o) { return dynamic_cast<CGLPallet*>(o); }
    static CGLPalletOfBara* Bara(CObject* o) { return dynamic_cast<CGLPalletOfBara*>(o); }
    static bool Considered(CObject* o) { return Pallet(o) || Bara(o); }
    static int Total(CObject* o, const CString& code) {
        if (CGLPallet* p = Pallet(o)) return p->SumProductInOricons(code);
        if (CGLPalletOfBara* b = Bara(o)) return b->SumProductInOricons(code);
        return 0;
    }
    static int LeastContainer(CObject* o, const CString& code) {
        // Stays 0 when the pallet has no such container or the load is of another kind; Smallest
        // reads 0 as no answer.
        int n = 0;
        if (CGLPallet* p = Pallet(o)) p->FindOriconWithLeastProduct(code, n);
        else if (CGLPalletOfBara* b = Bara(o)) b->FindOriconWithLeastProduct(code, n);
        return n;
    }
    static int Containers(CObject* o, const CString& code) {
        if (CGLPallet* p = Pallet(o)) return p->CountOriconsWithProduct(code);
        if (CGLPalletOfBara* b = Bara(o)) return b->CountOriconsWithProduct(code);
        return 0;
    }
    static int ReadyContainers(CObject* o, const CString& code) {
        if (CGLPallet* p = Pallet(o)) return p->CountReadyOriconsWithProduct(code);
        // For the loose-piece pallet the matching child loads are counted instead of ready
        // containers.
        if (CGLPalletOfBara* b = Bara(o)) return b->CountChildLoads(code);
        return 0;
    }
};

// A null pallet always goes with the value 0, and a found one with a value above 0; RequestPieces
// relies on this.
struct SideCandidate {
    CGLElement* pallet = nullptr;
    int value = 0;
};

// The side's pallet with the smallest positive answer of the query (the first of equals); a
// pallet whose retrieval is already queued is ordered out and not offered again.
template <typename Query>
SideCandidate Smallest(CGLCrane* crane, int side, const CString& code, Query query) {
    SideCandidate best;
    for (CObject* o : crane->GetRackSide(side)) {
        if (!StoredProductQueries::Considered(o) || crane->IsRetrievalQueued(static_cast<CGLElement*>(o))) continue;
        const int v = query(o, code);
        // Zero answers are dropped, and the strict comparison keeps the earlier of equals: answers
        // 0, 5, 3, 3 select the third pallet.
        if (v > 0 && (!best.pallet || v < best.value)) best = {static_cast<CGLElement*>(o), v};
    }
    return best;
}

}  // namespace

bool CCraneRetrievalRequest::RequestProduct(CraneProductRequest& request) {
    // Cleared first, so a reused request carries no old answer and RequestPieces need only write a
    // shortage.
    request.totalQuantity = request.remainingQuantity = 0;
    request.barcode.Empty();
    if (!m_pCrane) return false;
    return request.quantityKind == "OUTER_COUNT" ? RequestOuterCount(request) : RequestPieces(request);
}

bool CCraneRetrievalRequest::RequestOuterCount(CraneProductRequest& request) {
    const SideCandidate s1 = Smallest(m_pCrane, 1, request.productCode, StoredProductQueries::Containers);
    const SideCandidate s2 = Smallest(m_pCrane, 2, request.productCode, StoredProductQueries::Containers);
    if (!s1.pallet && !s2.pallet) return false;
    // The side with fewer containers wins; on a tie, the side holding fewer loads. With 4
    // containers each and 10 loads against 8, side 2 is taken; if the load counts are equal too,
    // side 1 is.
    const bool second = !s1.pallet || (s2.pallet && (s2.value < s1.value ||
                                                     (s2.value == s1.value && m_pCrane->GetRackSide(2).GetCount() <
                                                                                  m_pCrane->GetRackSide(1).GetCount())));
    const SideCandidate& chosen = second ? s2 : s1;
    // Counted in containers here, while totalQuantity is in pieces. A request for 5 met by a
    // pallet with 3 leaves 2; a surplus gives 0.
    request.remainingQuantity = std::max(request.requested - chosen.value, 0);
    Answer(request, chosen.pallet);
    return true;
}

bool CCraneRetrievalRequest::RequestPieces(CraneProductRequest& request) {
    const CString& code = request.productCode;
    SideCandidate s1 = Smallest(m_pCrane, 1, code, StoredProductQueries::LeastContainer);
    SideCandidate s2 = Smallest(m_pCrane, 2, code, StoredProductQueries::LeastContainer);
    // The ready-container count is tried only when neither side has an answer to the first query,
    // so the values of two different queries are never compared.
    if (!s1.pallet && !s2.pallet) {
        s1 = Smallest(m_pCrane, 1, code, StoredProductQueries::ReadyContainers);
        s2 = Smallest(m_pCrane, 2, code, StoredProductQueries::ReadyContainers);
        if (!s1.pallet && !s2.pallet) return false;
    }
    // A value of 0 means the side has no candidate. With 0 and 5 the test for s1.value > 0
    // prevents side 1 from winning; a tie goes to side 1. One side is known to have a pallet, so
    // chosen is not null.
    const bool first = (s1.value <= s2.value && s1.value > 0) || s2.value == 0;
    CGLElement* chosen = first ? s1.pallet : s2.pallet;
    const int total = StoredProductQueries::Total(chosen, code);
    // Works from the pallet's whole stock, not from the container that got it chosen: 30 wanted
    // and 12 held leave 18.
    if (request.requested - total > 0) request.remainingQuantity = request.requested - total;
    Answer(request, chosen);
    return true;
}

void CCraneRetrievalRequest::Answer(CraneProductRequest& request, CGLElement* pallet) {
    request.totalQuantity = StoredProductQueries::Total(pallet, request.productCode);
    request.barcode = pallet->GetBarcode();
    QueueRetrieval(request.sectionName, pallet);
}
