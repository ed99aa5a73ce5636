/*
 * Tracks a state for each batch file path, records start requests from devices, offers files to
 * devices and announces finished batches over the control links. The request lists only grow here,
 * and recording a request does not touch the batch states.
 */
#include "logic/GLBatchOperator.h"

#include "core/LinkInfo.h"
#include "logic/BatchFileNames.h"

KX_IMPLEMENT_SERIAL(CGLBatchOperator, CGLElement, VERSIONABLE_SCHEMA | 1)

void CGLBatchOperator::OnBatchTaken(const CString& path, CGLElement* /*device*/) {
    // States other than 1 stay as they are, so a second notice for the same path changes nothing.
    if (GetBatchState(path) == 1) m_batchStates.SetAt(path, 2);
}

int CGLBatchOperator::GetBatchState(const CString& path) const {
    int state = 0;
    return m_batchStates.Lookup(path, state) ? state : 0;
}

int CGLBatchOperator::StartBatchByFourKeys(const CString& batchId, const CString& workingArea, const CString& workType,
                                           const CString& batchProcessId, CGLElement* device) {
    // The device is kept by name, not by pointer, so the record stays valid after the device is
    // deleted; a null device gives an empty name.
    m_fourKeyRequests.push_back({batchId, workingArea, workType, batchProcessId, device ? device->GetName() : CString()});
    return 0;
}

int CGLBatchOperator::StartBatchByTwoKeys(const CString& key1, const CString& key2, CGLElement* device) {
    m_twoKeyRequests.push_back({key1, key2, device ? device->GetName() : CString()});
    return 0;
}

int CGLBatchOperator::OfferBatch(CGLElement* device, const CString& path) {
    if (!device) return 0;
    CString folder, fileName, batchId, workingArea, workType, processId;
    SplitPath(path, folder, fileName);
    ParseBatchFileTitle(fileName, batchId, workingArea, workType, processId);
    return device->ParseCommandCode(batchId, path, workType, processId);
}

void CGLBatchOperator::AnnounceBatchFinished(const CString& path) {
    // The hook may change the links: the served devices are gathered first.
    CObList served{10};
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // An element linked under both names is gathered once and hears the notice once.
        if ((link->m_strConnectionName == "ControlConnect1" || link->m_strConnectionName == "ControlConnect2") &&
            link->m_pElement && !served.Find(link->m_pElement))
            served.AddTail(link->m_pElement);
    }
    for (CObject* o : served) static_cast<CGLElement*>(o)->OnMessageHook(path);
}
