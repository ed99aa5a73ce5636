#pragma once
// What the document asks of the model's data devices when it looks zones and picking patterns up:
// the zone managers and the picking-pattern catalogues (devices of a higher layer) implement these.
#include "fw/List.h"
#include "fw/String.h"

class CPickingPatternInfo;

class CZoneMemberSource {
public:
    virtual ~CZoneMemberSource() = default;
    // Appends the members of the zone "Z:" + name to out; 1 when out then holds any entry.
    virtual int GetZoneMembers(const CString& name, CStringList* out) = 0;
};

class CPickingPatternSource {
public:
    virtual ~CPickingPatternSource() = default;
    // Copies the first pattern of exactly that name into out and answers 1; 0 (out unchanged) when
    // none has the name.
    virtual int FindPattern(const CString& name, CPickingPatternInfo* out) = 0;
};
