#pragma once
// CGLLinearTrack: the rail shuttle of one level of a linear track system (its parent). It runs
// along the aisle (its local z axis; x = 0 is the aisle centre, rack 1 on the negative side) and
// moves pallets sideways with a fork: from an input station into a rack cell (storing job, message
// type 2) or from a rack cell onto an output station (shipping job, type 3). In double mode a second
// deck one cell height higher serves the level above; both decks share the drive, each has its own
// job list, current job and state (0 idle, 1 to the pick-up point, 3 taking, 2 to the drop point,
// 4 putting, 6 error). The shuttle owns its jobs; a failed job goes back to its sender.
#include <memory>

#include "core/AccelMotion.h"
#include "core/GLElement.h"

class CGLLinearTrackSystem;
class CMessage;

class CGLLinearTrack : public CGLElement {
    KX_DECLARE_SERIAL(CGLLinearTrack)
public:
    static constexpr const char* kNamePrefix = "Linear_Track_";
    static constexpr const char* kTypeText = "LinearTrack";
    static constexpr int kRecordVersion = 3;
    // The shuttle's pop-up of the element context menus ("dory").
    static constexpr int kDoryPopup = 33;
    enum DeckState : int { kIdle = 0, kToPickUp = 1, kToDrop = 2, kTaking = 3, kPutting = 4, kError = 6 };
    enum ShuttleState : int { kStopped = 0, kMoving = 7, kAtPoint = 8 };

    CGLLinearTrack();
    CGLLinearTrack(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                   CGLElement* system);
    ~CGLLinearTrack() override;
    CGLLinearTrack(const CGLLinearTrack&) = delete;
    CGLLinearTrack& operator=(const CGLLinearTrack&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void SetTrackMember(int value) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SelectHeldObjects() override;
    int Init() override;
    // The shuttle owns the job from then on; a job of level + 1 joins deck 2 in double mode.
    void AddJob(std::unique_ptr<CMessage> message) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int OnStatusChanged(CGLElement*, CGLElement*) override { return 0; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Not supported: shows "CGLLinearTrack::Create() not implemented!".
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 0.0f; }
    // The system steps its shuttles' work through their own step; idle shuttles sleep.
    bool IsSteppable() override { return true; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    // Not supported: shows "CGLLinearTrack::Copy() not implemented!".
    void Copy(CGLElement* target) override;
    void RemoveReference(CGLElement* element) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    void OnParametersLoaded() override { ApplyProperties(); }
    int GetLevel() override { return m_nLevel; }

    // ---- Own operations -----------------------------------------------------------------------
    virtual float GetPosition() { return m_fPosition; }
    // Busy while the shuttle state is not 0.
    BOOL IsBusy() override { return m_nState; }
    virtual void SetState(int state) { m_nState = state; }
    virtual void SetPlatformLength(float v) { m_fPlatformLength = v; }
    virtual void SetRailHeight(float v) { m_fRailHeight = v; }
    virtual void SetRailLength(float v) { m_fRailLength = v; }
    virtual void SetRailPosition(float v) { m_fRailPosition = v; }
    virtual void SetRailLevelPosition(float v) { m_fRailLevelPosition = v; }
    virtual void SetRailWidth(float v) { m_fRailWidth = v; }
    // The shuttle body's sizes.
    void SetHeight(float v) override { m_fShuttleHeight = v; }
    void SetLength(float v) override { m_fShuttleLength = v; }
    void SetWidth(float v) override { m_fShuttleWidth = v; }
    virtual void SetBarDiameter(float v) { m_fBarDiameter = v; }
    // The rail position; the drive starts there.
    virtual void SetRailPos(float v);
    float GetSpeed() override { return m_fSpeed; }
    void SetSpeed(float v) override;
    virtual float GetPutTime() { return m_fPutTime; }
    virtual void SetPutTime(float v);
    virtual float GetTakeTime() { return m_fTakeTime; }
    virtual void SetTakeTime(float v);
    virtual void SetCellHeight(float v) { m_fCellHeight = v; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual int GetBayCount() { return m_nBayCount; }
    float GetLength() override { return m_fShuttleLength; }
    float GetHeight() override { return m_fShuttleHeight; }
    float GetWidth() override { return m_fShuttleWidth; }
    virtual float GetAcceleration() { return m_fAcceleration; }
    virtual void SetAcceleration(float v) { m_fAcceleration = v; }
    virtual float GetPlatformLength() { return m_fPlatformLength; }
    virtual float GetRailLength() { return m_fRailLength; }
    virtual float GetRailHeight() { return m_fRailHeight; }
    virtual float GetRailWidth() { return m_fRailWidth; }
    virtual float GetRailPosition() { return m_fRailPosition; }
    virtual float GetRailLevelPosition() { return m_fRailLevelPosition; }
    virtual float GetBarDiameter() { return m_fBarDiameter; }
    virtual float GetCellHeight() { return m_fCellHeight; }
    virtual float GetSlowLength() { return m_fSlowLength; }
    virtual void SetSlowLength(float v) { m_fSlowLength = v; }
    virtual float GetSlowTime() { return m_fSlowTime; }
    virtual void SetSlowTime(float v) { m_fSlowTime = v; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(const CString& section, const CString& path);
    virtual void ReadDefaults(const CString& section, const CString& path);

    // The level served by the shuttle (its deck 1).
    void SetLevel(int level) override { m_nLevel = level; }
    int IsDoubleMode() { return GetTrackMember(); }
    // Stores the flag only (undo and the system's own bookkeeping).
    void SetDoubleMode(int on) { m_nTrackMember = on; }
    // The body sizes the system hands over when it places the shuttle.
    void SetDoryLength(float v) { m_fShuttleLength = v; }
    void SetDoryHeight(float v) { m_fShuttleHeight = v; }
    void SetDoryWidth(float v) { m_fShuttleWidth = v; }
    void SetDoryPlatformLength(float v) { m_fPlatformLength = v; }
    void SetStartPosition(float v) { SetRailPos(v); }
    float GetStartPosition() { return m_fPosition; }

    // Non-positive settings replaced, the height fitted to the level pitch, the drive profile and
    // the fork speeds set.
    void RecomputeMotion();
    // The deck for the level (1 own level, 2 any other) ships to that station now.
    bool IsShippingTo(int level, const CString& station);
    // A deck takes a load from that station now.
    bool IsTakingFrom(const CString& station);
    int GetDeckState(int deck) const { return deck == 2 ? m_nDeckState2 : m_nDeckState1; }
    CMessage* GetCurrentJob(int deck) const { return deck == 2 ? m_pWork2.get() : m_pWork1.get(); }
    CObList& GetWorkList(int deck) { return deck == 2 ? m_lstWork2 : m_lstWork1; }
    float GetTarget(int deck) const { return deck == 2 ? m_fTarget2 : m_fTarget1; }
    float GetFork(int deck) const { return deck == 2 ? m_fFork2 : m_fFork1; }
    CGLElement* GetDeckLoad(int deck) const { return deck == 2 ? m_pLoad2 : m_pLoad; }
    CGLElement* GetShipPallet(int deck) const { return deck == 2 ? m_pShipPallet2 : m_pShipPallet1; }
    float GetRetractSpeed() const { return m_fRetractSpeed; }
    float GetExtendSpeed() const { return m_fExtendSpeed; }
    CAccelMotion& GetMotion() { return m_motion; }
    int GetShuttleState() const { return m_nState; }
    // The current job of the deck, when it has one, goes back to its sender (or is deleted), and
    // the deck goes idle.
    void ReturnCurrentJob(int deck);
    // The shuttle's current and queued jobs go back to their senders, a pallet on a deck leaves
    // the model with an event line: the shuttle is being removed by its system.
    void Retire();

private:
    // One deck's fields, bound to the shuttle's members.
    struct Deck {
        int index;
        int level;
        int& state;
        CObList& work;
        float& target;
        int& shipJob;
        int& storeJob;
        int& transfer;
        CGLElement*& load;
        CGLElement*& shipPallet;
        CString& station;
        int& side;
        float& fork;
        std::unique_ptr<CMessage>& job;
    };
    Deck MakeDeck(int deck);
    CGLLinearTrackSystem* GetSystem();
    void SetDefaults();
    // Chooses the shuttle state (and a drive target) from the decks' states.
    void PlanStep(float& dt);
    void StepDeck(Deck& d, float& dt);
    void StartNextJob(Deck& d);
    void StepTaking(Deck& d, float& dt);
    void StepPutting(Deck& d, float& dt);
    // Moves the fork offset toward its goal; 1 when reached (the unused time stays in dt).
    int MoveFork(int extend, int side, float& dt, float& fork);
    bool IsAtTarget(const Deck& d) const;
    // " Error! <text>." is logged, the job goes back and the deck goes idle.
    void DeckError(Deck& d, const char* text);
    void ReturnJob(std::unique_ptr<CMessage> job);
    CGLElement* FindStationOfDeck(const Deck& d);
    void SyncDefaultKeys(bool write, const CString& section, const CString& path);
    void DrawFork(float fork, float lift, int solid);

    std::unique_ptr<CMessage> m_pWork1, m_pWork2;
    CAccelMotion m_motion;
    int m_bTransfer1 = 0, m_bTransfer2 = 0;
    int m_nReserved1 = 0;
    int m_bShipJob1 = 0, m_bStoreJob1 = 0;
    int m_bSide1 = 0;
    int m_bShipJob2 = 0, m_bStoreJob2 = 0;
    int m_bSide2 = 0;
    float m_fTarget1 = 0.0f, m_fTarget2 = 0.0f;
    int m_nState = 0;
    int m_nDeckState1 = 0, m_nDeckState2 = 0;
    int m_nReserved2 = 0;
    int m_nBayCount = 0;
    CGLElement* m_pShipPallet1 = nullptr;
    CGLElement* m_pShipPallet2 = nullptr;
    float m_fPosition = 0.0f;
    float m_fBarDiameter = 0.1f;
    float m_fRailLength = 10.0f;
    float m_fRailHeight = 0.2f;
    float m_fRailWidth = 0.9f;
    float m_fShuttleHeight = 0.2f;
    float m_fShuttleLength = 1.2f;
    float m_fPlatformLength = 0.6f;
    float m_fBaseThickness = 0.05f;
    float m_fShuttleWidth = 1.1f;
    float m_fTakeTime = 1.0f, m_fPutTime = 1.0f;
    float m_fAcceleration = 1.2f;
    float m_fSlowLength = 0.05f;
    float m_fSlowTime = 1.0f;
    float m_fFork1 = 0.0f, m_fFork2 = 0.0f;
    float m_fRetractSpeed = 0.0f, m_fExtendSpeed = 0.0f;
    float m_fCellHeight = 0.5f;
    float m_fReserved3 = 0.0f, m_fReserved4 = 0.0f;
    float m_fRailPosition = 1.0f;
    float m_fRailLevelPosition = -0.1f;
    CObList m_lstWork1{10}, m_lstWork2{10};
    CString m_strStation1, m_strStation2;
    int m_nClassVersion = kRecordVersion;
};
