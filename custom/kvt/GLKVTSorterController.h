#pragma once
// CGLKVTSorterController: the controller of the KVT piece-sorting line. This is its least form:
// the stopper-work requests it keeps per chute, the packing reports that workers send it, its
// operation-mode text and the loads workers register with it. Its
// batch files, item assignment, batch cycle, drawing, sheet and record come with the controller.
#include <utility>
#include <vector>

#include "core/GLElement.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CGLKVTSorterController : public CGLElement {
    KX_DECLARE_SERIAL(CGLKVTSorterController)
public:
    static constexpr const char* kNamePrefix = "KVT_SORTER_CONTROLLER_";

    CGLKVTSorterController() = default;
    CGLElement* CreateInstance() override { return new CGLKVTSorterController; }
    bool IsSteppable() override { return false; }

    // Stopper work asked of a chute's terminal ("JOB_REQUESTED"), forgotten when it is cancelled.
    void SetChuteRequest(const CString& chute) { m_stopperRequests.SetAt(chute.c_str(), "JOB_REQUESTED"); }
    virtual void ClearChuteRequest(const CString& chute) { m_stopperRequests.RemoveKey(chute.c_str()); }
    int HasChuteRequest(const CString& chute) const { return m_stopperRequests.Contains(chute.c_str()) ? 1 : 0; }
    // An item that completed its box was packed at the chute; chuteLast marks the last packing of
    // the batch there. Kept in the order reported.
    virtual void OnProductDropped(const CString& chute, int chuteLast);
    const std::vector<std::pair<CString, int>>& GetPackingReports() const { return m_packingReports; }
    // The operation-mode text ("2" selects the second form of load registration).
    CString GetOperationModeText() const { return m_strOperationMode; }
    void SetOperationModeText(const CString& mode) { m_strOperationMode = mode; }
    // Loads that a worker hands over for sorting: their barcodes are registered in order.
    virtual void RegisterLoads(CObList* loads);
    const std::vector<CString>& GetRegisteredLoads() const { return m_registeredLoads; }

private:
    CMapStringToString m_stopperRequests{10};
    std::vector<std::pair<CString, int>> m_packingReports;
    CString m_strOperationMode;
    std::vector<CString> m_registeredLoads;
};
