#pragma once
// CGLHojyuuFusokuJRRouter: the router of replenishment-shortage requests. It keeps the job request
// router's queue, parameters, drawing and defaults, but hands each queued request to the job
// manager whose batch process id equals the key in the request's record row: at once (mode 0) or
// when a matching replenishment trigger arrives (mode 1). Records arrive through
// AcceptShortageRequest by their kind: 1 a shortage request, 2 a record for the requester's direct
// target, 3 a trigger.
#include "fw/StringMap.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/picking/PickingColumnMap.h"

class CGLJobManager;

class CGLHojyuuFusokuJRRouter : public CGLJobRequestRouter {
    KX_DECLARE_SERIAL(CGLHojyuuFusokuJRRouter)
public:
    static constexpr const char* kNamePrefix = "HOJYUU_FUSOKU_JRROUTER_";
    static constexpr int kCurrentVersion = 3;
    // The column of the record row (by the picking column map) that holds the key.
    static constexpr int kKeyColumn = 22;
    enum ShortageRequestMode { kRequestOnShortage = 0, kRequestWithReplenishment = 1 };

    CGLHojyuuFusokuJRRouter();
    ~CGLHojyuuFusokuJRRouter() override;

    // Version 3, its colour and mode 1; the size stays the router's.
    int Init() override;
    // The router's record, then version 3, the two name maps and the mode; triggers are not stored.
    void Serialize(CArchive& ar) override;
    // The router's reset, then the triggers are deleted; 1.
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;

    // Takes the record over by its kind (1 queued, 2 to the requester's direct target, 3 a
    // trigger); a record of another kind, or of kind 2 without a target, is logged and deleted.
    virtual void AcceptShortageRequest(CJobInfo* record);

    CGLElement* FindShortageTarget(CString requester, int kind);
    CGLElement* FindLinkedElementByName(CString name);
    CGLJobManager* FindManagerByBatchProcessID(CString key);
    // Mode 0: every queued request whose key names a manager goes to it.
    void RouteQueuedRequests();
    // Mode 1, one trigger: the queued requests with the trigger's three texts go to their managers.
    int RouteMatchingRequests(CString requester, CString location, CString productCode);
    // The request's key: the record row's entry at column 22 of the request's column map, or the
    // empty text when the row is missing or has no such entry.
    CString GetRequestKey(CJobInfo* request);

    CMapStringToString m_mapDirectTargets{10};
    CMapStringToString m_mapTriggerTargets{10};
    // Kind-3 records waiting to be matched, owned.
    CObList m_listTriggers{10};
    int m_nShortageRequestMode = kRequestWithReplenishment;
    int m_nColumnMap[kPickingColumnCount] = {};
    int m_nArchiveVersion = kCurrentVersion;

private:
    // Hands the queued request at pos to the manager its key names, if any.
    void RouteRequestAt(POSITION pos);
};
