#pragma once
// CPradolDPController: keeps the digital-picking stations stocked. Every station is a short
// conveyor linked to the controller; the station file gives each its product and the stock file
// its start quantity. At initialisation each station is filled with pallets of its product; during
// the run the least busy linked worker fetches a pallet of the station's product from the stock
// and brings it to a station that was emptied (form 0, "Normal") or has room (any other form,
// "Simple"), one station per step.
#include "custom/pradol/PradolController.h"

class CPradolStockController;

class CPradolDPController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolDPController)
public:
    static constexpr const char* kNamePrefix = "DP_CONTROLLER_";
    static constexpr int kMaxStations = 99;

    CPradolDPController();
    ~CPradolDPController() override;
    CPradolDPController(const CPradolDPController&) = delete;
    CPradolDPController& operator=(const CPradolDPController&) = delete;

    // The element record, int version (1; read back and ignored), then the linked elements by name.
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    // Sorts the linked conveyors into stations by name and finds the stock controller and a
    // worker: the number of stations, 0 (with an error event) when one of them is missing.
    int ConnectLinkedDevices();
    // Reads the station and stock files and fills every station with its start pallets.
    BOOL ReadStationFiles(const CString& stationFile, const CString& stockFile);
    // The least busy worker, unless a linked worker already has an UNLOAD for the station queued;
    // number counts every linked worker in link order.
    CPradolMan* FindWorkerForStation(const CString& stationName, int& number);
    void AssignReplenishment(CPradolMan* worker, CGLElement* station, CGLElement* stock, const CString& code,
                             int number);

    // The start count of the lowest station of the code, -1 when none; its conveyor's name.
    int GetStationStock(const CString& code);
    CString GetStationName(const CString& code);

    int GetStationCount() const { return m_nStationCount; }
    CString GetStationCode(int station) const { return m_Stations[station].m_strCode; }
    int GetStationStartCount(int station) const { return m_Stations[station].m_nCount; }
    CGLElement* GetStationConveyor(int station) const { return m_apStationConveyor[station]; }
    int IsStationBusy(int station) const { return m_abStationBusy[station]; }
    CPradolStockController* GetStockController() const { return m_pStockController; }

    // A deleted station, worker or stock controller is forgotten.
    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    struct StationRecord {
        CString m_strCode;
        int m_nCount = 0;
    };
    int FindStationOfCode(const CString& code) const;
    bool ReadStationFile(const CString& path, bool stockFile);
    void FillStation(int station);

    int m_nDPVersion = 1;
    CPradolStockController* m_pStockController = nullptr;
    int m_nStationCount = 0;
    StationRecord m_Stations[kMaxStations + 1];
    CGLElement* m_apStationConveyor[kMaxStations + 1] = {};
    int m_abStationBusy[kMaxStations + 1] = {};
};
