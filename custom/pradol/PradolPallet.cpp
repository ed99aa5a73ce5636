#include "custom/pradol/PradolPallet.h"

#include "core/Message.h"
#include "custom/pradol/PradolDummyPallet.h"

KX_IMPLEMENT_SERIAL(CPradolPallet, CGLElement, VERSIONABLE_SCHEMA | 1)

int CPradolPallet::TransferPieces(CPradolPallet* target, int n) {
    if (!target || n <= 0) return 0;
    const int moved = n < m_nCount ? n : m_nCount;
    m_nCount -= moved;
    target->m_nCount += moved;
    return moved;
}

CPradolPallet::CPradolPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                             CGLElement* parent) {
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    SetParent(parent);
}

CPradolPallet::CPradolPallet() = default;
CPradolPallet::~CPradolPallet() = default;

int CPradolPallet::AddProductRecord(CPradolDummyPallet* record) {
    if (!record) return 0;
    m_Records.emplace_back(record);
    m_nQuantityTotal += record->GetCount();
    return 1;
}

void CPradolPallet::AddJob(std::unique_ptr<CMessage> message) {
    if (message) m_PickList.push_back(std::move(message));
}

void CPradolPallet::ClearPickList() { m_PickList.clear(); }
