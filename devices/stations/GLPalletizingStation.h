#pragma once
// CGLPalletizingStation: a short conveyor on which an empty pallet stops under the input section
// placed on the station while cases are stacked onto it. The section hands each case to the
// station, which puts it on the pallet and counts it; the pallet is complete after the set count
// (0: when the pallet reports itself full; -1: when the pallet is marked finished), on a batch-end
// or pallet-end mark, or after the time-out. A complete pallet is announced on
// "JobRequestConnect1", runs to the end and goes to the next device.
//
// Files: GLPalletizingStation.cpp (construction, sections, acceptance, step, case placing,
// completion, values and messages), GLPalletizingStationRecord.cpp (record, settings-file
// defaults, parameters, sheet, menu, drawing).
#include <memory>

#include "core/GLElement.h"
#include "core/Timer.h"
#include "devices/stations/StationConveyor.h"

class CElementLoadTracker;
class CGLOutputSection;
class CGLInputSection;
class CMessage;
class CParameterSheetBuilder;
struct PalletStationHead;
struct ProfileTarget;

class CGLPalletizingStation : public CGLElement {
    KX_DECLARE_SERIAL(CGLPalletizingStation)
public:
    static constexpr const char* kNamePrefix = "PALLETIZING_STATION_";
    static constexpr const char* kDefaultsSection = "PalletizingStation";
    static constexpr int kDataVersion = 7;
    static constexpr int kPopup = 118;
    // The stop position of a complete pallet: it runs to the end.
    static constexpr float kReleased = 3.4028235e38f;
    // Handling of the last case of a batch (m_nLastGoodsMode).
    enum : int { kKeepPallet = 0, kHandOut = 1, kHandOutWithMark = 2 };

    CGLPalletizingStation();
    ~CGLPalletizingStation() override;
    CGLPalletizingStation(const CGLPalletizingStation&) = delete;
    CGLPalletizingStation& operator=(const CGLPalletizingStation&) = delete;
    CGLElement* CreateInstance() override { return new CGLPalletizingStation; }

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    bool IsPalletizingStation() override { return true; }
    bool GetEntryInfo(int* a, int* b) override;
    void BuildParameterList(CPtrList* list) override;
    BOOL HasLoad() override { return m_lstChildren.IsEmpty() ? 0 : 1; }
    void ChangeSpeed(float speed) override { m_fStationSpeed = speed; }
    float GetCurrentSpeed() override { return m_fStationSpeed; }
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    CString GetWriteValueSchema(int* count) override;
    CString GetReadValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    void SelectHeldObjects() override;
    // "GetValue" and "SetValue" go to the two message answers; any other message is dropped.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    // The attached section of that name (the output section only without an input section).
    CGLElement* FindChildByName(CString name) override;
    int Init() override;
    int AddOutputSection(CGLElement* section) override;
    int AddInputSection(CGLElement* section) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // A case handed over by the input section: 1 when it went onto the waiting pallet.
    int OnStatusChanged(CGLElement* caseLoad, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int drawFlag, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    CString GetDestination() override;
    int IsStopped() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    float GetDimensionForKind(int kind, int which) override;
    int ComputeCurve(int flag, float angle, float* outX, float* outZ, float inX, float inZ) override;
    int IsTransportDevice() override { return 1; }
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;

    // ---- The station's own operations ----------------------------------------------------------
    virtual void SetValueFromMessage(std::unique_ptr<CMessage> message);
    virtual void GetValueFromMessage(std::unique_ptr<CMessage> message);
    virtual int GetPalletizeCount() { return m_nPalletizeCount; }
    virtual void SetPalletizeCount(int count) {
        WakeUp();
        m_nPalletizeCount = count;
    }
    virtual int GetInputRotation() { return m_nInputRotation; }
    virtual void SetInputRotation(int mode) { m_nInputRotation = mode; }
    // The parameter "InputRotation": any turn reads true; true sets the clockwise turn.
    void SetInputRotationFlag(int on) { SetInputRotation(on ? 1 : 0); }
    virtual float GetInputRotationAngle() { return m_fInputRotationAngle; }
    virtual void SetInputRotationAngle(float angle) { m_fInputRotationAngle = angle; }
    virtual int GetStationValue1() { return m_nStationValue1; }
    virtual void SetStationValue1(int value) { m_nStationValue1 = value; }
    virtual int GetStationValue2() { return m_nStationValue2; }
    virtual void SetStationValue2(int value) { m_nStationValue2 = value; }
    virtual void SetSavedDestination(CString text) { m_strSavedDestination = text; }
    // The time-out: the waiting pallet is complete (nothing with a negative count; with no pallet
    // the timer only stops).
    virtual void OnTimeout();
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);
    virtual int GetBeltKind() { return m_nBeltKind; }
    virtual void SetBeltKind(int kind) { m_nBeltKind = kind; }
    virtual int GetArrowFlag() { return GetDisplayFlag2(); }

    // ---- Plain accessors -----------------------------------------------------------------------
    CGLOutputSection* GetOutputSection() const { return m_pOutputSection; }
    CGLInputSection* GetInputSection() const { return m_pInputSection; }
    CString GetSavedDestination() const { return m_strSavedDestination; }
    int GetPlacedCount() const { return m_nPlacedCount; }
    int GetLastGoodsMode() const { return m_nLastGoodsMode; }
    void SetLastGoodsMode(int mode) { m_nLastGoodsMode = mode; }
    int GetTimeoutFlag() const { return m_bTimeout; }
    float GetTimeout() const { return m_fTimeout; }
    // Switches the time-out and sets its length, as the sheet does.
    void SetTimeout(int on, float seconds);
    const CTimer& GetTimeoutTimer() const { return m_TimeoutTimer; }
    int GetStationValue3() const { return m_nStationValue3; }
    void SetStationValue3(int value) { m_nStationValue3 = value; }
    CStationConveyor& GetConveyor() { return m_conveyor; }

private:
    void SetBuiltInDefaults();
    // Sends the job request and lets the pallet run to the end; the count starts again.
    void CompletePallet(CGLElement* pallet);
    void BeforeHandOver(CGLElement* pallet);
    void SendToGateway(std::unique_ptr<CMessage> message);
    void RemoveOwnedElements();
    PalletStationHead Head();
    void SerializeCurrent(CArchive& ar);
    void SerializeLegacy(CArchive& ar);
    void SyncKeys(const ProfileTarget& t);

    // ---- Members, in declaration order ---------------------------------------------------------
    CString m_strSavedDestination;
    int m_nPlacedCount = 0;
    int m_nPalletizeCount = 5;
    CGLOutputSection* m_pOutputSection = nullptr;
    CGLInputSection* m_pInputSection = nullptr;
    int m_nLastGoodsMode = kHandOut;
    int m_bTimeout = 0;
    float m_fTimeout = 60.0f;
    CTimer m_TimeoutTimer;
    int m_nDataVersion = kDataVersion;
    float m_fStationSpeed = 2.0f;
    int m_nInputRotation = 0;
    float m_fInputRotationAngle = 0.0f;
    int m_nStationValue1 = 0;
    int m_nStationValue2 = 0;
    int m_nBeltKind = 0;
    int m_nStationValue3 = 0;
    CStationConveyor m_conveyor{this};

    // ---- For stations built on this one: sheet hooks, the time-out, the case count and keys ------
protected:
    // Rows of a derived station's sheet: first on the general page, and right after the time-out.
    virtual void AddLeadingSheetRows(CParameterSheetBuilder& /*builder*/) {}
    virtual void AddRowsAfterTimeout(CParameterSheetBuilder& /*builder*/) {}
    // Advances the time-out when it is switched on; OnTimeout once it has expired.
    void AdvanceTimeout(float dt);
    void RestartTimeout() { m_TimeoutTimer.Start(); }
    void StopTimeout() { m_TimeoutTimer.Stop(); }
    void SetPlacedCount(int count) { m_nPlacedCount = count; }
    // The station's settings-file keys (body, forms, arrow, count).
    void SyncStationKeys(const ProfileTarget& t) { SyncKeys(t); }
};
