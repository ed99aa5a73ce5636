#pragma once
// CGLCaseSupplyRequester: asks a job manager to bring empty cases to the pack stations of a
// piece-sorting line. The sorter controller tells it when a batch starts; when the batch file
// belongs to its working area and work type, every temporary-placement area linked to it whose
// job text is a chute of the batch gets one request (the chute "JOB_REQUESTED" here and in the
// controller). A request for an area without room waits and is tried again every step. A pack
// station of a requested chute that holds a load has been served: the controller hears it.
//
// Links: "JobRequestConnect1" the job manager or router, "ControlConnect1" the areas and pack
// stations, "ControlConnect7" the sorter controller (which links itself to its requesters).
#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/StringMap.h"

class CGLKVTSorterController;

class CGLCaseSupplyRequester : public CGLElement {
    KX_DECLARE_SERIAL(CGLCaseSupplyRequester)
public:
    static constexpr const char* kNamePrefix = "CASE_SUPPLY_REQUESTER_";
    static constexpr const char* kDefaultsSection = "CaseSupplyRequester";
    static constexpr const char* kJobRequested = "JOB_REQUESTED";
    static constexpr int kArchiveVersion = 4;
    static constexpr int kPopup = 81;

    CGLCaseSupplyRequester();
    CGLCaseSupplyRequester(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLCaseSupplyRequester() override;
    CGLCaseSupplyRequester(const CGLCaseSupplyRequester&) = delete;
    CGLCaseSupplyRequester& operator=(const CGLCaseSupplyRequester&) = delete;
    CGLElement* CreateInstance() override { return new CGLCaseSupplyRequester; }

    // ---- Element operations --------------------------------------------------------------------
    // Size 0.6, colours, no outstanding requests, no requested chutes; then the type's stored
    // defaults unless Ctrl is held.
    int Init() override;
    // Version 4: work type, working area, outstanding count, requested chutes, pending requests.
    void Serialize(CArchive& ar) override;
    // Pending requests are tried again; served chutes are reported to the controller.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Deletes the pending requests; the count and the requested chutes stay. 1.
    BOOL Reset() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override { return 1; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    CString GetLocationText() override { return m_strWorkingArea; }
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override { ExchangeDefaults(write); }

    // ---- The requester's own operations, in slot order -----------------------------------------
    // Requests for the areas whose job text is a chute of the batch (the first record of the batch
    // number naming it); without a job manager or a controller nothing is requested.
    virtual void MakeRequests(CObList& records, CString batchNo);
    // A batch starts: false when the batch file's title does not parse or names another working
    // area or work type; otherwise the requests are made, count receives their number, true.
    virtual bool OnBatchStarted(CObList& records, int* count, CString batchNo, const char* path, CString text);
    virtual void SetWorkingArea(CString area) { m_strWorkingArea = area; }
    virtual CString GetWorkType() { return m_strWorkType; }
    virtual void SetWorkType(CString type) { m_strWorkType = type; }
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultsToIni(const char* section, const char* path);
    virtual void ReadDefaultsFromIni(const char* section, const char* path);

    CString GetWorkingArea() { return m_strWorkingArea; }
    // The first sorter controller on "ControlConnect7" (own links first, then the controller that
    // linked itself to the requester); null when none.
    CGLKVTSorterController* FindSorterController();
    // Hands every pending request whose pack station has a terminal and room to the job manager.
    void RetryPendingRequests();
    // Reads (0) or writes (non-zero) the type's defaults.
    void ExchangeDefaults(int write);
    int GetOutstandingRequests() const { return m_nOutstandingRequests; }
    CMapStringToString& GetRequestedChutes() { return m_mapRequestedChutes; }
    CObList& GetPendingRequests() { return m_listPendingRequests; }

    // ---- Members -------------------------------------------------------------------------------
    int m_nArchiveVersion = kArchiveVersion;
    CString m_strWorkType;
    CString m_strWorkingArea;
    int m_nOutstandingRequests = 0;
    CMapStringToString m_mapRequestedChutes{10};
    CObList m_listPendingRequests{10};  // of CJobInfo, owned

private:
    void DeletePendingRequests();
};
