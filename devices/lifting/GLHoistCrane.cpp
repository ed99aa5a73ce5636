#include "devices/lifting/GLHoistCrane.h"

#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLHoistCrane, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the hoist is built.
static const AddDeviceLeastForm kLeastForm("CGLHoistCrane");

CGLHoistCrane::~CGLHoistCrane() {
    while (!m_listCommands.IsEmpty()) delete static_cast<CMessage*>(m_listCommands.RemoveHead());
}

void CGLHoistCrane::AddCommandMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    m_listCommands.AddTail(message.release());
}

int CGLHoistCrane::IsInStatus(const CString& name) {
    const int s = m_nHoistState;
    if (name == "WAKEUP") return s >= 1 && s <= 3;
    if (name == "WAIT_PICKUP") return s == 4 || s == 5;
    if (name == "GO") return s >= 6 && s <= 8;
    if (name == "WAIT_DELIVER") return s == 9 || s == 10;
    if (name == "STOP") return s == 0 || s == 11 || s == 12;
    return -1;
}

void CGLHoistCrane::SetHomePosition(float x, float y, float z) {
    m_fHomeX = x;
    m_fHomeY = y;
    m_fHomeZ = z;
}

void CGLHoistCrane::GetHomePosition(float* x, float* y, float* z) const {
    *x = m_fHomeX;
    *y = m_fHomeY;
    *z = m_fHomeZ;
}
