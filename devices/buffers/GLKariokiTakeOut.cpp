// How loads leave the temporary-placement area: the take-out of one load (a free place left behind or
// the rest laid out again), the common ending of the take-out operations, the loose-piece take-outs
// and the re-layout of the whole list.
#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "wms/GLInTrack.h"

CDummyBox* CGLKarioki::MakeFreePlaceHolder(CGLElement* load) {
    CDummyBox* holder = GetPlaceHolder(load->GetLength(), load->GetWidth(), load->GetHeight(), load->GetX(),
                                       load->GetY(), load->GetZ());
    holder->SetColor1(0.0f, 0.0f, 0.8f);
    holder->SetGapFlag(1);
    return holder;
}

int CGLKarioki::TakeOutLoad(CGLElement* load) {
    POSITION at = load ? m_lstChildren.Find(load) : nullptr;
    if (!at) return 0;
    WakeUp();
    if (m_bRearrange) {
        m_lstChildren.RemoveAt(at);
    } else {
        // The place stays taken: a free-place holder stands where the load stood, in its list place.
        CDummyBox* holder = MakeFreePlaceHolder(load);
        holder->SetParent(this);
        m_lstChildren.InsertAfter(at, holder);
        m_lstChildren.RemoveAt(at);
        ++m_nFreePlaceCount;
    }
    if (load->GetParent() == this) load->SetParent(nullptr);
    if (GetRealLoadCount() == 0) NotifyInTrack(this);
    if (m_bRearrange) RelayoutLoads(1);
    // One more standing request is due (never more than MaxCount in all).
    if (m_nMaxReserveCount > 0 && m_nStandingRequestCount > 0) --m_nStandingRequestCount;
    return 1;
}

int CGLKarioki::RemoveLoad(CGLElement* load) {
    if (!load || load->IsPlaceholder() || !TakeOutLoad(load)) return 0;
    const CString barcode = load->GetBarcode();
    m_JobRequestTable.RemoveLoad(barcode);
    m_JobRequestTable.RemoveLoadItems(barcode);
    if (IsJobRequestEnabled(5)) m_OriconReturnTable.RemoveLoad(barcode);
    m_OriconReturnTable2.RemoveLoad(barcode);
    // Rearranging has laid the rest out already; otherwise an area left with free places only
    // starts afresh.
    if (!m_bRearrange && m_lstChildren.GetCount() == m_nFreePlaceCount) RelayoutLoads(1);
    return 1;
}

int CGLKarioki::TakeLoadByBarcode(CObject*& out, CString barcode, BOOL runStep) {
    out = nullptr;
    CGLElement* load = FindLoadByBarcode(barcode, FALSE);
    if (!load || !RemoveLoad(load)) return 0;
    if (runStep) UpdateStep(0.0f, FALSE, nullptr);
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
    if (!next || !RemoveLoad(next)) return 0;
    out = next;
    return 1;
}

int CGLKarioki::TakeFromPalletOfBara(CObject*& out, CString item, CString palletBarcode) {
    out = nullptr;
    for (CObject* o : m_lstChildren) {
        auto* pallet = DynamicDownCast<CGLPalletOfBara>(static_cast<CGLElement*>(o));
        if (!pallet || pallet->GetBarcode() != palletBarcode) continue;
        CGLElement* given = pallet->FindChildByName(item);
        if (!given) continue;
        m_JobRequestTable.RemoveItem(item, palletBarcode);
        out = given;
        UpdateStep(0.0f, FALSE, nullptr);
        return 1;
    }
    return 0;
}

int CGLKarioki::CollectLoadItems(CString palletBarcode, CObList& out) {
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(FindLoadByBarcode(palletBarcode, FALSE));
    if (!pallet) return 0;
    while (CGLElement* item = pallet->FindChildByName(CString())) out.AddTail(item);
    UpdateStep(0.0f, FALSE, nullptr);
    return 1;
}

int CGLKarioki::RelayoutLoads(int dropFreePlaces) {
    CObList loads, holders;
    while (!m_lstChildren.IsEmpty()) {
        auto* e = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
        if (!e->IsPlaceholder()) loads.AddTail(e);
        else if (dropFreePlaces && CKariokiArrange::IsFreePlace(e)) ReleasePlaceHolder(static_cast<CDummyBox*>(e));
        else holders.AddTail(e);
    }
    ClearLoads();
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        if (PlaceLoad(load)) continue;
        // No place left for it (a lowered limit, a smaller area): it stays in the list, where it stood
        // last, rather than dropping out of the area that still carries it.
        m_lstChildren.AddTail(load);
        load->SetParent(this);
        if (m_pDocument && m_pDocument->WantsEvent(EVENT_SYSTEM_MSG))
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                         " Overflow: no place for " + load->GetName());
    }
    m_nFreePlaceCount = 0;
    for (POSITION pos = holders.GetHeadPosition(); pos;) {
        auto* holder = static_cast<CDummyBox*>(holders.GetNext(pos));
        if (PlaceLoad(holder)) {
            if (CKariokiArrange::IsFreePlace(holder)) ++m_nFreePlaceCount;
            continue;
        }
        // This holder and the ones after it have no place any more.
        holder->SetParent(nullptr);
        ReleasePlaceHolder(holder);
        while (pos) {
            auto* rest = static_cast<CDummyBox*>(holders.GetNext(pos));
            rest->SetParent(nullptr);
            ReleasePlaceHolder(rest);
        }
        return 0;
    }
    return 1;
}
