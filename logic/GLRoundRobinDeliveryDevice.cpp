#include "logic/GLRoundRobinDeliveryDevice.h"

KX_IMPLEMENT_SERIAL(CGLRoundRobinDeliveryDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

BOOL CGLRoundRobinDeliveryDevice::ChooseDeliveryDevice(CGLElement* /*load*/, CString& name, int /*key*/) {
    if (m_strNextDevice.IsEmpty()) return FALSE;
    name = m_strNextDevice;
    return TRUE;
}
