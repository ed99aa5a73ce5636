// Script commands on other devices of the model: modes and texts, berths, connections and the
// reversal of conveyor chains, hoist targets and hoist cranes, positions and the order of a
// device's loads, the locks a worker takes on devices and rack locations, and the assort reports
// of order lines.
#include <cstdlib>
#include <memory>

#include "core/ConnectElements.h"
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/merges/GLInsertSectionForConveyer.h"
#include "devices/lifting/GLHoistCrane.h"
#include "devices/storage/stocks/GLStock.h"
#include "view/GL3DText.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/GLNyuuShukkoMgr.h"
#include "wms/GLShippingMgr.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/Result.h"

namespace {

[[noreturn]] void Fail() { throw CResult(3); }

// The lock bit of an element's state flags; a run reset clears it with the other run bits.
constexpr int kLockBit = 0x1;

// Sets the lock bit; answers whether it was set already.
int LockElement(CGLElement* element) {
    const int flags = element->GetFlags();
    if (flags & kLockBit) return 1;
    element->SetFlags(flags | kLockBit);
    return 0;
}

void UnlockElement(CGLElement* element) { element->SetFlags(element->GetFlags() & ~kLockBit); }

}  // namespace

void CGLInstructionListMan::DeviceLinkCommand(const CString& keyword, CMessage* m) {
    if (!m_pDocument) Fail();
    CKorvexDoc& doc = *m_pDocument;
    auto find = [&](const char* argument) { return doc.FindElementByName(GetArgumentString(m, argument, 0)); };
    if (keyword == "SET_REVERSE_SWITCH") {
        ReverseConveyorChain(m);
    } else if (keyword == "SET_IOSECTION_MODE") {
        const CString name = GetArgumentString(m, "Device", 0);
        if (name.IsEmpty()) Fail();
        auto* section = DynamicDownCast<CGLIOSection2>(doc.FindElementByName(name));
        const CString mode = GetArgumentString(m, "Mode", 0);
        // Only a powered section that serves a crane turns; its own mode (automatic or fixed) stays.
        if (section) {
            if (mode == "OUTPUT") section->SetDirectionIfCrane(1);
            else if (mode == "INPUT") section->SetDirectionIfCrane(0);
        }
    } else if (keyword == "GET_OPERATION_MODE") {
        auto* controller = DynamicDownCast<CGLKVTSorterController>(find("Device"));
        if (!controller) Fail();
        StoreIntResult(m, "Mode", std::atoi(controller->GetOperationModeText().c_str()));
    } else if (keyword == "GET_LAST_SYOUHIN_CODE") {
        CGLElement* device = find("Device");
        if (auto* conveyor = DynamicDownCast<CGLConveyer>(device))
            StoreStringResult(m, "SyouhinCode", conveyor->GetLastSyouhinCode());
        else if (auto* section = DynamicDownCast<CGLInsertSectionForConveyer>(device))
            StoreStringResult(m, "SyouhinCode", section->GetLastProductCode());
        else
            Fail();
    } else if (keyword == "GET_LAST_BOX_INFO") {
        auto* conveyor = DynamicDownCast<CGLConveyer>(find("Device"));
        if (!conveyor) Fail();
        StoreStringResult(m, "BoxInfo", conveyor->GetLastBoxInfo());
    } else if (keyword == "SET_3D_TEXT" || keyword == "GET_3D_TEXT") {
        auto* board = DynamicDownCast<CGL3DText>(find("Device"));
        if (!board) Fail();
        if (keyword == "SET_3D_TEXT") board->SetText(GetArgumentString(m, "Text", 0));
        else StoreStringResult(m, "Text", board->GetText());
    } else if (keyword == "QUERY_BERTH_BY_ROOT") {
        auto* manager = DynamicDownCast<CGLShippingMgr>(find("BerthManager"));
        if (!manager) Fail();
        StoreStringResult(m, "Device", manager->GetBerthForRoute(GetArgumentString(m, "Route", 0)));
    } else if (keyword == "QUERY_BERTH") {
        auto* manager = DynamicDownCast<CGLNyuuShukkoMgr>(find("BerthManager"));
        if (!manager) Fail();
        StoreStringResult(m, "Device", manager->GetBerthForRoute(GetArgumentString(m, "Route", 0)));
    } else if (keyword == "CONNECT_DEVICE") {
        CGLElement* from = find("FromDevice");
        CGLElement* to = find("ToDevice");
        if (!from || !to || GetArgumentString(m, "ConnectType", 0) != "NEXT") Fail();
        ConnectElementsOfKind(from, to, GetArgumentInt(m, "FromOutputBranchNo", 0),
                              GetArgumentInt(m, "ToInputBranchNO", 0));
    } else if (keyword == "DISCONNECT_DEVICE") {
        CGLElement* first = find("Device1");
        CGLElement* second = find("Device2");
        if (!first || !second) Fail();
        DisconnectBothWays(first, second);
    } else if (keyword == "GET_DEVICE_POSITION") {
        CGLElement* device = find("Device");
        if (!device) device = this;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        const int inOut = GetArgumentInt(m, "InOut", 0);
        if (inOut == 1) device->GetCenterPosition(&x, &y, &z);
        else if (inOut == 2) device->GetExitPosition(&x, &y, &z);
        else device->GetPosition(&x, &y, &z);
        StoreFloatResult(m, "XPos", x);
        StoreFloatResult(m, "YPos", y);
        StoreFloatResult(m, "ZPos", z);
    } else if (keyword == "GET_DEVICE_NAME_IN_ORDER") {
        CGLElement* device = find("Device");
        if (!device) Fail();
        const int i = GetArgumentInt(m, "Index", 0);
        CGLElement* load = nullptr;
        int at = 0;
        for (CObject* o : *device->GetChildList())
            if (at++ == i - 1) {
                load = static_cast<CGLElement*>(o);
                break;
            }
        if (!load) {
            StoreStringResult(m, "Name", CString());
            StoreIntResult(m, "Index", -1);
            SetConditionFlag(0);
            return;
        }
        CString direction = GetArgumentString(m, "Direction", 0);
        direction.MakeLower();
        StoreStringResult(m, "Name", load->GetName());
        StoreIntResult(m, "Index", direction == "reverse" ? i - 1 : i + 1);
        SetConditionFlag(1);
    } else if (keyword == "GET_PARENT_NAME") {
        CGLElement* device = find("Device");
        if (!device) Fail();
        CString name;
        device->GetParentName(name);
        StoreStringResult(m, "Name", name);
    } else if (keyword == "REPORT_ASSORT_XML") {
        // The variable is named by the instruction's own text, not resolved.
        auto* line = DynamicDownCast<COrderData>(m_parameters.GetObject(m->GetString("XMLData")));
        COrderFileDB* orders = doc.GetOrderFileDB();
        if (!line || !orders) Fail();
        int destinationComplete = 0, routeComplete = 0;
        orders->RecordDelivery(line, &destinationComplete, &routeComplete);
        StoreBoolResult(m, "FinishAssort", destinationComplete);
        StoreBoolResult(m, "FinishRoute", routeComplete);
    } else {
        Fail();
    }
}

void CGLInstructionListMan::ReverseConveyorChain(CMessage* m) {
    CKorvexDoc& doc = *m_pDocument;
    auto* from = DynamicDownCast<CGLConveyer>(doc.FindElementByName(GetArgumentString(m, "FromDevice", 0)));
    const CString toName = GetArgumentString(m, "ToDevice", 0);
    auto* to = DynamicDownCast<CGLConveyer>(doc.FindElementByName(toName));
    if (!from || (!toName.IsEmpty() && !to)) Fail();
    const CString onOff = GetArgumentString(m, "OnOff", 0);
    if (onOff != "ON" && onOff != "OFF") Fail();
    const int reverse = onOff == "ON" ? 1 : 0;
    if ((from->IsReversed() ? 1 : 0) == reverse) return;

    CObList chain{10};
    if (!to) {
        chain.AddTail(from);
    } else {
        CollectChainBetween(from, to, chain);
        if (chain.IsEmpty()) CollectChainBetween(to, from, chain);
    }
    if (chain.IsEmpty()) Fail();
    auto* start = static_cast<CGLElement*>(chain.GetHead());
    auto* end = static_cast<CGLElement*>(chain.GetTail());

    // The neighbours at both ends; the I/O sections among them are linked again afterwards.
    const auto previous = start->PreviousDeviceLinks();
    CGLElement* next = end->GetNextDevice();
    for (CGLElement* feeder : previous)
        if (feeder) DisconnectBothWays(feeder, start);
    if (next) DisconnectBothWays(end, next);
    CGLElement* before = nullptr;
    for (CObject* o : chain) {
        auto* element = static_cast<CGLElement*>(o);
        if (before) DisconnectBothWays(before, element);
        before = element;
    }

    // Relinked backwards, each element turned to the new direction.
    before = nullptr;
    for (CObject* o : chain) {
        auto* element = static_cast<CGLElement*>(o);
        if (before) ConnectElementsOfKind(element, before, 0, 0);
        if (auto* conveyor = DynamicDownCast<CGLConveyer>(element)) conveyor->SetReversed(reverse);
        before = element;
    }
    for (CGLElement* feeder : previous)
        if (DynamicDownCast<CGLIOSection2>(feeder)) ConnectElementsOfKind(start, feeder, 0, 0);
    if (DynamicDownCast<CGLIOSection2>(next)) ConnectElementsOfKind(next, end, 0, 0);
}

void CGLInstructionListMan::HoistCommand(const CString& keyword, CMessage* m) {
    if (!m_pDocument) Fail();
    CKorvexDoc& doc = *m_pDocument;
    auto find = [&](const char* argument) { return doc.FindElementByName(GetArgumentString(m, argument, 0)); };
    if (keyword == "SET_DELIVER_POSITION" || keyword == "SET_PICKUP_POSITION") {
        CGLElement* hoist = find("Device1");
        if (!hoist) Fail();
        CGLElement* work = nullptr;
        if (keyword == "SET_DELIVER_POSITION") {
            work = find("Work");
            if (!work) Fail();
        }
        CGLElement* target = find("Device2");
        if (!target) target = this;
        const float x = GetArgumentFloat(m, "XPos", 0), y = GetArgumentFloat(m, "YPos", 0),
                    z = GetArgumentFloat(m, "ZPos", 0);
        if (work) hoist->SetHoistTarget(target, work, x, y, z);
        else hoist->SetHoistTarget2(target, x, y, z);
        return;
    }
    auto* crane = DynamicDownCast<CGLHoistCrane>(find("Device"));
    if (!crane) Fail();
    if (keyword == "SEND_STARTING_COMMAND" || keyword == "SEND_CONVEYANCE_COMMAND" ||
        keyword == "SEND_COMPLETION_COMMAND") {
        auto command = std::make_unique<CMessage>();
        command->SetCommand(keyword);
        crane->AddCommandMessage(std::move(command));
    } else if (keyword == "SET_HOIST_CRANE_HOME_POS") {
        crane->SetHomePosition(GetArgumentFloat(m, "XPos", 0), GetArgumentFloat(m, "YPos", 0),
                               GetArgumentFloat(m, "ZPos", 0));
    } else if (keyword == "IS_HOIST_CRANE_STATUS") {
        const int in = crane->IsInStatus(GetArgumentString(m, "StatusType", 0));
        if (in < 0) Fail();
        // The flag tells that the hoist is not in the group.
        SetConditionFlag(in ? 0 : 1);
    } else {
        Fail();
    }
}

void CGLInstructionListMan::DeviceLockCommand(const CString& keyword, CMessage* m) {
    if (!m_pDocument) Fail();
    CKorvexDoc& doc = *m_pDocument;
    if (keyword == "LOCK_DEVICE" || keyword == "UNLOCK_DEVICE") {
        CGLElement* device = doc.FindElementByName(GetArgumentString(m, "Device", 0));
        if (!device) Fail();
        if (keyword == "LOCK_DEVICE") SetConditionFlag(LockElement(device));
        else UnlockElement(device);
    } else if (keyword == "LOCK_CARROUSEL" || keyword == "UNLOCK_CARROUSEL") {
        CString name, location;
        if (!m_commonCommands.ReadDeviceAndLocation(m, name, location, 0)) Fail();
        auto* stock = DynamicDownCast<CGLStock>(doc.FindElementByName(name));
        if (!stock) Fail();
        int bank = 0, bay = 0, level = 0;
        ParseBankBayLevel(location, bank, bay, level);
        CGLElement* rack = stock->FindRackByBankBay(bank, bay);
        if (!rack) return;
        if (keyword == "LOCK_CARROUSEL") SetConditionFlag(LockElement(rack));
        else UnlockElement(rack);
    } else if (keyword == "SET_KVT_DATA") {
        auto* controller = DynamicDownCast<CGLKVTSorterController>(
            doc.FindElementByName(GetArgumentString(m, "Device", 0)));
        if (!controller) Fail();
        if (CGLElement* load = GetLoad()) controller->RegisterLoads(load->GetChildList());
    } else {
        Fail();
    }
}
