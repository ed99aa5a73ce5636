#pragma once
// CLindqorFork: the automatic forklift that serves the CLindqorStock racks. It works off a command
// script (keyword lines read once per element life) and the commands other devices give it, one
// after the other: it drives to devices and into rack aisles, raises and reaches its forks, takes
// the pallet a device pushes onto them or hands one on, stores and takes pallets at rack locations,
// waits and changes floors over stairways.
//
// Files: LindqorFork.cpp (data, script, command start), LindqorForkStep.cpp (the step, travel,
// fork motion, load transfer), LindqorForkSettings.cpp (record, parameters, sheet, drawing).
#include <memory>

#include "core/GLElement.h"
#include "worker/motion/GotoAction.h"
#include "worker/motion/ManFloorMoveManager.h"
#include "worker/motion/PointListClimbAction.h"

class CLindqorStock;
class CMessage;
class CMessageValue;

class CLindqorFork : public CGLElement {
    KX_DECLARE_SERIAL(CLindqorFork)
public:
    static constexpr int kRecordVersion = 6;
    enum State : int {
        kIdle = 0,
        kConnectAndGo = 1,
        kMoving = 2,
        kReaching = 3,
        kTransferring = 4,
        kRetracting = 5,
        kWaiting = 6,
        kLifting = 7,
        kLowering = 8,
        kClimbing = 9,
    };

    CLindqorFork();
    ~CLindqorFork() override;
    CLindqorFork(const CLindqorFork&) = delete;
    CLindqorFork& operator=(const CLindqorFork&) = delete;

    // ---- Element operations --------------------------------------------------------------------
    int Init() override;
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    CString GetReadValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    float GetPickTime() override { return m_fPickTime; }
    float GetDeliverTime() override { return m_fDeliverTime; }
    void SetPickTime(float time) override { m_fPickTime = time; }
    void SetDeliverTime(float time) override { m_fDeliverTime = time; }
    void SetAnimationValue(int value) override { m_nSpareValue = value; }
    void AddJob(std::unique_ptr<CMessage> message) override;
    // Ends the running command and deletes every pending one (logged); the script is not read again.
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    void RemoveReference(CGLElement* element) override;
    // The stairways of the floor ways are not the forklift's children: the document tells it of
    // their removal through these.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    int EditProperties() override;
    // Nothing of its own beyond the element's.
    int ApplyProperties() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    void Draw(DrawingView* view, int showAll, int solid) override;

    // ---- Own parameter accessors ---------------------------------------------------------------
    virtual CString GetDataFileName() { return m_strDataFileName; }
    virtual void SetDataFileName(CString name) { m_strDataFileName = name; }
    virtual float GetForkHeight() { return m_fForkHeight; }
    virtual void SetForkHeight(float height) { m_fForkHeight = height; }
    virtual float GetForkSpeed() { return m_fForkSpeed; }
    virtual void SetForkSpeed(float speed) { m_fForkSpeed = speed; }
    virtual float GetPalletMoveSpeed() { return m_fPalletMoveSpeed; }
    virtual void SetPalletMoveSpeed(float speed) { m_fPalletMoveSpeed = speed; }

    // The parameter list's setter: only a relative name inside the model's folder is taken.
    void SetDataFileNameParameter(CString name);

    // ---- Commands ------------------------------------------------------------------------------
    // Reads the script on the first call of the element's life, then removes the head command and
    // writes its start line; null for an empty list.
    std::unique_ptr<CMessage> FetchNextCommand();
    // 1 when a command was started that the step carries on, 0 otherwise.
    int StartNextCommand();
    void ResetRunState();
    // Idle, run state reset, both transfer links dropped.
    void FinishCommand();
    // The device named by "Device"; the command becomes ConnectAndGo unless it was put back behind
    // a stairway trip (then the list owns the message and null is answered).
    CGLElement* FindTargetDevice(std::unique_ptr<CMessage>& message);
    CLindqorStock* FindStock(const CString& name);
    CLindqorStock* FindStockByParameter(std::unique_ptr<CMessage>& message, const CString& parameter);
    // 1 when the command went back to the list behind a stairway trip (the list then owns it).
    int QueueFloorChange(CGLElement* target, std::unique_ptr<CMessage>& message);
    void LogCommandStart(CMessage& message);
    void LogCommandDone();
    CString FormatLogPrefix(const CString& kind, const CString& comment);

    // ---- Travel and fork motion ----------------------------------------------------------------
    void GoToPoint(float x, float z);
    void SetTargetPoint(float x, float y, float z) { m_fTargetX = x, m_fTargetY = y, m_fTargetZ = z; }
    void StartGoToAndFace(float x, float y, float z, float tx, float ty, float tz);
    void GoToDevice(CGLElement* device);
    void GoToPreviousDeviceExit();
    void GoToNextDeviceEntry();
    // To the device's approach point (its exit or its entry), pulled back from the device, facing
    // the device; nothing without a device.
    void GoToDeviceApproach(CGLElement* device, void (CGLElement::*approach)(float*, float*, float*));
    // The approach point moved 2 x scale further from the device position.
    void PullBackApproachPoint(float ax, float az, float px, float pz, float* x, float* z);
    void AimAtLocation(CLindqorStock* stock);
    void GoToStockLocation(CLindqorStock* stock);
    void PlanPathToStock(const CString& name, int bank, int bay);
    int MoveLift(bool raise, float& dt);
    int MoveReach(bool extend, float& dt);
    int TakeLoad(CGLElement* load);

    // ---- Read access ---------------------------------------------------------------------------
    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    CString GetCurrentCommand() const { return m_strCommand; }
    CString GetTargetDevice() const { return m_strTargetDevice; }
    CString GetCurrentStock() const { return m_strCurrentStock; }
    int GetCommandCount() const { return m_lstCommands.GetCount(); }
    CMessage* GetCommandAt(int index);
    int IsScriptRead() const { return m_bScriptRead; }
    float GetWaitTime() const { return m_fWaitTime; }
    float GetWaited() const { return m_fWaited; }
    float GetReach() const { return m_fReach; }
    void SetReach(float reach) { m_fReach = reach; }
    float GetLift() const { return m_fLift; }
    void SetLift(float lift) { m_fLift = lift; }
    int GetLocationBay() const { return m_nBay; }
    int GetLocationLevel() const { return m_nLevel; }
    int GetFloorChangeFlag() const { return m_bFloorChange; }
    float GetTargetPointX() const { return m_fTargetX; }
    float GetTargetPointY() const { return m_fTargetY; }
    float GetTargetPointZ() const { return m_fTargetZ; }
    float GetScaleValue() { return GetUserValue2(); }
    void SetScaleValue(float scale) { m_fUserValue2 = scale; }
    CGotoAction& GetGotoAction() { return m_GotoAction; }
    CManFloorMoveManager& GetFloorMoveManager() { return m_FloorMoveManager; }

    void DrawForklift(DrawingView* view, int showAll, int solid, float reach, float lift, float mastHeight);

private:
    void LogEvent(int level, int type, const CString& text);
    void RefuseCommand(const CString& keyword);
    // Keyword + " Process Error. ", the command ends; answers 1.
    int ProcessError();
    // State 4 of the running command: false when the step ends here.
    bool Transfer(bool& error);
    // Offers the load to the next device: true when it took it.
    bool HandOn(CGLElement* next, CGLElement* load);
    void DrawLoadCentred(CGLElement* load, DrawingView* view, int showAll, int solid);
    void DeleteCommands();

    CGotoAction m_GotoAction;
    CString m_strCurrentStock;
    int m_bFloorChange = 0;
    CManFloorMoveManager m_FloorMoveManager;
    CPointListClimbAction m_ClimbAction;
    int m_nTargetFloor = 0;
    float m_fTargetX = 0, m_fTargetY = 0, m_fTargetZ = 0;
    int m_nCapacity = 1, m_nCount = 0;
    CString m_strCommand;
    CStringArray m_astrSpare;
    CString m_strSpare1, m_strSpare2;
    CString m_strTargetDevice;
    float m_fWaitTime = 0, m_fWaited = 0;
    CString m_strComment;
    int m_nSpareInt1 = 0, m_nSpareInt2 = 0;
    CString m_strDataFileName;
    int m_bScriptRead = 0;
    float m_fPickTime = 1.0f, m_fDeliverTime = 1.0f;
    CObList m_lstCommands{10};  // owned CMessage objects, head first
    int m_nSpareValue = 0;
    int m_nState = kIdle;
    int m_nVersion = kRecordVersion;
    float m_fCarriedHeight = 0;
    float m_fForkHeight = 2.0f, m_fForkSpeed = 1.3f, m_fPalletMoveSpeed = 1.1f;
    float m_fReach = 0, m_fLift = 0;
    int m_nBay = 0, m_nLevel = 0;
};
