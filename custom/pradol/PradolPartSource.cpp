/*
 * Feeds pallets or single boxes to the next device, either one per interval in automatic mode or
 * on "CREATE_PART" requests. AddJob queues the requests and UpdateStep works off at most one per
 * call, as a mixed pallet, a product pallet or a list of box records. While such a list or a
 * converted box is pending, ReleasePendingBox has the step to itself and no further request
 * starts. Automatic pallets and box release share the elapsed time, and both subtract the interval
 * from it instead of clearing it.
 */
#include "custom/pradol/PradolPartSource.h"

#include <cmath>

#include "core/ElementUtil.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolTrackController.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CPradolPartSource, CGLPalletSource, VERSIONABLE_SCHEMA | 1)

namespace {

// One entry of a mixed request's list: a sub-message or a list of named items.
bool ReadCreateEntry(const CMessageValue& entry, CString& code, int& count) {
    if (std::unique_ptr<CMessage> sub = entry.GetSubMessage()) {
        code = sub->GetString("CODE");
        count = sub->GetInt("COUNT");
        return true;
    }
    bool hasCode = false;
    for (POSITION pos = entry.GetListHeadPosition(); pos;) {
        const CMessageValue* item = entry.GetNextListItem(pos);
        if (item->GetItemName() == "CODE") code = item->GetText(), hasCode = true;
        else if (item->GetItemName() == "COUNT") count = item->GetInt();
    }
    return hasCode;
}

} // namespace

CPradolPartSource::CPradolPartSource() { CPradolPartSource::Init(); }

CPradolPartSource::~CPradolPartSource() { DeletePendingBoxes(); }

int CPradolPartSource::Init() {
    // The base goes first so that the values set here replace its own, and the synced defaults
    // come last so that they can replace both.
    CGLPalletSource::Init();
    m_fElapsed = 0.0f;
    m_fPartInterval = 1.0f;
    m_fPalletHeight = m_fPalletLength = m_fPalletWidth = 1.0f;
    m_fPalletColor[0] = 0.4f, m_fPalletColor[1] = 0.8f, m_fPalletColor[2] = 0.3f;
    m_fColor1R = 0.6f, m_fColor1G = 0.6f, m_fColor1B = 0.1f;
    m_strBarcode = "barcode001";
    m_fLabelAlpha = 1.0f;
    m_bAutoMode = 1;
    m_nUsePallet = 1;
    m_nVersion = kVersion;
    m_bMultiPallet = 0;
    // Ctrl held while the source is made keeps the built-in defaults.
    if (!GetUiHost().IsCtrlHeld()) CPradolPartSource::SyncDefaultParameters(0);
    return 0;
}

// A null list means that no box request is under way, while an empty one still blocks new
// requests, so the pointer has to be cleared along with the records. A box already converted is
// not touched here.
void CPradolPartSource::DeletePendingBoxes() {
    if (!m_pPendingBoxes) return;
    for (CObject* record : *m_pPendingBoxes) delete record;
    delete m_pPendingBoxes;
    m_pPendingBoxes = nullptr;
}

void CPradolPartSource::Serialize(CArchive& ar) {
    CGLPalletSource::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = kVersion;
        ar << int32_t(m_nVersion) << int32_t(m_bAutoMode) << int32_t(m_nUsePallet) << int32_t(m_bMultiPallet)
           << m_fLabelAlpha;
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Each field is read only from the version that introduced it: a version 3 record supplies the
    // mode and the pallet use, and the other two keep their present values. A new field belongs at
    // the end, with its own version check, or older records would be read out of step.
    if (version >= 2) {
        RecordInt(ar, m_bAutoMode);
    } else {
        // The oldest record kept the mode in the form: a plain form was a request-driven source.
        const bool requestDriven = m_nForm == 0;
        m_bAutoMode = requestDriven ? 0 : 1;
        m_nForm = requestDriven ? 1 : 2;
    }
    if (version >= 3) RecordInt(ar, m_nUsePallet);
    if (version >= 4) RecordInt(ar, m_bMultiPallet);
    if (version >= 5) RecordFloat(ar, m_fLabelAlpha);
    m_nVersion = kVersion;
}

void CPradolPartSource::AddJob(std::unique_ptr<CMessage> message) {
    WakeUp();
    if (message) m_RequestList.push_back(std::move(message));
}

// Only the pointers are dropped, nothing is deleted. Without this, the next worker request or box
// release would use an element that is gone.
bool CPradolPartSource::ForgetDevice(CGLElement* element) {
    bool forgot = false;
    if (element && element == static_cast<CGLElement*>(m_pBerth)) m_pBerth = nullptr, forgot = true;
    if (element && element == m_pPendingBox) m_pPendingBox = nullptr, forgot = true;
    return forgot;
}

BOOL CPradolPartSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The step goes straight to CGLElement and bypasses the direct base, CGLPalletSource. Time
    // counts only while the power is on, but it keeps adding up while the entry is blocked: after
    // 5.0 blocked at an interval of 1.0, pallets follow on successive steps until less than 1.0 is
    // left.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (IsPowerOff()) return 0;
    m_fElapsed += dt;
    if (!m_pNextDevice) return 0;
    // Pending boxes come before the entry gate because ReleasePendingBox compares the space with
    // the length of the actual box.
    if (m_pPendingBoxes || m_pPendingBox) return ReleasePendingBox();
    if (m_pNextDevice->GetEntrySpace(this, nullptr) < kEntryGate) return 0;
    if (m_bAutoMode) {
        // Stepped every sub-step: the pallet is due the step its interval has passed.
        return m_fElapsed >= m_fPartInterval ? MakeAutomaticPallet() : 0;
    }
    if (WorkOffRequest()) return 1;
    // Nothing asked for: a new request wakes the source (the elapsed time is replayed).
    if (!source) FallAsleep();
    return 0;
}

BOOL CPradolPartSource::ReleasePendingBox() {
    if (m_fElapsed < m_fPartInterval) return 0;
    // The remainder is carried over: with 2.5 elapsed and an interval of 1.0, this call leaves 1.5
    // and the next one can release again. The interval is spent even if the box is then refused.
    m_fElapsed -= m_fPartInterval;
    if (!m_pPendingBox) {
        // The used-up list is removed one interval after its last record was taken out and its box
        // accepted, and only then can the next request start.
        if (!m_pPendingBoxes || m_pPendingBoxes->IsEmpty()) {
            DeletePendingBoxes();
            return 0;
        }
        auto* record = static_cast<CPradolDummyBox*>(m_pPendingBoxes->RemoveHead());
        m_pPendingBox = thePradolProductMaster.ToBox(record, m_pDocument);
        if (!m_pPendingBox) return 0;
        m_pPendingBox->SetDestination(m_strDestination);
    }
    CGLElement* box = m_pPendingBox;
    // A box that does not fit or is refused stays in m_pPendingBox and is offered again after
    // another interval, ahead of the remaining records.
    if (box->GetLength() <= m_pNextDevice->GetEntrySpace(this, box) && m_pNextDevice->AcceptLoad(box)) {
        SetLoadTransparency(box, m_fLabelAlpha);
        m_pPendingBox = nullptr;
    }
    return 1;
}

BOOL CPradolPartSource::MakeAutomaticPallet() {
    m_fElapsed -= m_fPartInterval;
    if (!m_pDocument) return 0;  // a pallet belongs to a document
    CString name;
    const int number = m_pDocument->MakeUniqueName(CPradolPallet::kNamePrefix, name);
    CPradolPallet* pallet = m_bMultiPallet ? new CPradolMultiPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, nullptr)
                                           : new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, nullptr);
    pallet->SetBank(0);
    pallet->SetBay(0);
    pallet->SetLevel(0);
    pallet->SetForm(m_nForm);
    pallet->SetColor1(m_fPalletColor[0], m_fPalletColor[1], m_fPalletColor[2]);
    pallet->SetLength(m_fPalletLength);
    pallet->SetHeight(m_fPalletHeight);
    pallet->SetWidth(m_fPalletWidth);
    pallet->SetStatusValue(0);
    pallet->SetDocument(m_pDocument);
    m_pDocument->AddElement(pallet, 0);
    Offer(pallet);
    return 1;
}

// The next device must be set, which UpdateStep checks before any path leads here. The
// transparency is applied only to a load that was accepted.
void CPradolPartSource::Offer(CGLElement* load) {
    if (load && m_pNextDevice->AcceptLoad(load)) SetLoadTransparency(load, m_fLabelAlpha);
}

// Other commands are dropped on the way to the first "CREATE_PART". With a queue of one other
// command and two creates, this call discards the first, handles the second and leaves the third
// for a later step. A request is off the queue before it is handled, so one that yields nothing is
// not repeated.
BOOL CPradolPartSource::WorkOffRequest() {
    while (!m_RequestList.empty()) {
        std::unique_ptr<CMessage> request = std::move(m_RequestList.front());
        m_RequestList.pop_front();
        if (request->GetCommand() != "CREATE_PART") continue;
        const CString code = request->GetString("CODE");
        const int count = request->GetInt("COUNT");
        if (request->GetInt("MIX") != 0) {
            CPradolMultiPallet* pallet = CreateMixedPallet(*request);
            if (pallet) Offer(pallet);
        } else if (m_nUsePallet == 1) {
            CObList made;
            thePradolProductMaster.CreatePallets(m_pDocument, code, count, made);
            if (!made.IsEmpty()) {
                auto* first = static_cast<CPradolPallet*>(made.GetHead());
                first->SetBank(request->GetInt("BANK"));
                first->SetBay(request->GetInt("BAY"));
                first->SetLevel(request->GetInt("LEVEL"));
                first->SetWarehouseName(request->GetString("WHNAME"));
                Offer(first);
            }
        } else {
            DeletePendingBoxes();
            m_pPendingBoxes = new CObList;
            thePradolProductMaster.CreateBoxes(m_pDocument, code, count, *m_pPendingBoxes);
            // The boxes leave over later steps, when the request no longer exists, so its
            // warehouse name is kept as the source's own destination and ReleasePendingBox copies
            // it to each box.
            SetDestination(request->GetString("WHNAME"));
        }
        RequestWorker(*request);
        return 1;
    }
    return 0;
}

void CPradolPartSource::RequestWorker(const CMessage& request) {
    if (!m_pBerth || !m_pDocument) return;
    CGLElement* target = m_pDocument->FindElementByName(request.GetSender());
    if (!target) return;
    // The cage station takes precedence over the line conveyor. With neither, the message still
    // goes out, with an empty sender.
    CGLElement* station = m_pBerth->GetCageStation() ? m_pBerth->GetCageStation() : m_pBerth->GetLineConveyor();
    auto message = std::make_unique<CMessage>();
    message->SetCommand("REQUEST_MAN");
    message->SetSender(station ? station->GetName() : CString());
    message->SetString("CODE", request.GetString("CODE"));
    message->SetInt("FLOOR", m_pBerth->GetFloorId());
    target->AddJob(std::move(message));
}

CPradolMultiPallet* CPradolPartSource::CreateMixedPallet(const CMessage& request) {
    if (!m_pDocument) return nullptr;
    CString name;
    const int number = m_pDocument->MakeUniqueName(CPradolMultiPallet::kNamePrefix, name);
    auto* pallet = new CPradolMultiPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, nullptr);
    m_pDocument->AddNewElement(pallet);
    const CMessageValue* list = request.GetValueObject("CreateList");
    // A request without a list yields an empty pallet, which the caller still offers.
    if (!list) return pallet;
    for (POSITION pos = list->GetListHeadPosition(); pos;) {
        CString code;
        int count = 0;
        if (!ReadCreateEntry(*list->GetNextListItem(pos), code, count)) return nullptr;
        CPradolProduct* product = thePradolProductMaster.FindProduct(code);
        // A product that cannot be cut into cases counts as unknown (the master logs it).
        if (!product) return nullptr;
        CObList boxes;
        thePradolProductMaster.MakeBoxes(m_pDocument, product, count, boxes);
        if (product->m_nPerCase <= 0) return nullptr;
        while (!boxes.IsEmpty()) {
            auto* box = static_cast<CPradolDummyBox*>(boxes.RemoveHead());
            box->SetPerCage(product->m_nPerCage);
            if (!pallet->AddBox(box)) {
                // A refused box still belongs to the caller, and the local list does not delete
                // its records, so both the box and the rest are deleted here. Boxes added earlier
                // belong to the pallet.
                delete box;
                for (CObject* rest : boxes) delete rest;
                return nullptr;
            }
        }
    }
    return pallet;
}
