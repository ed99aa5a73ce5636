#pragma once
// CGLAutoWareHouseSIM: the host and stock keeper of an automated (stacker-crane) warehouse inside a
// model. It knows each group's cranes and each station's output conveyors (the station table,
// read from the crane and station files), keeps its own picture of one aisle's rack cells (the
// slot table) for loads that pass an intelligent point, reads host instruction and label files,
// allocates stock in the stock database, sends storage and retrieval works to the cranes linked on
// its "ControlConnect5" port and answers an outside host with telegrams through the communication
// element linked on "SocketDeviceConnect". It is drawn as a plain box and carries no loads.
//
// Files are counted from the open model's folder. The host logs its trace and its failed lookups
// to the event log (status level, the warehouse-host kind) and goes on with an empty answer.
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "fw/List.h"
#include "wms/ZaikoMentePage.h"

class CAutoWHLocation;
class CGLBatchOperatorInfo;
class CGLCrane;
class CGroupInfoEntry;
class CHikiKepnInfo;
class CLabelDataTemp;
class CShkaDataTemp;
class CShkoConv;
class CShkoDataInfo;
class CShkoDataListEntry;
class CShkoStation;
class CStockDatabase;
class CWareHouseInfo;
class CZaikoTable;

class CGLAutoWareHouseSIM : public CGLElement, public CZaikoMenteHost {
    KX_DECLARE_SERIAL(CGLAutoWareHouseSIM)
public:
    static constexpr const char* kNamePrefix = "AUTO_WARE_HOUSE_";
    static constexpr int kPopup = 50;
    static constexpr int kObjectVersion = 10;
    static constexpr int kWaitingCartons = 4;
    // The slot table's fixed size.
    static constexpr int kBanks = 2, kBays = 16, kLevels = 10;
    // Slot states.
    enum SlotState { kSlotFree = 0, kSlotAssigned = 1, kSlotFilled = 3, kSlotReserved = 9 };
    static constexpr const char* kNykoDataFile = "QVMNykoData.dat";
    static constexpr const char* kShkoDataFile = "QVMShkoData.dat";
    static constexpr const char* kStationFile = "ShkoStation.dat";
    static constexpr const char* kCraneFile = "CraneInfo.dat";

    CGLAutoWareHouseSIM();
    ~CGLAutoWareHouseSIM() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    float GetChildLength() override { return m_fLength; }
    float GetChildWidth() override { return m_fWidth; }
    float GetChildHeight() override { return m_fHeight; }
    void BuildParameterList(CPtrList* list) override;
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    // The rule device (a batch operator) is the one element it keeps outside its links.
    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    bool MayHoldAnyOf(const CRemovalRound& round) const override;

    // ---- What cranes, conveyors, stations, decision points and rule devices call ---------------
    // The stock rows of a crane's location as labels "product,allocated,quantity" and the pallet
    // identifier stored there; *confirmed 1 when the stock database answered for the location, else
    // 0 (database off or nothing there).
    virtual void GetLocationLabels(int group, const CString& crane, int bank, int bay, int level, int* confirmed,
                                   CStringList* labels, CString* pallet = nullptr);
    // Copies the bank, bay and level counts of every crane of the station table from its element,
    // then registers the aisles with the stock database.
    virtual void UpdateCraneInfo();
    // A crane stored a pallet at the location.
    virtual void ReportStorageFinished(int group, const CString& crane, const CString& barcode, int bank, int bay,
                                       int level);
    // An entry decision point (named) asks where the load with the barcode is to be stored; the
    // answer comes through the point's SetStorageLocation.
    virtual void AssignStorageLocation(const CString& element, const CString& barcode, int group, CGLElement* load);
    // A pallet leaves an output conveyor: every conveyor entry of that name in the group gets one
    // free place back.
    virtual void ReleaseShkoConveyor(int group, const CString& conveyor, const CString& barcode);
    // A batch operator hands over the trigger file of one of its batch entries; 1 when the file was
    // understood (only while Off Line).
    virtual int ReadTriggerFile(CGLBatchOperatorInfo* entry, CGLElement* batchOperator);
    // An intelligent point asks a cell, a barcode and a destination conveyor for a load that has
    // no cell yet.
    virtual void AssignStorageSlot(CGLElement* load);
    // A depalletizing station sends a pattern pallet back home: the station's name, the pallet's
    // barcode, its pattern (the host takes it over) and two values of the pallet. Nothing in the
    // host waits for the return, so nothing of it is kept.
    virtual void BookPalletReturn(const CString& station, const CString& barcode, CObject* pattern, int value1,
                                  int value2);

    // ---- Telegrams ---------------------------------------------------------------------------------
    // A request of the outside host (INCOME, INQUIRY, APPALLGO); 1 when taken. Off Line every
    // request answers 1 and changes nothing.
    int ReceiveTerminalRequest(CString header1, CString header2, CString header3, CString header4, CString kind,
                               CString status, CString subKind, CString code, int dataLength, int recordCount,
                               CString data) override;
    // Sends a telegram through the first element linked on "SocketDeviceConnect" (its result; 0
    // without one); Off Line nothing is sent and the answer is 1.
    int SendSocketData(CString header1, CString header2, CString header3, CString header4, CString kind,
                       CString status, CString subKind, CString code, int dataLength, int recordCount,
                       CString data) override;
    // A reply with this host's header, kind "REPLY   " and record count 1.
    int SendReply(const CString& status, const CString& subKind, const CString& code, const CString& data);
    const CString& GetLastTelegramData() const { return m_strLastTelegramData; }

    // ---- Reports --------------------------------------------------------------------------------
    // A retrieved pallet reached an output conveyor; 1 when no entry of the station was closed.
    virtual int ReportShippingToSTConveyer(int group, const CString& conveyor, const CString& barcode);
    // A depalletizing station reports a retrieval entry the host gave it, done or not.
    virtual void ReportStationFinished(int group, const CString& station, const CString& barcode,
                                       CShkoDataListEntry* entry, int done);
    // Whether the entry is one this host still holds as sent, of that pallet.
    bool HoldsSentEntry(const CShkoDataListEntry* entry, const CString& barcode) const;
    int GetTotal1() const { return m_nTotal1; }
    int GetTotal2() const { return m_nTotal2; }

    // ---- The stock maintenance page: the pallet's rows of the stock database --------------------
    // One record per stock row of the pallet; false without a database or a row.
    bool LookUpPalletStock(const CString& pallet, CObList& records) override;
    void ShowAllStock() override {}
    // Each record with an accepted change gets its loaded quantity raised ("+") or lowered ("-")
    // by the change in the stock database.
    void ApplyStockChanges(CObList& records) override;

    // ---- Station table --------------------------------------------------------------------------
    void ReadCraneInfoFile(const CString& name);
    void ReadShkoStationFile(const CString& name);
    // One line of the station (crane) file; 1 when something was added.
    int AddGroupInfoStationList(const CString& line);
    int AddGroupInfoCraneList(const CString& line);
    // The conveyor entry of a station for the next retrieval by round robin, among the conveyors
    // linked to the crane on its "ControlConnect4" port that have a free place; its element, or
    // none (also when no element has the conveyor's name).
    CGLElement* FindShkoConveyor(int group, const CString& station, const CString& crane);
    int GetCraneExitNo(int group, const CString& crane, const CString& station, const CString& conveyor);
    bool IsConveyorOfCrane(const CString& crane, const CString& conveyor);
    // The station code of the conveyor; empty (and logged) when no station lists it.
    CString GetShkoStation(int group, const CString& conveyor, bool logMissing = true);
    bool SetShkoStationFlag(int group, const CString& station, int value);
    void RegisterCraneAisles();
    void DeleteStationTable();
    CObList& GetStationTable() { return m_StationTable; }
    CGroupInfoEntry* FindGroup(int group) const;

    // ---- Slot table -------------------------------------------------------------------------------
    static int SlotIndex(int bank, int bay, int level);
    static CString SlotCode(int bank, int bay, int level);
    CZaikoTable* GetSlot(int bank, int bay, int level) const;
    // Sets the status when it equals expected (any status with expected 8); the index, -1 outside.
    int SetSlotStatus(int bank, int bay, int level, int expected, int value);
    void SetSlotContents(int bank, int bay, int level, const CString& pallet, int quantity, int mode);
    void TakeFromSlotByPallet(const CString& pallet, int& bank, int& bay, int& level, int amount);
    static void ParseStockLine(const CString& line, CString& pallet, int& bank, int& bay, int& level, int& quantity);
    void FindFreeSlot(int& bank, int& bay, int& level) const;
    CString NextStorageConveyor();
    void BuildSlotTable();

    // ---- Files --------------------------------------------------------------------------------------
    // The initial-stock file into the slot table and the crane's racks; false when it cannot be read.
    bool ReadNykoDataFile(const CString& name, CGLCrane* crane);
    // The transfer file's pairs as crane works; false when it cannot be read.
    bool ReadShkoDataFile(const CString& name, CGLCrane* crane);
    void ReadLabelFile(const CString& name);
    // Reads an instruction file into the instruction list and allocates it (SetHikiTable); an
    // empty name asks for the file.
    void ReadSijiFileAndHiki(const CString& name);
    // Allocates the instructions of the instruction list in the stock database.
    void SetHikiTable();

    // ---- Helpers of the station table and the reports --------------------------------------------
    static CString FormatNumber(int value, int width);
    static CString BuildLocationCode(int group, const CString& crane, int bank, int bay, int level);
    CGLElement* GetLastLinkedElement(const CString& port);
    // Input section n (1 to 4) of a crane: its side-0 input sections of floors 1 to 4.
    static CGLElement* GetCraneInputSection(CGLElement* crane, int n);
    // The dispatch of the pending retrievals (one sub-step's worth).
    void DispatchRetrievals();
    void SendTwinStorageWork();
    bool IsTwinStorageArmed() const;
    // The M2 report of an entry (and the M1 report after the instruction's last row).
    void ReportRetrievedPallet(const CShkoDataListEntry& entry);
    // An entry of the station whose location begins with the group is still sent or being sent.
    bool HasOpenEntry(const CString& station, int group) const;
    // Tells the rule device to start its next batch of the group and station.
    void StartNextBatch(int group, const CString& station);

    // ---- Accessors --------------------------------------------------------------------------------
    int GetFileMethod() const { return m_nFileMethod; }
    void SetFileMethod(int v) { m_nFileMethod = v; }
    int GetLineStatus() const { return m_nLineStatus; }
    void SetLineStatus(int v) { m_nLineStatus = v; }
    int GetUseDataBase() const { return m_bUseDataBase; }
    void SetUseDataBase(int v) { m_bUseDataBase = v; }
    int GetNykoDataEnabled() const { return m_bNykoData; }
    void SetNykoDataEnabled(int v) { m_bNykoData = v; }
    CString GetNykoDataFileName() const { return m_strNykoDataFile; }
    void SetNykoDataFileName(const CString& v) { m_strNykoDataFile = v; }
    int GetShkoDataEnabled() const { return m_bShkoData; }
    void SetShkoDataEnabled(int v) { m_bShkoData = v; }
    CString GetShkoDataFileName() const { return m_strShkoDataFile; }
    void SetShkoDataFileName(const CString& v) { m_strShkoDataFile = v; }
    CString GetDataFileName() const { return m_strStationFile; }
    void SetDataFileName(const CString& v) { m_strStationFile = v; }
    // "DataFileName" set from outside: only a relative name that stays inside the model's folder
    // is taken; any other is refused and logged.
    void SetDataFileNameParam(CString name);
    // What the sheet's two check-and-text rows hold (the initial-stock and transfer files); the
    // sheet fills them from the element and hands them back before ApplyProperties.
    void SetStockFileRows(int nykoOn, const CString& nykoFile, int shkoOn, const CString& shkoFile);
    CString GetCraneFileName() const { return m_strCraneFile; }
    void SetCraneFileName(const CString& v) { m_strCraneFile = v; }
    int GetBoxCount(int n) const { return m_nBoxCount[n - 1]; }
    void SetBoxCount(int n, int v) { m_nBoxCount[n - 1] = v; }
    int GetConvCount(int n) const { return m_nConvCount[n - 1]; }
    void SetConvCount(int n, int v) { m_nConvCount[n - 1] = v; }
    int GetAllGo() const { return m_bAllGo; }
    void SetAllGo(int v) {
        m_bAllGo = v;
        WakeUp();
    }
    int IsTwinStorageSent() const { return m_bTwinSent; }
    int GetInstructionFileWaiting() const { return m_bSijiWaiting; }
    int GetLabelFileWaiting() const { return m_bLabelWaiting; }
    CGLElement* GetRuleDevice() const { return m_pRuleDevice; }
    CStockDatabase* GetStockDatabase() const { return m_pStockDatabase.get(); }
    int GetDatabaseState() const { return m_bDatabaseState; }
    // Opens (on) or closes and deletes (off) the stock database beside the model.
    void SwitchStockDatabase(int on);
    CWareHouseInfo& GetWareHouseInfo() { return *m_pWareHouseInfo; }
    CLabelDataTemp& GetLabelList() { return *m_pLabelList; }
    CShkaDataTemp& GetInstructionList() { return *m_pInstructionList; }
    CShkoDataInfo& GetRetrievalLists() { return *m_pRetrievalLists; }
    CHikiKepnInfo& GetShortageList() { return *m_pShortageList; }
    CGLElement* GetWaitingCarton(int i) const { return m_WaitingCartons[i].get(); }
    int GetSlotCount() const { return int(m_Slots.size()); }
    CZaikoTable* GetSlotAt(int index) const { return m_Slots[index].get(); }
    // The two heading sets of the stock lists, filled when the sheet is built.
    static constexpr int kHeadingCount = 5;
    const CString& GetListHeading(int set, int i) const { return m_strListHeadings[set][i]; }

    // Drawing colour (red, green, blue) and sizes as parameters.
    float GetRed() { return m_fColor1R; }
    void SetRed(float v) { m_fColor1R = v; }
    float GetGreen() { return m_fColor1G; }
    void SetGreen(float v) { m_fColor1G = v; }
    float GetBlue() { return m_fColor1B; }
    void SetBlue(float v) { m_fColor1B = v; }

protected:
    bool Logging() const;
    void Log(const CString& text);
    // An error event line, written whether or not the host log is switched on.
    void LogError(const CString& text);
    CGroupInfoEntry* FindOrAddGroup(int group, bool& created);
    // The values the sheet shows and hands back (selections, the two check-and-text rows).
    void FillSheetValues();
    void ApplySheetValues();

    int m_nBoxCount[8] = {};
    int m_nConvCount[4] = {};
    int m_bTwinSent = 0;
    int m_bDatabaseState = 0;
    int m_nObjectVersion = kObjectVersion;
    CGLElement* m_pRuleDevice = nullptr;
    int m_nLineStatus = 1;
    int m_nFileMethod = 0;
    int m_bSijiWaiting = 0;
    int m_bLabelWaiting = 0;
    int m_bUseDataBase = 0;
    CString m_strSijiFile;
    CString m_strLabelFile;
    CString m_strStationFile = kStationFile;
    CString m_strCraneFile = kCraneFile;
    int m_nStoredInt = 0;
    CString m_strLastTelegramData;
    CObList m_StationTable{10};  // CGroupInfoEntry, owned
    std::unique_ptr<CGLElement> m_WaitingCartons[kWaitingCartons];
    std::vector<std::unique_ptr<CZaikoTable>> m_Slots;
    int m_bNykoData = 0;
    int m_bShkoData = 0;
    CString m_strNykoDataFile = kNykoDataFile;
    CString m_strShkoDataFile = kShkoDataFile;
    std::unique_ptr<CWareHouseInfo> m_pWareHouseInfo;
    std::unique_ptr<CLabelDataTemp> m_pLabelList;
    std::unique_ptr<CShkaDataTemp> m_pInstructionList;
    std::unique_ptr<CShkoDataInfo> m_pRetrievalLists;
    std::unique_ptr<CHikiKepnInfo> m_pShortageList;
    std::unique_ptr<CStockDatabase> m_pStockDatabase;
    int m_bAllGo = 0;
    int m_bNoCraneLogged = 0;
    int m_nTotal1 = 0;
    int m_nTotal2 = 0;
    CString m_strListHeadings[2][kHeadingCount];

    // Sheet values: the three selections (0 shows the first choice) and the check-and-text rows.
    int m_nSheetFileMethod = 0, m_nSheetLineStatus = 0, m_nSheetUseDataBase = 0;
    int m_bSheetNykoData = 0, m_bSheetShkoData = 0;
    CString m_strSheetNykoDataFile, m_strSheetShkoDataFile;
    CZaikoMentePage* m_pStockPage = nullptr;  // on the open sheet, which owns it

};

// ---- Picking patterns the host registers with a depalletizing station ---------------------------

// One case entry of a pattern line: the carton's barcode and its quantity.
class CPatternCaseEntry : public CObject {
    KX_DECLARE_SERIAL(CPatternCaseEntry)
public:
    void Serialize(CArchive& ar) override;
    CString m_strBarcode;
    CString m_strQuantity;
};

// One line of a pattern: the product code (its first 13 characters name the product), the quantity,
// the running total picked and the line's case entries (owned).
class CPatternLine : public CObject {
    KX_DECLARE_SERIAL(CPatternLine)
public:
    ~CPatternLine() override;
    void Serialize(CArchive& ar) override;
    CString m_strProductCode;
    CString m_strQuantity;
    CString m_strRunningTotal;
    CObList m_Cases{10};
};

// The picking pattern of one pallet: its key (the pallet's barcode) and its lines (owned).
class CPickingPattern : public CObject {
    KX_DECLARE_SERIAL(CPickingPattern)
public:
    ~CPickingPattern() override;
    void Serialize(CArchive& ar) override;
    CString m_strKey;
    CObList m_Lines{10};
};
