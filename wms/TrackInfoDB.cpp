/*
 * Keeps the truck departures of a ship schedule in one list ordered by ship time and follows them
 * from loading to booking. LoadFile parses the XML into entries and wakes the shipping managers;
 * AssignBerths then gives due entries a free berth and passes their order identifiers to the job
 * managers; BookLoad books a load's products against the slip of its route and can hand back the
 * berth. Due times are measured against the document's simulation time, so without a document
 * nothing is due or assigned.
 */
#include "wms/TrackInfoDB.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/XmlHelpers.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "fw/XmlDocument.h"
#include "logic/jobs/GLJobManager.h"
#include "wms/Denpyou.h"
#include "wms/GLShippingMgr.h"
#include "wms/TrackScheduleData.h"

KX_IMPLEMENT_SERIAL(CTrackInfoDB, CDocumentData, VERSIONABLE_SCHEMA | 1)

namespace {

const char* const kCannotReadText = "不能读取到车信息文件。";
const char* const kCannotParseText = "不能解析到车信息文件格式。";
const char* const kNoShipDataText = "不包含卡车出库信息文件。";

// The text of the last element of the tag below the node; false when there is none.
bool LastText(const CXmlNode& node, const char* tag, CString& out) {
    const std::vector<CXmlNode> found = node.GetElementsByTagName(tag);
    if (found.empty()) return false;
    out = found.back().GetText();
    return true;
}

// Every "ShipTime" below the node must read; the last one gives the time. Otherwise the default.
COleDateTime ReadShipTime(const CXmlNode& shipData, const COleDateTime& defaultTime) {
    const std::vector<CXmlNode> times = shipData.GetElementsByTagName("ShipTime");
    if (times.empty()) return defaultTime;
    COleDateTime time;
    for (const CXmlNode& node : times) {
        COleDateTime parsed;
        if (!parsed.ParseDateTime(node.GetText().c_str()) || parsed.GetStatus() != COleDateTime::valid)
            return defaultTime;
        time = parsed;
    }
    return time;
}

// The product lines of every "ShipmentInfo" below the node go to the entry's one slip.
bool ReadSlips(const CXmlNode& shipData, CTrackScheduleData& entry, CKorvexDoc* doc) {
    for (const CXmlNode& shipment : shipData.GetElementsByTagName("ShipmentInfo")) {
        const std::vector<CXmlNode> products = shipment.GetElementsByTagName("ProductData");
        if (products.empty()) return XmlReportMissingElement("ProductData");
        for (const CXmlNode& product : products) {
            CString id, quantityText;
            if (!XmlGetAttributeText(product, "ProductID", id)) return XmlReportMissingAttribute("ProductID");
            // Text that does not start with a number reads as 0, so it is reported just like an
            // absent or negative quantity.
            const int quantity = XmlGetAttributeText(product, "Quantity", quantityText) ? std::atoi(quantityText.c_str()) : 0;
            if (quantity < 1) return XmlReportMissingAttribute("Quantity");
            CDenpyou* slip = entry.GetOrCreateSlip();
            slip->SetDocument(doc);
            slip->AddItem(id, quantity);
        }
    }
    return true;
}

}  // namespace

void CTrackInfoDB::SetDocument(CKorvexDoc* doc) {
    // Slips take the document while they are parsed, so those read under an earlier document have
    // to be switched here too.
    m_pDocument = doc;
    for (CObject* o : m_listEntries)
        if (CDenpyou* slip = static_cast<CTrackScheduleData*>(o)->GetSlip()) slip->SetDocument(doc);
}

// The list owns its entries; each one leaves the list before it is deleted.
void CTrackInfoDB::Clear() {
    while (!m_listEntries.IsEmpty()) delete m_listEntries.RemoveHead();
}

// ---- Reading a ship-schedule file ----------------------------------------------------------------

BOOL CTrackInfoDB::LoadFile(const CString& path, const COleDateTime& defaultShipTime) {
    CXmlDocument document;
    if (!XmlLoadDocument(path, document)) {
        UiMessageBox(kCannotReadText);
        return FALSE;
    }
    // New entries join those already listed; nothing is cleared first.
    const bool parsed = ParseShipSchedule(document.GetDocumentElement(), defaultShipTime);
    // Entries read before a failure stay as well.
    WakeShippingManagers();
    if (!parsed) {
        UiMessageBox(kCannotParseText);
        UiMessageBox(kCannotReadText);
        return FALSE;
    }
    return TRUE;
}

void CTrackInfoDB::WakeShippingManagers() {
    if (!m_pDocument) return;
    for (CObject* o : m_pDocument->GetModelList())
        if (auto* manager = DynamicDownCast<CGLShippingMgr>(o)) manager->WakeUp();
}

bool CTrackInfoDB::ParseShipSchedule(const CXmlNode& root, const COleDateTime& defaultShipTime) {
    if (!root || !XmlNodeNameIs(root, "ShipSchedule")) return false;
    const std::vector<CXmlNode> shipData = root.GetElementsByTagName("ShipData");
    if (shipData.empty()) {
        UiMessageBox(kNoShipDataText);
        return false;
    }
    for (const CXmlNode& node : shipData) {
        CString id, route, berth;
        if (!XmlGetAttributeText(node, "ID", id)) return XmlReportMissingAttribute("ID");
        const COleDateTime shipTime = ReadShipTime(node, defaultShipTime);
        if (!LastText(node, "Route", route)) return XmlReportMissingElement("Route");
        // The result is not tested because a berth is optional: left empty, it lets AssignBerths
        // choose one.
        LastText(node, "Berth", berth);
        // The unique_ptr owns the entry until release hands it to the list, so a return on a bad
        // slip discards this entry while those inserted before it remain.
        auto entry = std::make_unique<CTrackScheduleData>();
        for (const CXmlNode& order : node.GetElementsByTagName("OrderFileInfoID"))
            entry->m_listOrderFileIds.AddTail(order.GetText());
        entry->m_strRoute = route;
        if (!ReadSlips(node, *entry, m_pDocument)) return false;
        entry->m_strId = id;
        entry->m_strBerth = berth;
        // InsertByShipTime sorts by this time, so it must be set before the call.
        entry->m_dtShipTime = shipTime;
        InsertByShipTime(entry.release());
    }
    return true;
}

void CTrackInfoDB::InsertByShipTime(CTrackScheduleData* entry) {
    // Walking from the tail puts an entry behind those of equal time and so keeps the file's
    // order. With 8:00, 9:00 and 9:00 listed, a new 9:00 goes last and a new 8:30 goes right after
    // 8:00.
    for (POSITION pos = m_listEntries.GetTailPosition(); pos;) {
        const POSITION here = pos;
        auto* other = static_cast<CTrackScheduleData*>(m_listEntries.GetPrev(pos));
        if (other->m_dtShipTime <= entry->m_dtShipTime) {
            m_listEntries.InsertAfter(here, entry);
            return;
        }
    }
    m_listEntries.AddHead(entry);
}

// ---- The run -------------------------------------------------------------------------------------

BOOL CTrackInfoDB::HasDueSchedule() {
    if (!m_pDocument) return FALSE;
    const COleDateTime now = m_pDocument->GetSimulationTime();
    // A due entry that waits for a busy berth is still undispatched and keeps this answer TRUE.
    for (CObject* o : m_listEntries) {
        auto* entry = static_cast<CTrackScheduleData*>(o);
        if (!entry->IsDispatched() && entry->m_dtShipTime <= now) return TRUE;
    }
    return FALSE;
}

// Unlike HasDueSchedule this ignores the ship time, so departures still to come count as well.
bool CTrackInfoDB::HasPendingEntry() const {
    for (CObject* o : m_listEntries)
        if (!static_cast<CTrackScheduleData*>(o)->IsDispatched()) return true;
    return false;
}

void CTrackInfoDB::AssignBerths(const CStringList& freeBerths) {
    if (!m_pDocument) return;
    // Working on a copy lets each listed berth be given out once per call and leaves the caller's
    // list unchanged.
    CStringList free;
    for (const CString& name : freeBerths) free.AddTail(name);
    const COleDateTime now = m_pDocument->GetSimulationTime();
    for (POSITION pos = m_listEntries.GetHeadPosition(); pos && !free.IsEmpty();) {
        auto* entry = static_cast<CTrackScheduleData*>(m_listEntries.GetNext(pos));
        if (entry->IsDispatched() || entry->m_dtShipTime > now) continue;
        // With B1 and B2 free, a first due entry without a berth takes B1; a second one that names
        // B1 then waits, and a third without a berth takes B2.
        if (entry->m_strBerth.IsEmpty()) {
            entry->m_strBerth = free.RemoveHead();
        } else {
            POSITION named = free.Find(entry->m_strBerth);
            if (!named) continue;  // its berth is busy: the entry waits
            free.RemoveAt(named);
        }
        // The flag keeps later calls from assigning the entry again. It is set whether or not the
        // name leads to a CGLKarioki, but the route is displayed and the job managers are told
        // only when it does.
        entry->m_nFlags |= CTrackScheduleData::kDispatched;
        if (auto* area = DynamicDownCast<CGLKarioki>(m_pDocument->FindElementByName(entry->m_strBerth))) {
            area->SetDisplayText(entry->m_strRoute);
            NotifyJobManagers(entry);
        }
    }
}

void CTrackInfoDB::NotifyJobManagers(CTrackScheduleData* entry) {
    if (!m_pDocument || !entry) return;
    for (CObject* o : m_pDocument->GetModelList()) {
        auto* manager = DynamicDownCast<CGLJobManager>(o);
        if (!manager) continue;
        for (const CString& id : entry->m_listOrderFileIds) manager->AddOrderId(2, id);
    }
}

BOOL CTrackInfoDB::BookLoad(CGLElement* load, CString& berth) {
    berth.Empty();
    if (!load) return FALSE;
    CStringList routes;
    load->SetLoadRoute(&routes);
    // A load without a route cannot be matched to an entry and is not booked; of several routes
    // only the first is used.
    if (routes.IsEmpty()) return FALSE;
    const CString route = routes.GetHead();
    CMapStringToPtr products, names;
    load->ForEachChildList(&products, &names, 1);
    BOOL completed = FALSE;
    CString key;
    void* unused = nullptr;
    for (POSITION pos = products.GetStartPosition(); pos;) {
        products.GetNextAssoc(pos, key, unused);
        completed = BookForRoute(route, key, load->SumChildProducts(key, CString()), berth);
    }
    return completed;
}

BOOL CTrackInfoDB::BookForRoute(const CString& route, const CString& product, int quantity, CString& berth) {
    berth.Empty();
    CTrackScheduleData* entry = FindByRoute(route);
    CDenpyou* slip = entry ? entry->GetSlip() : nullptr;
    if (!slip) return FALSE;
    // Only the booking that completes the slip frees its berth: a later booking over the plan
    // must not free the berth again once another truck has taken it.
    const BOOL wasComplete = slip->GetItemCount() > 0 && slip->IsComplete(1);
    BOOL itemComplete = FALSE;
    // Book is called before wasComplete is tested, so a booking on an already complete slip still
    // reaches the slip; swapping the two operands would skip it.
    if (!slip->Book(product, quantity, itemComplete) || wasComplete) return FALSE;
    berth = entry->m_strBerth;
    return TRUE;
}

// Answers the first entry in list order, dispatched or not, so when a route occurs twice both
// bookings and berth queries go to the earlier one.
CTrackScheduleData* CTrackInfoDB::FindByRoute(const CString& route) {
    for (CObject* o : m_listEntries) {
        auto* entry = static_cast<CTrackScheduleData*>(o);
        if (entry->m_strRoute == route) return entry;
    }
    return nullptr;
}

CString CTrackInfoDB::GetBerthForRoute(const CString& route) {
    // The berth is empty for an unknown route and for an entry still waiting for one; a berth
    // named in the schedule is answered even before dispatch.
    CTrackScheduleData* entry = FindByRoute(route);
    return entry ? entry->m_strBerth : CString();
}

// ---- Record --------------------------------------------------------------------------------------

void CTrackInfoDB::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1);
    } else {
        int32_t version;
        // The version is read only to move the archive past it; without this the list would be
        // read from the wrong position.
        ar >> version;
    }
    SerializeOwnedObList(ar, m_listEntries, RUNTIME_CLASS(CTrackScheduleData));
}

// The static_cast checks nothing at run time: it relies on m_pTrackInfoDB holding a CTrackInfoDB
// or null.
CTrackInfoDB* CKorvexDoc::GetTrackInfoDB() const { return static_cast<CTrackInfoDB*>(m_pTrackInfoDB); }
