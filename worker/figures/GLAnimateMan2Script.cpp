// The intelligent worker's script mode: while its data file exists it reads the file line by line
// as the script-driven worker does, with its own pick handshake, one held load and arm rates.
#include <sys/stat.h>

#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/Path.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/motion/YRotateAction.h"

bool CGLAnimateMan2::DataFileExists() {
    // The path is resolved again only when the name changes: a step builds no text.
    // (A relative name lies in the model's folder, which a save under another name moves.)
    const CString& model = m_pDocument ? m_pDocument->GetPathName() : m_strCheckedModel;
    // Without a document the model name is compared with itself, so a new lookup follows just from
    // a changed file name or an empty path.
    if (m_strCheckedPath.IsEmpty() || m_strCheckedName != m_strDataFileName || m_strCheckedModel != model) {
        m_strCheckedName = m_strDataFileName;
        m_strCheckedModel = model;
        m_strCheckedPath = ModelFilePath(m_pDocument, m_strDataFileName);
    }
    // Workers naming the same file share one look per pass.
    if (m_pDocument) return m_pDocument->IsRegularFileThisPass(m_strCheckedPath);
    struct stat status;
    // A directory or other special file of that name does not count as a script.
    return ::stat(m_strCheckedPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void CGLAnimateMan2::CloseScript() {
    // With both flags at 0, the next ScriptStep opens the file again and begins at its first line.
    m_bBusy = m_bScriptOpen = m_bDeliverPending = 0;
    CloseWorkerScript(m_scriptFile);
}

void CGLAnimateMan2::DetachScriptLinks() {
    // In script mode the link was made by a script line, so it is removed on both sides; otherwise
    // the worker just drops its own pointer.
    if (m_bScriptMode && m_pPreviousDevice) DisconnectBothWays(m_pPreviousDevice, this);
    m_pPreviousDevice = nullptr;
}

void CGLAnimateMan2::ResetRun() {
    m_nMotionState = kIdle;
    CloseScript();
    DetachScriptLinks();
    if (m_bScriptMode && m_pNextDevice) DisconnectBothWays(this, m_pNextDevice);
}

void CGLAnimateMan2::FaceAtOnce(float px, float pz, bool inWalkFrame) {
    // A point that is already in the walk frame must not be converted a second time.
    if (!inWalkFrame) ToWalkFrame(px, pz);
    CGLElement* mover = Mover();
    mover->SetYRotation(ComputeHeading(-90.0f, 0, mover->GetYRotation(), mover->GetX(), mover->GetZ(), px, pz));
}

bool CGLAnimateMan2::RunScriptLine(const CString& line) {
    // The first function serves lines that send the worker to a device, the second those that pick
    // from one. Both set m_bBusy, which keeps ScriptStep from reading another line until the
    // movement has ended.
    return RunWorkerScriptLine(
        m_pDocument, line,
        [this](CGLElement* device, bool isGoto) {
            ConnectElementsOfKind(this, device, 0, 0);
            (isGoto ? m_bGotoPending : m_bDeliverPending) = 1;
            m_bBusy = 1;
        },
        [this](CGLElement* device, const CString& source) {
            if (device) ConnectElementsOfKind(device, this, 0, 0);
            m_fPickShoulderAngle = PickShoulderAngleFor(source);
            m_fPickElbowAngle = -10.0f;
            m_bBusy = 1;
        });
}

void CGLAnimateMan2::StartScriptWalk() {
    float px = 0, py = 0, pz = 0, rx = 0, rz = 0;
    m_pNextDevice->GetCenterPosition(&px, &py, &pz);
    m_pNextDevice->GetPositionAt(CString(), &rx, &py, &rz);
    SetUpWalkFrom(px, pz, rx, rz);
    // Uses the reference point, so it has to follow the set-up of the walk.
    FaceAtOnce(m_fRefPointX, m_fRefPointZ, true);
    if (!m_bGotoPending) NoteHoistDeliverPoint();
    // The deliver flag has done its work once the walk starts. The goto flag stays set, because on
    // arrival it decides whether the worker stops or stretches out its arms.
    m_bDeliverPending = 0;
    m_bBusy = 1;
    m_nMotionState = kWalkToTarget;
}

BOOL CGLAnimateMan2::ScriptStep(float dt) {
    if (IsPowerOff()) return 0;
    // At most one line is read in a step, and its movement can begin in that same step. If the
    // file cannot be opened, the next step tries again.
    if (!m_bBusy) {
        if (!m_bScriptOpen) {
            m_scriptFile = OpenWorkerScript(m_pDocument, m_strDataFileName);
            if (!m_scriptFile) {
                if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, " is not specified.");
                return 0;
            }
            m_bScriptOpen = 1;
            m_nMotionState = kIdle;
        }
        CString line;
        if (!ReadWorkerScriptLine(m_scriptFile, line) || !RunScriptLine(line)) return 0;
    }
    float x = 0, y = 0, z = 0;
    if (m_nMotionState == kWalkToSource && AdvanceWalk(dt)) {
        m_nMotionState = kArmsToPick;
        if (m_pPickSource) {
            m_pPickSource->GetEntryPosition(0, &x, &y, &z);
            FaceAtOnce(x, z);
        }
    }
    // Pick movements get twice the time step and so run at double their rates; the deliver
    // movements further down use the plain step.
    if (m_nMotionState == kArmsToPick &&
        MoveArms(2.0f * dt, m_fPickShoulderRate, m_fPickElbowRate, m_fPickShoulderAngle, m_fPickElbowAngle, false))
        m_nMotionState = kReadyToTake;
    if (m_nMotionState == kArmsBackWithLoad &&
        MoveArms(2.0f * dt, m_fPickShoulderRate, m_fPickElbowRate, m_fRestShoulderAngle, m_fRestElbowAngle, true)) {
        m_nMotionState = kIdle;
        // The link to the source is cut once the arms are back, which leaves the worker free for
        // the next pick line.
        if (m_pPreviousDevice) DisconnectBothWays(m_pPreviousDevice, this);
        m_bBusy = 0;
    }
    // A goto walks with or without a load, a delivery waits until one is held.
    if (m_pNextDevice && m_nMotionState == kIdle && (m_bGotoPending || (m_pLoad && m_bDeliverPending)))
        StartScriptWalk();
    if (m_nMotionState == kWalkToTarget && AdvanceWalk(dt)) {
        if (m_bGotoPending) {
            m_nMotionState = kIdle;
            m_bBusy = m_bGotoPending = 0;
        } else {
            m_nMotionState = kArmsToDeliver;
            if (m_pNextDevice) {
                m_pNextDevice->GetPositionAt(CString(), &x, &y, &z);
                FaceAtOnce(x, z);
            }
        }
    }
    if (m_nMotionState == kArmsToDeliver &&
        MoveArms(dt, m_fDeliverShoulderRate, m_fDeliverElbowRate, m_fDeliverShoulderAngle, m_fDeliverElbowAngle, false))
        m_nMotionState = kHandingOver;
    // Tried again in each step until the next device has room and accepts. The length must be
    // strictly below the space: a load of 1.0 does not fit into 1.0. The worker gives up its
    // pointer after the acceptance, not before.
    if (m_nMotionState == kHandingOver && m_pNextDevice && m_pLoad) {
        CGLElement* load = m_pLoad;
        load->SetX(0.0f), load->SetY(0.0f), load->SetZ(0.0f);
        if (load->GetLength() < m_pNextDevice->GetEntrySpace(this, load) && m_pNextDevice->AcceptLoad(load)) {
            m_pLoad = nullptr;
            m_nMotionState = kArmsBackEmpty;
        }
    }
    if (m_nMotionState == kArmsBackEmpty &&
        MoveArms(dt, m_fDeliverShoulderRate, m_fDeliverElbowRate, m_fRestShoulderAngle, m_fRestElbowAngle, true)) {
        m_nMotionState = kIdle;
        m_bBusy = 0;
    }
    return 1;
}
