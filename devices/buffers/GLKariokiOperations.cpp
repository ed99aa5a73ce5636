// The temporary-placement area's operations whose work comes with its later parts (take-out,
// picking by work type, cartons, job requests, checkout, re-layout). Until then each one answers
// as an area that has nothing of the kind: nothing is taken, counted or sent.
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "logic/jobs/JobInfo.h"
#include "view/GL3DText.h"

int CGLKarioki::CountStock(CString /*item*/, CString /*destination*/, CString /*route*/, CStringList* /*list*/) {
    return 0;
}

int CGLKarioki::CycleArrangeDirection() { return 0; }

int CGLKarioki::Checkout(CString& out, CString /*context*/, CString /*barcode*/, CString /*destination*/,
                         CString /*sortCode*/) {
    out.Empty();
    return 0;
}

CGLElement* CGLKarioki::TakeCartonItems(CString /*item*/, CString /*unused*/, int /*quantity*/, int /*stopAfterFirst*/,
                                        int* taken) {
    if (taken) *taken = 0;
    return nullptr;
}

CGLElement* CGLKarioki::PickFromCartons(CString /*item*/, CString /*unused*/, int /*quantity*/, int* taken) {
    if (taken) *taken = 0;
    return nullptr;
}

CGLElement* CGLKarioki::TakeLoadAt(POSITION /*position*/) { return nullptr; }

CGLElement* CGLKarioki::PickFromOriconAt(POSITION /*position*/, CString /*item*/, int /*quantity*/, int* taken) {
    if (taken) *taken = 0;
    return nullptr;
}

POSITION CGLKarioki::FindLastFullCase(CString /*item*/, int* quantity) {
    if (quantity) *quantity = 0;
    return nullptr;
}

int CGLKarioki::PickIntoCase(CObList* /*out*/, CGLElement* /*targetCase*/, CString /*workType*/, int /*piecesWanted*/,
                             int* /*piecesGiven*/, int /*level*/, CString /*item*/) {
    return 0;
}

void CGLKarioki::TakeLoadsByDestination(CString /*destination*/, CString /*sortText*/, CObList* /*out*/) {}

void CGLKarioki::CountByWorkType(CString /*workType*/, int /*level*/, CString /*item*/, int /*caseLimit*/,
                                 int /*pieceLimit*/, int* cases, int* pieces) {
    *cases = 0;
    *pieces = 0;
}

int CGLKarioki::PickByWorkType(CObList* /*out*/, CGLElement* /*targetCase*/, CString /*workType*/, int /*level*/,
                               CString /*unused*/, CString /*item*/, int /*casesWanted*/, int /*piecesWanted*/,
                               int* casesGiven, int* piecesGiven, CObject* /*returnRecord*/) {
    if (casesGiven) *casesGiven = 0;
    if (piecesGiven) *piecesGiven = 0;
    return 0;
}

int CGLKarioki::PickByCondition(CGLElement** /*outCase*/, int /*selection*/, CString /*selectionText*/,
                                CString /*item*/, int /*quantity*/, int* cases, int* pieces) {
    if (cases) *cases = 0;
    if (pieces) *pieces = 0;
    return 0;
}

void CGLKarioki::CountOffPicking(CString loadKey, CString item) { m_OriconReturnTable2.SubtractCount(loadKey, item, 1); }

void CGLKarioki::OnPickingDone(CGLElement* manager, CJobInfo* request) {
    if (!manager || !request || !m_pDocument) return;
    if (CGLElement* load = m_pDocument->FindElementByName(request->m_strTrueRequestDeviceName))
        m_OriconReturnTable2.SubtractCount(load->GetBarcode(), manager->GetName(), 1);
}

BOOL CGLKarioki::ReservePlacesForContents(CGLElement* /*load*/, BOOL /*bySize*/, BOOL /*byBarcode*/) { return FALSE; }

BOOL CGLKarioki::ReservePlacesForProduct(CGLElement* /*load*/, BOOL /*bySize*/, BOOL /*byBarcode*/,
                                         CString /*productCode*/, int /*quantity*/) {
    return FALSE;
}

// Least form of the take-out: the load leaves the list and the area; what it leaves behind (a free
// place, the re-layout, the step) comes with the area's intake and step.
int CGLKarioki::TakeLoadByBarcode(CObject*& out, CString barcode, BOOL /*runStep*/) {
    out = nullptr;
    CGLElement* load = FindLoadByBarcode(barcode, FALSE);
    if (!load) return 0;
    m_lstChildren.RemoveValue(load);
    load->SetParent(nullptr);
    out = load;
    return 1;
}

int CGLKarioki::TakeNextLoad(CObject*& out) {
    out = nullptr;
    CGLElement* next = nullptr;
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        if (e->IsPlaceholder()) continue;
        next = e;
        if (m_bTakeFromHead) break;
    }
    if (!next) return 0;
    m_lstChildren.RemoveValue(next);
    next->SetParent(nullptr);
    out = next;
    return 1;
}

int CGLKarioki::TakeFromPalletOfBara(CObject*& out, CString /*item*/, CString /*palletBarcode*/) {
    out = nullptr;
    return 0;
}

int CGLKarioki::CollectLoadItems(CString /*palletBarcode*/, CObList& /*out*/) { return 0; }

int CGLKarioki::RelayoutLoads(int /*dropFreePlaces*/) { return 1; }

void CGLKarioki::SendJobRequest(CGLElement* /*manager*/, CGLElement* /*load*/, CGLElement* /*target*/) {}

void CGLKarioki::SendJobRequests(CObList* managers, CGLElement* load, CGLElement* target) {
    if (!managers) return;
    for (CObject* o : *managers) SendJobRequest(static_cast<CGLElement*>(o), load, target);
}

void CGLKarioki::RequestJobOfKind(int /*kind*/, CGLElement* /*load*/) {}

void CGLKarioki::ClearDisplayText() {
    m_strDisplayText.Empty();
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect1") continue;
        if (auto* text = DynamicDownCast<CGL3DText>(link->m_pElement)) text->SetText(CString());
    }
}
