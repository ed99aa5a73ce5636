#pragma once
// CGLKVTPackStation: the packing table beside a chute terminal of the KVT sorting line, a
// temporary-placement area that holds the box the terminal fills. This is its least form: the
// busy flag and the job request that has the filled box carried away. Its drawing, sheet, record
// and hand-over come with the station itself.
#include "devices/buffers/GLKarioki.h"

class CGLKVTPackStation : public CGLKarioki {
    KX_DECLARE_SERIAL(CGLKVTPackStation)
public:
    static constexpr const char* kNamePrefix = "KVT_PACK_STATION_";

    CGLKVTPackStation() = default;
    CGLElement* CreateInstance() override { return new CGLKVTPackStation; }
    // A reserved case: a placeholder with its reservation mark waits on the table for its box.
    int HasReservedCase() override { return HasMarkedPlaceholder(); }

    // The box on the table: the first held load that is no placeholder; null when none.
    virtual CGLElement* GetBox();
    // The carry-away request: busy from now on; the first job manager on "JobRequestConnect1" that
    // serves the station's job-request group receives a request for the box.
    virtual void SendJobRequest(int unused);
    int IsBusyFlagSet() const { return m_bBusy; }
    // 1 when a held placeholder carries its reservation mark.
    int HasMarkedPlaceholder();

private:
    int m_bBusy = 0;
};
