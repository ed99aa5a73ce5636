/*
 * Decides whether a routed request may enter: an idle worker settles it, otherwise device checks
 * and waiting requests do.
 */
#include "logic/jobs/GLJobManager.h"

bool CGLJobManager::CanAcceptRoutedRequest() {
    if (!m_listIdleWorkers.IsEmpty()) return true;
    if ((m_nNextDeviceLoadCheck & 1) && !HasEmptyTargetDevice(m_nLoadedCheckConnection)) return false;
    if ((m_nNextDeviceLoadCheck & 2) && HasEmptyTargetDevice(m_nEmptyCheckConnection)) return false;
    return m_listJobRequests.IsEmpty();
}
