/*
 * Fills an order info with sections from XML or from an archive, stores it, finds a section by
 * order list ID and frees the sections. XML is read one element name at a time: each element
 * becomes a section that reads its own order lists and then joins the list of its kind. Storing,
 * loading and deleting instead go through the shared array of list pointers, so a list left out of
 * that array would be neither stored nor freed.
 */
#include "wms/OrderInfo.h"

#include <memory>
#include <new>

#include "core/CollectionRoutines.h"
#include "core/doc/XmlHelpers.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "wms/OrderSection.h"

KX_IMPLEMENT_SERIAL(COrderInfo, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
const char* const kOutOfMemoryText = "内存不够。";  // string 597
} // namespace

COrderInfo::COrderInfo(const CString& id, const COleDateTime& time, const CString& purpose,
                       const CString& subOrderId, const CString& processCode)
    : m_strID(id), m_time(time), m_strPurpose(purpose), m_strSubOrderID(subOrderId), m_strProcessCode(processCode) {}

COrderInfo::~COrderInfo() { DeleteSections(); }

void COrderInfo::DeleteSections() {
    for (CObList* list : m_sectionLists) DeleteListObjects(*list);
}

void COrderInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strSpare << m_strID << m_time << m_strPurpose << m_strSubOrderID
           << m_strFilePath << m_strProcessCode;
        // The array order is the stored order: moving an entry would load the sections of existing
        // archives into the wrong lists.
        for (CObList* list : m_sectionLists) SerializeObList(ar, *list);
        return;
    }
    // The sections held so far are owned here and must be freed before the lists are filled again.
    DeleteSections();
    int32_t version;
    ar >> version >> m_strSpare >> m_strID >> m_time >> m_strPurpose >> m_strSubOrderID >> m_strFilePath >>
        m_strProcessCode;
    for (CObList* list : m_sectionLists) SerializeOwnedObList(ar, *list, RUNTIME_CLASS(COrderSection));
}

BOOL COrderInfo::ReadSections(const CXmlNode& documentElement) {
    struct Kind {
        const char* name;
        CObList COrderInfo::*list;
    };
    // Sixteen names serve seventeen lists: m_listExtra has none, so this method leaves it as it
    // is.
    static const Kind kinds[] = {
        {"InitializeSection", &COrderInfo::m_listInitialize},
        {"Device-InOrderSection", &COrderInfo::m_listDeviceInOrder},
        {"Man-InOrderSection", &COrderInfo::m_listManInOrder},
        {"BranchSection", &COrderInfo::m_listBranch},
        {"Device-OutOrderSection", &COrderInfo::m_listDeviceOutOrder},
        {"Man-OutOrderSection", &COrderInfo::m_listManOutOrder},
        {"DepalletizeSection", &COrderInfo::m_listDepalletize},
        {"PickingSection", &COrderInfo::m_listPicking},
        {"AWHSection", &COrderInfo::m_listAWH},
        {"ReplenishSection", &COrderInfo::m_listReplenish},
        {"OptionSection", &COrderInfo::m_listOption},
        {"AssortSection", &COrderInfo::m_listAssort},
        {"DeviceGenerateSection", &COrderInfo::m_listDeviceGenerate},
        {"KvtSection", &COrderInfo::m_listKvt},
        {"SorterSection", &COrderInfo::m_listSorter},
        {"ArrivalSection", &COrderInfo::m_listArrival},
    };
    try {
        // A kind that cannot be read empties only its own list; the kinds before it keep their
        // sections.
        for (const Kind& kind : kinds)
            if (!ReadSectionList(documentElement, kind.name, this->*kind.list)) return FALSE;
    } catch (const std::bad_alloc&) {
        // What was read stays with the order info, which its caller deletes.
        UiMessageBox(kOutOfMemoryText);
        return FALSE;
    }
    return TRUE;
}

BOOL COrderInfo::ReadSectionList(const CXmlNode& documentElement, const char* kind, CObList& list) {
    for (const CXmlNode& element : documentElement.GetElementsByTagName(kind)) {
        CString masterDevice, subDevice, kubun, shuffleKey;
        bool read = true;
        const std::vector<CXmlNode> infos = element.GetElementsByTagName("OrderInfo");
        // Without an OrderInfo element the section is still read, with its four texts empty. If
        // there are several, the first one counts, and only its master device is required.
        if (!infos.empty()) {
            const CXmlNode& info = infos.front();
            if (!XmlGetAttributeText(info, "OrderMasterDevice", masterDevice)) {
                read = XmlReportMissingAttribute("OrderMasterDevice");
            } else {
                XmlGetAttributeText(info, "OrderSubDevice", subDevice);
                XmlGetAttributeText(info, "OrderKubun", kubun);
                XmlGetAttributeText(info, "ShuffleKey", shuffleKey);
            }
        }
        std::unique_ptr<COrderSection> section;
        if (read) {
            // The pointer holds the section until its order lists are read, so a failure or an
            // exception frees it; release then hands it to the list.
            section = std::make_unique<COrderSection>("", "", masterDevice, subDevice, kubun);
            read = section->ReadOrderLists(element, this, shuffleKey);
        }
        if (!read) {
            // This also drops the sections of this kind that were read before the failing one.
            DeleteListObjects(list);
            return FALSE;
        }
        list.AddTail(section.release());
    }
    return TRUE;
}

COrderSection* COrderInfo::FindSectionByListID(const CString& listId) const {
    // The first match wins, so the order matters if two sections hold the same ID. It differs from
    // the field order: AWH comes before Replenish and Assort. The extra list is not searched
    // either.
    for (const CObList* list : {&m_listInitialize, &m_listManOutOrder, &m_listDeviceOutOrder, &m_listBranch,
                                &m_listManInOrder, &m_listDeviceInOrder, &m_listOption, &m_listDepalletize,
                                &m_listPicking, &m_listAWH, &m_listReplenish, &m_listAssort, &m_listDeviceGenerate,
                                &m_listArrival})
        for (CObject* o : *list)
            if (auto* section = DynamicDownCast<COrderSection>(o); section && section->HasOrderList(listId))
                return section;
    return nullptr;
}
