#pragma once
// CGLFRWKarioki: the temporary-placement area of the FRW customer's shop sorting, a berth of the
// arrival and shipping manager. This form keeps what the manager relies on: the request to ship
// out what the area holds for a destination (route) once its units are complete. The sorting of
// cases onto shop pallets, the take-away requests and the area's record come with the area itself.
#include "devices/buffers/GLKarioki.h"
#include "fw/List.h"

class CGLFRWKarioki : public CGLKarioki {
    KX_DECLARE_SERIAL(CGLFRWKarioki)
public:
    CGLFRWKarioki() = default;

    // The destination's units are complete: the area is to ship out what it holds for it.
    virtual void ReleaseDestination(CString destination);

    int IsReleaseRequested() const { return m_bReleaseRequested; }
    // The destinations released, in order.
    const CStringList& GetReleasedDestinations() const { return m_listReleased; }

private:
    int m_bReleaseRequested = 0;
    CStringList m_listReleased;
};
