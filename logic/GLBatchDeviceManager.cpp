/*
 * Holds schedule rows, passes the whole list to each linked batch device and records the finished
 * batches reported back. Rows are owned heap objects, deleted on destruction and before loading;
 * the finished records live only in memory and are not serialized here.
 */
#include "logic/GLBatchDeviceManager.h"

#include "core/LinkInfo.h"
#include "fw/Archive.h"
#include "fw/StringArrayObject.h"
#include "logic/BatchDeviceValues.h"
#include "logic/GLBatchDevice.h"

KX_IMPLEMENT_SERIAL(CGLBatchDeviceManager, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLBatchDeviceManager::~CGLBatchDeviceManager() { DeleteAllObjects(m_Rows); }

void CGLBatchDeviceManager::AddRow(const CStringArray& row) { m_Rows.AddTail(new CStringArrayObject(row)); }

void CGLBatchDeviceManager::LogFinishedRow(const CString& id, const CString& actualStart, const CString& actualEnd) {
    for (CObject* o : m_Rows) {
        const CStringArray& row = static_cast<CStringArrayObject*>(o)->m_texts;
        // The size test guards column 0 of an empty row. The return after the first match gives
        // one record per report even when two rows share an ID; a repeated report adds another
        // record.
        if (row.GetSize() > 0 && row[0] == id) {
            m_finished.push_back({id, actualStart, actualEnd});
            return;
        }
    }
}

void CGLBatchDeviceManager::DistributeSchedule(const CString& name) {
    CObList linked{10};
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // A device linked twice under the name is gathered once, so it loads the schedule once.
        if (link->m_strConnectionName == name && link->m_pElement && !linked.Find(link->m_pElement))
            linked.AddTail(link->m_pElement);
    }
    for (CObject* o : linked)
        if (auto* device = DynamicDownCast<CGLBatchDevice>(o)) device->LoadSchedule(m_Rows);
}

void CGLBatchDeviceManager::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
    } else {
        int32_t version = 0;
        ar >> version;
        // Deletes the present rows first, so loading does not add to them.
        DeleteAllObjects(m_Rows);
    }
    SerializeOwnedObList(ar, m_Rows, &CStringArrayObject::classCStringArrayObject);
}

CGLBatchDeviceManager* FindScheduleManager(CGLElement* element) {
    if (!element) return nullptr;
    for (CObList* list : {&element->GetControlLinks1(), &element->GetControlLinks2()})
        for (CObject* o : *list) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != CGLBatchDeviceManager::kLinkName) continue;
            // A link under this name to another kind of element does not end the search. The first
            // list is searched completely before the second.
            if (auto* manager = DynamicDownCast<CGLBatchDeviceManager>(link->m_pElement)) return manager;
        }
    return nullptr;
}
