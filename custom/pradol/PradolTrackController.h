#pragma once
// CPradolTrackController: a truck berth of a customer model. This is its least form: the berth
// knows its cage station, its line conveyor and its floor, and links itself to the product source
// it is connected to, so that the source can ask for a worker for the berth. Its record is the
// element's alone.
#include "custom/pradol/PradolController.h"

class CPradolPartSource;

class CPradolTrackController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolTrackController)
public:
    static constexpr const char* kNamePrefix = "TRUCK_CONTROLLER_";
    CPradolTrackController() = default;
    ~CPradolTrackController() override;
    CPradolTrackController(const CPradolTrackController&) = delete;
    CPradolTrackController& operator=(const CPradolTrackController&) = delete;

    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
    // A product source as next device is linked to the berth.
    void SetNextDevice(CGLElement* element) override;
    int GetFloorId() override { return m_nFloorId; }
    void SetFloorId(int id) { m_nFloorId = id; }

    CGLElement* GetCageStation() const { return m_pCageStation; }
    void SetCageStation(CGLElement* station) { m_pCageStation = station; }
    CGLElement* GetLineConveyor() const { return m_pLineConveyor; }
    void SetLineConveyor(CGLElement* conveyor) { m_pLineConveyor = conveyor; }
    CPradolPartSource* GetSource() const { return m_pSource; }

    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    CGLElement* m_pCageStation = nullptr;
    CGLElement* m_pLineConveyor = nullptr;
    CPradolPartSource* m_pSource = nullptr;
    int m_nFloorId = 0;
};
