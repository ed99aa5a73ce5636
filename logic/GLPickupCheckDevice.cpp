#include "logic/GLPickupCheckDevice.h"

KX_IMPLEMENT_SERIAL(CGLPickupCheckDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

BOOL CGLPickupCheckDevice::FindNextLoadedDevice(CString& name) {
    if (m_strLoadedDevice.IsEmpty()) return FALSE;
    name = m_strLoadedDevice;
    return TRUE;
}
