// The target of a carrying or walking instruction: the device and location that "Device" and
// "Location" name, read as every script command reads them (a stock-pallet manager gives one of
// its stocks and a cell), made the worker's current target, with a floor change first when the
// target stands on another floor.
#include <cstdlib>

#include "core/DummyBox.h"
#include "core/Message.h"
#include "devices/lifting/GLLifter.h"
#include "worker/GLInstructionListMan.h"

CGLElement* CGLInstructionListMan::ResolveTargetDevice(CMessage* instruction) {
    return ResolveTargetDevice(instruction, 0);
}

CGLElement* CGLInstructionListMan::ResolveTargetDevice(CMessage* instruction, int unloadMode) {
    CString device, location;
    // A missing destination or device has been reported by the reader (the run stops); a manager
    // without such a stock or cell answers false without a message.
    if (!m_commonCommands.ReadDeviceAndLocation(instruction, device, location, unloadMode)) return nullptr;
    CGLElement* target = FindDeviceByName(device);
    if (!target) return nullptr;
    m_pTargetDevice = target;
    m_strTargetFloor = GetArgumentString(instruction, "Floor", 0);
    if (target->IsKindOf(RUNTIME_CLASS(CGLLifter))) {
        // A lift serves every floor: the walk goes to the floor of the "Floor" text, whose first
        // digit is the floor's number ("3F" is the third floor, index 2).
        CDummyBox floorMark;
        floorMark.SetFloor(std::atoi(m_strTargetFloor.Left(1).c_str()) - 1);
        if (StartFloorChangeIfNeeded(&floorMark, instruction)) return nullptr;
    } else if (StartFloorChangeIfNeeded(target, instruction)) {
        return nullptr;
    }
    if (location.IsEmpty()) location = "00-00-00";
    m_strCommandArg4 = location;
    m_strTargetName = device;
    m_nState = 1;
    return target;
}
