/*
 * Runs palletizing jobs for stations that ask for them. RequestJob and OnJobLog are the two ways
 * in, one when a station asks and one when a worker reports, and both end in StartJob. Requests
 * wait in the inherited queue while no worker is idle.
 */
#include "logic/jobs/GLEntryPalletizeJM.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "logic/jobs/JobInfo.h"

KX_IMPLEMENT_SERIAL(CGLEntryPalletizeJM, CGLJobManager, 1)

namespace {
const JobManagerPreset kPreset = {1, "00000001", "06", "1", "11", nullptr, 0, 0.8f, 1.0f, 1.0f};
} // namespace

CGLEntryPalletizeJM::CGLEntryPalletizeJM() : CPresetJobManager(kPreset) {}

void CGLEntryPalletizeJM::RequestJob(CString requester, CString location, int jobFile, CGLElement* /*load*/) {
    WakeUp();
    if (!m_listIdleWorkers.IsEmpty()) {
        auto* worker = static_cast<CGLElement*>(m_listIdleWorkers.RemoveHead());
        StartJob(worker, requester, location, jobFile);
        return;
    }
    auto* request = new CJobInfo;
    request->m_nJobType = jobFile;
    request->m_strRequestDeviceName = requester;
    request->m_strRequestLocation = location;
    QueueRequest(request, 0);
}

int CGLEntryPalletizeJM::StartJob(CGLElement* worker, CString requesterName, CString location, int kind) {
    // OnJobLog can pass a worker that is already busy, so the Find keeps it from being listed
    // twice.
    if (worker && !m_listBusyWorkers.Find(worker)) m_listBusyWorkers.AddTail(worker);
    m_strJobRequestDeviceName = requesterName;
    m_strLocation = location;
    // A requester ending in "07" gives "ENTRY_PALLETIZE_STATION_07"; the empty requester of the
    // go-home job leaves the bare prefix.
    m_strTargetDeviceName1 = CString(CGLEntryPalletizeStation::kNamePrefix) + requesterName.Right(2);
    BindCommunicationManager();
    BuildVariableMap();
    // Any other kind, or commands that do not compile, appends nothing, and the result is still 1.
    if (kind >= 1 && kind <= 3 && CompileCommands(JobCommands(kind), true, true)) AppendJobCommands(worker, true);
    return 1;
}

void CGLEntryPalletizeJM::OnJobLog(CString name) {
    CGLElement* worker = FindWorkerByName(name);
    if (!m_listJobRequests.IsEmpty()) {
        // A name that is none of this manager's workers takes no request.
        if (!worker) return;
        CJobInfo* request = TakeRequestForWorker(worker);
        if (!request) return;
        StartJob(worker, request->m_strRequestDeviceName, request->m_strRequestLocation, request->m_nJobType);
        // The request left the queue with TakeRequestForWorker, so it is deleted here once
        // StartJob has its values.
        delete request;
        return;
    }
    if (worker) StartJob(worker, "", "", 3);
}

void CGLEntryPalletizeJM::BuildParameterList(CPtrList* list) {
    using M = CGLJobManager;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddIntParameter(list, "Form", &M::GetManForm, &M::SetManForm);
    AddStringParameter2(list, "EmployeeCode", &M::GetEmployeeCode, &M::SetEmployeeCode);
    AddJobFileParameters(list);
}

void CGLEntryPalletizeJM::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        RecordViewPosition(this, view);
        glLoadName(GLuint(GetElementNumber()));
        DrawStackedBody(solid);
    }
    // Stands outside the branch, so the matrix is popped even when the prologue declines the body.
    glPopMatrix();
}
