#pragma once
// CGLLinearTrackSystem: a rack system served by tracks, which can place lift stores beside itself
// and choose the level at which such a lift delivers a load. This is its least form: the queries
// the lift store and the document's commands ask of it; the tracks, racks, record and dialogs come
// with the system itself.
#include <array>

#include "core/GLElement.h"

class CGLReserver;

class CGLLinearTrackSystem : public CGLElement {
    KX_DECLARE_SERIAL(CGLLinearTrackSystem)
public:
    static constexpr int kReservoirPositions = 4;

    CGLLinearTrackSystem() = default;
    void Serialize(CArchive& ar) override;
    CGLElement* CreateInstance() override { return new CGLLinearTrackSystem; }

    // The output cell index (the chosen level - 1) at which the lift delivers the load, or -1 when
    // the system finds no location for it (always, until the system's locations exist).
    virtual int RequestLocationForReserver(CGLReserver* lift, CGLElement* load);
    // Whether the lift position i (0 to 3) already holds a lift.
    BOOL IsReservoirPlaced(int i) const;
    // Places and links a lift at position i; 0 when the position is out of range or taken.
    int PlaceReservoir(int i, CGLReserver* lift);
    // Mode 1 in, 2 out: whether the system has room for one more I/O section of that mode (none
    // until its sections exist).
    BOOL HasFreeIOSlot(int mode) const;
    void RemoveReference(CGLElement* element) override;

private:
    std::array<CGLReserver*, kReservoirPositions> m_Reservoirs{};
};
