#include "comm/GLCommunicationManager.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLCommunicationManager, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The decimal value of the leading digits; 0 when the text does not start with a digit. A value
// beyond the largest pool is held there.
long long LeadingNumber(const CString& text) {
    long long value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 100000000LL) break;
    }
    return value;
}

}  // namespace

CGLCommunicationManager::~CGLCommunicationManager() {
    for (int number = 1; number <= 3; ++number) ClearPool(number);
}

void CGLCommunicationManager::ClearPool(int number) {
    Pool& pool = *PoolOf(number);
    while (!pool.IsEmpty()) delete pool.RemoveHead();
}

BOOL CGLCommunicationManager::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL result = CGLElement::UpdateStep(dt, logFlag, source);
    FallAsleep();
    return result;
}

// ---- Record -------------------------------------------------------------------------------------

void CGLCommunicationManager::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(0);
        ar << m_strPoolCount[1] << m_strPoolName[1] << m_strPoolCount[0] << m_strPoolName[0] << m_strPoolCount[2]
           << m_strPoolName[2];
        SerializeObList(ar, m_pool2);
        SerializeObList(ar, m_pool1);
        SerializeObList(ar, m_pool3);
        return;
    }
    int32_t reserved = 0;
    ar >> reserved;
    ar >> m_strPoolCount[1] >> m_strPoolName[1] >> m_strPoolCount[0] >> m_strPoolName[0] >> m_strPoolCount[2] >>
        m_strPoolName[2];
    for (int number : {2, 1, 3}) {
        ClearPool(number);
        SerializeOwnedObList(ar, *PoolOf(number));
    }
    if (auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument)) m_pDocument = doc;
}

// ---- Pools --------------------------------------------------------------------------------------

void CGLCommunicationManager::SetupPool(int number, const CString& name, const CString& count) {
    m_strPoolName[number - 1] = name;
    m_strPoolCount[number - 1] = count;
    // Sequence numbers have four digits in pools 1 and 2 and six in pool 3: a larger pool would
    // repeat them, so it is held at the largest size that keeps them unique.
    const long long base = number == 3 ? 1000000 : 10000;
    const int digits = number == 3 ? 6 : 4;
    long long wanted = LeadingNumber(count);
    if (wanted > base - 1) {
        if (m_pDocument) {
            char text[160];
            std::snprintf(text, sizeof text, "Terminal pool %d holds at most %lld records; %s asked for more.", number,
                          base - 1, GetName().c_str());
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, text);
        }
        wanted = base - 1;
    }
    Pool& pool = *PoolOf(number);
    for (long long c = pool.GetCount(); c < wanted; ++c) {
        auto* record = new CManDeviceEntry;
        char text[24];
        std::snprintf(text, sizeof text, "%lld", base + c + 1);
        record->m_strSequenceNo = CString(text).Right(digits);
        pool.AddTail(record);
    }
}

void CGLCommunicationManager::SetupPool3(CString name, CString count) { SetupPool(3, name, count); }
void CGLCommunicationManager::SetupPool2(CString name, CString count) { SetupPool(2, name, count); }
void CGLCommunicationManager::SetupPool1(CString name, CString count) { SetupPool(1, name, count); }

CManDeviceEntry* CGLCommunicationManager::AllocateRecord(int number, const CString& worker, const CString& employee,
                                                         const CString& area, const CString& field4,
                                                         const CString& field5) {
    for (CManDeviceEntry* record : *PoolOf(number)) {
        if (record->m_nInUse) continue;
        record->m_nInUse = 1;
        record->m_nEndPending = 0;
        record->m_nLoginPending = 0;
        record->m_strWorkerKey = worker;
        record->m_strEmployee = employee;
        record->m_strArea = number == 3 ? area : area + "000000";
        record->m_strField4 = field4;
        record->m_strField5 = field5;
        return record;
    }
    return nullptr;
}

CManDeviceEntry* CGLCommunicationManager::AllocateRecord3(CString worker, CString employee, CString area,
                                                          CString field4, CString field5) {
    return AllocateRecord(3, worker, employee, area, field4, field5);
}
CManDeviceEntry* CGLCommunicationManager::AllocateRecord2(CString worker, CString employee, CString area,
                                                          CString field4, CString field5) {
    return AllocateRecord(2, worker, employee, area, field4, field5);
}
CManDeviceEntry* CGLCommunicationManager::AllocateRecord1(CString worker, CString employee, CString area,
                                                          CString field4, CString field5) {
    return AllocateRecord(1, worker, employee, area, field4, field5);
}

CManDeviceEntry* CGLCommunicationManager::FindRecord(int number, const CString& key, int kind) {
    for (CManDeviceEntry* record : *PoolOf(number)) {
        if (kind == 1 && record->m_strSequenceNo == key) return record;
        if (kind == 3 && record->m_strCode == key) return record;
        if (kind == 4 && record->m_nInUse && record->m_strWorkerKey == key) return record;
    }
    return nullptr;
}

CManDeviceEntry* CGLCommunicationManager::FindRecord3(CString key, int kind) { return FindRecord(3, key, kind); }
CManDeviceEntry* CGLCommunicationManager::FindRecord2(CString key, int kind) { return FindRecord(2, key, kind); }
CManDeviceEntry* CGLCommunicationManager::FindRecord1(CString key, int kind) { return FindRecord(1, key, kind); }

// ---- Forwarding ---------------------------------------------------------------------------------

CGLElement* CGLCommunicationManager::GetSocketDevice() {
    for (POSITION pos = FindControlLink1(kSocketLink); pos;)
        if (CGLElement* peer = GetNextControlLinkElement(kSocketLink, pos)) return peer;
    return nullptr;
}

int CGLCommunicationManager::SendSocketData(CString sender, CString receiver, CString employee, CString area,
                                            CString kind, CString status, CString mode, CString code, int dataLength,
                                            int recordCount, CString data) {
    CGLElement* peer = GetSocketDevice();
    if (!peer) return 0;
    return peer->SendSocketData(sender, receiver, employee, area, kind, status, mode, code, dataLength, recordCount,
                                data);
}

int CGLCommunicationManager::SendShortSocketData(CString sender, CString receiver, CString employee, CString area,
                                                 CString code, int dataLength, CString data) {
    CGLElement* peer = GetSocketDevice();
    if (!peer) return 0;
    return peer->SendShortSocketData(sender, receiver, employee, area, code, dataLength, data);
}
