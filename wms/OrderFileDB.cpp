/*
 * Keeps the order files of a model: an XML file is parsed into an order info, filed under its
 * path, and its quantities are summed into summaries filed under its order ID. The two maps own
 * what they hold, while the purpose lists point to the same order infos, so whatever deletes an
 * info has to take the lists into account. ClassifyByPurpose fills those lists from the map once
 * the files are loaded. Look-ups by path try the map's key first, and those by ID walk the map.
 * Serialize stores maps and lists together, and loading starts from an emptied database.
 */
#include "wms/OrderFileDB.h"

#include "core/doc/KorvexDoc.h"

#include <exception>
#include <memory>
#include <unordered_set>

#include "core/TextHelpers.h"
#include "core/doc/ModelFolder.h"
#include "core/doc/XmlHelpers.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ObListObject.h"
#include "fw/StringMapObject.h"
#include "fw/XmlDocument.h"
#include "fw/ui/UiHost.h"
#include "wms/OrderData.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"
#include "wms/OwnedRecords.h"
#include "worker/script/ParametersOfILM.h"

KX_IMPLEMENT_SERIAL(COrderFileDB, CDocumentData, VERSIONABLE_SCHEMA | 1)

namespace {
const char* const kWrongRootText = "路径标签与想定的标签名不同。";       // string 594
const char* const kBadFormatText = "不能解析格式。";                     // string 593
const char* const kRepeatedIdText = "OrderFileInfo 的 ID(%s) 重复。";    // string 620
const char* const kBadTimeText = "可以%s格式设定时间。 ";                // string 595
const char* const kUnknownPurposeText = "当前没有执行目的区分[%s]。";    // string 596

CString WithForwardSlashes(CString path) {
    path.Replace('\\', '/');
    return path;
}
} // namespace

void COrderFileDB::Clear() {
    // One set serves the maps and the lists, because an object can be reached through several of
    // them and must be deleted only once.
    std::unordered_set<const CObject*> deleted;
    DeleteStoreMap(m_mapOrderInfos, deleted);
    CString key;
    CObject* summaries = nullptr;
    for (POSITION p = m_mapSummaries.GetStartPosition(); p;) {
        m_mapSummaries.GetNextAssoc(p, key, summaries);
        DeleteQuantitySummaries(summaries, deleted);
    }
    m_mapSummaries.RemoveAll();
    // The purpose lists refer to the order infos of the map; a list entry the map did not hold (a
    // damaged file) is the list's alone.
    for (CObList* list : {&m_listInitialize, &m_listArrival, &m_listShipment, &m_listInventory, &m_listOption}) {
        // An entry may already have been deleted with the map, so only its pointer value is
        // compared and nothing is read through it.
        for (CObject* o : *list)
            if (o && deleted.insert(o).second) delete o;
        list->RemoveAll();
    }
}

// ---- Loading order files ---------------------------------------------------------------------

BOOL COrderFileDB::LoadOrderFile(const CString& path) {
    CXmlDocument document;
    // A name without a folder is the model's; the orders stay filed under the name as given.
    if (!XmlLoadDocument(ModelFilePath(m_pDocument, path), document)) return FALSE;
    const CXmlNode root = document.GetDocumentElement();
    // The root name is checked before any parsing, so an XML file of another kind is refused with
    // a message of its own.
    if (!XmlNodeNameIs(root, "KWTZ-VemoMivra-OrderFile") && !XmlNodeNameIs(root, "VemoMivra-DataFile")) {
        UiMessageBox(kWrongRootText);
        return FALSE;
    }
    BOOL read = FALSE;
    try {
        read = ReadOrderFile(path, root);
    } catch (const std::exception& error) {
        // What the XML layer could not do is told; the file is refused like a malformed one.
        UiMessageBox(error.what());
        read = FALSE;
    }
    // This general message comes on top of the specific one: an unreadable Time, for instance, is
    // reported first by ParseOrderInfo and then again here as a format failure.
    if (!read) UiMessageBox(kBadFormatText);
    return read;
}

BOOL COrderFileDB::ReadOrderFile(const CString& path, const CXmlNode& root) {
    // The new file is parsed completely before the map is touched, so a failed parse leaves the
    // info held under this path in place. The unique_ptr owns the new info until it is handed to
    // StoreOrderInfo.
    std::unique_ptr<COrderInfo> info(ParseOrderInfo(root));
    if (!info) return FALSE;
    CObject* held = nullptr;
    // An info can stand in a purpose list more than once, so the loop below removes it until Find
    // returns nothing.
    if (m_mapOrderInfos.Lookup(path, held)) {
        // The purpose lists must not keep the order info that goes.
        for (CObList* list : {&m_listInitialize, &m_listArrival, &m_listShipment, &m_listInventory, &m_listOption})
            while (POSITION p = list->Find(held)) list->RemoveAt(p);
        m_mapOrderInfos.RemoveKey(path);
        delete held;
    }
    StoreOrderInfo(path, info.release());
    return TRUE;
}

// Returns a new info that the caller owns, or null when the file is refused. Within OrderFileInfo,
// ID and Purpose are required, Time falls back to midnight, and SubOrderID and ProcessCode may be
// absent.
COrderInfo* COrderFileDB::ParseOrderInfo(const CXmlNode& root) {
    // The format version is looked for and reported when missing; it does not stop the load.
    const std::vector<CXmlNode> general = root.GetElementsByTagName("GeneralInfo");
    if (general.empty()) {
        XmlReportMissingElement("GeneralInfo");
    } else {
        CString version;
        bool found = false;
        // Stops at the first GeneralInfo that has a Version, so the missing attribute is reported
        // once and only when none of them has it.
        for (const CXmlNode& element : general)
            if ((found = XmlGetAttributeText(element, "Version", version))) break;
        if (!found) XmlReportMissingAttribute("Version");
    }

    CString id, timeText, purpose, subOrderId, processCode;
    const std::vector<CXmlNode> infos = root.GetElementsByTagName("OrderFileInfo");
    if (infos.empty()) {
        XmlReportMissingElement("OrderFileInfo");
    } else {
        // Only the first OrderFileInfo counts; further ones are ignored.
        const CXmlNode& element = infos.front();
        if (!XmlGetAttributeText(element, "ID", id)) return XmlReportMissingAttribute("ID"), nullptr;
        if (!XmlGetAttributeText(element, "Time", timeText)) timeText = "00:00:00";
        if (!XmlGetAttributeText(element, "Purpose", purpose)) return XmlReportMissingAttribute("Purpose"), nullptr;
        XmlGetAttributeText(element, "SubOrderID", subOrderId);
        XmlGetAttributeText(element, "ProcessCode", processCode);
    }
    // The ID must be new to the database because the summaries are filed by it: a second info with
    // the same ID would displace the summaries of the first.
    if (FindOrderInfoByID(id)) {
        ShowErrorWithReason(nullptr, kRepeatedIdText, id.c_str());
        return nullptr;
    }
    COleDateTime time;
    if (!time.ParseDateTime(timeText.c_str()) || time.GetStatus() != COleDateTime::valid) {
        UiMessageBox(FormatString(kBadTimeText, timeText.c_str()));
        return nullptr;
    }
    // The unique_ptr frees the half-read info when ReadSections fails, whether it returns false or
    // throws.
    auto info = std::make_unique<COrderInfo>(id, time, purpose, subOrderId, processCode);
    if (!info->ReadSections(root)) return nullptr;
    return info.release();
}

// Takes over the info. No other info may be held under the path, because SetAt replaces the
// pointer without deleting the old object; ReadOrderFile removes the old one first and
// AddOrderInfo refuses a held path.
void COrderFileDB::StoreOrderInfo(const CString& path, COrderInfo* info) {
    info->SetFilePath(path);
    m_mapOrderInfos.SetAt(path, info);
    std::unordered_set<const CObject*> deleted;
    CObject* old = nullptr;
    // Summaries already filed under this ID are deleted before SetAt overwrites the only pointer
    // to them.
    if (m_mapSummaries.Lookup(info->GetID(), old)) DeleteQuantitySummaries(old, deleted);
    m_mapSummaries.SetAt(info->GetID(), BuildQuantitySummaries(*info));
}

BOOL COrderFileDB::AddOrderInfo(const CString& path, COrderInfo* info) {
    // Each test comes before StoreOrderInfo, so a refusal changes nothing. The null test stands
    // first because the last one calls GetID on the info.
    if (!info || path.IsEmpty() || m_mapOrderInfos.Contains(path) || FindOrderInfoByID(info->GetID())) return FALSE;
    StoreOrderInfo(path, info);
    return TRUE;
}

// Appends without emptying the lists, so calling it again lists the same infos a second time.
void COrderFileDB::ClassifyByPurpose() {
    CString path;
    CObject* o = nullptr;
    for (POSITION p = m_mapOrderInfos.GetStartPosition(); p;) {
        m_mapOrderInfos.GetNextAssoc(p, path, o);
        auto* info = DynamicDownCast<COrderInfo>(o);
        if (!info) continue;
        // Only this copy is lowered: "Arrival" and "ARRIVAL" both match, the info keeps its own
        // spelling, and the message for an unknown purpose shows the lowered text.
        CString purpose = info->GetPurpose();
        purpose.MakeLower();
        if (purpose == "initialize") m_listInitialize.AddTail(info);
        else if (purpose == "arrival") m_listArrival.AddTail(info);
        else if (purpose == "shipment") m_listShipment.AddTail(info);
        else if (purpose == "inventory") m_listInventory.AddTail(info);
        else if (purpose == "option") m_listOption.AddTail(info);
        else UiMessageBox(FormatString(kUnknownPurposeText, purpose.c_str()));
    }
}

// ---- Look-ups ----------------------------------------------------------------------------------

COrderInfo* COrderFileDB::FindOrderInfo(const CString& path) const {
    CObject* info = nullptr;
    // The spelling as given is looked up directly; only a miss costs the walk over the keys.
    if (m_mapOrderInfos.Lookup(path, info)) return DynamicDownCast<COrderInfo>(info);
    // A folder joined to a file name with either separator names the same file.
    const CString wanted = WithForwardSlashes(path);
    // With "in\a.xml" held and "in/a.xml" wanted, both sides become "in/a.xml" and match. Letter
    // case still counts.
    CString key;
    for (POSITION p = m_mapOrderInfos.GetStartPosition(); p;) {
        m_mapOrderInfos.GetNextAssoc(p, key, info);
        if (WithForwardSlashes(key) == wanted) return DynamicDownCast<COrderInfo>(info);
    }
    return nullptr;
}

// The map is keyed by path, so finding an ID means walking it; entries that are not order infos
// are passed over.
COrderInfo* COrderFileDB::FindOrderInfoByID(const CString& id) const {
    CString path;
    CObject* o = nullptr;
    for (POSITION p = m_mapOrderInfos.GetStartPosition(); p;) {
        m_mapOrderInfos.GetNextAssoc(p, path, o);
        auto* info = DynamicDownCast<COrderInfo>(o);
        if (info && info->GetID() == id) return info;
    }
    return nullptr;
}

BOOL COrderFileDB::GetProcessCode(const CString& id, CString& processCode) const {
    // Emptied first, so neither FALSE answer leaves an old code in the caller's text.
    processCode.Empty();
    if (id.IsEmpty()) return FALSE;
    const COrderInfo* info = FindOrderInfoByID(id);
    if (!info) return FALSE;
    processCode = info->GetProcessCode();
    return TRUE;
}

COrderSection* COrderFileDB::FindSectionOfList(const CString& orderId, const CString& listId) const {
    if (!orderId.IsEmpty()) {
        const COrderInfo* info = FindOrderInfoByID(orderId);
        // A named order is searched alone: if it lacks the list, the answer is null and no other
        // order is tried.
        return info ? info->FindSectionByListID(listId) : nullptr;
    }
    CString path;
    CObject* o = nullptr;
    for (POSITION p = m_mapOrderInfos.GetStartPosition(); p;) {
        m_mapOrderInfos.GetNextAssoc(p, path, o);
        if (auto* info = DynamicDownCast<COrderInfo>(o))
            if (COrderSection* section = info->FindSectionByListID(listId)) return section;
    }
    return nullptr;
}

CObList* COrderFileDB::FindOrderLines(const CString& orderId, const CString& listId) const {
    const COrderSection* section = FindSectionOfList(orderId, listId);
    return section ? section->GetOrderLines(listId) : nullptr;
}

BOOL COrderFileDB::CopyOrderLines(const CString& orderId, const CString& listId, CParametersOfILM* target,
                                  const CString& name) const {
    const CObList* found = FindOrderLines(orderId, listId);
    if (!found || !target) return FALSE;
    // The list and its lines are new objects, so changing them leaves the section's own lines
    // untouched. Entries that are not order lines are left out.
    auto* lines = new CObListObject;
    for (CObject* o : *found)
        if (auto* line = DynamicDownCast<COrderData>(o)) lines->m_objects.AddTail(new COrderData(*line));
    target->SetObject(name, lines);
    return TRUE;
}

// ---- Model file --------------------------------------------------------------------------------

namespace {
void ReadList(CArchive& ar, CObList& list, std::unordered_set<const CObject*>& mine) {
    // The count comes from the file, so it is checked before the loop relies on it.
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    while (n--) list.AddTail(ReadStoreRecord(ar, mine));
}
} // namespace

void COrderFileDB::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        // This order is the file format: the arrival list and the summaries come before the
        // order-info map and the other four lists after it. The loading branch must read them in
        // the same order.
        SerializeObList(ar, m_listArrival);
        SerializeStringToObMap(ar, m_mapSummaries);
        SerializeStringToObMap(ar, m_mapOrderInfos);
        SerializeObList(ar, m_listInitialize);
        SerializeObList(ar, m_listInventory);
        SerializeObList(ar, m_listOption);
        SerializeObList(ar, m_listShipment);
        return;
    }
    // The old content goes before anything is read, so nothing leaks or mixes with the new; a read
    // that throws later does not bring it back.
    Clear();
    int32_t version;
    ar >> version;
    // Shared by all the lists and maps of this load, because one order info can turn up both in a
    // purpose list and in the map.
    std::unordered_set<const CObject*> mine;
    ReadList(ar, m_listArrival, mine);
    ReadStoreMap(ar, m_mapSummaries, mine);
    CString key;
    CObject* summaries = nullptr;
    // Reading the map covers the summaries records themselves; this pass claims the objects below
    // them.
    for (POSITION p = m_mapSummaries.GetStartPosition(); p;) {
        m_mapSummaries.GetNextAssoc(p, key, summaries);
        ClaimQuantitySummaries(ar, summaries);
    }
    ReadStoreMap(ar, m_mapOrderInfos, mine);
    ReadList(ar, m_listInitialize, mine);
    ReadList(ar, m_listInventory, mine);
    ReadList(ar, m_listOption, mine);
    ReadList(ar, m_listShipment, mine);
}

// The cast is not checked at run time, and a null member gives null, which callers have to expect.
COrderFileDB* CKorvexDoc::GetOrderFileDB() const { return static_cast<COrderFileDB*>(m_pOrderFileDB); }
