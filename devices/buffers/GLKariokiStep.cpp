// The temporary-placement area's step (job requests of its loads, one load pushed on, the work
// recorder's names, standing requests, kept messages) and its batch-file intake.
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/general/GLWorkRecorder.h"
#include "logic/batch/BatchFileNames.h"

BOOL CGLKarioki::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_bInStep) return 1;
    m_bInStep = true;

    // The requests may reserve places in this very area and so lay the list out again: the loads
    // are taken first, and each one is looked for again before it is served.
    m_StepLoads.clear();
    for (CObject* o : m_lstChildren)
        if (!static_cast<CGLElement*>(o)->IsPlaceholder()) m_StepLoads.push_back(static_cast<CGLElement*>(o));
    for (CGLElement* load : m_StepLoads) {
        if (!m_lstChildren.Find(load)) continue;
        if (m_bPickingRequest[0]) {
            const CString barcode = load->GetBarcode();
            if (m_JobRequestTable.HasLoadRequest(barcode, 2) && !m_JobRequestTable.HasLoadRequest(barcode, 0x80) &&
                m_OriconReturnTable2.IsComplete(barcode))
                m_JobRequestTable.AddLoadRequest(barcode, 0x80);
        }
        ProcessLoadJobRequests(load);
    }
    m_StepLoads.clear();

    if (m_pNextDevice) {
        CGLElement* load = FindLoadByBarcode(CString(), m_bSkipPendingLoads);
        // Offered first: a load the next device refuses stays where it is.
        if (load && load->GetLength() / 2.0f < m_pNextDevice->GetEntrySpace(this, load)) {
            // The next device places the load in its own frame: the free place it leaves here is
            // put where the load stood.
            const float x = load->GetX(), y = load->GetY(), z = load->GetZ();
            int index = 0;
            for (CObject* o : m_lstChildren) {
                if (o == load) break;
                ++index;
            }
            if (m_pNextDevice->AcceptLoad(load)) {
                RemoveLoad(load);
                POSITION at = m_bRearrange ? nullptr : m_lstChildren.FindIndex(index);
                if (auto* place = at ? static_cast<CGLElement*>(m_lstChildren.GetAt(at)) : nullptr;
                    place && CKariokiArrange::IsFreePlace(place))
                    place->SetPosition(x, y, z);
            }
        }
    }

    if (!m_RecorderLoadNames.IsEmpty()) {
        if (auto* recorder = DynamicDownCast<CGLWorkRecorder>(LinkedRecorder())) {
            for (const CString& name : m_RecorderLoadNames) {
                CGLElement* load = FindRealLoadByName(name);
                if (!load && m_pDocument) load = m_pDocument->FindElementByName(name);
                if (load) recorder->RecordLoadUpdate(load);
            }
            m_RecorderLoadNames.RemoveAll();
        }
    }

    IssueStandingJobRequests();
    ProcessMessages();
    m_bInStep = false;
    if (HasNothingToDo()) FallAsleep();
    return 1;
}

bool CGLKarioki::HasNothingToDo() {
    if (!m_MessageList.IsEmpty() || !m_RecorderLoadNames.IsEmpty()) return false;
    if (m_nMaxReserveCount > 0 && m_nStandingRequestCount < m_nMaxReserveCount && FindJobManagerLink("JobRequestConnect3"))
        return false;
    if (GetRealLoadCount() == 0) return true;
    // Loads wait for the next device to take them, or for requests that may still go out.
    if (m_pNextDevice) return false;
    for (int kind = 0; kind < kKindCount; ++kind)
        if (m_bJobRequestEnabled[kind]) return false;
    return true;
}

int CGLKarioki::ParseCommandCode(CString sender, CString path, CString /*text3*/, CString /*text4*/) {
    CString batch, area, workType, processId;
    if (!ParseBatchFileTitle(path, batch, area, workType, processId)) return 0;
    if (!m_strWorkArea.IsEmpty() && area != m_strWorkArea && area != "nn") return 0;
    if (!m_strWorkType.IsEmpty() && workType != m_strWorkType) return 0;
    if (!m_strBatchProcessId.IsEmpty() && processId != m_strBatchProcessId) return 0;
    WakeUp();
    if (!m_strCurrentCommand.IsEmpty()) {
        m_CommandQueue.AddTail(path);
        return 0;
    }
    m_strCurrentCommand = path;
    if (!m_CommandSenderList.Find(sender)) m_CommandSenderList.AddTail(sender);
    return 1;
}
