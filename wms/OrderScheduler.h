#pragma once
// COrderScheduler: the short-lived record that reads a simulation master file and applies it to
// the document: the start date-time, the fixed step, the reset, the model's identifying texts and
// the progress-report targets; it loads the product masters, order files and ship schedules the
// file names and hands every order loaded to the devices named in its sections (initial stock to
// stock pallet managers, timetable entries to in-tracks and order release schedulers, option
// sections to arrival-and-shipping managers and the KVT sorter controller).
//
// The file: root "SimulationMasterInfo"; "initialize" (time, steptime, reset, user_name,
// sim_code, model_code), "report" (type, count, ratio) and "file" (type, path) elements at any
// depth, in document order, the last of repeated values winning.
#include <functional>
#include <memory>
#include <vector>

#include "fw/DateTime.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CKorvexDoc;
class COrderInfo;
class CProgressDlg;
class CXmlNode;

class COrderScheduler : public CObject {
    KX_DECLARE_SERIAL(COrderScheduler)
public:
    // Report-target indices of the document.
    enum : int { kArrivalTarget = 0, kShipmentTarget = 1, kInventoryTarget = 2 };

    COrderScheduler() { Init(); }
    // A record bound to the document it applies to.
    explicit COrderScheduler(CKorvexDoc* doc) {
        Init();
        m_pDocument = doc;
    }
    // Every field to its initial value (empty texts, zero date, flags clear but reset set).
    void Init();
    // Version, the arrival, inventory and shipment report flags, reset, step and start flags, the
    // step time, the start date-time, the three report counts and ratios (arrival, inventory,
    // shipment), model code, simulation code, user name. Reading ignores the version.
    void Serialize(CArchive& ar) override;

    // ---- Loading ----------------------------------------------------------------------------------
    // Reads the file, applies its settings and hands the orders to the devices: TRUE when all of
    // it was read. FALSE for an empty path, a file that cannot be read, or the first reader that
    // refuses (what it loaded into the data stores stays; nothing is applied).
    BOOL LoadSimulationMaster(const CString& path);
    // The open dialog of the simulation master file, then LoadSimulationMaster (FALSE, nothing
    // changed, when the dialog is cancelled).
    BOOL LoadChosenFile();

    // Readers of the document element; FALSE (after the message) ends the load.
    BOOL ReadInitialize(const CXmlNode& root);
    BOOL ReadReports(const CXmlNode& root);
    // The product master emptied, then every "master" file loaded; FALSE without one.
    BOOL ReadMasterFiles(const CXmlNode& root);
    // The order file database emptied, then every "order" file loaded ("option" files as far as
    // they load).
    BOOL ReadOrderFiles(const CXmlNode& root);
    // The ship schedule emptied, then every "ship_schedule" file loaded.
    BOOL ReadShipSchedules(const CXmlNode& root);
    // The values read into the document: start date-time, fixed step, texts, the reset (keeping
    // the data just loaded), report targets, then the initial stock of every initialize order.
    void ApplySettings();

    // ---- Handing the orders over (OrderSchedulerDispatch.cpp) ------------------------------------
    // The order's initialize sections to their stock pallet managers, under a progress window.
    void ApplyInitialStock(COrderInfo* order);
    // The progress window of an initialize order: range 0 to its order-line count, its title and
    // its file's name. The caller destroys it.
    std::unique_ptr<CProgressDlg> CreateStockProgressWindow(COrderInfo* order);
    // Each purpose list in turn (all but the option list sorted by time first).
    void DispatchArrivalOrders();
    void DispatchShipmentOrders();
    void DispatchInventoryOrders();
    void DispatchOptionOrders();
    void ApplyArrivalOrder(COrderInfo* order);
    void ApplyShipmentOrder(COrderInfo* order);
    void ApplyInventoryOrder(COrderInfo* order);
    void ApplyOptionOrder(COrderInfo* order);
    // Each section to the order release scheduler its master device names; an empty name is
    // passed over, another name that is no scheduler is reported.
    void ApplySectionsToSchedulers(const CObList& sections, COrderInfo* order);

    CKorvexDoc* GetDocument() const { return m_pDocument; }

    // ---- The record (fields in declaration order) --------------------------------------------
    CString m_strUserName;
    CString m_strSimCode;
    CString m_strModelCode;
    COleDateTime m_dtStart;
    double m_dStepTime = 0.0;
    int m_bShipmentReport = 0;
    int m_bArrivalReport = 0;
    int m_bInventoryReport = 0;
    int m_bStartTimeSet = 0;
    int m_bStepTimeSet = 0;
    int m_bReset = 1;
    int m_nVersion = 1;
    int m_nShipmentCount = 0;
    int m_nShipmentRatio = 0;
    int m_nArrivalCount = 0;
    int m_nArrivalRatio = 0;
    int m_nInventoryCount = 0;
    int m_nInventoryRatio = 0;

private:
    // The file's path made absolute against the open model's folder.
    CString FullPath(const CString& path) const;
    // Every "file" element in document order: its lower-case type and absolute path to the loader.
    // FALSE after message 588 when there is none (the store is emptied only when there is one),
    // after message 589 for a missing type or path, or when the loader refuses.
    BOOL ReadFiles(const CXmlNode& root, const std::function<void()>& emptyStore,
                   const std::function<BOOL(const CString& type, const CString& path)>& load) const;
    // Sorts the list by time and hands each order to the operation.
    void DispatchInTimeOrder(CObList& orders, void (COrderScheduler::*apply)(COrderInfo*));

    // The document the record applies to (not stored).
    CKorvexDoc* m_pDocument = nullptr;
};

// Puts the orders (COrderInfo) in ascending order of their times, in place (an exchange sort:
// orders of equal times need not keep their order).
void SortOrdersByTime(CObList& orders);
