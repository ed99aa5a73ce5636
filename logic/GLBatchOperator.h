#pragma once
// CGLBatchOperator: the element that hands batch files to the devices it serves and tells them
// when a batch is finished.
// Least form: the class itself, so that devices can recognise a linked batch operator, and its
// batch entries (batch file path and state: 1 ready, 2 waiting) with the notice that a device
// took a batch.
#include "core/GLElement.h"
#include "fw/StringMap.h"

class CGLBatchOperator : public CGLElement {
    KX_DECLARE_SERIAL(CGLBatchOperator)
public:
    CGLBatchOperator() = default;

    // Marks the batch entry of that file that is ready (state 1) as waiting (state 2).
    void OnBatchTaken(const CString& path, CGLElement* device);

    // The batch entries by file path; state 0 for a path without an entry.
    void SetBatchState(const CString& path, int state) { m_batchStates.SetAt(path, state); }
    int GetBatchState(const CString& path) const;

private:
    CMapStringT<int> m_batchStates{10};
};
