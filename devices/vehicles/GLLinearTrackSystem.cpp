#include "devices/vehicles/GLLinearTrackSystem.h"

#include "core/ElementUtil.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/GLReserver.h"

KX_IMPLEMENT_SERIAL(CGLLinearTrackSystem, CGLElement, VERSIONABLE_SCHEMA | 1)

void CGLLinearTrackSystem::Serialize(CArchive& ar) { CGLElement::Serialize(ar); }

int CGLLinearTrackSystem::RequestLocationForReserver(CGLReserver* /*lift*/, CGLElement* /*load*/) { return -1; }

BOOL CGLLinearTrackSystem::IsReservoirPlaced(int i) const {
    return i < 0 || i >= kReservoirPositions || m_Reservoirs[size_t(i)] != nullptr;
}

int CGLLinearTrackSystem::PlaceReservoir(int i, CGLReserver* lift) {
    if (IsReservoirPlaced(i) || !lift) return 0;
    m_Reservoirs[size_t(i)] = lift;
    return 1;
}

BOOL CGLLinearTrackSystem::HasFreeIOSlot(int /*mode*/) const { return 0; }

void CGLLinearTrackSystem::RemoveReference(CGLElement* element) {
    for (CGLReserver*& lift : m_Reservoirs)
        if (lift == element) lift = nullptr;
    CGLElement::RemoveReference(element);
}

// ---- Racks and locations ---------------------------------------------------------------------------

bool CGLLinearTrackSystem::IsValidLocation(int bank, int bay, int level) {
    return bank >= m_nBankStartNumber && bank < m_nBankStartNumber + m_nBankCount && bay >= 1 && bay <= m_nBayCount &&
           level >= 1 && level <= m_nLevelCount;
}

int CGLLinearTrackSystem::TakePallet(CGLElement* pallet, int rack) {
    if (!pallet) return 0;
    pallet->SetBank(rack);
    pallet->SetParent(this);
    pallet->SetStatusValue(0);
    m_lstChildren.AddTail(pallet);
    return 1;
}

int CGLLinearTrackSystem::AddPalletToRack1(CGLElement* pallet) { return TakePallet(pallet, 1); }

int CGLLinearTrackSystem::AddPalletToRack2(CGLElement* pallet) { return TakePallet(pallet, 2); }

void CGLLinearTrackSystem::ClearRacks() {
    while (!m_lstChildren.IsEmpty()) {
        auto* pallet = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
        pallet->SetParent(nullptr);
        if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
        else delete pallet;
    }
}

void CGLLinearTrackSystem::WriteLocationMasterLines(CString text, CString& output, int detailed) {
    const CString code = m_pDocument ? m_pDocument->GetModelCode() : CString();
    for (int bank = m_nBankStartNumber; bank < m_nBankStartNumber + m_nBankCount; ++bank)
        for (int bay = 1; bay <= m_nBayCount; ++bay)
            for (int level = 1; level <= m_nLevelCount; ++level) {
                if (!detailed) {
                    output += FormatString("%s-%02d-%02d-%02d, %s\n", m_strWorkingArea.c_str(), bank, bay, level,
                                           text.c_str());
                    continue;
                }
                const CString now = FormatNowTimeDate();
                output += FormatString("%s,%s-%02d-%02d-%02d,%s,,00,0,0,0,0,0,%s,%s\n", code.c_str(),
                                       m_strWorkingArea.c_str(), bank, bay, level, text.c_str(), now.c_str(),
                                       now.c_str());
            }
}
