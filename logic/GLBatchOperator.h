#pragma once
// CGLBatchOperator: the element that hands batch files to the devices it serves and tells them
// when a batch is finished.
// Least form: the class itself, so that devices can recognise a linked batch operator, and its
// batch entries (batch file path and state: 1 ready, 2 waiting) with the notice that a device
// took a batch, and the requests to start a batch by its four or two keys, which it records.
#include <vector>

#include "core/GLElement.h"
#include "fw/StringMap.h"

class CGLBatchOperator : public CGLElement {
    KX_DECLARE_SERIAL(CGLBatchOperator)
public:
    CGLBatchOperator() = default;

    // Marks the batch entry of that file that is ready (state 1) as waiting (state 2).
    void OnBatchTaken(const CString& path, CGLElement* device);

    // A device asks for the waiting batch entry of these four keys to be started. The operator
    // keeps no batch list yet: the request is recorded and nothing is started (answer 0).
    struct FourKeyRequest {
        CString batchId, workingArea, workType, batchProcessId;
        CString deviceName;
    };
    int StartBatchByFourKeys(const CString& batchId, const CString& workingArea, const CString& workType,
                             const CString& batchProcessId, CGLElement* device);
    const std::vector<FourKeyRequest>& GetFourKeyRequests() const { return m_fourKeyRequests; }

    // A device (a job manager) tells the operator that it has no more work for the batch of these
    // two keys (the second may be empty). Recorded like the four-key requests; answers 0.
    struct TwoKeyRequest {
        CString key1, key2;
        CString deviceName;
    };
    int StartBatchByTwoKeys(const CString& key1, const CString& key2, CGLElement* device);
    const std::vector<TwoKeyRequest>& GetTwoKeyRequests() const { return m_twoKeyRequests; }

    // Offers a batch file to a device it serves: the device's batch start (ParseCommandCode) with
    // the title's batch ID, the path, the work type and the batch process ID (empty fields for a
    // title of another shape); answers the device's answer.
    int OfferBatch(CGLElement* device, const CString& path);
    // A batch is finished: every element linked to the operator under "ControlConnect1" or
    // "ControlConnect2" hears of it (OnMessageHook with the path).
    void AnnounceBatchFinished(const CString& path);

    // The batch entries by file path; state 0 for a path without an entry.
    void SetBatchState(const CString& path, int state) { m_batchStates.SetAt(path, state); }
    int GetBatchState(const CString& path) const;

private:
    CMapStringT<int> m_batchStates{10};
    std::vector<FourKeyRequest> m_fourKeyRequests;
    std::vector<TwoKeyRequest> m_twoKeyRequests;
};
