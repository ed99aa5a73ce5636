// The crane's work list and the straight storing of pallets into its rack sides.
#include <algorithm>
#include <memory>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/CraneRetrievalRequest.h"
#include "devices/cranes/GLCrane.h"

// Keeps the crane's jobs in a list sorted by m_nPriority and puts pallets into rack cells.
// CanStorePallet settles the address, and StoreOnSide then enters the pallet in the side's list
// and in the cell table, so that the two agree. Shipping calls check the exit and pass the work to
// a CCraneRetrievalRequest, then report what was shipped and what is short. The list owns its
// messages.
void CGLCrane::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    // A full list gives up its head, the oldest message with the lowest m_nPriority value, to make
    // room for the new one.
    if (m_WorkList.GetCount() >= kWorkListBound) {
        std::unique_ptr<CMessage> dropped(static_cast<CMessage*>(m_WorkList.RemoveHead()));
        CString text;
        text.Format(" Work List Full. Dropped Message Type %d ", dropped->GetInt("m_nMessageType"));
        LogCraneEvent(this, 1, 2, text + dropped->GetString("m_strPalletName"));
    }
    const int priority = message->GetInt("m_nPriority");
    // Searches from the tail for the last message whose value is not greater. A 3 added to 1, 3,
    // 3, 5 lands before the 5, so equal values keep their order of arrival. When every value is
    // greater, the message becomes the head.
    for (POSITION pos = m_WorkList.GetTailPosition(); pos;) {
        const POSITION at = pos;
        if (static_cast<CMessage*>(m_WorkList.GetPrev(pos))->GetInt("m_nPriority") <= priority) {
            m_WorkList.InsertAfter(at, message.release());
            return;
        }
    }
    m_WorkList.AddHead(message.release());
}

// Despite its name this may change the pallet: a missing or replaced address is looked up and
// written back to it. Callers must therefore read bank, bay and level afterwards.
int CGLCrane::CanStorePallet(CGLElement* pallet) {
    int bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
    auto refuse = [&] {
        LogCraneEvent(this, 1, 2, pallet->GetName() + " Not Add Element. ");
        return 0;
    };
    if (IsOutsideRack(bank, bay, level)) return refuse();
    if (bank != 0 && bay != 0 && level != 0) {
        if (IsCellUsable(bank, bay, level)) return 1;
        if (m_bReassignLocation != 1) return refuse();
        // The bank is kept and only the cell within it is searched again: an unusable 2, 5, 3
        // becomes a request for 2, 0, 0.
        bay = 0, level = 0;
    }
    if (!GetCraneDestination(&bank, &bay, &level)) return 0;
    pallet->SetBankBayLevel(bank, bay, level);
    return 1;
}

namespace {

int StoreOnSide(CGLCrane* crane, int side, CGLElement* pallet) {
    if (!pallet) return 0;
    CObList& list = crane->GetRackSide(side);
    // A pallet already on this side is refused first, so it cannot be listed twice or be given a
    // second cell.
    if (list.Find(pallet) || !crane->CanStorePallet(pallet)) return 0;
    list.AddTail(pallet);
    const int bay = pallet->GetBay(), level = pallet->GetLevel();
    crane->SetCellLoad(side, bay, level, pallet);
    pallet->SetParent(crane);
    pallet->SetStatusValue(0);
    crane->SetCellFlag2(side, bay, level, false);
    LogCraneEvent(crane, 3, 17, " Put down " + pallet->GetName());
    return 1;
}

}  // namespace

int CGLCrane::AddPalletToRack1(CGLElement* pallet) { return StoreOnSide(this, 1, pallet); }

int CGLCrane::AddPalletToRack2(CGLElement* pallet) { return StoreOnSide(this, 2, pallet); }

// Stores the load on the side given by the parity of the bank: bank 3 goes to side 1 and bank 4 to
// side 2. The pointers are only read. A negative odd bank has remainder -1, matches neither test
// and gives 0.
int CGLCrane::GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) {
    if (!load || !bank || !bay || !level) return 0;
    if (*bank % 2 == 1) {
        load->SetBankBayLevel(1, *bay, *level);
        return AddPalletToRack1(load);
    }
    if (*bank % 2 == 0) {
        load->SetBankBayLevel(2, *bay, *level);
        return AddPalletToRack2(load);
    }
    return 0;
}

bool CGLCrane::RequestLoadRetrievalToIOSection(const CString& sectionName, const CString& loadName) {
    return CCraneRetrievalRequest(GetDocument(), this).RequestLoad(sectionName, loadName);
}

bool CGLCrane::RequestProductRetrieval(CraneProductRequest& request) {
    return CCraneRetrievalRequest(GetDocument(), this).RequestProduct(request);
}

// Compares cells, not pallets, and looks at waiting messages only, so a job already taken from the
// list is not found.
bool CGLCrane::IsRetrievalQueued(CGLElement* pallet) {
    for (CObject* o : m_WorkList) {
        const auto* m = static_cast<CMessage*>(o);
        const int type = m->GetInt("m_nMessageType");
        if (type == 2) continue;  // storing
        if (m->GetInt("m_nCraneBankDestination") == pallet->GetBank() &&
            m->GetInt("m_nCraneBayDestination") == pallet->GetBay() &&
            m->GetInt("m_nCraneLevelDestination") == pallet->GetLevel())
            return true;
    }
    return false;
}

bool CGLCrane::IsShippingExit(const CString& exitName) {
    if (exitName == "CMD:ROUND_ROBIN") return true;
    for (CObject* o : m_IOSections) {
        auto* section = dynamic_cast<CGLIOSection2*>(static_cast<CGLElement*>(o));
        if (section && section->GetName() == exitName) return true;
    }
    return false;
}

int CGLCrane::ShipByProductCode(CString exitName, CString pickingType, CString productCode, int outerCount,
                                int baraCount, int* shippedOuter, int* shippedBara, int* shortOuter, int* shortBara,
                                CString* shippingPalletId) {
    const bool outer = pickingType == "OUTER_COUNT";
    CraneProductRequest request;
    request.sectionName = exitName;
    request.quantityKind = pickingType;
    request.productCode = productCode;
    request.requested = outer ? outerCount : baraCount;
    // The tests run from left to right, so no retrieval is requested for a count of zero or less
    // or for an unknown exit.
    const bool queued = request.requested > 0 && IsShippingExit(exitName) && RequestProductRetrieval(request);
    const int asked = std::max(request.requested, 0);
    // Asked for 10 outers with 4 remaining, 6 are shipped and 4 are short. The kind not asked for
    // ships 0, and its whole count is reported as short.
    const int shipped = queued ? asked - request.remainingQuantity : 0;
    *shippedOuter = outer ? shipped : 0;
    *shortOuter = outer ? asked - shipped : std::max(outerCount, 0);
    *shippedBara = outer ? 0 : shipped;
    *shortBara = outer ? std::max(baraCount, 0) : asked - shipped;
    *shippingPalletId = queued ? request.barcode : CString();
    return queued ? 1 : 0;
}

int CGLCrane::ShipByBarcode(CString exitName, CString shippingPalletId) {
    if (shippingPalletId.IsEmpty() || !IsShippingExit(exitName)) return 0;
    CGLElement* pallet = FindStoredLoadByBarcode(shippingPalletId);
    // A pallet whose cell is already in a waiting retrieval is refused, so it is not requested
    // twice.
    if (!pallet || IsRetrievalQueued(pallet)) return 0;
    return RequestLoadRetrievalToIOSection(exitName, pallet->GetName()) ? 1 : 0;
}
