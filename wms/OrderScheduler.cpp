/*
 * Reads a simulation master XML file into a short-lived record and the document's data stores,
 * then puts the result into effect on the document. LoadSimulationMaster drives it: the readers
 * run in a fixed order, filling the record's fields and the product, order and schedule stores,
 * and the first to refuse ends the load. After them the orders are classified, ApplySettings
 * writes the fields to the document, and the dispatch methods hand the orders to devices. The
 * start, step and report flags tell ApplySettings which values the file gave.
 */
#include "wms/OrderScheduler.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/doc/SimulationDefinition.h"
#include "core/doc/XmlHelpers.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"
#include "fw/XmlDocument.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "wms/GLInTrack.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/ProductMasterDB.h"
#include "wms/TrackInfoDB.h"

KX_IMPLEMENT_SERIAL(COrderScheduler, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

enum : UINT {
    kStrCannotReadFile = 556,
    kStrBadStartTime = 600,
    kStrUnknownReportType = 603,
};

const StringTableEntry kOrderSchedulerStrings[] = {
    {kStrCannotReadFile, nullptr, "不能读取指定的文件 %s 。\n"},
    {kStrBadStartTime, nullptr, "不能初始化时间和日期。"},
    {kStrUnknownReportType, nullptr, "report 标签中存在未知的属性。"},
};
const StringTableRegistrar kRegisterOrderSchedulerStrings(kOrderSchedulerStrings,
                                                          sizeof(kOrderSchedulerStrings) / sizeof(kOrderSchedulerStrings[0]));

// The document reads simulation definition files through a scheduler made for each load.
BOOL ReadSimulationMaster(CKorvexDoc& doc, const CString& path) {
    COrderScheduler scheduler(&doc);
    return scheduler.LoadSimulationMaster(path);
}
// The comma expression calls the setter for its effect and yields true, so the reader is
// registered during static initialization; the variable itself carries no information.
[[maybe_unused]] const bool g_readerRegistered = (SetSimulationDefinitionReader(&ReadSimulationMaster), true);

// Works on its own copy, so a test such as Lower(text) == "null" leaves the caller's text in its
// original case.
CString Lower(CString text) {
    text.MakeLower();
    return text;
}

}  // namespace

// Leaves m_pDocument alone: the constructor that takes a document sets it after this call.
void COrderScheduler::Init() {
    m_strUserName.Empty();
    m_strSimCode.Empty();
    m_strModelCode.Empty();
    m_dtStart = COleDateTime();
    m_dStepTime = 0.0;
    m_bShipmentReport = m_bArrivalReport = m_bInventoryReport = 0;
    m_bStartTimeSet = m_bStepTimeSet = 0;
    m_bReset = 1;
    m_nVersion = 1;
    m_nShipmentCount = m_nShipmentRatio = 0;
    m_nArrivalCount = m_nArrivalRatio = 0;
    m_nInventoryCount = m_nInventoryRatio = 0;
}

void COrderScheduler::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The sequence and the 32-bit widths are the stored format, so a change here must be
        // matched in the reading half below.
        ar << int32_t(m_nVersion) << int32_t(m_bArrivalReport) << int32_t(m_bInventoryReport)
           << int32_t(m_bShipmentReport) << int32_t(m_bReset) << int32_t(m_bStepTimeSet) << int32_t(m_bStartTimeSet)
           << m_dStepTime << m_dtStart << int32_t(m_nArrivalCount) << int32_t(m_nArrivalRatio)
           << int32_t(m_nInventoryCount) << int32_t(m_nInventoryRatio) << int32_t(m_nShipmentCount)
           << int32_t(m_nShipmentRatio) << m_strModelCode << m_strSimCode << m_strUserName;
        return;
    }
    int32_t version = 0, arrival = 0, inventory = 0, shipment = 0, reset = 0, stepSet = 0, startSet = 0;
    int32_t counts[6] = {};
    ar >> version >> arrival >> inventory >> shipment >> reset >> stepSet >> startSet >> m_dStepTime >> m_dtStart;
    for (int32_t& value : counts) ar >> value;
    ar >> m_strModelCode >> m_strSimCode >> m_strUserName;
    m_bArrivalReport = arrival;
    m_bInventoryReport = inventory;
    m_bShipmentReport = shipment;
    m_bReset = reset;
    m_bStepTimeSet = stepSet;
    m_bStartTimeSet = startSet;
    m_nArrivalCount = counts[0];
    m_nArrivalRatio = counts[1];
    m_nInventoryCount = counts[2];
    m_nInventoryRatio = counts[3];
    m_nShipmentCount = counts[4];
    m_nShipmentRatio = counts[5];
}

// ---- Loading ---------------------------------------------------------------------------------------

BOOL COrderScheduler::LoadSimulationMaster(const CString& path) {
    if (path.IsEmpty() || !m_pDocument) return FALSE;
    COrderFileDB* orders = m_pDocument->GetOrderFileDB();
    // The three stores are checked before anything changes, because the readers use them without
    // testing for null.
    if (!orders || !m_pDocument->GetProductMasterDB() || !m_pDocument->GetTrackInfoDB()) return FALSE;
    CXmlDocument document;
    // Parsing comes before the stores are touched, so a file that cannot be loaded leaves the
    // current orders as they were.
    if (!XmlLoadDocument(path, document)) return FALSE;
    orders->Reset();
    const CXmlNode root = document.GetDocumentElement();
    if (root && XmlNodeNameIs(root, "SimulationMasterInfo")) {
        // ReadInitialize has to come before ReadShipSchedules, which passes m_dtStart on to the
        // schedule loader. The || chain stops at the first failure, so later readers neither run
        // nor empty their stores.
        if (!ReadInitialize(root) || !ReadReports(root) || !ReadMasterFiles(root) || !ReadOrderFiles(root) ||
            !ReadShipSchedules(root))
            return FALSE;
    }
    orders->ClassifyByPurpose();
    // Has to run before the dispatch calls: with the reset on it clears the in-tracks' timetables,
    // and entries added earlier would be lost.
    ApplySettings();
    DispatchArrivalOrders();
    DispatchShipmentOrders();
    DispatchInventoryOrders();
    DispatchOptionOrders();
    return TRUE;
}

BOOL COrderScheduler::LoadChosenFile() { return LoadSimulationMaster(ChooseSimulationMasterFile()); }

BOOL COrderScheduler::ReadInitialize(const CXmlNode& root) {
    for (const CXmlNode& element : root.GetElementsByTagName("initialize")) {
        CString text;
        if (XmlGetAttributeText(element, "time", text)) {
            // An empty time, or "null" in upper or lower case, stands for the document's present
            // start. It is turned into text so that both sources pass through the same parse and
            // validity check.
            if (text.IsEmpty() || Lower(text) == "null") text = m_pDocument->GetStartDateTime().Format("%m/%d/%Y %H:%M:%S");
            COleDateTime start;
            if (!start.ParseDateTime(text.c_str()) || start.GetStatus() != COleDateTime::valid) {
                UiMessageBox(kStrBadStartTime);
                return FALSE;
            }
            m_dtStart = start;
            m_bStartTimeSet = 1;
        }
        if (XmlGetAttributeText(element, "steptime", text)) {
            // atof gives 0.0 for text that does not begin with a number, so "abc" is accepted as a
            // step of 0.
            double step = std::atof(text.c_str());
            // Only a decimal number counts ("nan" is none).
            if (std::isnan(step)) step = 0.0;
            // Negative steps become 0.1 and steps above 10 become 10, while 0 passes unchanged:
            // "-3" gives 0.1, "25" gives 10 and "0.5" stays 0.5.
            if (step < 0.0) step = 0.1;
            else if (step > 10.0) step = 10.0;
            m_dStepTime = step;
            m_bStepTimeSet = 1;
        }
        // Just "none" clears the flag, and nothing here sets it again, so a later initialize
        // element with another value does not bring the reset back.
        if (XmlGetAttributeText(element, "reset", text) && Lower(text) == "none") m_bReset = 0;
        XmlGetAttributeText(element, "user_name", m_strUserName);
        XmlGetAttributeText(element, "sim_code", m_strSimCode);
        XmlGetAttributeText(element, "model_code", m_strModelCode);
    }
    return TRUE;
}

BOOL COrderScheduler::ReadReports(const CXmlNode& root) {
    for (const CXmlNode& element : root.GetElementsByTagName("report")) {
        CString type, count, ratio;
        // All three attributes are required; the first one missing is reported and ends the load,
        // though reports read before it have already set their fields.
        if (!XmlGetAttributeText(element, "type", type)) return XmlReportMissingAttribute("type");
        if (!XmlGetAttributeText(element, "count", count)) return XmlReportMissingAttribute("count");
        if (!XmlGetAttributeText(element, "ratio", ratio)) return XmlReportMissingAttribute("ratio");
        const int target = std::atoi(count.c_str());
        const int step = std::atoi(ratio.c_str());
        type.MakeLower();
        if (type == "shipment") {
            m_bShipmentReport = 1;
            m_nShipmentCount = target;
            m_nShipmentRatio = step;
        } else if (type == "arrival") {
            m_bArrivalReport = 1;
            m_nArrivalCount = target;
            m_nArrivalRatio = step;
        } else if (type == "inventory") {
            m_bInventoryReport = 1;
            m_nInventoryCount = target;
            m_nInventoryRatio = step;
        } else {
            UiMessageBox(kStrUnknownReportType);
            return FALSE;
        }
    }
    return TRUE;
}

CString COrderScheduler::FullPath(const CString& path) const {
    if (fw::IsAbsolutePath(path)) return MakeFullPath(fw::ResolvePath(path));
    // A relative path names a file of the open model's folder (the data folder before it is saved).
    return MakeFullPath(fw::ResolvePath(fw::JoinPath(ModelFolder(m_pDocument), path)));
}

// Walks the file elements for one kind of store. Three readers share it, each going through the
// full list again, so the loader is also handed types that are not its own and must return TRUE
// for them, or the walk stops.
BOOL COrderScheduler::ReadFiles(const CXmlNode& root, const std::function<void()>& emptyStore,
                                 const std::function<BOOL(const CString& type, const CString& path)>& load) const {
    const std::vector<CXmlNode> files = root.GetElementsByTagName("file");
    if (files.empty()) return XmlReportMissingElement("file");
    emptyStore();
    for (const CXmlNode& file : files) {
        CString type, path;
        if (!XmlGetAttributeText(file, "type", type)) return XmlReportMissingAttribute("type");
        if (!XmlGetAttributeText(file, "path", path)) return XmlReportMissingAttribute("path");
        type.MakeLower();
        if (!load(type, FullPath(path))) return FALSE;
    }
    return TRUE;
}

namespace {
BOOL ReportUnreadFile(const CString& path) {
    UiMessageBox(FormatString(LoadUiString(kStrCannotReadFile).c_str(), path.c_str()).c_str());
    return FALSE;
}
}  // namespace

BOOL COrderScheduler::ReadMasterFiles(const CXmlNode& root) {
    CProductMasterDB* products = m_pDocument->GetProductMasterDB();
    BOOL loaded = FALSE;
    const BOOL read = ReadFiles(root, [products] { products->Reset(); },
                                [products, &loaded](const CString& type, const CString& path) {
                                    if (type != "master") return TRUE;
                                    // The assignment both records and returns the result: a failed
                                    // load ends the walk, and without a "master" file loaded stays
                                    // FALSE and the method refuses with no message of its own.
                                    return loaded = products->LoadFile(path);
                                });
    return read && loaded;
}

BOOL COrderScheduler::ReadOrderFiles(const CXmlNode& root) {
    COrderFileDB* orders = m_pDocument->GetOrderFileDB();
    return ReadFiles(root, [orders] { orders->Reset(); }, [orders](const CString& type, const CString& path) {
        // The result for an option file is dropped, so one that fails does not end the load; an
        // order file that fails is reported and does. Types are already lower case here, so
        // "Order" in the file matches.
        if (type == "option") orders->LoadOrderFile(path);
        else if (type == "order" && !orders->LoadOrderFile(path)) return ReportUnreadFile(path);
        return TRUE;
    });
}

BOOL COrderScheduler::ReadShipSchedules(const CXmlNode& root) {
    CTrackInfoDB* schedule = m_pDocument->GetTrackInfoDB();
    const auto empty = [this, schedule] {
        schedule->SetDocument(m_pDocument);
        schedule->Clear();
    };
    return ReadFiles(root, empty, [this, schedule](const CString& type, const CString& path) {
        // m_dtStart is the time ReadInitialize parsed, or the empty date from Init when the file
        // gave none.
        if (type == "ship_schedule" && !schedule->LoadFile(path, m_dtStart)) return ReportUnreadFile(path);
        return TRUE;
    });
}

void COrderScheduler::ApplySettings() {
    CKorvexDoc* doc = m_pDocument;
    if (m_bStartTimeSet) doc->SetStartDateTime(m_dtStart);
    if (m_bStepTimeSet) {
        doc->SetFixedStep(m_dStepTime);
        doc->OnFixedInterval();
    }
    // An empty text counts as not given, so the file cannot blank the document's name, identifier
    // or code.
    if (!m_strUserName.IsEmpty()) doc->SetModelName(m_strUserName);
    if (!m_strSimCode.IsEmpty()) doc->SetModelIdentifier(m_strSimCode);
    if (!m_strModelCode.IsEmpty()) doc->SetModelCode(m_strModelCode);
    if (m_bReset) {
        // The reset keeps the product master, the orders and the ship schedule just loaded.
        const BOOL keep = doc->IsKeepData();
        // Forced on for the reset alone; the document's own setting, saved in keep, returns right
        // after.
        doc->SetKeepData(TRUE);
        doc->OnReset();
        doc->SetKeepData(keep);
        // The load builds the timetables anew: the rows a reset keeps are dropped.
        for (CObject* o : doc->GetModelList())
            if (auto* track = DynamicDownCast<CGLInTrack>(o)) {
                track->ClearArrivalScheduleMap();
                track->ClearPending();
            }
    }
    if (m_bArrivalReport) doc->SetProgressTarget(kArrivalTarget, m_nArrivalCount, m_nArrivalRatio);
    if (m_bShipmentReport) doc->SetProgressTarget(kShipmentTarget, m_nShipmentCount, m_nShipmentRatio);
    if (m_bInventoryReport) doc->SetProgressTarget(kInventoryTarget, m_nInventoryCount, m_nInventoryRatio);
    // The stock and the report targets above come after the reset, so OnReset does not act on what
    // is set here.
    for (CObject* o : doc->GetOrderFileDB()->GetInitializeList())
        if (auto* order = DynamicDownCast<COrderInfo>(o)) ApplyInitialStock(order);
}
