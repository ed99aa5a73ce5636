#pragma once
// CPradolMan2: the second worker of the customer's distribution centre. It runs the same command
// queue and work cycle as the first worker (without floor controller, cage cart or ids), and its
// data file may carry a picking plan: chutes of a sorter with their cage positions and
// destinations, a source and a chute controller, from which the worker writes its own next
// commands whenever its queue runs dry (PradolMan2Plan.cpp).
#include "custom/pradol/PradolMan.h"

class CGLCageStation2;
class CGLShootShiwake;

class CPradolMan2 : public CPradolMan {
    KX_DECLARE_SERIAL(CPradolMan2)
public:
    static constexpr int kMaxChutes = 128;
    enum PlanMode { kNoPlan = 0, kPick = 1, kPlace = 2, kSupply = 3, kPickX = 4 };

    CPradolMan2();

    // The element record, then int version (10) and the worker's fields with the plan, gated by
    // the version read; always the spare strings and the command queue.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    // Ends the current command and empties the queue (the orders stay); the plan generator runs
    // again after a plan error.
    BOOL Reset() override;
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    // The arm speeds from the times; the second worker has no cart.
    int ApplyProperties() override;
    void Copy(CGLElement* target) override;
    // Forgets a deleted held load, box in hand or element of the plan.
    void RemoveReference(CGLElement* element) override;
    bool ForgetDevice(CGLElement* element) override;
    bool MayHoldAnyOf(const CRemovalRound& round) const override;

    // ---- Plan ----------------------------------------------------------------------------------
    // One "/" line of the data file: a mode line, or a directive of the mode set.
    void ParsePlanLine(const CString& line);
    // Capacities of the chute and cage stations; 0 after a plan error.
    int CheckPlanTables();
    // Box counts of the chute and cage stations; 0 after a plan error.
    int RefreshStationCounts();
    // Writes the next commands from the plan when the queue is empty and no command is in hand.
    void GeneratePlanCommands();

    int GetPlanMode() const { return m_nPlanMode; }
    int GetChuteCount() const { return m_nChuteCount; }
    CString GetChuteName(int i) const { return m_astrChuteName[i]; }
    CString GetCageName(int i) const { return m_astrCageName[i]; }
    CString GetDestinationName(int i) const { return m_astrDestinationName[i]; }
    CGLElement* GetChute(int i) const { return m_apChute[i]; }
    CGLElement* GetCage(int i) const { return m_apCage[i]; }
    CGLElement* GetDestination(int i) const { return m_apDestination[i]; }
    CGLElement* GetSource() const { return m_pSource; }
    CGLElement* GetController() const { return m_pController; }
    CString GetSourceName() const { return m_strSourceName; }
    CString GetControllerName() const { return m_strControllerName; }
    int GetChuteCapacity(int i) const { return m_anChuteCapacity[i]; }
    int GetCageCapacity(int i) const { return m_anCageCapacity[i]; }
    int GetChuteBoxCount(int i) const { return m_anChuteCount[i]; }
    int GetCageBoxCount(int i) const { return m_anCageCount[i]; }
    int GetChangeoverTime() const { return m_nChangeoverTime; }
    CString GetLastBarcode() const { return m_strLastBarcode; }
    CString GetPreviousBarcode() const { return m_strPreviousBarcode; }
    int GetSupplyEntry() const { return m_nSupplyEntry; }
    int GetSupplyPhase() const { return m_nSupplyPhase; }
    int IsPlanStopped() const { return m_bPlanStopped; }
    int GetPlanSetFlags() const {
        return m_bSourceSet | m_bControllerSet << 1 | m_bChutesSet << 2 | m_bCagesSet << 3 | m_bDestinationsSet << 4;
    }

protected:
    bool IsSecondWorker() const override { return true; }
    void BeforeCommandPass() override { GeneratePlanCommands(); }
    // A plan watches its stations in every pass.
    bool MaySleepIdle() override { return m_nPlanMode == kNoPlan || m_bPlanStopped; }
    void OnLoadStacked(CGLElement* load) override;
    CGLElement* FindByName(const CString& name) override;
    void ReadDataFile() override;

private:
    void SerializePlan(CArchive& ar, int version);
    // Reads a table line's names into the table (no further than the line holds).
    void ReadNameTable(const CStringArray& tokens, CString* names, CGLElement** elements, int* counts);
    // The message of a missing element: the run stops and this worker's generator is off until
    // the model is reset.
    void StopOnMissing(const CString& name);
    void AddPlanLine(const CString& keyword, const CString& name);
    // The fullest chute entry and its batch of boxes; false when every chute is empty.
    bool ChooseChute(int& entry, int& quantity, int& room);
    // One pick of the batch counted at the controller.
    void CountBatchBox();
    CGLShootShiwake* GetShootController();
    bool NeedSource();
    // At the end of the controller's batch every cage holding boxes goes to its destination and an
    // empty one from the source takes its place; false when the plan has stopped.
    bool FlushCagesAtBatchEnd();
    void GeneratePick();
    void GeneratePickX();
    void GenerateSupply();
    // Fills the cage from the chute (picks) and, when full, takes it away and brings an empty one.
    void PickIntoCage(int entry, int quantity, int room);

    CString m_strSourceName;
    CString m_strControllerName;
    int m_nChuteCount = 0;
    CString m_astrChuteName[kMaxChutes];
    CString m_astrCageName[kMaxChutes];
    CString m_astrDestinationName[kMaxChutes];
    CGLElement* m_pSource = nullptr;
    CGLElement* m_pController = nullptr;
    CGLElement* m_apChute[kMaxChutes] = {};
    CGLElement* m_apCage[kMaxChutes] = {};
    CGLElement* m_apDestination[kMaxChutes] = {};
    int m_bSourceSet = 0, m_bControllerSet = 0, m_bChutesSet = 0, m_bCagesSet = 0, m_bDestinationsSet = 0;
    int m_anChuteCapacity[kMaxChutes] = {};
    int m_anCageCapacity[kMaxChutes] = {};
    int m_anChuteCount[kMaxChutes] = {};
    int m_anCageCount[kMaxChutes] = {};
    int m_nPlanMode = kNoPlan;
    int m_nChangeoverTime = 0;
    CString m_strLastBarcode, m_strPreviousBarcode;
    int m_nSupplyEntry = 0;
    int m_nSupplyPhase = 0;
    // Set by a plan error; not stored.
    int m_bPlanStopped = 0;
};
