#include "logic/GLBatchOperator.h"

KX_IMPLEMENT_SERIAL(CGLBatchOperator, CGLElement, VERSIONABLE_SCHEMA | 1)

void CGLBatchOperator::OnBatchTaken(const CString& path, CGLElement* /*device*/) {
    if (GetBatchState(path) == 1) m_batchStates.SetAt(path, 2);
}

int CGLBatchOperator::GetBatchState(const CString& path) const {
    int state = 0;
    return m_batchStates.Lookup(path, state) ? state : 0;
}

int CGLBatchOperator::StartBatchByFourKeys(const CString& batchId, const CString& workingArea, const CString& workType,
                                           const CString& batchProcessId, CGLElement* device) {
    m_fourKeyRequests.push_back({batchId, workingArea, workType, batchProcessId, device ? device->GetName() : CString()});
    return 0;
}
