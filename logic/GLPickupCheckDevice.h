#pragma once
// CGLPickupCheckDevice: finds the next of its linked devices that holds a load. This form answers
// the device that was named as loaded; the search over its linked devices, its cursor and its
// record come with the device itself.
#include "core/GLElement.h"

class CGLPickupCheckDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLPickupCheckDevice)
public:
    CGLPickupCheckDevice() = default;

    // TRUE with the name of the next device that holds a load; FALSE when none does.
    virtual BOOL FindNextLoadedDevice(CString& name);
    // The device that holds a load next ("" none).
    void SetLoadedDevice(const CString& name) { m_strLoadedDevice = name; }

private:
    CString m_strLoadedDevice;
};
