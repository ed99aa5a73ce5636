#pragma once
// CGLKarioki: the temporary-placement area. A flat rectangular floor area on which loads (pallets,
// loose-piece pallets, folding containers, cartons) are set down side by side and in layers, wait,
// and are taken away again by workers, by the next device or by job managers. The places are laid
// out by its CKariokiArrange; its load list (the main child list, head = first placed) holds the
// real loads and the place holders (CDummyBox: reservations in red, free places in blue).
//
// The area is a base class: the sorting area, the customer folding-container area, the pack
// station and terminal and the reservation agent derive from it, call its operations and read its
// members; the member list and the order of its own virtual operations are therefore a contract.
// Derived classes append their own virtual operations after the last one here.
//
// Job-request kinds (the seven-element arrays): 0 the carrier arrived, 1 the goods on it (one
// request per item), 2 its goods became empty, 3 goods are replenished, 4 it became full, 5 the
// return packing is complete, 6 picking ended.
//
// Ports: "JobRequestConnect1" (job managers and routers for per-load requests),
// "JobRequestConnect2" (the manager for released orders and checkouts), "JobRequestConnect3"
// (standing requests), "ReserveTargetConnect1" (areas that places are reserved at),
// "RecorderTargetDeviceConnect" (the work recorder), "ControlConnect1" (display texts and the batch
// operator), "ControlConnect2" (a shipping manager, for route display).
//
// Files: GLKarioki.cpp (construction, life cycle, intake, load list), GLKariokiTakeOut.cpp (take-out
// and re-layout), GLKariokiStep.cpp (the step and batch intake), GLKariokiReservations.cpp (place
// holders and reservations), GLKariokiRequests.cpp (job managers, requests, reservation targets),
// GLKariokiRecord.cpp (model record), GLKariokiSettings.cpp (parameter lists, settings-file
// defaults, value protocol, menu, property sheet), GLKariokiDraw.cpp (drawing and the cached frame),
// GLKariokiPoints.cpp (access points), GLKariokiOperations.cpp (the operations that the area's later
// parts complete).
#include <vector>

#include "core/GLElement.h"
#include "devices/buffers/KariokiArrange.h"
#include "devices/buffers/KariokiJobRequestTable.h"
#include "devices/buffers/KariokiOriconReturnTable.h"
#include "fw/List.h"
#include "fw/StringMap.h"
#include "propsheet/JobRequestSettingsOwner.h"

class CDummyBox;
class CGLBatchOperator;
class CParameterSheetBuilder;
struct ProfileTarget;

class CJobInfo;
class CGLKarioki : public CGLElement, public JobRequestSettingsOwner {
    KX_DECLARE_SERIAL(CGLKarioki)
public:
    static constexpr const char* kNamePrefix = "KARIOKI_";
    static constexpr const char* kDefaultsSection = "Karioki";
    static constexpr int kCurrentVersion = 22;
    static constexpr int kTypeCode = 135;
    static constexpr int kPopup = 160;
    // The shipping manager's route-display link item that a linked one adds to the menu.
    static constexpr UINT kRouteLinkCommand = 33136;

    CGLKarioki();
    CGLKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLKarioki() override;
    CGLKarioki(const CGLKarioki&) = delete;
    CGLKarioki& operator=(const CGLKarioki&) = delete;
    CGLElement* CreateInstance() override { return new CGLKarioki; }

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    CGLElement* FindChildByName(CString name) override;
    void DecrementCount() override { --m_nFreePlaceCount; }
    int GetTypeCodeEx() override { return kTypeCode; }
    // Every place holder of the load list leaves the document and is deleted; real loads stay.
    void CollectMembers() override;
    int IsAvailable() override { return m_bHoseiOfDestination; }
    int GetLimit() override { return m_nMaxReserveCount; }
    void SetLimit(int limit) override { m_nMaxReserveCount = limit; }
    CString GetLocationText() override { return m_strWorkArea; }
    bool IsOverLimit() override { return GetRealLoadCount() >= m_nMaxReserveCount; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    BOOL HasLoad() override { return GetRealLoadCount() > 0 ? TRUE : FALSE; }
    CString GetWriteValueSchema(int* count) override;
    // "WorkCount": the number of real loads, as a FLOAT value.
    int GetValueByName(CString name, CMessageValue& value) override;
    int GetLoadCount() override { return GetRealLoadCount(); }
    float GetChildLength() override { return m_fChildLength; }
    float GetChildWidth() override { return m_fChildWidth; }
    float GetChildHeight() override { return m_fChildHeight; }
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // A load that is no place holder is first handed to the linked recorder (which records it and
    // leaves it here), then placed by the arrangement (taken at the tail when no place is found and
    // the area is not limited).
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CString GetJobText() override { return m_strJobRequestGroup; }
    // The step: job requests of the loads, one load pushed on to the next device, the recorder's
    // names, the standing requests and the kept command messages.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // 0.0 when the reservation count is full; else 10.0, or with the limit on 10.0 only when a
    // probe of the load's size (the default place without a load) finds a place.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // Puts an item into the real load(s) of the barcode (the first one that takes it answers).
    BOOL AddLoadByName(CGLElement* item, CString barcode) override;
    // Batch intake: the file title's work area, work type and process id must fit; 1 when the file
    // becomes the current command, 0 when refused or queued behind the current one.
    int ParseCommandCode(CString sender, CString path, CString text3, CString text4) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetEntryPosition(int j, float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    // A released order: one request per load of each list group of its "02" Device-OutOrder
    // sections to the manager on "JobRequestConnect2"; 1 when any was sent, else -1.
    int ReadDataFile(CString path) override;
    // Kept for the step ("CHECKOUT_PALLET").
    void AddJob(std::unique_ptr<CMessage> message) override;
    // A finished batch command: the next queued one becomes current (0); another text changes
    // nothing (non-zero).
    int OnMessageHook(CString text) override;
    // With a recorder linked, the load's name is kept (once) for the next step.
    void WriteRecorderData(int depth, CGLElement* load) override;
    // The sort-code file of the name is read into the table; the file reset empties the table and
    // names the default file again.
    void GetDataFileName(CString key, CString fileName) override;
    void GetDataFilePath() override;
    // The sheet "karioki parameters": the general page and the job request page.
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    int HasDefaultParameters() override { return 1; }
    // 1 saves the current values as the defaults of the kind, 0 loads them.
    void SyncDefaultParameters(int write) override { LoadOrSaveDefaults(write); }
    // The arrangement-direction marker is shown or hidden.
    void ToggleArrangeDirectionDisplay() override { m_bShowArrangeDirection = m_bShowArrangeDirection ? 0 : 1; }
    // The document's direction command turns the arrangement direction.
    void ChangeTakeOutDirection() override { CycleArrangeDirection(); }
    // Points beside a load of the area (local x, y raised by a thirtieth of the area's height, z):
    // the load, its take-out side and its put-in side.
    void GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) override;
    void GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) override;
    void GetLoadPositionFor3(CGLElement* load, float* x, float* y, float* z) override;
    // Length and width stay between 1 m and 100 m while dragged.
    float GetDimensionForKind(int kind, int flag) override;

    // ---- The area's own operations, in slot order ----------------------------------------------
    // Quantity of an item over the loads of a destination and route.
    virtual int CountStock(CString item, CString destination, CString route, CStringList* list);
    virtual int CycleArrangeDirection();
    // Put-in, take-out and load points (three float* each) of a load, by barcode, for a request,
    // for a work type.
    virtual void GetLoadAccessPoints(CGLElement* load, float* inX, float* inY, float* inZ, float* outX, float* outY,
                                     float* outZ, float* loadX, float* loadY, float* loadZ);
    // The checkout record "%d,%d,%d,%s,%s" into out; the other arguments are not read.
    virtual int Checkout(CString& out, CString context, CString barcode, CString destination, CString sortCode);
    virtual CGLElement* TakeCartonItems(CString item, CString unused, int quantity, int stopAfterFirst, int* taken);
    virtual CGLElement* PickFromCartons(CString item, CString unused, int quantity, int* taken);
    virtual CGLElement* TakeLoadAt(POSITION position);
    virtual CGLElement* PickFromOriconAt(POSITION position, CString item, int quantity, int* taken);
    virtual POSITION FindLastFullCase(CString item, int* quantity);
    virtual int PickIntoCase(CObList* out, CGLElement* targetCase, CString workType, int piecesWanted,
                             int* piecesGiven, int level, CString item);
    // Puts load in the place of the first real load named name: the same list position, its
    // position and this area as parent; the old load is queued for deletion. 0 when none is named so.
    virtual int ReplaceLoad(CString name, CGLElement* load);
    virtual void TakeLoadsByDestination(CString destination, CString sortText, CObList* out);
    virtual void GetAccessPointsByBarcode(CString barcode, float* inX, float* inY, float* inZ, float* outX,
                                          float* outY, float* outZ, float* loadX, float* loadY, float* loadZ);
    virtual void GetAccessPointsForRequest(CGLElement* requester, CString name, float* inX, float* inY, float* inZ,
                                           float* outX, float* outY, float* outZ, float* loadX, float* loadY,
                                           float* loadZ);
    virtual void GetAccessPointsByWorkType(CString workType, int level, CString item, float* inX, float* inY,
                                           float* inZ, float* outX, float* outY, float* outZ, float* loadX,
                                           float* loadY, float* loadZ);
    // The cases and pieces of the item available under the work type; both start at 0.
    virtual void CountByWorkType(CString workType, int level, CString item, int caseLimit, int pieceLimit, int* cases,
                                 int* pieces);
    virtual int PickByWorkType(CObList* out, CGLElement* targetCase, CString workType, int level, CString unused,
                               CString item, int casesWanted, int piecesWanted, int* casesGiven, int* piecesGiven,
                               CObject* returnRecord);
    virtual int PickByCondition(CGLElement** outCase, int selection, CString selectionText, CString item,
                                int quantity, int* cases, int* pieces);
    // One picking of the item counted off the load's entry in the oricon return table.
    virtual void CountOffPicking(CString loadKey, CString item);
    // Real loads and marked reservation holders of the load list (both set to 0 first).
    virtual void CountPlaceUse(int& realLoads, int& markedHolders);
    virtual int CountReservedMarks();
    virtual int GetRealLoadCount();
    virtual BOOL HasCommandSender(CString name);
    // The local position of the first real load with the barcode: 1, else 0.
    virtual int GetLoadPositionByBarcode(CString barcode, float& x, float& y, float& z);
    // Reserves one place for a load of the size (the default place size without bySize): 1 when
    // the area took the reservation.
    virtual BOOL ReservePlace(CGLElement* load, BOOL bySize, BOOL byBarcode, float length, float width, float height);
    // Whether count places of the size can be reserved; nothing stays in the area.
    virtual BOOL CanReservePlaces(CGLElement* load, BOOL bySize, BOOL byBarcode, float length, float width,
                                  float height, int count);
    virtual BOOL ReservePlacesForContents(CGLElement* load, BOOL bySize, BOOL byBarcode);
    virtual BOOL ReservePlacesForProduct(CGLElement* load, BOOL bySize, BOOL byBarcode, CString productCode,
                                         int quantity);
    virtual int TakeLoadByBarcode(CObject*& out, CString barcode, BOOL runStep);
    virtual int TakeNextLoad(CObject*& out);
    virtual int TakeFromPalletOfBara(CObject*& out, CString item, CString palletBarcode);
    virtual int CollectLoadItems(CString palletBarcode, CObList& out);
    // Access points: the put-in edge, the load line and the take-out edge at a place.
    virtual void GetLoadPoint(float* x, float* y, float* z, CGLElement* load);
    virtual void GetInputPoint(float* x, float* y, float* z, CGLElement* load);
    virtual void GetPlacePoint(float* x, float* y, float* z, CGLElement* load);
    virtual void GetInputPointByName(CString name, float* x, float* y, float* z, CGLElement* load);
    virtual void GetInputPointByName2(CString text, CString name, float* x, float* y, float* z, CGLElement* load);
    virtual void GetPlacePointByName(CString name, float* x, float* y, float* z, CGLElement* load);
    virtual void GetPlacePointByName2(CString text, CString name, float* x, float* y, float* z, CGLElement* load);
    virtual void GetOutputPointByBarcode(CString barcode, float* x, float* y, float* z);
    virtual void GetOutputPointByBarcode2(CString text, CString barcode, float* x, float* y, float* z);
    virtual void GetLoadPointByBarcode(CString barcode, float* x, float* y, float* z);
    virtual void GetLoadPointByBarcode2(CString text, CString barcode, float* x, float* y, float* z);
    // (GetChildLength, GetChildHeight and GetChildWidth are the element's slots, above.)
    virtual void SetChildLength(float v) { m_fChildLength = v; }
    virtual void SetChildHeight(float v) { m_fChildHeight = v; }
    virtual void SetChildWidth(float v) { m_fChildWidth = v; }
    virtual void SetWorkArea(CString text) { m_strWorkArea = text; }
    virtual CString GetWorkType() { return m_strWorkType; }
    virtual void SetWorkType(CString text) { m_strWorkType = text; }
    virtual int GetOutputDirection() { return m_nOutputDirection; }
    virtual void SetOutputDirection(int v) { m_nOutputDirection = v; }
    virtual int GetInputDirection() { return m_nInputDirection; }
    virtual void SetInputDirection(int v) { m_nInputDirection = v; }
    virtual int GetRearrange() { return m_bRearrange; }
    virtual void SetRearrange(int v) { m_bRearrange = v; }
    virtual int GetMinReserveCount() { return m_nMinReserveCount; }
    virtual void SetMinReserveCount(int v) { m_nMinReserveCount = v; }
    virtual CString GetDataFileNameText() { return m_strDataFileName; }
    // Stores the name only: the table keeps its entries until the file is read.
    virtual void SetDataFileNameText(CString name) { m_strDataFileName = name; }
    virtual int GetShowArrangeDirection() { return m_bShowArrangeDirection; }
    virtual void SetShowArrangeDirection(int v) { m_bShowArrangeDirection = v; }
    virtual void SetJobRequestGroup(CString text) { m_strJobRequestGroup = text; }
    // Every element of the load list is let go and queued for deletion; the placing starts again.
    virtual int ClearLoads();
    virtual BOOL FindLoadByDataKey(CString key, CString* barcode, int* exist);
    // The value of a key of the data table: TRUE with it when the key is there.
    virtual BOOL LookupDataKey(CString key, CString& value);
    // Reserves room in the first pallet of the key's destination that is neither full nor over its
    // limit: TRUE with the pallet's barcode and *exist 1; *exist 0 when none took it; FALSE (the
    // barcode untouched) for an unknown key.
    virtual BOOL FindPalletByDataKey(CString key, BOOL setBarcode, BOOL useSize, CString barcode, float length,
                                     float height, float width, CString* palletBarcode, int* exist);
    virtual float GetXGap() { return m_fXGap; }
    virtual void SetXGap(float v) { m_fXGap = v; }
    virtual float GetYGap() { return m_fYGap; }
    virtual void SetYGap(float v) { m_fYGap = v; }
    virtual float GetZGap() { return m_fZGap; }
    virtual void SetZGap(float v) { m_fZGap = v; }
    virtual int GetEnableBatchID() { return m_bEnableBatchID; }
    virtual void SetEnableBatchID(int v) { m_bEnableBatchID = v; }
    virtual int GetAutoIDSet() { return m_bAutoIDSet; }
    virtual void SetAutoIDSet(int v) { m_bAutoIDSet = v; }
    virtual int GetLimitFlag() { return m_bLimit; }
    virtual void SetLimitFlag(int v) { m_bLimit = v; }
    // Asks the arrangement for a place: non-zero when placed.
    virtual int PlaceLoad(CGLElement* load);
    virtual int RelayoutLoads(int dropFreePlaces);
    virtual void SendJobRequest(CGLElement* manager, CGLElement* load, CGLElement* target);
    virtual void SendJobRequests(CObList* managers, CGLElement* load, CGLElement* target);
    virtual void RequestJobOfKind(int kind, CGLElement* load);
    // Places the element and makes the area its parent: 1 placed, 0 not.
    virtual int PlaceAndAdopt(CGLElement* element);
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(const char* section, const char* path);
    virtual void ReadDefaults(const char* section, const char* path);
    virtual int GetHoseiOfDestination() { return m_bHoseiOfDestination; }
    virtual void SetHoseiOfDestination(int v) { m_bHoseiOfDestination = v; }

    // ---- Not virtual ---------------------------------------------------------------------------
    // The first real load with the barcode (any real load for ""); with skipPending, loads that
    // report a pending list are passed over. Null when none.
    CGLElement* FindLoadByBarcode(const CString& barcode, BOOL skipPending);
    // Over the real loads in order: mode 0 the first that holds nothing; 1 the first of the name;
    // 2 the first that holds loads and is not over its limit, else the first that holds nothing.
    CGLElement* FindLoadForRequest(int mode, const CString& name);
    // 0 and 4 refuse loads: 0 no such load, 1 empty, 2 partly filled, 4 full or over its limit.
    int GetLoadState(const CString& name);
    // The settings-file defaults of the kind: 1 saves, 0 loads (the element slot of the type name).
    void LoadOrSaveDefaults(int save);
    // The world point of a local point of the area, through the cached frame.
    void LocalToAreaPoint(float a, float b, float c, float* x, float* y, float* z);
    // Recomputes the cached frame from the placement chain (what drawing computes).
    void UpdateAxisPoints();

    // ---- Take-out (not virtual) ----------------------------------------------------------------
    // The given real load leaves the area with the common ending of every take-out: 1, or 0 when
    // it is not in the main list.
    int RemoveLoad(CGLElement* load);
    // Takes a load of the main list out: re-laid out (rearranging) or replaced by a free-place
    // holder; the in-tracks hear when no real load is left; one standing request is due again.
    // 0 (nothing done) for an element that is not in the main list.
    int TakeOutLoad(CGLElement* load);
    // A free-place holder (colour (0, 0, 0.8), gap flag) of the load's size and position.
    CDummyBox* MakeFreePlaceHolder(CGLElement* load);
    // Whether the reservation count (MaxCount) leaves no place for the element (null: a question
    // without a load).
    bool IsReservationFull(CGLElement* element);
    // The first real load of the name; null when none.
    CGLElement* FindRealLoadByName(const CString& name);
    // The load's barcode becomes its name, and so for every load it carries.
    void SetBarcodesFromNames(CGLElement* load);

    // ---- Case picking (not virtual) -------------------------------------------------------------
    // Level 0 the area's own folding containers, level 1 and above those its pallets and loose-piece
    // pallets carry. Full cases have every item at its outer pack.
    int CountOwnFullCases(const CString& item);
    int SumOwnItemQuantity(const CString& item);
    // The own case with the fewest positive pieces of the item (the first of equals), or null.
    POSITION FindSmallestOwnCase(const CString& item, int* quantity);
    // Up to n full own cases holding the item leave the area into the list.
    void TakeOwnFullCases(CObList* out, const CString& item, int n, int* cases, int* pieces);
    // The source of "FULL_CASE_ONLY": the first full own case (level 0), or the carrier with the
    // fewest full cases of the item, at least one; null for any other work type.
    CGLElement* FindLoadByWorkType(const CString& workType, const CString& item, int level);
    // The own case (level 0) or the carrier (level 1 and above) with the fewest positive pieces.
    CGLElement* FindLoadWithItem(int level, const CString& item);
    CGLElement* PickFromSmallestCase(const CString& workType, CGLElement* target, int level, const CString& item,
                                     int n, int* c, CString* sourceBarcode);
    CGLElement* PickFromSmallestOwnCase(const CString& workType, CGLElement* target, const CString& item, int n,
                                        int* c);
    void PickPartialCases(CObList* out, CGLElement* target, const CString& workType, int level, const CString& item,
                          int n, int* cases, int* pieces, CObject* returnRecord);
    // The work area followed by "-00-00-00"; empty without a work area.
    CString GetReturnLocationText();
    void FillReturnRecord(CObject* record, const CString& barcode, const CString& item, int pieces, int excess);
    CGLElement* NewCaseFor(CGLElement* source, CGLElement* carton);
    CGLElement* PlaceCarton(CGLElement* carton, CGLElement* target, CGLElement* source, const CString& item, int n);
    CGLElement* PourCase(CGLElement* taken, CGLElement* target, const CString& item, int q);

    // ---- Place holders and reservations (not virtual) ------------------------------------------
    // The spare holder (or a new one), all flags clear, no partner, of the size and position, with
    // the barcode "UNKNOWN".
    CDummyBox* GetPlaceHolder(float length, float width, float height, float x, float y, float z);
    // Sets size, position and the three flags; the free-place count follows the free-place flag of
    // a holder that is in the main list.
    void SetupPlaceHolder(CDummyBox* holder, float length, float width, float height, float x, float y, float z,
                          int mark, int freePlace, int probe);
    // A holder that is out of the main list is kept as the spare or deleted (with a partner it
    // still holds).
    void ReleasePlaceHolder(CDummyBox* holder);
    // ReserveLimit: real loads plus reservation holders have reached a positive limit.
    bool IsReserveLimitReached();
    void MakePlaceHoldersForContents(CGLElement* load, BOOL bySize, CObList& holders);
    void MakePlaceHoldersForProduct(CGLElement* load, BOOL bySize, const CString& code, int quantity,
                                    CObList& holders);
    // Places every holder in order; false at the first that finds no place.
    bool PlaceAll(CObList& holders);
    // Withdraws the holders: a holder in the main list gives its entry back to its partner (the free
    // place it took over) or leaves the list; every holder is released.
    void DropPlaceHolders(CObList& holders);
    // The holders stay: the free places they took over are released.
    void CommitPlaceHolders(CObList& holders);
    // Volume of everything in the main list over the area's own volume.
    double GetFillRatio();
    // The local position of the first reservation holder of the barcode.
    bool GetPlaceHolderPosition(const CString& name, float& x, float& y, float& z);

    // ---- Reservation targets and job requests (not virtual) ------------------------------------
    // The kind's reservation target among the areas (and agents) linked on "ReserveTargetConnect1".
    CGLKarioki* GetReserveTarget(int kind);
    // Reserves a place for the load at the kind's target: the element reserved at, or null.
    CGLElement* ReserveAtTarget(int kind, CGLElement* load);
    // The target's ReservePlacesForContents (bulk) or ReservePlace with the kind's choices.
    BOOL PlaceByTableEntry(int kind, CGLElement* load, CGLKarioki* target);
    // The first job manager (routers not counted) whose index on "JobRequestConnect1" is chosen
    // for the kind; null when none.
    CGLElement* GetJobManagerForKind(int kind);
    // The chosen job managers and routers of the kind that the job request group lets in.
    void CollectJobManagers(int kind, CObList& managers);
    int IsJobRequestEnabled(int kind) { return kind >= 0 && kind < kKindCount ? m_bJobRequestEnabled[kind] : 0; }
    // The requests of every enabled kind for a real load (per item for kind 1).
    void ProcessLoadJobRequests(CGLElement* load);
    void RequestItemJob(int kind, CGLElement* item, CGLElement* load);
    // Kind 1: one request per item the load carries (a loose-piece pallet's stock as well).
    void RequestItemJobs(CGLElement* load);
    // Keeps MaxCount standing requests open at the manager on "JobRequestConnect3".
    void IssueStandingJobRequests();
    // Kind 5: what the load carries is expected back (return table).
    void RecordReturnContents(CGLElement* load);
    // Kind 0 with picking: every manager of kind 0 is to report once for the load.
    void RecordPickingManagers(CGLElement* load);
    // The command messages kept for the step: a "CHECKOUT_PALLET" for a held load goes to the
    // manager on "JobRequestConnect2" and leaves the list; the others wait.
    void ProcessMessages();

    // ---- Requests per kind (not virtual) -------------------------------------------------------
    // The common steps of every kind: enabled, managers, not yet sent (per item with one), the
    // reservation at the kind's target, the requests, the bit recorded. True when sent.
    bool RunKindRequest(int kind, int bit, CGLElement* load, CGLElement* item);
    void RequestCarrierJob(int kind, CGLElement* load);
    void RequestGoodsJob(int kind, CGLElement* load, CGLElement* item);
    void RequestEmptyCarrierJob(int kind, CGLElement* load);
    void RequestLoadedCarrierJob(int kind, CGLElement* load);
    void RequestFullCarrierJob(int kind, CGLElement* load);
    void RequestReturnJob(int kind, CGLElement* load);
    void RequestPickingEndJob(int kind, CGLElement* load);
    // The first batch operator linked on "ControlConnect1".
    CGLBatchOperator* FindBatchOperator();
    // A picking job manager reports its job done: one is counted off the load's entry for it.
    void OnPickingDone(CGLElement* manager, CObject* record) override;
    // Reads m_strDataFileName into the sort-code table.
    void LoadDataTable();
    // The 3D texts linked on "ControlConnect1" are blanked and the display text emptied.
    void ClearDisplayText();
    void SetDisplayText(const CString& text);
    BOOL HasDisplayText() { return m_strDisplayText.IsEmpty() ? FALSE : TRUE; }
    void ShowOnLinkedTexts(const CString& text);
    // Where a default-size place would go: 1 with its local y and z, else 0 with 0 and 0.
    int ProbeDefaultPlace(float* y, float* z);
    // The names of the elements linked on the port, in link order: job managers and routers on
    // "JobRequestConnect1", temporary-placement areas on "ReserveTargetConnect1"; nothing else.
    void ListLinkedNames(const CString& port, CStringList* names);
    void SetJobRequestSettings(const int* enabled, const CStringList* selected, int picking,
                               const int* reserveEnabled, const int* reserveTarget, const int* useSize,
                               const int* useBarcode, const int* bulkReserve) override;
    void SetDataTableEntry(const CString& key, const CString& value) { m_DataTable.SetAt(key, value); }
    CKariokiArrange& GetArrange() { return m_Arrange; }
    const float* GetAxisPoints() const { return m_fAxisPoints; }
    // Sets the arrangement up from the current size, gaps, direction, margins and limit.
    void SetupArrange();
    // The export tree's common part: the common parameters less speed, barcode, colour 3 and form,
    // then the groups "Child" (Length, Height, Width) and "Gap" (X, Z, Y).
    void AddGroupedSizeParameters(CPtrList* list);
    // The dimension, parameter and colour rows of the area's sheet.
    void AddSheetRows(CParameterSheetBuilder& b);
    // The parts the sorting area's sheet shares: the job-request page over the linked names; the
    // size, child size and direction rows; the work texts, colours and visible check.
    void AddJobRequestSheetPage(CParameterSheetBuilder& b);
    void AddSizeAndDirectionRows(CParameterSheetBuilder& b);
    // Dimension rows 9 to 11: the X, Z and Y gaps.
    void AddGapRows(CParameterSheetBuilder& b);
    void AddWorkTextAndColourRows(CParameterSheetBuilder& b);

    // ---- Members (a contract with the derived classes) ------------------------------------------
    CObList m_MessageList;
    CString m_strDataFileName;
    CMapStringToString m_DataTable;
    int m_nStandingRequestCount = 0;
    CStringList m_CommandSenderList;
    CString m_strJobRequestGroup;
    int m_bSkipPendingLoads = 0;
    int m_bLimit = 0;
    int m_bEnableBatchID = 0;
    float m_fLegacyRestX = 0, m_fLegacyRestY = 0, m_fLegacyRestZ = 0;
    float m_fLegacyCursorX = 0, m_fLegacyCursorY = 0, m_fLegacyCursorZ = 0;
    float m_fXGap = 0.02f, m_fYGap = 0.0f, m_fZGap = 0.02f;
    float m_fAxisPoints[9] = {};
    float m_fLegacyRowWidth = 0, m_fLegacyLayerHeight = 0, m_fLegacyRowLength = 0;
    int m_bLegacyFull = 0;
    float m_fChildLength = 0.4f, m_fChildWidth = 0.4f, m_fChildHeight = 0.2f;
    int m_nMaxReserveCount = 0;
    int m_nFreePlaceCount = 0;
    int m_bJobRequestEnabled[kKindCount] = {};
    CStringList m_JobManagerIndexList[kKindCount];
    int m_bReserveEnabled[kKindCount] = {};
    int m_bPickingRequest[kKindCount] = {};
    int m_nReserveTargetIndex[kKindCount] = {};
    int m_bReserveBySize[kKindCount] = {1, 1, 1, 1, 1, 1, 1};
    int m_bReserveByBarcode[kKindCount] = {1, 1, 1, 1, 1, 1, 1};
    int m_bBulkReserve[kKindCount] = {};
    int m_bRearrange = 1;
    int m_bTakeFromHead = 0;
    int m_nOutputDirection = 0, m_nInputDirection = 0;
    int m_nOutputDirection2 = 0, m_nInputDirection2 = 0;
    CKariokiJobRequestTable m_JobRequestTable;
    CKariokiOriconReturnTable m_OriconReturnTable;
    CKariokiOriconReturnTable m_OriconReturnTable2;
    int m_nVersion = kCurrentVersion;
    CString m_strWorkType;
    CString m_strWorkArea;
    int m_nMinReserveCount = 0;
    float m_fOldWidth = 0, m_fOldLength = 0, m_fOldHeight = 0;
    CStringList m_CommandQueue;
    CString m_strCurrentCommand;
    CString m_strBatchProcessId;
    float m_fInputPositionAdjust = 0, m_fOutputPositionAdjust = 0;
    CStringList m_RecorderLoadNames;
    int m_bHoseiOfDestination = 1;
    int m_nArrangeDirection = 0;
    int m_bShowArrangeDirection = 0;
    CKariokiArrange m_Arrange;
    CString m_strDisplayText;
    CDummyBox* m_pSpareDummyBox = nullptr;  // owned
    int m_bAutoIDSet = 0;

protected:
    // Every element of the load list is let go: a real load is reset, each one's parent cleared
    // and each queued for deletion; the list is emptied.
    void ReleaseLoadList();
    // The legacy running state at the start corner, from the current size.
    void ResetLegacyArrangeState();
    void SyncDefaultKeys(const ProfileTarget& target);
    void DrawArea(DrawingView* view, int showAll, int solid);
    // The slab in colour 1 with the strip in colour 2 along its +x end, of the given height.
    void DrawSlabAndStrip(float height, int solid);
    // The double arrow of the arrangement direction at its start corner, in (0.8, 0, 0).
    void DrawArrangeDirection();
    // The work recorder linked on "RecorderTargetDeviceConnect"; null when none.
    CGLElement* LinkedRecorder();
    // Whether the step may sleep until something gives the area work.
    bool HasNothingToDo();
    // The world origin of the cached frame.
    float m_fFrameOrigin[3] = {};
    // The real loads the step works through (kept between steps to spare allocations); a step that
    // a request of the step itself sets off is not run again inside it.
    std::vector<CGLElement*> m_StepLoads;
    bool m_bInStep = false;
};
