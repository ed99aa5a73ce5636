#pragma once
// A retrieval request of a crane's rack services: finds a stored pallet and queues the work
// message that fetches it to an I/O section.
#include "fw/String.h"

class CGLCrane;
class CGLElement;
class CKorvexDoc;

// What a product retrieval asks for and what it answers. The out values start at 0.
struct CraneProductRequest {
    CString sectionName;
    CString quantityKind;  // "OUTER_COUNT" counts containers; any other kind counts pieces
    CString productCode;
    int requested = 0;
    int totalQuantity = 0;      // out: the chosen pallet's pieces of the product
    int remainingQuantity = 0;  // out: what the chosen pallet leaves wanting
    CString barcode;            // out: the chosen pallet's barcode
};

class CCraneRetrievalRequest {
public:
    CCraneRetrievalRequest(CKorvexDoc* document, CGLCrane* crane) : m_pDocument(document), m_pCrane(crane) {}
    // The first stored pallet of that name (side 1, then side 2): a retrieval of its cell to the
    // section is queued at priority 0. False when none is stored.
    bool RequestLoad(const CString& sectionName, const CString& palletName);
    // The stored pallet (pallet or loose-piece pallet) best suited to the product request, one
    // candidate per rack side; its cell's retrieval is queued and the out values filled. False,
    // with nothing queued, when no stored pallet holds the product.
    bool RequestProduct(CraneProductRequest& request);

private:
    // Queues the retrieval of the pallet's cell to the named I/O section.
    void QueueRetrieval(const CString& sectionName, CGLElement* pallet);
    bool RequestOuterCount(CraneProductRequest& request);
    bool RequestPieces(CraneProductRequest& request);
    void Answer(CraneProductRequest& request, CGLElement* pallet);

    CKorvexDoc* m_pDocument;
    CGLCrane* m_pCrane;
};
