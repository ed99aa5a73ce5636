#pragma once
// CGLJobRequestRouter: the placed device between the devices that ask for work and the job
// managers that do it. Requesters hand it job requests (CJobInfo records), which it keeps in
// arrival order; each step it hands the request at the head of its queue to one of the job
// managers or routers linked to it under "JobRequestConnect1": in turn, at random or the nearest
// to the requester, optionally only to free managers whose batch id matches the request's load.
// A router linked to another router is always a candidate; the request then queues there again.
#include <functional>

#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CJobInfo;
struct ProfileTarget;

class CGLJobRequestRouter : public CGLElement {
    KX_DECLARE_SERIAL(CGLJobRequestRouter)
public:
    static constexpr const char* kNamePrefix = "JOBREQUEST_ROUTER_";
    static constexpr const char* kRequestLinkName = "JobRequestConnect1";
    static constexpr const char* kIniSection = "JobRequestRouter";
    static constexpr int kCurrentVersion = 2;
    // The element context menu pop-up of the routers.
    static constexpr int kContextPopup = 75;
    enum RoutingPattern { kRoundRobin = 0, kRandom = 1, kNearest = 2 };

    CGLJobRequestRouter();
    ~CGLJobRequestRouter() override;
    CGLJobRequestRouter(const CGLJobRequestRouter&) = delete;
    CGLJobRequestRouter& operator=(const CGLJobRequestRouter&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // Size 0.5 x 0.5 x 0.2 and its colour; round robin, no forced routing, no batch test; then,
    // unless Ctrl is held, the type defaults of the settings file.
    int Init() override;
    // Not supported: says so and creates nothing.
    CGLElement* CreateInstance() override;
    // The element's record, then version 2, routing pattern, forced routing and added priority;
    // the queue, the batch test and the excluded names are not stored.
    void Serialize(CArchive& ar) override;
    // Deletes the queued requests and empties the candidates and the excluded names (the
    // round-robin name stays); 1.
    BOOL Reset() override;
    // Takes the request (a CJobInfo) over and queues it: at the head when atHead is non-zero.
    void ReceiveJobRequest(CObject* request, int atHead) override;
    // Queues a new request of the named requester for the load (which may be absent: the
    // request then names no load).
    void RequestJob(CString requester, CString location, int jobFile, CGLElement* load) override;
    // Hands the head request on to one candidate, at most one request per step.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // A star of two boxes between two cones.
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    // The page's forced-routing choice (0 or 1) becomes the parameter; the batch test stays.
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The router's own operations ----------------------------------------------------------
    virtual int GetForceRoutingMode() { return m_bForceRoutingMode; }
    virtual void SetForceRoutingMode(int on) { m_bForceRoutingMode = on; }
    virtual int GetCompareBatchID() { return m_bCompareBatchID; }
    virtual void SetCompareBatchID(int on) { m_bCompareBatchID = on; }
    virtual int GetRoutingPattern() { return m_nRoutingPattern; }
    virtual void SetRoutingPattern(int pattern) { m_nRoutingPattern = pattern; }
    virtual int GetAddPriorityLevel() { return m_nAddPriorityLevel; }
    virtual void SetAddPriorityLevel(int level) { m_nAddPriorityLevel = level; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultsToIni(CString section, CString path);
    virtual void ReadDefaultsFromIni(CString section, CString path);

    // Rebuilds the candidates of this step from the links under "JobRequestConnect1".
    void CollectCandidates();
    // One candidate by the routing pattern, or null.
    CGLElement* ChooseCandidate();
    CGLElement* ChooseRandomCandidate();
    // Removes the head request, raises its priority by the added priority and hands it over.
    void DispatchHeadRequest(CGLElement* target);
    // The first batch operator linked under "ControlConnect1", or null.
    CGLElement* FindBatchOperator();
    CJobInfo* GetHeadRequest();

    int m_nArchiveVersion = kCurrentVersion;
    int m_bNextCandidateListed = 0;
    int m_nPageForceRouting = 0;
    int m_nPageCompareBatchID = 0;
    // 0 round robin, 1 random, 2 nearest to the requester; any other value routes nothing.
    int m_nRoutingPattern = 0;
    int m_bForceRoutingMode = 0;
    CString m_strNextCandidateName;
    // The queue: CJobInfo records, owned.
    CObList m_listJobRequests{10};
    // Candidates of the current step, not owned.
    CObList m_listCandidates{10};
    int m_nAddPriorityLevel = 0;
    CMapStringToString m_mapExcludedNames{10};
    int m_bCompareBatchID = 0;

protected:
    void SyncDefaultKeys(const ProfileTarget& target);
    // The head request's load and a job manager have the same batch id.
    bool BatchIdMatches(CGLElement* manager);
    // The request lists of this class own their records.
    static void DeleteRequests(CObList& list);

public:
    // Sheet rows shared with the routers built on this one: size, colour, visibility, added
    // priority, routing pattern and forced routing.
    void AddRouterSheetRows(class CParameterSheetBuilder& b);
    // The router's sheet, "JobRequest Router parameters" of type "JobRequest Router", with the rows
    // addRows gives (an open sheet comes to the front). Answers 1.
    int OpenRouterSheet(const std::function<void(class CParameterSheetBuilder&)>& addRows);
};
