#include "wms/GLDenpyouKanriMgr.h"

#include "core/LinkInfo.h"
#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLDenpyouKanriMgr, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the manager is built.
static const AddDeviceLeastForm kLeastForm("CGLDenpyouKanriMgr");

namespace {

// The slip managers linked to the element on "ControlConnect1", each once, in link order.
void LinkedManagers(CGLElement* element, CObList& managers) {
    if (!element) return;
    for (CObList* links : {&element->GetControlLinks1(), &element->GetControlLinks2()})
        for (CObject* o : *links) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != "ControlConnect1" || managers.Find(link->m_pElement)) continue;
            if (DynamicDownCast<CGLDenpyouKanriMgr>(link->m_pElement)) managers.AddTail(link->m_pElement);
        }
}

}  // namespace

void CGLDenpyouKanriMgr::CheckAndBookLoad(CGLElement* load) {
    if (load) m_BookedLoadNames.AddTail(load->GetName());
}

void NotifyDenpyouKanriMgr(CGLElement* element, CGLElement* load) {
    if (!load) return;
    CObList managers;
    LinkedManagers(element, managers);
    for (CObject* o : managers) static_cast<CGLDenpyouKanriMgr*>(o)->CheckAndBookLoad(load);
}

bool IsLinkedToDenpyouKanriMgr(CGLElement* element) {
    CObList managers;
    LinkedManagers(element, managers);
    return !managers.IsEmpty();
}
