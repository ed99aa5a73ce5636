/*
 * Holds the fixed table of device rows with their menu popups, tool bar and prompt strings, and a
 * run-time registry of the functions that serve those rows by id. AddDeviceOperation and
 * AddDeviceImmediateCommand objects enter their functions when constructed and withdraw them when
 * destroyed, so a row's function is available just as long as its object lives. The Find functions
 * answer the newest entry for an id, and IsAddDeviceRowEnabled combines table and registry to
 * decide whether a row can be used. Nothing here locks the shared registry.
 */
#include "core/doc/AddDeviceTable.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "core/GLElement.h"
#include "fw/Object.h"
#include "fw/ui/StringTable.h"

namespace {

// Rows must stand in ascending id order, because FindAddDeviceRow searches them by bisection; a
// row out of order could be missed.
const AddDeviceRow kRows[] = {
#include "core/doc/AddDeviceRows.inc"
};

const char* const kPopups[] = {
    "传送带(&C)", "货物生成和消灭(&S)", "堆垛机和货架(&R)", "车辆和轨道(&V)",
    "机器人和站台(&B)", "作业员(&M)", "控制和管理(&J)", "其他(&O)",
};

// The strings of the rows that have one: the status-bar prompt, a line break and the tool tip.
const StringTableEntry kRowStrings[] = {
    {32771, nullptr, "表示墙或柱子的立方体\n立方体"},
    {32979, nullptr, "配置在传送带之间并使货品在传送带之间旋转90度\n部件旋转"},
    {33069, nullptr, "用于将从连接的设备传送过来的货品消除的、Mivra 用消灭器\n部件消灭器2"},
    {33101, nullptr, "执行进货卡车的到车操作\n进货卡车操作台"},
    {33187, nullptr, "管理批处理作业的开始\n批量处理台"},
    {33214, nullptr, "显示卡出库卡车\n出库卡车"},
    {33236, nullptr, "可以在任意位置插放货物的传送带\n插放传送带"},
    {33237, nullptr, "可从侧面投放的传送带\n投放传送带"},
    {33244, nullptr, "限制流量\n流量限制器"},
    {33250, nullptr, "拣货车\n拣货车"},
    {33261, nullptr, "显示卸货卡车\n卸货卡车"},
    {33280, nullptr, "根据批处理文件数据进行笼车装货作业\n装货设置设备"},
    {33797, nullptr, "进行多个设备的开关控制\n开关控制设备"},
    {33816, nullptr, "制作摄像机门框\n制作添加、改变、回收摄像机的器械"},
};
const StringTableRegistrar kRegisterRowStrings(kRowStrings, std::size(kRowStrings));

// The device tool bar: conveyors, sources and sinks, cranes and workers, general devices.
const UINT kToolBar[] = {32780, 32806, 32825, 32826, 33020, 33627, 33628, 0,     32848, 32855, 32821,
                         32856, 32979, 0,     32832, 32858, 32945, 0,     32955, 32960, 33644, 32771};

// The registrations of one id, newest last: the newest serves, and when it ends the one before it
// serves again (a test may register its own factory over a class's for the time of one test).
template <class Fn>
class Registrations {
public:
    std::map<UINT, std::vector<std::pair<const void*, Fn>>> byId;
    void Push(UINT id, const void* owner, Fn fn) { byId[id].emplace_back(owner, std::move(fn)); }
    // Takes out the owner's entries wherever they stand in the list, so owners may end in any
    // order: with A then B pushed, ending A first leaves B serving. An unknown id or owner changes
    // nothing.
    void Remove(UINT id, const void* owner) {
        auto it = byId.find(id);
        if (it == byId.end()) return;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [owner](const auto& e) { return e.first == owner; }),
                   list.end());
        // An emptied list must go with its id, since Find calls back() on any list it meets.
        if (list.empty()) byId.erase(it);
    }
    // Only the newest entry is looked at. If its function is empty the answer is null, even when
    // an older entry has one. The pointer aims into the id's vector, so a later Push or Remove for
    // the same id can leave it dangling.
    const Fn* Find(UINT id) const {
        auto it = byId.find(id);
        return it == byId.end() || !it->second.back().second ? nullptr : &it->second.back().second;
    }
};

// An immediate command and the condition under which its row is enabled (none: always).
struct ImmediateCommand {
    AddDeviceCommandFn command;
    AddDeviceConditionFn condition;
    // Lets Find test an entry for emptiness in the same way as a plain function; a condition
    // without a command counts as empty.
    explicit operator bool() const { return bool(command); }
};

struct Registry {
    Registrations<AddDeviceFactory> factories;
    Registrations<AddDeviceFinishFn> finishers;
    Registrations<AddDevicePrepareFn> preparers;
    Registrations<ImmediateCommand> commands;
};

// Built on first call, so registering objects that are static in other source files can use it
// whatever their initialisation order. As it is complete before the first such constructor ends,
// it also outlives those objects at exit, when their destructors call Remove.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const AddDeviceRow* GetAddDeviceRows(size_t& count) {
    count = std::size(kRows);
    return kRows;
}

const AddDeviceRow* FindAddDeviceRow(UINT id) {
    const AddDeviceRow* end = kRows + std::size(kRows);
    // Stops at the first row whose id is not below the one asked for; for an id that falls in a
    // gap this is the next higher row, hence the equality test below.
    const AddDeviceRow* row = std::lower_bound(kRows, end, id, [](const AddDeviceRow& r, UINT v) { return r.id < v; });
    return row != end && row->id == id ? row : nullptr;
}

const char* const* GetAddDeviceMenuPopups(size_t& count) {
    count = std::size(kPopups);
    return kPopups;
}

const UINT* GetAddDeviceToolBar(size_t& count) {
    count = std::size(kToolBar);
    return kToolBar;
}

// Id 33664 shares the handler of 33320; other ids are their own handler.
UINT GetAddDeviceHandlerId(UINT id) { return id == 33664 ? 33320 : id; }

bool IsViewCentreAddDevice(UINT id) { return id == 33019 || id == 33078; }

// Expects a non-null element and hands back the same pointer, so that a call can be chained or
// returned directly.
CGLElement* PlaceNewDevice(CGLElement* element, const AddDevicePlacement& placement) {
    element->SetPosition(placement.x, placement.y, placement.z);
    element->SetDeviceNameEx(placement.name, FALSE);
    element->SetElementNumberOnly(placement.number);
    element->SetDocument(placement.document);
    return element;
}

AddDeviceOperation::AddDeviceOperation(UINT id, AddDeviceFactory factory)
    : AddDeviceOperation(id, std::move(factory), AddDeviceFinishFn()) {}

AddDeviceOperation::AddDeviceOperation(UINT id, AddDeviceFactory factory, AddDeviceFinishFn finish)
    : AddDeviceOperation(id, AddDevicePrepareFn(), std::move(factory), std::move(finish)) {}

AddDeviceOperation::AddDeviceOperation(UINT id, AddDevicePrepareFn prepare, AddDeviceFactory factory,
                                       AddDeviceFinishFn finish)
    : m_nId(id) {
    // All three functions are pushed, even empty ones. An operation without a finisher thereby
    // hides the finisher of an older operation on the same id, and its factory is never paired
    // with another's steps. The object's address is the key by which the destructor removes them.
    TheRegistry().factories.Push(id, this, std::move(factory));
    TheRegistry().finishers.Push(id, this, std::move(finish));
    TheRegistry().preparers.Push(id, this, std::move(prepare));
}

AddDeviceOperation::~AddDeviceOperation() {
    TheRegistry().factories.Remove(m_nId, this);
    TheRegistry().finishers.Remove(m_nId, this);
    TheRegistry().preparers.Remove(m_nId, this);
}

AddDeviceImmediateCommand::AddDeviceImmediateCommand(UINT id, AddDeviceCommandFn command)
    : AddDeviceImmediateCommand(id, std::move(command), AddDeviceConditionFn()) {}

AddDeviceImmediateCommand::AddDeviceImmediateCommand(UINT id, AddDeviceCommandFn command,
                                                     AddDeviceConditionFn condition)
    : m_nId(id) {
    TheRegistry().commands.Push(id, this, ImmediateCommand{std::move(command), std::move(condition)});
}

AddDeviceImmediateCommand::~AddDeviceImmediateCommand() { TheRegistry().commands.Remove(m_nId, this); }

const AddDeviceFactory* FindAddDeviceFactory(UINT id) { return TheRegistry().factories.Find(id); }

const AddDevicePrepareFn* FindAddDevicePrepare(UINT id) { return TheRegistry().preparers.Find(id); }

const AddDeviceFinishFn* FindAddDeviceFinish(UINT id) { return TheRegistry().finishers.Find(id); }

// Answers the command without testing its condition; that is evaluated in IsAddDeviceRowEnabled.
const AddDeviceCommandFn* FindAddDeviceCommand(UINT id) {
    const ImmediateCommand* entry = TheRegistry().commands.Find(id);
    return entry ? &entry->command : nullptr;
}

// Null unless the row is of kind Class and its name resolves to a run-time class that can create
// objects and derives from CGLElement.
const CRuntimeClass* GetAddDeviceClass(const AddDeviceRow& row) {
    if (row.kind != AddDeviceKind::Class) return nullptr;
    const CRuntimeClass* cls = CRuntimeClass::FromName(row.className);
    if (!cls || !cls->m_pfnCreateObject || !cls->IsDerivedFrom(RUNTIME_CLASS(CGLElement))) return nullptr;
    return cls;
}

// Without a document the conditions of immediate commands are not asked, so a registered command
// is enough to enable its row.
bool IsAddDeviceRowEnabled(const AddDeviceRow& row) { return IsAddDeviceRowEnabled(row, nullptr); }

bool IsAddDeviceRowEnabled(const AddDeviceRow& row, CKorvexDoc* document) {
    switch (row.kind) {
    case AddDeviceKind::Class: return GetAddDeviceClass(row) != nullptr;
    case AddDeviceKind::Operation: return FindAddDeviceFactory(row.id) != nullptr;
    case AddDeviceKind::Immediate:
        if (const ImmediateCommand* entry = TheRegistry().commands.Find(row.id))
            return !document || !entry->condition || entry->condition(*document);
        // Reached when no command serves the id: the two view-centre ids are then still enabled if
        // a factory is registered for them.
        return IsViewCentreAddDevice(row.id) && FindAddDeviceFactory(row.id);
    }
    return false;
}
