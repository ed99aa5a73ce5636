// A job manager taking the settings of its template worker as the defaults of the workers it
// generates.
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

// Takes fewer values than CopyWorkerSettingsFrom: capacity, pick and deliver times, fork height,
// load offsets and the 3DS figure stay as they are. A null worker changes nothing.
void CGLJobManager::TakeWorkerSettings(CGLInstructionListMan* worker) {
    if (!worker) return;
    m_fWorkerTurnTime = worker->GetRotationTime();
    // Only a running turn of exactly 1 switches moving while turning off; 0 or any other value
    // gives 1.
    m_bWorkerMoveWhileTurning = worker->GetRunningTurn() == 1 ? 0 : 1;
    m_bWorkerSmoothMove = worker->m_bSmoothing;
    m_fWorkerSmoothDistance = worker->m_fSmoothingLength;
    m_fWorkerAvoidDistance = worker->GetAvoidanceLength();
    m_fWorkerWalkSpeed = worker->GetSpeed();
    m_fWorkerForkSpeed = worker->GetForkSpeed();
    m_fWorkerPalletMoveSpeed = worker->GetForkPalletTransferSpeed();
    m_nManForm = worker->GetForm();
    const float colours[3][3] = {{worker->GetColor1Red(), worker->GetColor1Green(), worker->GetColor1Blue()},
                                 {worker->GetColor2Red(), worker->GetColor2Green(), worker->GetColor2Blue()},
                                 {worker->GetColor3Red(), worker->GetColor3Green(), worker->GetColor3Blue()}};
    for (int n = 0; n < 3; ++n)
        for (int c = 0; c < 3; ++c) m_fWorkerColor[n][c] = colours[n][c];
    // The indicator colour fills row 3, which the loop over the three worker colours leaves out.
    worker->GetIndicatorColor(&m_fWorkerColor[3][0], &m_fWorkerColor[3][1], &m_fWorkerColor[3][2]);
    m_fWorkerScaleX = worker->GetScaleX();
    m_fWorkerScaleY = worker->GetScaleY();
    m_fWorkerScaleZ = worker->GetScaleZ();
}
