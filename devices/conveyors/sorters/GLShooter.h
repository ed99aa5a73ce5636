#pragma once
// CGLShooter: the controller in front of a chute sorter line. Every load handed to it gets, from
// its order's sorter tables, a branch code (by which the numbered chute stations divert it) and a
// sort code, and passes on at once to the next device; the last outstanding load of a chute group
// is marked. It also keeps the chute table (39 chutes of 15 sort-code slots each) that a warehouse
// host fills, and numbers the chute stations linked on "ControlConnect1".
//
// The host's telegrams assign sort codes to chutes, start and end batches and close chutes; at a
// batch end the controller writes a report, an FTP command script for it and may start a batch
// file of the model's folder (only when the user's settings allow it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GLElement.h"
#include "devices/conveyors/sorters/HomeNoInfo.h"
#include "devices/conveyors/sorters/HostTelegram.h"
#include "fw/DateTime.h"
#include "fw/StringMap.h"

class CGLShooter : public CGLElement {
    KX_DECLARE_SERIAL(CGLShooter)
public:
    static constexpr int kRecordVersion = 6;
    static constexpr int kChuteCount = 39;
    static constexpr const char* kDefaultsSection = "Shooter Controller";

    CGLShooter();
    ~CGLShooter() override;
    CGLShooter(const CGLShooter&) = delete;
    CGLShooter& operator=(const CGLShooter&) = delete;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    // The XML parameter file's groups: the common ones without speed, barcode, colours 2 and 3
    // and form.
    void BuildGroupedParameterList(CPtrList* list) override;
    // Placed by the place-element mode: the caption flag is set (nothing else reads it).
    void AfterCreate() override { m_nCaptionFlag = 1; }
    int GetCaptionFlag() const { return m_nCaptionFlag; }
    int Init() override;
    // Clears the order tables and builds the chute table again; the batch is kept.
    BOOL Reset() override;
    // Branch and sort code from the order's tables, then offered to the next device.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    int EditProperties() override;
    int ApplyProperties() override { return 1; }
    // Pop-up 169: connections, the chute-station commands, properties, rotations, reset, delete.
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Reads the sorter and product tables of the order of that name; -1.
    int ReadDataFile(CString orderName) override;
    bool IsSteppable() override { return false; }
    // Size and colour 1 as the per-type defaults of the settings file.
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- Controller operations -----------------------------------------------------------------
    virtual void SetDestinationName(CString text) { SetDestination(text); }
    virtual void SetSiwakeCodeMode(int mode) { m_nSiwakeCodeMode = mode; }
    virtual int GetSiwakeCodeMode() { return m_nSiwakeCodeMode; }
    // While a batch runs: the chute holding the code ("" when it is inactive); "99" otherwise.
    virtual CString GetActiveChuteNo(const CString& code);
    // The first reserve chute holding the code; "00" for an empty code or none.
    virtual CString GetReserveChuteNo(const CString& code);
    // While a batch runs: the first chute holding the code, active or not; "99" otherwise.
    virtual CString GetChuteNo(const CString& code);

    // The chute stations linked on "ControlConnect1", in link order: decision points divert by
    // branch code from the station number the counter gives (a three-way one takes two numbers).
    void NumberChuteStations();
    // Removes the "ControlConnect1" links on both sides.
    void DisconnectChuteStations();

    // ---- Host telegrams -------------------------------------------------------------------------
    // A socket device hands the controller a host telegram: the long form is the request entry,
    // the short form the second entry.
    int ReceiveTerminalRequest(CString sender, CString receiver, CString employee, CString area, CString kind,
                               CString status, CString subKind, CString code, int dataLength, int recordCount,
                               CString data) override;
    int ReceiveTerminalReply(CString sender, CString receiver, CString employee, CString area, CString code,
                             int dataLength, CString data) override;
    // The request entry ("DCASSORT", "DCALLGO ", "DCALLEND"); 1 when acted on.
    int ReceiveHostRequest(const HostTelegram& telegram);
    // The second entry ("SYTWARI1", "BATKAISI", "SYTKANRY", "BATOWARI"); 1 when acted on.
    int ReceiveHostData(const HostTelegram& telegram);
    // Hands a telegram to the first device linked as "SocketDeviceConnect"; 0 without one.
    int SendHostTelegram(const HostTelegram& telegram);

    // ---- Order tables --------------------------------------------------------------------------
    void AddSortEntry(const CString& id, const CString& barcode, const CString& destination, const CString& option);
    void AddChuteMember(const CString& id, const CString& destination, const CString& option, const CString& barcode);
    void AddProductQuantity(const CString& id, const CString& barcode, const CString& product, int quantity);
    // Destination and option of the barcode ("9999" both when none); an empty id searches every
    // order in map order.
    void FindSortEntry(const CString& id, const CString& barcode, CString& destination, CString& option);
    // Counts the load's products; true when this completed the barcode's products.
    bool CountLoadProducts(const CString& id, const CString& barcode, CGLElement* load);
    // True when the barcode was the last outstanding one of its chute and option.
    bool RemoveChuteMember(const CString& id, const CString& destination, const CString& option, const CString& barcode);
    // n - 1 "0" and a "1" for chutes 1 to 29, else "0".
    static CString MakeBranchCode(const CString& destination);

    CListT<CHomeNoInfo*>& GetChuteTable() { return m_listChutes; }
    CListT<CHomeNoInfo*>& GetReserveChutes() { return m_listReserveChutes; }
    CHomeNoInfo* FindChute(const CString& homeNo);
    int IsBatchActive() const { return m_bBatchActive; }
    void SetBatchActive(int on) { m_bBatchActive = on; }
    CString GetBatchNo() const { return m_strBatchNo; }
    void SetBatchNo(const CString& batch) { m_strBatchNo = batch; }
    CString GetBatchFile() const { return m_strBatchFile; }
    CString GetHostAddress() const { return m_strHostAddress; }

private:
    struct ProductCount {
        unsigned required = 0, counted = 0;
    };
    // The three tables of one order.
    struct OrderTables {
        std::map<std::string, std::pair<CString, CString>> sortEntries;                      // barcode
        std::map<std::string, std::map<std::string, ProductCount>> productCounts;            // barcode, product
        std::map<std::string, std::map<std::string, std::vector<CString>>> chuteMembers;     // destination, option
    };
    OrderTables& TablesOf(const CString& id);
    OrderTables* FindTables(const CString& id);
    void ClearOrderTables();
    void BuildChuteTable();
    static void DeleteChutes(CListT<CHomeNoInfo*>& list);
    // The received data, no longer than the data the telegram carries.
    static CString ReceivedData(const HostTelegram& telegram);
    int LoadChuteAssignment(const HostTelegram& telegram);
    // The report file, its FTP command script, the batch file and the "DCALLEND" reply.
    void UploadBatchReport();
    CString ModelFolder();
    // The chute of that number searched from the position on; the position after it.
    CHomeNoInfo* FindChuteFrom(POSITION& pos, const CString& homeNo);
    void LogHostEvent(const CString& text);
    void CheckReceiver(const HostTelegram& telegram);

    int m_nVersion = kRecordVersion;
    int m_bBatchActive = 0;
    COleDateTime m_tBatchStart;
    CString m_strArea;
    CString m_strBatchNo;
    CString m_strEmployee;
    int m_nCaptionFlag = 0;
    int m_nSiwakeCodeMode = 0;
    CListT<CHomeNoInfo*> m_listReserveChutes;
    CString m_strBatchFile = "SHOOTER.BAT";
    CString m_strHostAddress = "127.0.0.1";
    CObList m_listSpare;
    CListT<CHomeNoInfo*> m_listChutes;
    // Order ID to its tables, in the framework's map order (owned).
    CMapStringT<OrderTables*> m_mapOrders;
};
