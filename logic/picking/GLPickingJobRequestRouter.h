#pragma once
// CGLPickingJobRequestRouter: the job request router that distributes one picking batch. Every
// distinct successive-work key of the batch file is a destination; each step the router takes a
// manager by the router's candidate rules, gives it the first undelivered destination whose
// picking areas overlap the areas the manager serves, puts one folding container per container id
// of that destination into the request's cart and hands the request on. Batches come from the
// batch operator; when workers report every destination complete the router tells the operator
// and takes the next batch that waited.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "logic/batch/BatchFileReader.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/picking/PickingColumnMap.h"

class CPickingPatternInfo;

class CGLPickingJobRequestRouter : public CGLJobRequestRouter {
    KX_DECLARE_SERIAL(CGLPickingJobRequestRouter)
public:
    static constexpr const char* kNamePrefix = "YDQ_JOBREQUEST_ROUTER_";
    static constexpr const char* kContainerPrefix = "ORICON_";
    static constexpr const char* kNotDelivered = "NOT DELIVER";
    static constexpr const char* kDelivered = "DELIVER";
    static constexpr int kCurrentVersion = 8;
    // Columns of the column map the router reads.
    static constexpr int kIdColumn = 0, kSortCodeColumn = 2, kLocationColumn = 3, kDestinationColumn = 4;
    enum AssignMode { kFileOrder = 0, kSingleAreaFirst = 1 };

    CGLPickingJobRequestRouter();
    ~CGLPickingJobRequestRouter() override;
    CGLPickingJobRequestRouter(const CGLPickingJobRequestRouter&) = delete;
    CGLPickingJobRequestRouter& operator=(const CGLPickingJobRequestRouter&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // The router's defaults, then version 8, its colour, both colour switches off, no batch, no
    // filter, file order and no pattern.
    int Init() override;
    // The router's reset, then the batch and its maps (all but the destination managers), the
    // reader, the waiting batches and the pattern go; 1.
    BOOL Reset() override;
    // The batch start: 1 when the batch was taken; 0 when the filter refuses it or a batch is
    // being distributed (it then waits).
    int ParseCommandCode(CString batchNo, CString path, CString picking, CString terminal) override;
    // The batch operator announces a finished batch: the router's own frees it and starts the
    // batch that waited longest.
    int OnMessageHook(CString path) override;
    // One request at most: to a router, or to a manager with a destination it serves.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    // The router's record, then version 8 and the batch state; a record of schema 1 has none.
    void Serialize(CArchive& ar) override;

    // ---- The router's own operations ----------------------------------------------------------
    // Workers finished the destination; after the last one the batch is reported finished.
    virtual int ReportDestinationComplete(const CString& key);

    void MarkBatchStarted();
    int LoadBatch(const CString& path);
    void BuildManagerAreaMasks();
    void BuildDestinationMasks(const CString& key, const std::vector<const CBatchFileReader::Record*>& lines);
    // The flag string of the JobArea numbers of the linked picking-replenishment managers whose
    // served areas overlap the area flags.
    CString CollectManagerAreas(const CString& areaFlags);
    // The destination for the named manager by the assign mode, or "".
    CString SelectDestination(const CString& managerName);
    // The container ids of the destination's lines and the sort code of each id's first line.
    void CollectContainers(const CString& destination);
    void CreateContainers(const CString& destination);

    // Character n-1 is '1' when some text is the number n; as long as the largest number. Texts
    // that are no positive number are left out.
    static CString MakeFlagString(const CStringList& texts);
    static bool FlagStringsOverlap(const CString& a, const CString& b);
    static bool HasSingleFlag(const CString& flags);

    CString m_strTitleField1;
    // Empty: the router is free for a new batch.
    CString m_strBatchFile;
    CString m_strPatternName;
    int m_bBatchStarted = 0;
    int m_bBatchComplete = 0;
    CStringList m_destinationList{10};
    CMapStringToOb m_mapSpareObjects{10};
    CMapStringToString m_mapDeliverState{10};
    CBatchFileReader m_batchReader;
    CMapStringToString m_mapSpareTexts{10};
    int m_bShowShortageColor = 0;
    int m_bShowReplenishedColor = 0;
    CStringList m_pendingBatches{10};
    CString m_strBatchFilter;
    CMapStringToString m_mapManagerAreas{10};
    CMapStringToString m_mapDestinationAreas{10};
    CMapStringToString m_mapDestinationManagers{10};
    int m_nAssignMode = kFileOrder;
    int m_columnMap[kPickingColumnCount] = {};
    CPickingPatternInfo* m_pPatternInfo = nullptr;
    int m_nVersion = kCurrentVersion;
    // What CollectContainers found for the destination being delivered.
    CStringList m_containerIds{10};
    CStringList m_containerCodes{10};

private:
    void DeleteSpareObjects();
    void DeletePattern();
    // A batch operator linked on "ControlConnect1", or null.
    class CGLBatchOperator* LinkedBatchOperator();
};
