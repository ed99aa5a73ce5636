// The document's commands on the device under the mouse (the current element) and on the whole
// model: direction display, put-in, take-out and arrangement directions, the street type, the
// data-file reset, dropping stale links, the XML device-parameter file, the status-colour switch,
// and the placements that create nothing.
#include <map>
#include <vector>

#include "core/GLElement.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/DeviceParameterXml.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {
// Shown by OnUnsupportedDevice, which refers to it by id.
const StringTableEntry kDeviceCommandStrings[] = {
    {CKorvexDoc::IDS_DEVICE_NOT_SUPPORTED, nullptr, "不支持此设备。"},
};
// The count must match the rows of the table above.
const StringTableRegistrar kRegisterDeviceCommandStrings(kDeviceCommandStrings, 1);
}  // namespace

// AddDeviceCommands walks this list and gives each id an entry that arms CreateNothing. The bound
// 5 has to change along with the list.
const UINT CKorvexDoc::kEmptyPlacementCommands[5] = {33321, 33639, 33693, 33694, 33703};

// Called from AddDocumentCommands. Most entries go through RunOnCurrentElement, which takes the
// operation as a member pointer; those that need an argument, a message or the whole model have a
// handler of their own.
void CKorvexDoc::AddDeviceCommands(CCommandTable& table) {
    table.Add(ID_TOGGLE_DIRECTION_DISPLAY, "投放方向的显示/不显示", [this] { OnToggleDirectionDisplay(); });
    table.Add(ID_CHANGE_PUT_IN_DIRECTION, "改变投放方向(&S)", [this] { OnChangePutInDirection(); });
    table.Add(ID_CHANGE_TAKE_OUT_DIRECTION, "改变取出方向(&H)",
              [this] { RunOnCurrentElement(&CGLElement::ChangeTakeOutDirection); });
    table.Add(ID_CHANGE_ARRANGE_DIRECTION, "切换配置方向(&D)",
              [this] { RunOnCurrentElement(&CGLElement::ChangeTakeOutDirection); });
    table.Add(ID_TOGGLE_ARRANGE_DIRECTION_DISPLAY, "配置方向的显示/不显示(&I)",
              [this] { RunOnCurrentElement(&CGLElement::ToggleArrangeDirectionDisplay); });
    table.Add(ID_CYCLE_STREET_TYPE, "切换障碍物类型(&S)", [this] { RunOnCurrentElement(&CGLElement::CycleStreetType); });
    table.Add(ID_RESET_DATA_FILE, "文件重置(&F)", [this] { RunOnCurrentElement(&CGLElement::GetDataFilePath); });
    table.Add(ID_DROP_STALE_CONNECTIONS, "QTX专用工具7", [this] { OnDropStaleConnections(); });
    // Both this id and the next one end in the "not supported" message; only this one has a
    // tooltip.
    table.Add(ID_WAREHOUSE, "", [this] { OnUnsupportedDevice(); }).toolTip = "仓库";
    table.Add(ID_UNSUPPORTED_DEVICE, "", [this] { OnUnsupportedDevice(); });
    table.Add(ID_STATUS_COLOUR, "", [this] { OnStatusColour(); },
              [this](CCmdUI& ui) { ui.SetCheck(m_bStatusColour ? 1 : 0); });
    table.Add(ID_SAVE_PARAMETERS_XML, "以XML格式保存设备参数(&E)...", [this] { SaveDeviceParameterFile(this); });
    table.Add(ID_READ_PARAMETERS_XML, "以XML格式读取设备参数(&F)...", [this] { LoadDeviceParameterFile(this); });
    // Classes that share a command id each act on their own kind of device: the entry runs them all.
    std::map<UINT, std::vector<const DocumentDeviceCommand*>> byId;
    // The map stores pointers, not copies, so the registered commands must live as long as the
    // table.
    ForEachDocumentDeviceCommand([&byId](const DocumentDeviceCommand& command) { byId[command.GetId()].push_back(&command); });
    // Two commands with the same id give one entry with the first one's text, and choosing it runs
    // both in the order they were visited. front() is valid because an id enters the map only
    // together with a command.
    for (const auto& [id, commands] : byId) {
        // The list is copied into the lambda because byId is gone once this method returns.
        table.Add(id, commands.front()->GetText(), [this, list = commands] {
            for (const DocumentDeviceCommand* command : list) command->Run(*this);
        });
    }
    for (UINT id : kEmptyPlacementCommands) {
        CommandEntry& entry = table.Add(id, "", [this] { ArmPlacementByOperation(&CKorvexDoc::CreateNothing); });
        if (id == 33321) entry.toolTip = "进行读取时间日程和输出模拟的结果的设备";
        if (id == 33694) entry.toolTip = "打印标签";
    }
}

// Passes the opposite of the present state. ShowDirection takes an argument, so
// RunOnCurrentElement cannot call it.
void CKorvexDoc::OnToggleDirectionDisplay() {
    if (CGLElement* element = GetCurrentElement()) element->ShowDirection(element->IsDirectionShown() ? FALSE : TRUE);
}

void CKorvexDoc::OnChangePutInDirection() { RunOnCurrentElement(&CGLElement::ChangePutInDirection); }

// Accepts only operations without arguments or result. With no current element the command does
// nothing.
void CKorvexDoc::RunOnCurrentElement(void (CGLElement::*operation)()) {
    if (CGLElement* element = GetCurrentElement()) (element->*operation)();
}

// Covers the whole model, whatever is selected. The loop walks the live list, so the call must not
// add or remove elements.
void CKorvexDoc::OnDropStaleConnections() {
    for (CObject* o : m_lstModel) static_cast<CGLElement*>(o)->DropStaleConnections();
}

void CKorvexDoc::OnUnsupportedDevice() { UiMessageBox(IDS_DEVICE_NOT_SUPPORTED); }
