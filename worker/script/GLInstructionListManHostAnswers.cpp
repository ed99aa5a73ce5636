// The worker's answer operations: a communication manager hands over the outside host's answer to
// a query, the values go into the variables the query named, in its order, and the worker goes on
// with its next instruction. An answer that no query of the worker awaits changes nothing.
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/ObListObject.h"
#include "logic/picking/PickingInfo.h"
#include "wms/DeliveryInfo.h"
#include "wms/LabelInfoOfOneLabel.h"
#include "wms/LabelInfoOfOneProduct.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/RecordListCopies.h"

namespace {

// The host queries and reports set this same value when they suspend the worker, and so do the
// device requests that wait for a stock's report, so the constants must stay equal.
constexpr int kSuspended = 9;

}  // namespace

// The check comes before the first name is taken, so a refused answer leaves queue and state as
// they were. QUERY_PICKING_INFO, for example, queues five names and AnswerPickingInfo asks for 5;
// a worker in state 9 with an empty queue is refused by the count.
bool CGLInstructionListMan::AcceptHostAnswer(int names) {
    if (m_nState == kSuspended && m_listReplyVariables.GetCount() >= names) return true;
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                     "Host answer refused: the worker is not waiting for it.");
    return false;
}

// The queue's order alone links a value to its variable, so an answer must take its names in the
// order in which the query queued them.
CString CGLInstructionListMan::TakeReplyName() {
    return m_listReplyVariables.IsEmpty() ? CString() : m_listReplyVariables.RemoveHead();
}

// Takes over the object: the parameters get it, or it is deleted here when the query named no
// variable.
void CGLInstructionListMan::StoreAnswerObject(const CString& name, CObject* object) {
    if (name.IsEmpty()) {
        delete object;
        return;
    }
    m_parameters.SetObject(name, object);
}

void CGLInstructionListMan::StoreAnswerText(const CString& name, const CString& text) {
    if (!name.IsEmpty()) m_parameters.SetValue(name, text, 1);
}

void CGLInstructionListMan::StoreAnswerBool(const CString& name, int value) {
    if (!name.IsEmpty()) m_parameters.SetBool(name, value);
}

BOOL CGLInstructionListMan::StoreLocationAnswer(const CString& code, const char* kind) {
    StoreAnswerText(TakeReplyName(), code);
    CString device, location;
    const BOOL converted = CKorvexDoc::ConvertLocationCode(code, kind, device, location);
    // Both names are taken before the conversion result is looked at. Left in the queue after a
    // failed conversion, they would receive the record or status that follows. The raw code is
    // stored in either case, device and location only on success.
    const CString deviceName = TakeReplyName();
    const CString locationName = TakeReplyName();
    if (converted) {
        StoreAnswerText(deviceName, device);
        StoreAnswerText(locationName, location);
    }
    return converted;
}

// Comes last in each answer, after the values are stored, because the worker then goes on to
// instructions that may read them.
int CGLInstructionListMan::ReleaseFromHost(int result) {
    m_nState = 0;
    ResetExecutionState();
    WakeUp();
    return result;
}

int CGLInstructionListMan::AnswerEntryLocation(const CString& code) {
    if (!AcceptHostAnswer(3)) return 0;
    // A 0 from here means that the code did not convert, yet the worker is released; a 0 from the
    // check above means that the answer was refused.
    return ReleaseFromHost(StoreLocationAnswer(code, "ENTRY"));
}

int CGLInstructionListMan::AnswerPickingInfo(const CString& code, CPickingInfo* record, int status) {
    if (!AcceptHostAnswer(5)) return 0;
    const BOOL converted = StoreLocationAnswer(code, "PICKING");
    // The worker gets its own copy; a null record is stored as null and still uses up its name.
    StoreAnswerObject(TakeReplyName(), record ? new CPickingInfo(*record) : nullptr);
    StoreAnswerBool(TakeReplyName(), status);
    return ReleaseFromHost(converted);
}

int CGLInstructionListMan::AnswerPalletPickingInfo(CObList* records, int count) {
    if (!AcceptHostAnswer(2)) return 0;
    StoreAnswerObject(TakeReplyName(), CopyRecords<CPickingInfo>(records));
    const CString countName = TakeReplyName();
    if (!countName.IsEmpty()) m_parameters.SetInt(countName, count);
    return ReleaseFromHost(1);
}

int CGLInstructionListMan::AnswerDeliveryInfo(CObList* records, int status) {
    if (!AcceptHostAnswer(2)) return 0;
    StoreAnswerObject(TakeReplyName(), CopyRecords<CDeliveryInfo>(records));
    StoreAnswerBool(TakeReplyName(), status);
    return ReleaseFromHost(1);
}

// The name leads to the record that QUERY_LABEL_INFO stored before sending, and a copy of the
// label is added to its list. Without such a record the label is dropped, but the worker is still
// released.
int CGLInstructionListMan::AnswerLabelInfo(CLabelInfoOfOneLabel* label) {
    if (!AcceptHostAnswer(1)) return 0;
    const CString name = TakeReplyName();
    auto* product = name.IsEmpty() ? nullptr : DynamicDownCast<CLabelInfoOfOneProduct>(m_parameters.GetObject(name));
    if (product && label) product->m_labels.AddTail(new CLabelInfoOfOneLabel(*label));
    return ReleaseFromHost(1);
}

int CGLInstructionListMan::AnswerReentryLocation(const CString& code) { return AnswerEntryLocation(code); }

int CGLInstructionListMan::AnswerShippingLocation(const CString& code, int status) {
    if (!AcceptHostAnswer(4)) return 0;
    const BOOL converted = StoreLocationAnswer(code, "SHIPPING");
    StoreAnswerBool(TakeReplyName(), status);
    return ReleaseFromHost(converted);
}

int CGLInstructionListMan::AnswerPalletPickingInfo2(CObList* records) {
    if (!AcceptHostAnswer(1)) return 0;
    StoreAnswerObject(TakeReplyName(), CopyRecords<CPickingInfo>(records));
    return ReleaseFromHost(1);
}

int CGLInstructionListMan::AnswerPickingInfo3(const CString& homeNo, CObList* records, int status) {
    if (!AcceptHostAnswer(3)) return 0;
    StoreAnswerText(TakeReplyName(), homeNo);
    StoreAnswerObject(TakeReplyName(), CopyRecords<CPickingInfo>(records));
    StoreAnswerBool(TakeReplyName(), status);
    return ReleaseFromHost(1);
}

int CGLInstructionListMan::AnswerLabelShippingNo(const CString& shippingNo) {
    if (!AcceptHostAnswer(1)) return 0;
    StoreAnswerText(TakeReplyName(), shippingNo);
    return ReleaseFromHost(1);
}

// Takes five names like AnswerPickingInfo, but stores a list of records in the fourth variable
// instead of a single one.
int CGLInstructionListMan::AnswerPickingInfo2(const CString& code, CObList* records, int status) {
    if (!AcceptHostAnswer(5)) return 0;
    const BOOL converted = StoreLocationAnswer(code, "PICKING");
    StoreAnswerObject(TakeReplyName(), CopyRecords<CPickingInfo>(records));
    StoreAnswerBool(TakeReplyName(), status);
    return ReleaseFromHost(converted);
}
