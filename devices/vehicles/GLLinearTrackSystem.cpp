#include "devices/vehicles/GLLinearTrackSystem.h"

#include "core/doc/AddDeviceTable.h"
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
