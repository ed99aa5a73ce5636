/*
 * Holds one section of an order: its texts, its order lists by id, each list's attributes and the
 * sequence of the ids. Lists arrive from XML through ReadOrderLists, ready-made through
 * AddOrderList, or from an archive through Serialize, and in each case the section owns the lines
 * and attributes until Clear deletes them. Lines carry plain pointers back to the section and
 * their list's attributes. Records read from an archive are claimed before they are taken, so that
 * one object does not get two owners.
 */
#include "wms/OrderSection.h"

#include <cstdlib>
#include <memory>

#include "core/RandomValues.h"
#include "core/doc/XmlHelpers.h"
#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "fw/ui/UiHost.h"
#include "wms/OrderData.h"
#include "wms/OrderListAttr.h"

KX_IMPLEMENT_SERIAL(COrderSection, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
const char* const kRepeatedListText = "OrderListID [%s] 重复。";  // string 557

// Takes an object read from the archive as this section's own; a damaged archive that names it
// for a second owner is refused.
template <class T>
T* ClaimRecord(CArchive& ar, CObject* obj) {
    // Null passes through, as a stored null record is allowed. The cast is unchecked, so the
    // caller must have settled the object's class beforehand.
    if (obj && !ar.ClaimObject(obj)) CArchive::Throw(CArchiveException::badIndex, "order record owned twice");
    return static_cast<T*>(obj);
}

// A list that breaks off leaves the order lines it read to the section that would have taken
// them: those no other owner of the archive took go (the list owns none of what it holds), with
// the records their links brought that no owner took.
void DeleteUntakenLines(CArchive& ar, CObList& objects) {
    for (CObject* o : objects) {
        auto* line = DynamicDownCast<COrderData>(o);
        // A failed claim means the line already has an owner and must not be deleted here; a
        // successful one makes it this function's to delete.
        if (!line || !ar.ClaimObject(line)) continue;
        line->FreeUnheldLinks(ar);
        delete line;
    }
    objects.RemoveAll();
}

// The stand-in list of an order list: the lines of a list whose read fails part way are freed.
CObListObject* ReadLineList(CArchive& ar) {
    // Must exist before ReadObject starts: when the read breaks off, the lines read so far are
    // found in its m_objects.
    CObListObject::FailedReadTaker taker;
    try {
        return ClaimRecord<CObListObject>(ar, ar.ReadObject(RUNTIME_CLASS(CObListObject)));
    } catch (...) {
        DeleteUntakenLines(ar, taker.m_objects);
        throw;
    }
}
} // namespace

COrderSection::COrderSection(const CString& spare1, const CString& spare2, const CString& masterDevice,
                             const CString& subDevice, const CString& kubun)
    : m_strSpare1(spare1),
      m_strSpare2(spare2),
      m_strOrderMasterDevice(masterDevice),
      m_strOrderKubun(kubun),
      m_strOrderSubDevice(subDevice) {}

void COrderSection::GetInfo(CString& spare1, CString& spare2, CString& masterDevice, CString& subDevice,
                            CString& kubun) const {
    spare1 = m_strSpare1;
    spare2 = m_strSpare2;
    masterDevice = m_strOrderMasterDevice;
    subDevice = m_strOrderSubDevice;
    kubun = m_strOrderKubun;
}

BOOL COrderSection::ReadOrderLists(const CXmlNode& sectionElement, COrderInfo* owner, const CString& shuffleKey) {
    const std::vector<CXmlNode> lists = sectionElement.GetElementsByTagName("OrderList");
    if (lists.empty()) return XmlReportMissingElement("OrderList") ? TRUE : FALSE;
    // A list without Order elements is skipped silently. ReadOrderList's result is not used, so
    // after a refused list the others are still read and the method returns TRUE.
    for (const CXmlNode& list : lists)
        if (!list.GetElementsByTagName("Order").empty()) ReadOrderList(list, owner, shuffleKey);
    return TRUE;
}

BOOL COrderSection::ReadOrderList(const CXmlNode& listElement, COrderInfo* owner, const CString& shuffleKey) {
    auto attributes = std::make_unique<COrderListAttr>();
    if (!attributes->ReadAttributes(listElement)) return FALSE;
    const CString id = attributes->GetID();
    // The first list with an id is kept; a second one is reported and dropped before any of its
    // lines are read.
    if (m_listIDs.Find(id)) {
        UiMessageBox(FormatString(kRepeatedListText, id.c_str()));
        return FALSE;
    }
    auto lines = std::make_unique<CObList>(10);
    for (const CXmlNode& element : listElement.GetElementsByTagName("Order")) {
        auto line = std::make_unique<COrderData>();
        if (!line->ReadOrderElement(element)) {
            // The list owns none of its lines, so those already read are deleted by hand; nothing
            // has entered the section yet.
            for (CObject* read : *lines) delete read;
            return FALSE;
        }
        line->m_pOrderInfo = owner;
        // This plain pointer stays valid after the method ends, because the release below hands
        // the same object to m_mapListAttrs.
        line->m_pListAttr = attributes.get();
        line->m_pSection = this;
        lines->AddTail(line.release());
    }
    // From here on the section owns both objects. The id must end up in m_listIDs as well as in
    // the maps, as the duplicate test above looks at m_listIDs alone.
    m_mapOrderLines.SetAt(id, lines.release());
    m_mapListAttrs.SetAt(id, attributes.release());
    PlaceListID(id, shuffleKey);
    return TRUE;
}

void COrderSection::PlaceListID(const CString& id, const CString& shuffleKey) {
    if (shuffleKey.IsEmpty()) {
        m_listIDs.AddTail(id);
        return;
    }
    const int listed = m_listIDs.GetCount();
    const int index = RandomIndex(listed + 1, unsigned(atoi(shuffleKey.c_str())));
    // With A, B, C listed, index 1 puts X after B, giving A, B, X, C, while index 3 appends it.
    // With an empty list index 0 already appends, so FindIndex is not asked for an element that
    // does not exist.
    if (index >= listed) m_listIDs.AddTail(id);
    else m_listIDs.InsertAfter(m_listIDs.FindIndex(index), id);
}

void COrderSection::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strSpare1 << m_strSpare2 << m_strOrderMasterDevice << m_strOrderKubun
           << m_strOrderSubDevice;
        ar.WriteCount(uint32_t(m_mapOrderLines.GetCount()));
        CString key;
        CObList* lines = nullptr;
        for (POSITION p = m_mapOrderLines.GetStartPosition(); p;) {
            m_mapOrderLines.GetNextAssoc(p, key, lines);
            ar << key;
            // A missing list is written as a null object and comes back from ReadRecords as an
            // empty list.
            if (!lines) {
                ar.WriteObject(nullptr);
                continue;
            }
            auto* list = new CObListObject;
            ar.KeepObject(list);  // its address must stay unique while the archive lives
            list->m_objects.AddTail(*lines);
            ar.WriteObject(list);
        }
        // Stored apart from the maps, because walking a map does not give the sequence of the ids.
        SerializeStringList(ar, m_listIDs);
        ar.WriteCount(uint32_t(m_mapListAttrs.GetCount()));
        COrderListAttr* attributes = nullptr;
        for (POSITION p = m_mapListAttrs.GetStartPosition(); p;) {
            m_mapListAttrs.GetNextAssoc(p, key, attributes);
            ar << key;
            ar.WriteObject(attributes);
        }
        return;
    }
    Clear();
    try {
        ReadRecords(ar);
    } catch (...) {
        // The records the lines' links brought that no owner took go with the failed read.
        for (POSITION p = m_mapOrderLines.GetStartPosition(); p;) {
            CString key;
            CObList* lines = nullptr;
            m_mapOrderLines.GetNextAssoc(p, key, lines);
            if (lines)
                for (CObject* line : *lines) static_cast<COrderData*>(line)->FreeUnheldLinks(ar);
        }
        throw;
    }
}

void COrderSection::ReadRecords(CArchive& ar) {
    int32_t version;
    ar >> version >> m_strSpare1 >> m_strSpare2 >> m_strOrderMasterDevice >> m_strOrderKubun >> m_strOrderSubDevice;
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 3);
    while (n--) {
        const CString key = ar.ReadString();
        CObListObject* list = ReadLineList(ar);
        ar.KeepObject(list);  // the stand-in goes with the archive; its lines become the section's
        try {
            // SetAt would replace the first list's pointer and leave its lines without an owner,
            // so a repeated key is refused.
            if (m_mapOrderLines.Contains(key))
                CArchive::Throw(CArchiveException::badCount, "order list stored twice");
            auto* lines = new CObList(10);
            // Entered in the map while still empty, so that if a later line fails, the lines
            // already taken can be reached by Serialize's handler and by Clear.
            m_mapOrderLines.SetAt(key, lines);
            if (!list) continue;
            // A line leaves the stand-in once the section holds it.
            while (!list->m_objects.IsEmpty()) {
                CObject* line = list->m_objects.GetHead();
                if (!DynamicDownCast<COrderData>(line))
                    CArchive::Throw(CArchiveException::badClass, "not an order line");
                lines->AddTail(ClaimRecord<COrderData>(ar, line));
                list->m_objects.RemoveHead();
            }
        } catch (...) {
            if (list) DeleteUntakenLines(ar, list->m_objects);
            throw;
        }
    }
    SerializeStringList(ar, m_listIDs);
    n = ar.ReadCount();
    ar.CheckCount(n, 3);
    while (n--) {
        const CString key = ar.ReadString();
        auto* attributes = ClaimRecord<COrderListAttr>(ar, ar.ReadObject(RUNTIME_CLASS(COrderListAttr)));
        COrderListAttr* old = nullptr;
        if (m_mapListAttrs.Lookup(key, old)) {
            // This section has just claimed the object and no map holds it, so it is deleted here
            // before the throw.
            delete attributes;
            CArchive::Throw(CArchiveException::badCount, "list attributes stored twice");
        }
        m_mapListAttrs.SetAt(key, attributes);
    }
    // Every record a line's link brought must now be held by its owner.
    bool unheld = false;
    for (POSITION p = m_mapOrderLines.GetStartPosition(); p;) {
        CString key;
        CObList* lines = nullptr;
        m_mapOrderLines.GetNextAssoc(p, key, lines);
        // FreeUnheldLinks stands left of || so that it runs for every line, even after unheld has
        // turned true. The check waits until the attributes have been read and claimed, since a
        // claim made later would come too late for it.
        if (lines)
            for (CObject* line : *lines) unheld = static_cast<COrderData*>(line)->FreeUnheldLinks(ar) || unheld;
    }
    if (unheld) CArchive::Throw(CArchiveException::badIndex, "an order line names a record no owner holds");
}

BOOL COrderSection::HasOrderList(const CString& id) const { return m_mapOrderLines.Contains(id) ? TRUE : FALSE; }

CObList* COrderSection::GetOrderLines(const CString& id) const {
    CObList* lines = nullptr;
    return m_mapOrderLines.Lookup(id, lines) ? lines : nullptr;
}

COrderListAttr* COrderSection::GetListAttr(const CString& id) const {
    COrderListAttr* attributes = nullptr;
    return m_mapListAttrs.Lookup(id, attributes) ? attributes : nullptr;
}

// On TRUE the section takes over lines and attributes, and Clear will delete them; on FALSE, for
// null lines or a known id, both stay with the caller. Attributes may be null: the lines then
// point at none and no map entry is made.
BOOL COrderSection::AddOrderList(const CString& id, CObList* lines, COrderListAttr* attributes) {
    if (!lines || HasOrderList(id)) return FALSE;
    for (CObject* o : *lines)
        if (auto* line = DynamicDownCast<COrderData>(o)) {
            line->m_pSection = this;
            line->m_pListAttr = attributes;
        }
    m_mapOrderLines.SetAt(id, lines);
    if (attributes) m_mapListAttrs.SetAt(id, attributes);
    m_listIDs.AddTail(id);
    return TRUE;
}

void COrderSection::Clear() {
    m_listIDs.RemoveAll();
    CString key;
    CObList* lines = nullptr;
    for (POSITION p = m_mapOrderLines.GetStartPosition(); p;) {
        m_mapOrderLines.GetNextAssoc(p, key, lines);
        if (!lines) continue;
        // The list does not delete its elements, so the lines go before the list object. The map
        // keeps the old pointers until RemoveAll, so nothing may look up a list in between.
        for (CObject* line : *lines) delete line;
        delete lines;
    }
    m_mapOrderLines.RemoveAll();
    COrderListAttr* attributes = nullptr;
    for (POSITION p = m_mapListAttrs.GetStartPosition(); p;) {
        m_mapListAttrs.GetNextAssoc(p, key, attributes);
        delete attributes;
    }
    m_mapListAttrs.RemoveAll();
}
