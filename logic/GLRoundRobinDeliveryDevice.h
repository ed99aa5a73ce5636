#pragma once
// CGLRoundRobinDeliveryDevice: shares deliveries among the devices linked to it, each in turn. This
// form answers the device that is due next as it was named; the turn order over its linked
// devices, its groups and its record come with the device itself.
#include "core/GLElement.h"

class CGLRoundRobinDeliveryDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLRoundRobinDeliveryDevice)
public:
    CGLRoundRobinDeliveryDevice() = default;

    // The next device for the load of the group key: TRUE with its name, FALSE when none is due.
    virtual BOOL ChooseDeliveryDevice(CGLElement* load, CString& name, int key);
    // The device that is due next ("" none).
    void SetNextDevice(const CString& name) { m_strNextDevice = name; }

private:
    CString m_strNextDevice;
};
