#pragma once
// CPradolAutoWHController: the customer's automated-warehouse controller. It ships from its
// warehouses on the times of the shipping file: the lines of one ship group become one ship
// request (by product code or by storage location) carrying their pick lists, sent to the
// warehouse chosen by shipping rank or named by the line. The pallets concerned enter pallet
// queues that impose the shipping order downstream: the output sections of a warehouse release
// only the head of their station's queue, and the conveyors of a merge group only the head of the
// group's queue. The queue definition file (the stock setting's base + ".xub") lays out stations
// and merge groups; each warehouse reads its stock from base + "_" + its name + extension.
#include <cstdint>
#include <memory>
#include <vector>

#include "custom/pradol/PradolController.h"
#include "fw/List.h"

class CMessage;

// One row of the controller's station, group-warehouse or group-conveyor table.
struct CAutoWHQueueEntry {
    CString m_strName;
    int m_nQueue = 0;
    int m_nCountdown = 0;                 // group conveyors only
    std::vector<int> m_GroupNumbers;      // group conveyors only
    // Both numbers 0 and no group numbers; the name stays until overwritten.
    void Clear() {
        m_nQueue = 0;
        m_nCountdown = 0;
        m_GroupNumbers.clear();
    }
};

// The merge groups: one (group number, queue index) pair each. The archive form is the count and
// the 8 bytes of each pair; the controller rebuilds its list at every initialisation.
class CAutoWHGroupList {
public:
    struct Pair {
        int32_t group = 0;
        int32_t queue = 0;
    };
    void Add(int group, int queue) { m_pairs.push_back(Pair{group, queue}); }
    void RemoveAll() { m_pairs.clear(); }
    int GetCount() const { return int(m_pairs.size()); }
    const Pair& operator[](int i) const { return m_pairs[size_t(i)]; }
    // The first pair of the group, or null.
    const Pair* Find(int group) const;
    void Serialize(CArchive& ar);

private:
    std::vector<Pair> m_pairs;
};

class CPradolAutoWHController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolAutoWHController)
public:
    static constexpr const char* kNamePrefix = "AUTOWH_CONTROLLER_";
    static constexpr int kMaxStations = 32;
    static constexpr int kMaxGroupWarehouses = 128;
    static constexpr int kMaxConveyors = 32;
    static constexpr int kMaxQueues = 32;
    static constexpr int kStoredQueues = 16;
    static constexpr int kDataVersion = 2;
    // The steps a conveyor's countdown lasts after it handed over the head of its queue.
    static constexpr int kConveyorCountdown = 2;

    enum State { kNotInitialised = 0, kReadNext = 1, kLineWaiting = 2, kFileDone = 3 };

    CPradolAutoWHController();
    ~CPradolAutoWHController() override;
    CPradolAutoWHController(const CPradolAutoWHController&) = delete;
    CPradolAutoWHController& operator=(const CPradolAutoWHController&) = delete;

    // The element record, int version (2), the linked elements by name, then (version 2 on) the
    // 32 station and conveyor entries (names and queues), the 128 group warehouse entries, the
    // three counts, queues 0 to 15 as object lists and the next queue index. Countdowns, group
    // numbers, the group list and the shipping state are rebuilt by the next initialisation.
    void Serialize(CArchive& ar) override;
    // The linked linear track systems' output stations know this controller only from the reading
    // of the files and of the queue file, which no record holds: once the model is read, the
    // systems of the stored station queues are told again, and so are the linked warehouses of a
    // model saved after its run began.
    void OnModelLoaded() override;
    // The element's parameters less colours 2 and 3 and "Form", plus "Time1".
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    // Kept as a job and never executed.
    void AddJob(std::unique_ptr<CMessage> message) override;
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    void CatchUpIdleSteps(float dt, long long passes) override { m_fClock += dt * float(passes); }
    int EditProperties() override;
    // Loads each warehouse's stock, reads the queue definition file and opens the shipping file.
    BOOL InitializeFromFiles(CPradolController* initiator) override;
    // A deleted pallet leaves every queue; a deleted warehouse or conveyor is forgotten.
    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

    virtual float GetTime1() { return m_fSpare7; }
    virtual void SetTime1(float seconds) { m_fSpare7 = seconds; }

    // ---- Queues -----------------------------------------------------------------------------------
    // The queue of the first station entry of that name, or null.
    virtual CObList* FindStationQueue(CString stationName);
    // The queue of the first group conveyor entry of that name, or null.
    CObList* FindConveyorQueue(CString conveyorName);
    // Every group conveyor entry of that name counts the steps down from `steps`.
    void StartConveyorCountdown(CString conveyorName, int steps);
    // The station's queue, a new station entry with the next queue when there is none yet; null
    // when the tables are full.
    CObList* AddStationQueue(CString stationName);
    // Appends the pallet to the queue of each station and then each group warehouse entry of the
    // warehouse; nothing before a queue was handed out or without a pallet.
    void AddPalletToQueues(CGLElement* pallet, const CString& warehouseName);
    // Counts, entries, queues and the group list emptied.
    void ClearQueueTables();
    // Reads the queue definition file; a missing file leaves the tables empty. Entries beyond the
    // tables' limits are refused with an error event.
    void ReadQueueFile(const CString& path);

    // ---- Choices -----------------------------------------------------------------------------------
    // The connected warehouse with the lowest occupancy below 100 (the first on a tie); empty with
    // an error event when none.
    CString ChooseLeastOccupiedWarehouse();
    // The connected warehouse with the lowest non-zero shipping rank of the product (the first on a
    // tie); empty with an error event when none.
    CString ChooseWarehouseForProduct(const CString& code, int count);

    // ---- Shipping file -----------------------------------------------------------------------------
    // Seconds since midnight of "hh:mm:ss" ("h:mm:ss" reads as "0h:mm:ss").
    static int ParseShippingTime(CString text);
    // The queue file and the stock file of a warehouse named after the stock setting.
    static CString QueueFileName(const CString& stockSetting);
    static CString StockFileName(const CString& stockSetting, const CString& warehouseName);

    // ---- Read access --------------------------------------------------------------------------------
    int GetState() const { return m_nState; }
    float GetClock() const { return m_fClock; }
    int GetStationCount() const { return m_nStationCount; }
    int GetGroupWarehouseCount() const { return m_nGroupWarehouseCount; }
    int GetConveyorCount() const { return m_nConveyorCount; }
    int GetNextQueueIndex() const { return m_nNextQueue; }
    const CAutoWHQueueEntry& GetStationEntry(int i) const { return m_Stations[size_t(i)]; }
    const CAutoWHQueueEntry& GetGroupWarehouseEntry(int i) const { return m_GroupWarehouses[size_t(i)]; }
    const CAutoWHQueueEntry& GetConveyorEntry(int i) const { return m_Conveyors[size_t(i)]; }
    CObList& GetQueue(int i) { return m_Queues[size_t(i)]; }
    const CAutoWHGroupList& GetGroupList() const { return m_GroupList; }
    int GetJobCount() const { return m_JobList.GetCount(); }

private:
    struct ShippingLine {
        int time = 0;
        CString key, code, warehouse, exit, destination, shipTo, comment;
        int quantity = 0, pickCount = 0, bank = 0, bay = 0, level = 0;
    };
    // The next usable line of the shipping file into the current line; false at its end.
    bool ReadNextShippingLine();
    bool ParseShippingLine(const CString& text, ShippingLine& line);
    // Starts the ship group of the current line: the warehouse, the ship request and the pallet's
    // queues; false (after an error event) when the group is skipped.
    bool StartShipGroup();
    void DeliverPendingMessage();
    void ExchangeRunState(CArchive& ar);
    void BuildShipPalletMessage();
    void BuildShipByCodeMessage();
    void AttachPickList();
    void RunConveyorCountdowns();
    bool HasCountdownRunning() const;
    void LogError(const CString& text);
    // Takes the pallet out of every queue; whether it was in one.
    bool RemovePalletFromQueues(CGLElement* pallet);
    // Links a conveyor of a merge group to this controller.
    void LinkConveyor(CGLElement* conveyor);
    void UnlinkConveyors();
    int TakeQueueIndex();
    // The connected automated warehouses in the connection map's order.
    std::vector<CGLElement*> ConnectedWarehouses();

    CObList m_JobList{10};
    CAutoWHGroupList m_GroupList;
    int m_nDataVersion = kDataVersion;
    CPradolController* m_pInitializeCaller = nullptr;
    int m_nState = kNotInitialised;
    std::vector<CString> m_ShippingLines;  // the shipping file, read at initialisation
    size_t m_nNextShippingLine = 0;
    CString m_strPreviousKey;
    ShippingLine m_Line;
    bool m_bGroupSkipped = false;
    CAutoWHQueueEntry m_Stations[kMaxStations];
    CAutoWHQueueEntry m_GroupWarehouses[kMaxGroupWarehouses];
    CAutoWHQueueEntry m_Conveyors[kMaxConveyors];
    int m_nStationCount = 0;
    int m_nGroupWarehouseCount = 0;
    int m_nConveyorCount = 0;
    CObList m_Queues[kMaxQueues];
    int m_nNextQueue = 0;
    float m_fClock = 0.0f;
    std::unique_ptr<CMessage> m_pPendingMessage;
    CGLElement* m_pPendingWarehouse = nullptr;
    // The warehouse of the ship request read with a model saved while shipping, until bound.
    CString m_strPendingWarehouse;
    // The conveyors this controller linked to itself (not stored; set again by the initialisation).
    std::vector<CGLElement*> m_LinkedConveyors;
};
