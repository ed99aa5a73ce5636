#pragma once
// CGLCar: a vehicle moved by the car track it stands on (a flat car, a man, a fork man, a space
// fork or an LGV). It carries at most one load: it waits for one beside an input section and slides
// it onto the output section its destination names during its put time. The track moves the car
// while its transfer machine is idle or travelling; the car runs only that machine. At reset it
// returns empty to the track and place it remembered.
#include <array>
#include <memory>

#include "core/GLElement.h"

class CStateTable;
struct ProfileTarget;

class CGLCar : public CGLElement {
    KX_DECLARE_SERIAL(CGLCar)
public:
    static constexpr const char* kNamePrefix = "CAR_";
    static constexpr const char* kDefaultsSection = "Car";
    static constexpr int kCarPopup = 99;
    static constexpr int kCarVersion = 9;
    enum Form : int { kFormCar = 0, kFormMan, kFormForkMan, kFormSpaceFork, kFormLGV };
    // Transfer states (their ids are stored) and events.
    enum Transfer : int { kIdle = 0, kTravelling, kPuttingDown, kWaitingForLoad, kTransferCount };
    enum TransferEvent : int { kGoToSection = 0, kRelease, kStartPutDown, kStartWaiting, kDone };

    CGLCar();
    CGLCar(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLCar() override;
    CGLCar(const CGLCar&) = delete;
    CGLCar& operator=(const CGLCar&) = delete;
    CGLElement* CreateInstance() override { return new CGLCar; }

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    BOOL GetArrowState() override { return 0; }
    int IsOccupied() override { return m_pLoad != nullptr; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* a, CGLElement* b) override { return m_pLoad ? 0.0f : m_fLength; }
    // Signed: forward +speed, backward -speed, 0 while powered off.
    float GetSpeed() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    float GetWorldX() override { return m_fWorldFront[0]; }
    float GetWorldY() override { return m_fWorldFront[1]; }
    float GetWorldZ() override { return m_fWorldFront[2]; }

    // ---- Own operations -----------------------------------------------------------------------
    virtual float GetForkHeight() { return m_fForkHeight; }
    virtual void SetForkHeight(float v) { m_fForkHeight = v; }
    virtual float GetForkLength() { return m_fForkLength; }
    virtual void SetForkLength(float v) { m_fForkLength = v; }
    virtual float GetArmRed() { return m_fArmRed; }
    virtual void SetArmRed(float v) { m_fArmRed = v; }
    virtual float GetArmGreen() { return m_fArmGreen; }
    virtual void SetArmGreen(float v) { m_fArmGreen = v; }
    virtual float GetArmBlue() { return m_fArmBlue; }
    virtual void SetArmBlue(float v) { m_fArmBlue = v; }
    virtual float GetArm() { return m_fArm; }
    virtual void SetArm(float v) { m_fArm = v; }
    virtual float GetBoxXPosition() { return m_fBoxXPosition; }
    virtual void SetBoxXPosition(float v) { m_fBoxXPosition = v; }
    virtual float GetBoxYPosition() { return m_fBoxYPosition; }
    virtual void SetBoxYPosition(float v) { m_fBoxYPosition = v; }
    virtual float GetBoxZPosition() { return m_fBoxZPosition; }
    virtual void SetBoxZPosition(float v) { m_fBoxZPosition = v; }
    virtual float GetPutTime() { return m_fPutTime; }
    virtual void SetPutTime(float v) { m_fPutTime = v; }
    virtual void SetDestinationName(CString name) { SetDestination(name); }
    virtual int GetAutoReverse() { return m_nAutoReverse; }
    virtual void SetAutoReverse(int on) { m_nAutoReverse = on; }
    virtual int GetCarForm() { return m_nCarForm; }
    virtual void SetCarForm(int form) { m_nCarForm = form; }
    virtual int GetStopRequest() { return m_nStopRequest; }
    // Remembers the track, the place and the list the car stands in now.
    virtual void RememberStartPosition();
    // Puts the car back on its remembered track at its remembered place.
    virtual void ReturnToStartPosition();
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);

    // ---- Used by the tracks ------------------------------------------------------------------
    // True while the transfer machine lets the track move the car (idle or travelling).
    bool IsMovable() const;
    int GetDirection() const { return m_nDirection; }
    void SetDirection(int forward) { m_nDirection = forward; }
    void SetStopRequest(int on) { m_nStopRequest = on; }
    float GetOwnSpeed() const { return m_fOwnSpeed; }
    void SetOwnSpeed(float speed) { m_fOwnSpeed = speed; }
    // Fires a transfer event at the current state.
    void FireTransfer(int event);
    int GetTransferId() const;
    // Makes the state of that id current (0..3; any other id changes nothing).
    void SetTransferById(int id);
    const CString& GetStartTrack() const { return m_strStartTrack; }
    float GetStartX() const { return m_fStartX; }
    int GetTransferring() const { return m_nTransferring; }
    float GetTransferTime() const { return m_fTransferTime; }

protected:
    void BuildTransferStates();
    void StepArrivalCheck();
    void StepPutDown(float dt);
    void StepWait();
    // Back to "BASE" and free travel.
    void ReleaseToBase();
    void SyncDefaultKeys(const ProfileTarget& t);
    void DrawForm(DrawingView* view, int showAll, int solid);

    float m_fLoadRateX = 0.0f;
    float m_fLoadRateY = 0.0f;
    int m_nCarVersion = kCarVersion;
    int m_nCarForm = kFormCar;
    float m_fTransferTime = 0.0f;
    float m_fLoadRateZ = 0.0f;
    int m_nTransferring = 0;
    float m_fBoxXPosition = 0.0f, m_fBoxYPosition = 0.0f, m_fBoxZPosition = 0.0f;
    float m_fPutTime = 1.0f;
    float m_fForkLength = 0.8f;
    float m_fForkHeight = 1.0f;
    float m_fReserved = 6.0f;
    float m_fArm = 1.2f;
    float m_fArmRed = 0.5f, m_fArmGreen = 0.5f, m_fArmBlue = 0.5f;
    int m_nDirection = 1;
    int m_nStopRequest = 0;
    int m_nAutoReverse = 1;
    std::array<std::unique_ptr<CStateTable>, kTransferCount> m_states;
    CStateTable* m_pTransferState = nullptr;
    float m_fOwnSpeed = 1.0f;
    CString m_strStartTrack;
    int m_nStartList = -1;
    float m_fStartX = 0.0f, m_fStartY = 0.0f, m_fStartZ = 0.0f;
    int m_nLastForm = kFormCar;
    float m_fWorldFront[3] = {0.0f, 0.0f, 0.0f};
    float m_fWorldBack[3] = {0.0f, 0.0f, 0.0f};
    float m_fWorldCentre[3] = {0.0f, 0.0f, 0.0f};
};
