#pragma once
// CPradolMan: the worker of the customer's distribution centre (a person on foot, a forklift
// driver or a person with a cage cart). It runs, one after the other, the commands of its queue,
// which come from its data file, from the controllers and from the stocks that answer its
// requests. This file holds the element: its settings, record, parameters, the queue and the start
// of each command; the motion and hand-over a started command runs belong to the work cycle.
#include <memory>

#include "core/GLElement.h"
#include "core/doc/ElementNameCache.h"
#include "worker/motion/GotoAction.h"

class CMessage;
class CParameterSheetBuilder;
class CPradolPallet;
class CMessageValue;

class CPradolMan : public CGLElement {
    KX_DECLARE_SERIAL(CPradolMan)
public:
    CPradolMan();
    ~CPradolMan() override;
    CPradolMan(const CPradolMan&) = delete;
    CPradolMan& operator=(const CPradolMan&) = delete;

    // The element record, then int version (7) and the worker's fields, gated by the version read;
    // always the spare strings and the command queue.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    float GetPickTime() override { return m_fPickTime; }
    float GetDeliverTime() override { return m_fDeliverTime; }
    void SetPickTime(float time) override { m_fPickTime = time; }
    void SetDeliverTime(float time) override { m_fDeliverTime = time; }
    void SetAnimationValue(int value) override { m_nAnimationValue = value; }
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    // "DataFileName" through a message only as a relative name inside the model's folder.
    int SetValueByName(CString name, CMessageValue& value) override;
    int Init() override;
    // Appends the command to the queue.
    void AddJob(std::unique_ptr<CMessage> message) override;
    // Ends the current command and deletes every queued command and order; the data file is not
    // read again.
    BOOL Reset() override;
    CGLElement* CreateInstance() override;
    void SetFloorId(int id) override { m_nFloorId = id; }
    int GetFloorId() override { return m_nFloorId; }
    // The work cycle of the started command (PradolManCycle.cpp): 1 only on the process error exit.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // A device pushes a load to the worker.
    BOOL AcceptLoad(CGLElement* load) override;
    // What a device may push to the worker for the command in hand.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // The modeless sheet "Picking Man Parameters".
    int EditProperties() override;
    // With form 2 the worker gets its cart, with another form it loses it; the entry id is 1 or 2.
    int ApplyProperties() override;
    // A person (forms 0 and 2, the cart in front) or a forklift with its driver (form 1).
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The loads stacked on the worker, each at its stacking place in the current frame.
    void DrawCarriedLoads(DrawingView* view, int showAll, int solid);
    void Copy(CGLElement* target) override;
    // Forgets a deleted held load, box in hand or floor controller.
    void RemoveReference(CGLElement* element) override;
    // The box in hand and the floor controller are not the worker's children: the document tells
    // the worker of their removal through these.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    // Binds the name look-ups to the document as well.
    void SetDocument(CKorvexDoc* document) override;

    void DuplicateHeadOrder();
    int NextOrderSerial() { return m_nOrderSerial++; }
    int GetWorkState() const { return m_nWorkState; }
    CString GetCurrentCommand() const { return m_strCommand; }
    void SetFloorController(CGLElement* controller) { m_pFloorController = controller; }
    CGLElement* GetFloorController() const { return m_pFloorController; }
    // The roll cage the worker of form 2 pushes: a new pallet "PALLET2_nnnnn" entered into the
    // document, with the worker as parent; null without a document.
    CGLElement* CreateCart();
    void SetPickMode(int mode) { m_nPickMode = mode; }
    int GetPickMode() const { return m_nPickMode; }
    CString GetDataFileName() { return m_strDataFileName; }
    void SetDataFileName(CString name) { m_strDataFileName = name; }
    // The parameter list's setter (messages, the XML parameter file): only a relative name inside
    // the model's folder is taken; anything else is refused with an error event.
    void SetDataFileNameParameter(CString name);
    float GetForkHeight() { return m_fForkHeight; }
    void SetForkHeight(float height) { m_fForkHeight = height; }
    float GetForkSpeed() { return m_fForkSpeed; }
    void SetForkSpeed(float speed) { m_fForkSpeed = speed; }
    float GetForkTransferSpeed() { return m_fForkTransferSpeed; }
    void SetForkTransferSpeed(float speed) { m_fForkTransferSpeed = speed; }
    int GetAreaId() { return m_nAreaId; }
    void SetAreaId(int id) { m_nAreaId = id; }
    int GetLevelId() { return m_nLevelId; }
    void SetLevelId(int id) { m_nLevelId = id; }
    int GetEntryId() { return m_nEntryId; }
    void SetEntryId(int id) { m_nEntryId = id; }
    float GetCasePickTime() { return m_fCasePickTime; }
    void SetCasePickTime(float time) { m_fCasePickTime = time; }
    float GetScaleValue() { return GetUniformScale(); }
    void SetScaleValue(float scale) { SetUniformScale(scale); }

    int GetQueueLength() const { return m_CommandQueue.GetCount(); }
    CMessage* GetQueuedCommand(int index);
    // Puts the command in front of every queued one (the worker owns it from then on).
    void InsertCommandAtHead(std::unique_ptr<CMessage> message);
    void AddOrder(std::unique_ptr<CMessage> order);
    int GetOrderCount() const { return m_OrderList.GetCount(); }
    int GetOrdersReceived() const { return m_nOrdersReceived; }
    virtual int GetJobState() { return m_nWorkState; }
    void SetJobState(int state) { m_nWorkState = state; }

    // ---- Commands -------------------------------------------------------------------------------
    // Clears the current command and brings the settings back into their ranges.
    void ResetCommandState();
    // Pick and put-down arm speeds from the poses and times (each time at least 0.001).
    void UpdateArmSpeeds();
    // Reads the data file when due, then removes the head command and writes its window line;
    // null for an empty queue.
    std::unique_ptr<CMessage> TakeNextCommand();
    // Takes the next command and starts it: 1 when it started a work cycle, 0 when it completed
    // at once, was refused or there was none.
    int StartNextCommand();
    std::unique_ptr<CMessage> CreateCommandMessage(const CString& keyword);
    std::unique_ptr<CMessage> CreateAskMessage(const CString& keyword, const CString& server);
    // An ASK_PICKUP marked as a retry, put at the head of the queue.
    void QueueRetryPickup(const CString& server, const CString& code, int count);
    static void SetCommentOnAll(CObList& list, const CString& comment);
    CGLElement* FindStock(const CString& name);
    CGLElement* FindStockArgument(CMessage& message, const CString& parameter);
    CGLElement* FindPallet(const CString& name);
    CGLElement* FindPalletArgument(CMessage& message, const CString& parameter);
    CGLElement* ResolveDevice(CMessage& message);
    // The current command is done: state 0, a cleared command, and the links to the device dropped.
    void FinishCommand();

    // ---- Work cycle (PradolManCycle.cpp) -----------------------------------------------------
    // Links the worker behind the device (the device pushes its load to the worker): 0 when the
    // device is null, already has a next device, or the form check refuses its load.
    int ConnectAfter(CGLElement* device, int checkForm);
    // Whether the worker's form can take the device's held load (or its first child).
    virtual bool CanTakeDeviceLoad(CGLElement* device);
    // Takes the load in hand (" Loaded. "): 0 when a load is held already.
    int TakeLoad(CGLElement* load);
    // Picks n pieces of the source's box records as one-piece boxes onto the cart; the pieces not
    // picked.
    int PickBoxesFromPallet(CGLElement* cart, CGLElement* source, int n);
    // Whether the batch of the DELIVER in hand has come (no batch, or the floor controller's
    // current batch has reached it).
    bool IsBatchTurn();
    float GetForkLift() const { return m_fForkLift; }
    float GetForkReach() const { return m_fForkReach; }
    float GetStackHeight() const { return m_fStackHeight; }
    float GetFaceX() const { return m_fFaceX; }
    float GetFaceZ() const { return m_fFaceZ; }
    int GetDoneCount() const { return m_nDoneCount; }
    int GetOrdersDone() const { return m_nOrdersDone; }
    int GetPickVisits() const { return m_nPickVisits; }
    float GetPickTimer() const { return m_fPickTimer; }
    void SetCasePickTimeOn(int on) { m_bCasePickTime = on; }

    int IsScriptLoaded() const { return m_bScriptLoaded; }
    int GetAskCount() const { return m_nAskCount; }
    int GetBatchNo() const { return m_nBatchNo; }
    CGLElement* GetBoxInHand() const { return m_pBoxInHand; }
    void SetBoxInHand(CGLElement* box) { m_pBoxInHand = box; }
    CString GetComment() const { return m_strComment; }
    CString GetDeviceName() const { return m_strDeviceName; }
    CString GetCode() const { return m_strCode; }
    CString GetPalletName() const { return m_strPalletName; }
    int GetRequestCount() const { return m_nRequestCount; }
    float GetWaitTime() const { return m_fWaitTime; }
    float GetWaitElapsed() const { return m_fWaitElapsed; }
    float GetPickSpeed1() const { return m_fPickSpeed1; }
    float GetPickSpeed2() const { return m_fPickSpeed2; }
    float GetDeliverSpeed1() const { return m_fDeliverSpeed1; }
    float GetDeliverSpeed2() const { return m_fDeliverSpeed2; }
    CGotoAction& GetGotoAction() { return m_GotoAction; }

protected:
    // The second worker's differences from this one (CPradolMan2).
    virtual bool IsSecondWorker() const { return false; }
    // Runs at the start of every pass of the step, before a command is looked for.
    virtual void BeforeCommandPass() {}
    // Whether the worker may sleep with an empty queue (nothing but a new command gives it work).
    virtual bool MaySleepIdle() { return true; }
    // A load stacked on the worker (commands other than LOAD, nothing held).
    virtual void OnLoadStacked(CGLElement* /*load*/) {}
    virtual CGLElement* FindByName(const CString& name);
    virtual void ReadDataFile();
    // The record's common part: version, form, state ... the walking motion (version >= 4); the
    // version read is given back. The tail: the spare strings and the command queue.
    void SerializeWorkerHead(CArchive& ar, int& version);
    void SerializeWorkerTail(CArchive& ar);
    // The worker sheet with the rows both workers have (the general page named); null when the
    // sheet was open already (it is brought forward).
    CParameterSheetBuilder* OpenWorkerSheet(const char* page);
    // The base list without the size rows, then the rows both workers have.
    void BuildWorkerParameters(CPtrList* list);
    void WriteCommandLine(CMessage& message);
    // The ASK_ request protocol with the stocks; the message is the request.
    void RunRequest(CMessage& message);
    void RefuseCommand(const CString& keyword);
    void LogEvent(int level, int type, const CString& text);
    void DeleteQueue(CObList& list);

    // ---- Work cycle helpers --------------------------------------------------------------------
    int MoveForkLift(bool up, float& time);
    int MoveForkReach(bool out, float& time);
    int MoveLoadSlide(bool out, float& time);
    int MoveArms(float target1, float target2, float& time);
    // Out to the load or back: the fork's reach for a forklift, the load slide with `slides`,
    // else the arms to their targets (out) or their rest pose (back).
    int MoveReach(bool out, bool slides, float& time);
    void WalkToPoint(float x, float z);
    void StartWalk(float x, float z, float faceX, float faceY, float faceZ);
    void WalkIntoStock(CGLElement* stock, int bank, int bay, int reverse);
    void ApproachDevice(CGLElement* device, bool taking);
    // 1 when the device was linked and the approach started, 0 when the link was refused, -1 when
    // the device is missing.
    int StartApproach();
    // The transfer of state 4; 0 while it waits, 1 to go on in the step, -1 for the process error.
    int RunTransfer(float& time, float dt);
    int TransferPalletPieces();
    int TransferUnload();
    int TransferDeliver(float dt);
    int TransferDeliverSecond(float dt);
    int TransferDoPickup(float& time, float dt);
    int TransferDoPickupSecond();
    // The DO_PICKUP source: the named pallet when it stands in the command's stock.
    CPradolPallet* FindSourcePallet();
    // The order a pickup worked for (null: none) goes back off the source pallet's front; once the
    // pickup has every piece asked for, the order is done and leaves the list (true).
    bool SettleFrontOrder(CPradolPallet* source, CMessage* order);
    // A pickup short of pieces asks again for the rest; the arms go back. Answers 1.
    int EndPickup();
    int TransferToStock();
    void LogTransferLine();
    void LogCountLine(const CString& code, int count);
    // Offers the load to the next device under the half-length test: 1 when it took it.
    int OfferHalfLength(CGLElement* load);
    void RunProcessError();
    bool IsForklift() { return GetForm() == 1; }

    CGotoAction m_GotoAction;
    CString m_strCurrentStock;
    float m_fFaceX = 0, m_fFaceY = 0, m_fFaceZ = 0;
    int m_nRequestCount = 1;
    int m_nDoneCount = 0;
    int m_bPalletReady = 0;
    CString m_strCommand;
    CStringArray m_astrSpare;
    CString m_strPalletName;
    CString m_strDeviceName;
    CString m_strCode;
    float m_fArmTarget1 = 150.0f, m_fArmTarget2 = -70.0f;
    float m_fArmSpeed1 = 15.0f, m_fArmSpeed2 = 15.0f;
    float m_fWaitTime = 0, m_fWaitElapsed = 0;
    CString m_strComment;
    int m_nFloorId = 1, m_nAreaId = 1, m_nLevelId = 1;
    int m_nPickMode = 1;
    int m_nEntryId = 1;
    CString m_strDataFileName;
    int m_bScriptLoaded = 0;
    float m_fPickTime = 1.0f, m_fDeliverTime = 1.0f;
    float m_fDeliverTimer = 0;
    float m_fCasePickTime = 0, m_fPickTimer = 0;
    int m_bCasePickTime = 0;
    float m_fPickSpeed1 = 0, m_fPickSpeed2 = 0;
    float m_fDeliverSpeed1 = 0, m_fDeliverSpeed2 = 0;
    float m_fRestPose1 = 150.0f, m_fRestPose2 = -70.0f;
    float m_fPickPose1 = 180.0f, m_fPickPose2 = -20.0f;
    float m_fDeliverPose1 = 140.0f, m_fDeliverPose2 = -20.0f;
    float m_fArmAngle1 = 150.0f, m_fArmAngle2 = -70.0f;
    CObList m_CommandQueue;  // owned CMessage objects, head first
    CObList m_OrderList;     // owned CMessage objects
    int m_nAnimationValue = 0;
    int m_nWorkState = 0;
    int m_nVersion = 7;
    float m_fStackHeight = 0;
    float m_fForkHeight = 2.0f, m_fForkSpeed = 1.3f, m_fForkTransferSpeed = 1.1f;
    float m_fForkReach = 0, m_fForkLift = 0;
    CGLElement* m_pBoxInHand = nullptr;
    CGLElement* m_pFloorController = nullptr;
    int m_nAskCount = 0;
    int m_nPickVisits = 0;
    int m_nOrdersDone = 0;
    int m_nOrderSerial = 0;
    int m_nOrdersReceived = 0;
    int m_nBatchNo = -1;
    CElementNameCache m_NameCache;
    // The stock location of the DO_ command in hand (not stored: the command is in state 1 only
    // until its step).
    int m_nBank = 0, m_nBay = 0, m_nLevel = 0, m_nReverse = 0;
    // The second worker's changeover wait set by the load it took last, for its next WAIT 0.
    float m_fChangeoverWait = 0;
};
