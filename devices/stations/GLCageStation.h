#pragma once
// CGLCageStation: holds one roll cage or pallet at a time and fills it with the loads that come
// through its input part (Palletize) or empties it through its output part (Depalletize), then
// passes the cage on to its next device. Filling follows the batch messages of its chute sorting
// controller ("SET_COUNT", "FINISH_BATCH") and asks the controller for a manual load at a batch's
// end; in temporary placement ("karioki") the cage is removed at fixed intervals while the
// controller's indicator is shown.
#include <memory>

#include "core/GLElement.h"

class CGLCageInput;
class CGLCageOutput;
class CElementLoadTracker;
class CMessage;

class CGLCageStation : public CGLElement {
    KX_DECLARE_SERIAL(CGLCageStation)
public:
    static constexpr int kDataVersion = 4;
    enum NyukoFunction { kNyuko = 0, kSyuko = 1, kKarioki = 2 };

    CGLCageStation();
    ~CGLCageStation() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void SelectHeldObjects() override;
    int Init() override;
    // Queues the message; the step reads it when its turn comes.
    void AddJob(std::unique_ptr<CMessage> message) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // The input part delivers a load: it goes onto the cage (as a product record on a customer
    // pallet) and counts.
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    // A cage arrives: held at the station's centre (refused while one is held).
    BOOL AcceptLoad(CGLElement* cage) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    // For the input part: 10 while the cage has room and the input is open; for anyone else: 10
    // while no cage is held.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    // Placed by the document: makes the input and output parts.
    void AfterCreate() override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;

    // ---- The station's own operations ---------------------------------------------------------
    virtual void SetMark() { m_bMark = 1; }
    virtual int GetMark() { return m_bMark; }
    // The quantity total of a held customer pallet plus what the batch already shipped; 0 when the
    // cage is not a customer pallet.
    virtual int GetTotalCount();
    virtual void SetInputClosed(int closed) { WakeUp(); m_bInputClosed = closed; }
    virtual void SetHold(int hold) { WakeUp(); m_bHold = hold; }
    virtual int GetInputClosed() { return m_bInputClosed; }
    virtual int GetHold() { return m_bHold; }
    virtual int GetDePalletCount() { return m_nTargetCount; }
    virtual void SetDePalletCount(int n) { WakeUp(); m_nTargetCount = n; }
    virtual int GetDoPalletize() { return m_bPalletize; }
    virtual void SetDoPalletize(int on) { WakeUp(); m_bPalletize = on; }
    virtual int GetNyukoFunction() { return m_nNyukoFunction; }
    virtual void SetNyukoFunction(int function) { WakeUp(); m_nNyukoFunction = function; }

    // 1 while a cage is held (a truck bay waits for it to leave).
    int IsOccupied() override { return m_pLoad ? 1 : 0; }
    // 1 when a cage is held and it carries something.
    int HasContents();
    // The part of that name, or null.
    CGLElement* FindHeldElementByName(const CString& name);
    // The chute sorting controller links itself here; the station forgets it when it leaves.
    void SetController(CGLElement* controller) { WakeUp(); m_pController = controller; }
    CGLElement* GetController() const { return m_pController; }
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

    // ---- What the chute sorting controller asks and sets -------------------------------------
    // 1 a sorting cage (Syuko), 2 a preparation cage (karioki); 0 for a receiving station.
    int GetStationType() const { return m_nNyukoFunction; }
    // Busy from the controller's assignment of a worker until a cage arrives (or a reset).
    int IsBusy() const { return m_bBusy; }
    void MarkBusy() { m_bBusy = 1; }
    int GetBatchFlag() const { return m_nBatchFlag; }
    void SetBatchFlag(int flag) { m_nBatchFlag = flag; }
    // How often the controller chose this station as a preparation cage.
    int GetAssignCount() const { return m_nAssignCount; }
    void RaiseAssignCount() { ++m_nAssignCount; }
    CGLCageInput* GetInputPart() const { return m_pInputPart; }
    CGLCageOutput* GetOutputPart() const { return m_pOutputPart; }
    int GetCount() const { return m_nCount; }
    int GetKubun() const { return m_nKubun; }
    int GetShippedCount() const { return m_nShippedCount; }
    int GetBatchCount() const { return m_nBatchCount; }
    int IsCountSet() const { return m_bCountSet; }
    int IsLoadRequested() const { return m_bLoadRequested; }
    int IsFinishing() const { return m_bFinishing; }
    int GetQueuedMessageCount() const { return m_MessageQueue.GetCount(); }
    float GetStationTime() const { return m_fStationTime; }
    void SetReleaseInterval(float seconds) { WakeUp(); m_fReleaseInterval = seconds; }
    CString GetPalletDestination() const { return m_strPalletDestination; }

protected:
    // Offers the held cage to the next device; true when it has left.
    bool ReleaseCage();
    // Quantity total of the held cage when it is a customer pallet, else 0.
    int CageQuantityTotal();
    void ApplyBatchEnd(const CMessage& message);
    void ApplySetCount(const CMessage& message);
    void SendLoadRequest();
    void StartControllerBatch();
    void StepPalletize();
    void StepDepalletize();

    CString m_strPalletDestination;
    int m_nCount = 0;
    int m_nTargetCount = 5;
    CGLCageOutput* m_pOutputPart = nullptr;
    CGLCageInput* m_pInputPart = nullptr;
    int m_nDataVersion = kDataVersion;
    int m_bPalletize = 1;
    int m_nKubun = 0;
    int m_nNyukoFunction = kNyuko;
    int m_nBatchCount = 0;
    int m_nCountResult = 0;
    int m_nShippedCount = 0;
    int m_nPhase = 0;
    int m_bPradolPallet = 0;
    int m_bCountSet = 0;
    int m_bFinishing = 0;
    int m_bLoadRequested = 0;
    int m_bMark = 0;
    int m_bInputClosed = 0;
    int m_bHold = 0;
    float m_fLastRelease = 0.0f;
    float m_fReleaseInterval = 5.0f;
    float m_fStationTime = 0.0f;
    CGLElement* m_pController = nullptr;
    int m_bBusy = 0;
    int m_nBatchFlag = 0;
    int m_nAssignCount = 0;
    CObList m_MessageQueue;
    int m_nSheetDepalletize = 0;  // the sheet's Palletize/Depalletize choice
};
