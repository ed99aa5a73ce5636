#include "wms/GLNyuuShukkoMgr.h"

#include "core/LinkInfo.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLNyuuShukkoMgr, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the manager is built.
static const AddDeviceLeastForm kLeastForm("CGLNyuuShukkoMgr");

namespace {

constexpr UINT kStrRouteNotRegistered = 478;  // "此路径( %s )尚未登记。"
const StringTableEntry kManagerStrings[] = {
    {kStrRouteNotRegistered, nullptr, "此路径( %s )尚未登记。"},
};
const StringTableRegistrar kRegisterManagerStrings(kManagerStrings, 1);

}  // namespace

CString CGLNyuuShukkoMgr::QueryBerth(const CString& route) {
    CString berth;
    if (m_mapRouteBerths.Lookup(route, berth)) return berth;
    CString text = LoadUiString(kStrRouteNotRegistered);
    text.Replace("%s", route);
    UiMessageBox(text.c_str());
    return CString();
}

void CGLNyuuShukkoMgr::NotifyStockInbound(CGLElement* stock, CGLElement* load) {
    if (!stock || !load) return;
    CObList managers;
    for (CObList* links : {&stock->GetControlLinks1(), &stock->GetControlLinks2()})
        for (CObject* o : *links) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != "ControlConnect1" || managers.Find(link->m_pElement)) continue;
            if (DynamicDownCast<CGLNyuuShukkoMgr>(link->m_pElement)) managers.AddTail(link->m_pElement);
        }
    const int count = load->CountContents();
    for (CObject* o : managers) static_cast<CGLNyuuShukkoMgr*>(o)->AddInbound(count);
}

void NotifyNyuuShukkoMgrShipment(CGLElement* /*sink*/, CGLElement* /*load*/) {}
