// The handheld-terminal manager's telegrams: what the workers' reports and queries send, and the
// host's answers handed back to the waiting worker.
#include <cstdio>
#include <initializer_list>

#include "comm/GLHTCommManager.h"
#include "comm/HTTelegrams.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/ui/StringTable.h"
#include "logic/picking/PickingInfo.h"
#include "wms/ProductAmountInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/TerminalExchange.h"

namespace {

constexpr UINT kStrNegativeAnswer = 12327;
constexpr int kWaitingState = 9;

// The record sizes of the replies by code.
constexpr int kArrivalRecord = 220, kStoreRecord = 191, kPickingRecord = 271, kRestoreRecord = 191,
              kShipmentRecord = 230;

CString Number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

CString Joined(const CStringList& texts) {
    CString data;
    for (const CString& text : texts) data += text;
    return data;
}

bool IsOneOf(const CString& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (code == c) return true;
    return false;
}

}  // namespace

// ---- Records and headers ------------------------------------------------------------------------

void CGLHTCommManager::MakeCurrent(CManDeviceEntry* record) {
    m_pCurrent = record;
    m_strEmployee = record->m_strEmployee;
    m_strArea = record->m_strArea;
    m_strWorkingType = record->m_strField4;
    m_strWorkingProcess = record->m_strField5;
}

CManDeviceEntry* CGLHTCommManager::TakeRecordOf(const CString& worker) {
    CManDeviceEntry* record = FindRecord3(worker, 4);
    if (record) MakeCurrent(record);
    return record;
}

CString CGLHTCommManager::Sender() const {
    return m_pCurrent ? m_strEquipmentNumber + m_pCurrent->m_strSequenceNo : m_strEquipmentNumber;
}

int CGLHTCommManager::SendLong(int kind, const CString& status, const CString& mode, int code, int records,
                               const CString& data) {
    const CString kindText = ht::kKinds[kind - 1], codeText = ht::kCodes[code - 1];
    if (!SendSocketData(Sender(), ht::kHostId, m_pCurrent->m_strEmployee, m_pCurrent->m_strArea, kindText, status,
                        mode, codeText, data.GetLength(), records, data))
        return 0;
    m_pCurrent->m_strCode = codeText;
    m_pCurrent->m_strKind = kindText;
    m_pCurrent->m_strStatus = status;
    m_pCurrent->m_strMode = mode;
    return 1;
}

int CGLHTCommManager::SendLongFor(const CString& worker, int kind, const CString& status, const CString& mode,
                                  int code, int records, const CString& data) {
    if (!IsSocketLinked() || !TakeRecordOf(worker)) return 0;
    return SendLong(kind, status, mode, code, records, data);
}

int CGLHTCommManager::SendListFor(const CString& worker, const CString& status, const CString& mode, int code,
                                  const CStringList& texts) {
    return SendLongFor(worker, ht::RESULT, status, mode, code, int(texts.GetCount()), Joined(texts));
}

int CGLHTCommManager::SendShort(const CString& code, const CString& data) {
    if (!SendShortSocketData(Sender(), ht::kHostId, m_pCurrent->m_strEmployee, m_pCurrent->m_strArea, code,
                             data.GetLength(), data))
        return 0;
    m_pCurrent->m_strCode = code;
    return 1;
}

int CGLHTCommManager::SendShortFor(const CString& worker, const CString& code, const CString& data) {
    if (!TakeRecordOf(worker)) return 0;
    return SendShort(code, data);
}

int CGLHTCommManager::SendNextItem(const CString& code) {
    CManDeviceEntry& record = *m_pCurrent;
    if (record.m_nItemCount <= 0 || record.m_nItemIndex < 0 || record.m_nItemIndex >= CManDeviceEntry::kMaxItems)
        return 0;
    if (!SendShort(code, record.m_strItems[record.m_nItemIndex])) return 0;
    --record.m_nItemCount;
    ++record.m_nItemIndex;
    return 1;
}

void CGLHTCommManager::StoreProducts(CObList* products) {
    int count = 0;
    if (products)
        for (CObject* o : *products) {
            auto* product = DynamicDownCast<CProductAmountInfo>(o);
            if (!product) continue;
            if (count == CManDeviceEntry::kMaxItems) break;
            m_strProductItems[count] = ht::ProductItem(product->m_strProductCode);
            m_nProductAmounts[count] = product->m_nAmount;
            m_pCurrent->m_strItems[count] = m_strProductItems[count];
            ++count;
        }
    m_pCurrent->m_nItemCount = count;
    m_pCurrent->m_nItemIndex = 0;
    m_nProductCount = count;
    m_strProductBlock = ht::ProductBlock(m_strProductItems, m_nProductAmounts, count);
    m_pCurrent->m_strProductBlock = m_strProductBlock;
}

// ---- Short-form reports and queries -------------------------------------------------------------

CString CGLHTCommManager::BuildHostMessage(CString worker, CString employee, CString area, CString type,
                                           CString process) {
    m_strEmployee = employee;
    m_strArea = area;
    if (CManDeviceEntry* record = FindRecord3(worker, 4)) {
        m_pCurrent = record;
        // While the end of work is unanswered the login waits for its acknowledgement.
        if (record->m_strCode == ht::kJobEnd) record->m_nLoginPending = 1;
        else FinishWorker(1);
        return "1";
    }
    CManDeviceEntry* record = AllocateRecord3(worker, employee, area, type, process);
    if (!record) return "0";
    MakeCurrent(record);
    return Number(SendShort(ht::kPersonInCharge, employee + area + type + process));
}

CString CGLHTCommManager::FormatHostField(CString worker) {
    CManDeviceEntry* record = TakeRecordOf(worker);
    if (!record) return "0";
    // A product exchange still running: the end goes out once it is acknowledged.
    if (IsOneOf(record->m_strCode, {ht::kPalletLabel, ht::kPalletLink, ht::kEntryLabel, ht::kLocation})) {
        record->m_nEndPending = 1;
        return "1";
    }
    return Number(SendShort(ht::kJobEnd, ht::kJobEndData));
}

CString CGLHTCommManager::FormatHostRecord(CString worker, CString text1, CString text2, CObList* products) {
    if (!TakeRecordOf(worker)) return "0";
    StoreProducts(products);
    return Number(SendShort(ht::kPalletLink, text1 + text2));
}

CString CGLHTCommManager::FormatHostRecord2(CString worker, CString location, CObList* products) {
    if (!TakeRecordOf(worker)) return "0";
    StoreProducts(products);
    return Number(SendShort(ht::kLocation, location));
}

int CGLHTCommManager::SendHostMessage3(CString worker, CString labelNo) {
    return SendShortFor(worker, ht::kLabelQuery, labelNo + " ");
}

CString CGLHTCommManager::FormatHostNumber(CString worker, CObject* record) {
    auto* picking = DynamicDownCast<CPickingInfo>(record);
    if (!picking) return "0";
    char data[32];
    std::snprintf(data, sizeof data, "%05d%05d", picking->m_nPickingCount, picking->m_nOuterCount);
    return Number(SendShortFor(worker, ht::kPickingCounts, data));
}

int CGLHTCommManager::SendAKakute(CString worker, CString text) { return SendShortFor(worker, ht::kAKakute, text); }

// ---- Long-form requests and results -------------------------------------------------------------

CString CGLHTCommManager::FormatHostHeader(CString worker, CString employee, CString /*area*/, CString /*type*/,
                                           CString /*process*/) {
    if (!IsSocketLinked()) return "0";
    if (TakeRecordOf(worker)) return "1";
    CManDeviceEntry* record = AllocateRecord3(worker, employee, ht::kLoginArea, ht::kLoginType, ht::kLoginProcess);
    if (!record) return "0";
    MakeCurrent(record);
    const CString data = ht::Field(employee, 8) + ht::Field(record->m_strField4, 8) + ht::Field(record->m_strField5, 9);
    return Number(SendLong(ht::REQUEST, " ", "  ", ht::LOGIN, 1, data));
}

int CGLHTCommManager::FormatHostBody(const CString& worker, const CString& text) {
    if (!IsSocketLinked() || !TakeRecordOf(worker)) return 0;
    return SendLong(ht::REQUEST, " ", "  ", ht::ARRIVAL, 1, ht::Field(m_strEmployee, 8) + ht::Field(text, 15));
}

int CGLHTCommManager::FormatHostBody2(const CString& worker, const CString& text) {
    if (!IsSocketLinked() || !TakeRecordOf(worker)) return 0;
    return SendLong(ht::REQUEST, " ", "  ", ht::PICKING, 1,
                    ht::Field(m_strEmployee, 8) + ht::Field(text, 8) + CString(' ', 15));
}

int CGLHTCommManager::FormatHostBody3(const CString& worker, const CString& text) {
    if (!IsSocketLinked() || !TakeRecordOf(worker)) return 0;
    return SendLong(ht::REQUEST, " ", "  ", ht::RESTORE, 1,
                    ht::Field(m_strEmployee, 8) + ht::Field(text, 8) + CString(' ', 15));
}

int CGLHTCommManager::FormatHostBody4(const CString& worker, const CString& text) {
    if (!IsSocketLinked() || !TakeRecordOf(worker)) return 0;
    return SendLong(ht::REQUEST, " ", "  ", ht::SHIPMENT, 1, ht::Field(m_strEmployee, 8) + ht::Field(text, 15));
}

int CGLHTCommManager::SendStoreRequest(CString worker, CString text) {
    return SendLongFor(worker, ht::REQUEST, " ", "  ", ht::STORE, 1, ht::Field(text, 31));
}

int CGLHTCommManager::SendShippingLabelRequest(CString worker, CString text) {
    return SendLongFor(worker, ht::REQUEST, " ", "  ", ht::SHPLABEL, 1, CString(' ', 15) + ht::Field(text, 8));
}

int CGLHTCommManager::SendArrivalResultA(CString worker, CString text) {
    return SendLongFor(worker, ht::RESULT, "A", "  ", ht::ARRIVAL, 1, ht::Field(text, 23));
}

int CGLHTCommManager::SendArrivalResultList(const CString& worker, const CStringList& texts) {
    return SendListFor(worker, "E", "M1", ht::ARRIVAL, texts);
}

int CGLHTCommManager::SendStoreResultList(const CString& worker, const CStringList& texts) {
    return SendListFor(worker, "A", "  ", ht::STORE, texts);
}

int CGLHTCommManager::SendPickingResultList(const CString& worker, const CStringList& texts) {
    return SendListFor(worker, "A", "  ", ht::PICKING, texts);
}

int CGLHTCommManager::SendRestoreResultA(CString worker, const CStringList& texts) {
    return SendListFor(worker, "A", "  ", ht::RESTORE, texts);
}

int CGLHTCommManager::SendShipmentResultList(const CString& worker, const CStringList& texts) {
    return SendListFor(worker, "A", "  ", ht::SHIPMENT, texts);
}

void CGLHTCommManager::SetReplyList(const CString& worker, const CString& name) {
    if (CManDeviceEntry* record = FindRecord3(worker, 4)) record->m_strReplyListName = name;
}

// ---- Answers to the worker ----------------------------------------------------------------------

CGLElement* CGLHTCommManager::WorkerOfCurrent() {
    if (!m_pCurrent || !m_pDocument) return nullptr;
    return m_pDocument->FindElementByName(m_pCurrent->m_strWorkerKey);
}

CGLInstructionListMan* CGLHTCommManager::ListWorkerOfCurrent() {
    return DynamicDownCast<CGLInstructionListMan>(WorkerOfCurrent());
}

int CGLHTCommManager::FinishWorker(int /*value*/) {
    // Only a worker waiting for its terminal is moved on: one running another instruction keeps it.
    CGLInstructionListMan* worker = ListWorkerOfCurrent();
    if (!worker || worker->m_nState != kWaitingState) return 0;
    worker->FinishInstruction();
    worker->WakeUp();
    return 1;
}

int CGLHTCommManager::DeliverRecords(int size, int recordCount, const CString& data) {
    CGLInstructionListMan* worker = ListWorkerOfCurrent();
    if (!worker) return 0;
    CStringList records(10);
    ht::CutRecords(data, size, recordCount, records);
    return terminal::OnReplyRecords(*worker, m_pCurrent->m_strReplyListName, records);
}

void CGLHTCommManager::ShowNegativeAnswer(const CString& sender, const CString& receiver, const CString& employee,
                                          const CString& area, const CString& code, int dataLength,
                                          int recordCount) {
    char counts[64];
    std::snprintf(counts, sizeof counts, "DataLength:%08dRecordNo:%04d", dataLength, recordCount);
    const CString text = LoadUiString(kStrNegativeAnswer) + "From:" + sender + "To:" + receiver +
                         "EmployeeID:" + employee + "Area:" + area + "Cmd:" + code + counts;
    if (m_pDocument) m_pDocument->ShowMessageBox(text);
}

int CGLHTCommManager::ReceiveTerminalRequest(CString sender, CString receiver, CString employee, CString area,
                                             CString kind, CString status, CString mode, CString code,
                                             int dataLength, int recordCount, CString data) {
    const int codeNo = ht::CodeNumber(code), kindNo = ht::KindNumber(kind);
    if (!codeNo || !kindNo) return 0;
    CManDeviceEntry* record = FindRecord3(receiver.Mid(3, 6), 1);
    if (!record || !record->m_nInUse) return 0;
    MakeCurrent(record);
    if (status == "N") {
        ShowNegativeAnswer(sender, receiver, employee, area, code, dataLength, recordCount);
        return 1;
    }
    // Whether the terminal's last telegram was the request (or result) this answer belongs to.
    auto remembered = [&](int sentCode, int sentKind) {
        return record->m_strCode == ht::kCodes[sentCode - 1] && record->m_strKind == ht::kKinds[sentKind - 1];
    };
    switch (codeNo) {
    case ht::ARRIVAL:
        if (kindNo == ht::REPLY)
            return remembered(ht::ARRIVAL, ht::REQUEST) ? DeliverRecords(kArrivalRecord, recordCount, data) : 1;
        if (kindNo == ht::FINISH) {
            if (!remembered(ht::ARRIVAL, ht::RESULT) || record->m_strStatus != "E" || record->m_strMode != "M1")
                return 1;
            CGLInstructionListMan* worker = ListWorkerOfCurrent();
            return worker ? terminal::OnReplyTexts(*worker, data.Mid(0, 9), data.Mid(9, 15)) : 0;
        }
        return 0;
    case ht::STORE:
    case ht::PICKING:
    case ht::RESTORE: {
        if (kindNo == ht::FINISH) return 1;
        if (kindNo != ht::REPLY) return 0;
        const int size = codeNo == ht::STORE ? kStoreRecord : codeNo == ht::PICKING ? kPickingRecord : kRestoreRecord;
        return remembered(codeNo, ht::REQUEST) ? DeliverRecords(size, recordCount, data) : 1;
    }
    case ht::SHIPMENT:
        if (kindNo != ht::REPLY) return 0;
        return remembered(ht::SHIPMENT, ht::REQUEST) ? DeliverRecords(kShipmentRecord, recordCount, data) : 1;
    case ht::LOGIN:
        return kindNo == ht::REPLY ? 1 : 0;
    default:
        return 0;
    }
}

int CGLHTCommManager::ReceiveTerminalReply(CString /*sender*/, CString receiver, CString employee, CString /*area*/,
                                           CString code, int /*dataLength*/, CString data) {
    const int type = ht::CodeNumber(code);
    if (type < 1 || type > 6) return 0;
    // The terminal identifier's number, as the long form addresses it.
    CManDeviceEntry* record = FindRecord3(receiver.Mid(3, 6), 1);
    if (!record || !record->m_nInUse) return 0;
    MakeCurrent(record);
    CManDeviceEntry& r = *record;
    switch (type) {
    case 1:
        if (r.m_strCode == ht::kJobEnd && !r.m_nLoginPending) {
            FinishWorker(1);
            r.Release();
        }
        if (r.m_strCode == ht::kJobEnd && r.m_nLoginPending) {
            if (!SendShort(ht::kPersonInCharge, r.m_strEmployee + r.m_strArea.Left(2) + r.m_strField4 + r.m_strField5))
                return 0;
            r.m_nLoginPending = 0;
        }
        if (r.m_strCode == ht::kPersonInCharge && r.m_strEmployee == employee) FinishWorker(1);
        if (r.m_nEndPending && IsOneOf(r.m_strCode, {ht::kPalletCounts, ht::kEntryCounts})) {
            FormatHostField(r.m_strWorkerKey);
            r.m_nEndPending = 0;
        }
        if (r.m_strCode == ht::kLocation) {
            if (r.m_nItemCount <= 0 || !SendNextItem(ht::kEntryLabel)) return 0;
        }
        if (IsOneOf(r.m_strCode, {ht::kPalletCounts, ht::kEntryCounts, ht::kPickingCounts, ht::kJobEnd}))
            FinishWorker(1);
        return 1;
    case 2:
        return 1;
    case 3:
        if (r.m_strCode != ht::kPalletLink) return 1;
        return SendNextItem(ht::kPalletLabel);
    case 4:
    case 5: {
        const CString label = type == 4 ? ht::kPalletLabel : ht::kEntryLabel;
        if (r.m_strCode != label) return 1;
        if (r.m_nItemCount > 0) return SendNextItem(label);
        return SendShort(type == 4 ? ht::kPalletCounts : ht::kEntryCounts, r.m_strProductBlock);
    }
    default: {
        // Picking data for a worker that asked by label.
        CGLInstructionListMan* worker = ListWorkerOfCurrent();
        if (!worker || data.IsEmpty()) return 0;
        CObList records(10);
        records.AddTail(ht::ParsePickingRecord(data));
        const int result = worker->AnswerPickingInfo2(data.Left(8), &records, TRUE);
        while (!records.IsEmpty()) delete records.RemoveHead();
        return result;
    }
    }
}
