/*
 * Empties the three worker lists without deleting the workers in them.
 */
#include "logic/jobs/JobManagerConnectionInfo.h"

CJobManagerConnectionInfo::~CJobManagerConnectionInfo() {
    m_listReturningWorkers.RemoveAll();
    m_listIdleWorkers.RemoveAll();
    m_listBusyWorkers.RemoveAll();
}
