#pragma once
// COrderInfo: one order file below its header: its OrderFileInfo texts and one list of sections
// per section kind. The order info owns its sections.
#include "fw/DateTime.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/StringMap.h"
#include "fw/String.h"
#include "fw/Types.h"

class CXmlNode;
class COrderSection;

class COrderInfo : public CObject {
    KX_DECLARE_SERIAL(COrderInfo)
public:
    static constexpr int kSectionListCount = 17;

    // Empty texts, zero time, empty lists (for reading from an archive).
    COrderInfo() = default;
    COrderInfo(const CString& id, const COleDateTime& time, const CString& purpose, const CString& subOrderId,
               const CString& processCode);
    // The same at time zero.
    COrderInfo(const CString& id, const CString& purpose, const CString& subOrderId, const CString& processCode)
        : COrderInfo(id, COleDateTime(), purpose, subOrderId, processCode) {}
    ~COrderInfo() override;
    COrderInfo(const COrderInfo&) = delete;
    COrderInfo& operator=(const COrderInfo&) = delete;

    // Version, spare text, ID, time, Purpose, SubOrderID, file path, ProcessCode, then the
    // seventeen section lists in field order. Reading ignores the version.
    void Serialize(CArchive& ar) override;

    virtual CString GetSpareText() const { return m_strSpare; }
    virtual void SetSpareText(const CString& v) { m_strSpare = v; }
    virtual CString GetID() const { return m_strID; }
    virtual void SetID(const CString& v) { m_strID = v; }
    virtual CString GetPurpose() const { return m_strPurpose; }
    virtual void SetPurpose(const CString& v) { m_strPurpose = v; }
    virtual CString GetSubOrderID() const { return m_strSubOrderID; }
    virtual void SetSubOrderID(const CString& v) { m_strSubOrderID = v; }
    virtual CString GetFilePath() const { return m_strFilePath; }
    virtual void SetFilePath(const CString& v) { m_strFilePath = v; }
    virtual CString GetProcessCode() const { return m_strProcessCode; }
    virtual void SetProcessCode(const CString& v) { m_strProcessCode = v; }

    COleDateTime GetTime() const { return m_time; }

    // Reads every section element of the document element, kind by kind in reading order; the
    // first kind that cannot be read ends the reading with FALSE.
    BOOL ReadSections(const CXmlNode& documentElement);
    // ---- Exports (OrderInfoTotals.cpp) ---------------------------------------------------------
    // Key text (a line's Route, BarCode or Destination) to ProductID to summed quantity ("%d").
    using ProductTotals = CMapStringT<CMapStringToString*>;
    // The product totals of the Picking, Assort and Depalletize sections: first by route, then by
    // barcode, each table under its heading and the order's "JobID," line.
    void WriteProductTotals(CString& text) const;
    // The line "SectionName," and the kind, then one line "key,ProductID,quantity" per key and
    // product of the sections' totals (mode as for AccumulateProductTotals).
    static void WriteSectionTotals(const char* kind, const CObList& sections, CString& text, int mode);
    // Adds the quantities of the lines of the sections of order kind "01" or "03" to the totals,
    // keyed by the line's Route (mode 0), BarCode (1) or Destination (2); empty keys are passed
    // over. The caller deletes the product maps (DeleteProductTotals).
    static void AccumulateProductTotals(const CObList& sections, ProductTotals& totals, int mode);
    static void DeleteProductTotals(ProductTotals& totals);
    // Adds every non-empty Destination of the counted sections' lines to the map (key and value).
    void CollectDestinations(CMapStringToString& destinations) const;
    // Arrival or shipment orders (Purpose in any case) are the ones exported.
    BOOL IsArrivalOrShipment() const;

    // The first section (lists searched in look-up order; Kvt and Sorter sections are not
    // searched) that holds the order list, or null.
    COrderSection* FindSectionByListID(const CString& listId) const;

    // The section list of the index, 0 to 16 in field order (Initialize, Man-OutOrder,
    // Device-OutOrder, Branch, Man-InOrder, Device-InOrder, Option, Depalletize, Picking, Replenish,
    // Assort, AWH, DeviceGenerate, Kvt, Sorter, the extra list, Arrival).
    CObList& GetSectionList(int index) { return *m_sectionLists[index]; }
    const CObList& GetSectionList(int index) const { return *m_sectionLists[index]; }

    // The section lists, public as their users walk them directly.
    CObList m_listInitialize{10};
    CObList m_listManOutOrder{10};
    CObList m_listDeviceOutOrder{10};
    CObList m_listBranch{10};
    CObList m_listManInOrder{10};
    CObList m_listDeviceInOrder{10};
    CObList m_listOption{10};
    CObList m_listDepalletize{10};
    CObList m_listPicking{10};
    CObList m_listReplenish{10};
    CObList m_listAssort{10};
    CObList m_listAWH{10};
    CObList m_listDeviceGenerate{10};
    CObList m_listKvt{10};
    CObList m_listSorter{10};
    CObList m_listExtra{10};
    CObList m_listArrival{10};

private:
    // Reads every element of one section kind into its list; on failure the list is emptied.
    BOOL ReadSectionList(const CXmlNode& documentElement, const char* kind, CObList& list);
    void DeleteSections();

    CString m_strSpare;
    CString m_strID;
    COleDateTime m_time;
    CString m_strPurpose;
    CString m_strSubOrderID;
    CString m_strFilePath;
    CString m_strProcessCode;
    int m_nVersion = 1;
    CObList* const m_sectionLists[kSectionListCount] = {
        &m_listInitialize, &m_listManOutOrder, &m_listDeviceOutOrder, &m_listBranch, &m_listManInOrder,
        &m_listDeviceInOrder, &m_listOption, &m_listDepalletize, &m_listPicking, &m_listReplenish,
        &m_listAssort, &m_listAWH, &m_listDeviceGenerate, &m_listKvt, &m_listSorter,
        &m_listExtra, &m_listArrival};
};
