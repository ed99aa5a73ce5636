#pragma once
// CGLZoneManager: the device that holds the model's named zones, groups of areas (or any member
// texts) that job managers serve. Least form: the zones and their look-up; the zone file, record,
// drawing and sheet come with the device itself.
#include "core/GLElement.h"
#include "core/doc/ModelLookupSources.h"
#include "fw/StringMap.h"

class CGLZoneManager : public CGLElement, public CZoneMemberSource {
    KX_DECLARE_SERIAL(CGLZoneManager)
public:
    CGLZoneManager() = default;
    ~CGLZoneManager() override;
    CGLZoneManager(const CGLZoneManager&) = delete;
    CGLZoneManager& operator=(const CGLZoneManager&) = delete;

    bool IsSteppable() override { return false; }
    // Appends the members of the zone "Z:" + name (no test for repeats); 1 when out then holds any.
    int GetZoneMembers(const CString& name, CStringList* out) override;
    // The zone of that name as written (with its "Z:" prefix) gets the members; a list it had goes.
    void SetZone(const CString& name, const CStringList& members);

private:
    CMapStringToOb m_mapZones{10};  // owned CStringListObject values
};
