#pragma once
// CPradolTrackController: a truck bay of the customer's branch transfers. A truck comes either to
// be unloaded into the facility (arrival) or to take goods away (departure). The truck, the part
// source that unloads it, the part sink that loads it, the conveyor after the source, the conveyor
// before the sink and an optional cage station are ordinary elements linked to the bay; the bay
// shows them while a truck stands there and hides them when it leaves. The branch-transfer
// controller announces a truck with Arrive and counts the pallets made for a departing truck;
// every pallet that leaves the model counts down through a "PALLET_DELETED" message.
#include <memory>

#include "custom/pradol/PradolController.h"

class CGLCageStation;
class CGLConveyer;
class CGLPartSink;
class CPradolPartSource;

class CPradolTrackController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolTrackController)
public:
    static constexpr const char* kNamePrefix = "TRUCK_CONTROLLER_";
    static constexpr int kRecordVersion = 3;
    static constexpr float kDefaultChangeTime = 30.0f;
    // The time since the last departure at the start: the first truck may come at once.
    static constexpr float kNoDepartureYet = 9999.0f;
    enum Direction { kArrival = 0, kDeparture = 1 };

    CPradolTrackController();
    ~CPradolTrackController() override;
    CPradolTrackController(const CPradolTrackController&) = delete;
    CPradolTrackController& operator=(const CPradolTrackController&) = delete;

    // The element record, int version (3), int floor id and float change time, then the linked
    // elements by name. A version-1 record has neither value, a version-2 record no change time;
    // the defaults stand for them.
    void Serialize(CArchive& ar) override;
    int Init() override;
    // The element's parameters less colours 2 and 3 and "Form", then "Time1", "FloorID" and
    // "ChangeTime".
    void BuildParameterList(CPtrList* list) override;
    int EditProperties() override;
    bool IsSteppable() override { return true; }
    // A departing truck leaves once its pallets are through; an arriving one once its source has
    // made every load and its conveyor (and cage station) are empty.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    // "PALLET_DELETED" counts one pallet of the truck as finished; every message is deleted.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    // 0 when a device is missing (after its error event); else no truck, no pallets, the five
    // devices hidden, use count 0, 1.
    BOOL Reset() override;
    int GetFloorId() override { return m_nFloorId; }
    void SetFloorId(int id) override { m_nFloorId = id; }

    virtual void AddPendingPallets(int delta) {
        WakeUp();
        m_nPendingPallets += delta;
    }
    virtual int GetUseCount() { return m_nUseCount; }
    virtual void SetUseCount(int count) { m_nUseCount = count; }
    virtual float GetChangeTime() { return m_fChangeTime; }
    virtual void SetChangeTime(float seconds) {
        WakeUp();
        m_fChangeTime = seconds;
    }

    // Takes the devices from the link map: 1 when the truck, the part source, the part sink and
    // both conveyors are there, else 0 after an error event for the first one missing.
    int FindDevices();
    // 1 when the change time has passed since the last departure, every device is linked and no
    // truck stands at the bay; then the place where loads for the truck are put (the cage station,
    // or the source's conveyor) and the sink's conveyor, each when asked for.
    int IsReady(CGLElement** loadingPlace = nullptr, CGLElement** sinkConveyor = nullptr);
    // The part source when every device is linked, else null.
    CPradolPartSource* GetPartSource();
    // A truck with that number comes for an arrival or a departure when the bay is ready: the
    // truck and its devices are shown. A bay that is not ready keeps what it has.
    void Arrive(int direction, int truckNumber);

    // What the part source asks for its worker requests: the devices found last.
    CGLElement* GetCageStation() const;
    CGLElement* GetLineConveyor() const;
    CGLElement* GetTruck() const { return m_pTruck; }
    int IsTruckPresent() const { return m_bPresent; }
    int GetDirection() const { return m_nDirection; }
    int GetPendingPallets() const { return m_nPendingPallets; }
    int GetTruckNumber() const { return m_nTruckNumber; }
    float GetTimeSinceChange() const { return m_fTimeSinceChange; }

    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    // "HOTEN_NYUKO_" or "HOTEN_SYUKO_" and the truck number; five digits with `padded`.
    CString TruckName(bool padded) const;
    // The truck, part source, part sink and both conveyors shown or hidden.
    void ShowDevices(int visible);
    // Whether the truck at the bay still has to stay.
    bool MustStay();

    CGLElement* m_pTruck = nullptr;
    CPradolPartSource* m_pPartSource = nullptr;
    CGLPartSink* m_pPartSink = nullptr;
    CGLConveyer* m_pSourceConveyor = nullptr;
    CGLConveyer* m_pSinkConveyor = nullptr;
    CGLCageStation* m_pCageStation = nullptr;
    int m_nRecordVersion = kRecordVersion;
    int m_nDirection = kArrival;
    int m_bPresent = 0;
    int m_nPendingPallets = 0;
    int m_nTruckNumber = 0;
    int m_nUseCount = 0;
    int m_nFloorId = 1;
    float m_fChangeTime = kDefaultChangeTime;
    float m_fTimeSinceChange = kNoDepartureYet;
};
