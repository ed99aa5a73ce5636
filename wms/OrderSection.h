#pragma once
// COrderSection: one section of an order file: the device that receives it, the device it is meant
// for, its order kind and its order lists (order-list ID to the list's order lines and to the
// list's attributes, in the order of the ID list). The section owns its lists, their lines and
// their attributes.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CXmlNode;
class COrderData;
class COrderInfo;
class COrderListAttr;

class COrderSection : public CObject {
    KX_DECLARE_SERIAL(COrderSection)
public:
    COrderSection() = default;
    COrderSection(const CString& spare1, const CString& spare2, const CString& masterDevice,
                  const CString& subDevice, const CString& kubun);
    ~COrderSection() override { Clear(); }
    COrderSection(const COrderSection&) = delete;
    COrderSection& operator=(const COrderSection&) = delete;

    // Version, spare texts 1 and 2, OrderMasterDevice, OrderKubun, OrderSubDevice, the order-lines
    // map (each list as an object), the ID list, the list-attributes map. Reading ignores the
    // version.
    void Serialize(CArchive& ar) override;

    virtual CString GetSpareText1() const { return m_strSpare1; }
    virtual void SetSpareText1(const CString& v) { m_strSpare1 = v; }
    virtual CString GetSpareText2() const { return m_strSpare2; }
    virtual void SetSpareText2(const CString& v) { m_strSpare2 = v; }
    virtual CString GetOrderMasterDevice() const { return m_strOrderMasterDevice; }
    virtual void SetOrderMasterDevice(const CString& v) { m_strOrderMasterDevice = v; }
    virtual CString GetOrderSubDevice() const { return m_strOrderSubDevice; }
    virtual void SetOrderSubDevice(const CString& v) { m_strOrderSubDevice = v; }
    virtual CString GetOrderKubun() const { return m_strOrderKubun; }
    virtual void SetOrderKubun(const CString& v) { m_strOrderKubun = v; }

    void GetInfo(CString& spare1, CString& spare2, CString& masterDevice, CString& subDevice,
                 CString& kubun) const;

    // Reads the OrderList elements of a section element: none is refused with its message; an
    // OrderList without Order elements is passed over; a refused OrderList is skipped (the lists
    // read before it stay). With a ShuffleKey each list's ID is placed at a drawn position.
    BOOL ReadOrderLists(const CXmlNode& sectionElement, COrderInfo* owner, const CString& shuffleKey);

    BOOL HasOrderList(const CString& id) const;
    // The order lines of the list, or null.
    CObList* GetOrderLines(const CString& id) const;
    // The order-list ID to order lines map that the ID list walks.
    const CMapStringT<CObList*>& GetOrderLineMap() const { return m_mapOrderLines; }
    // The attributes of the list, or null.
    COrderListAttr* GetListAttr(const CString& id) const;
    // The order-list ID to list attributes map (lists without attributes have no entry).
    const CMapStringT<COrderListAttr*>& GetListAttrMap() const { return m_mapListAttrs; }
    // The order-list IDs in the order the lists are walked.
    const CStringList& GetListIDs() const { return m_listIDs; }
    // Enters an order list under a new ID at the end of the ID list, taking the lines and the
    // attributes (when given) over and making this section and the attributes the lines' owners.
    // 0 (nothing taken) when the ID is already used.
    BOOL AddOrderList(const CString& id, CObList* lines, COrderListAttr* attributes = nullptr);
    // Empties the ID list and deletes every order list with its lines and attributes.
    void Clear();

private:
    // Reading: the section's lists, their IDs and attributes; the lines' links checked at the end.
    void ReadRecords(CArchive& ar);
    BOOL ReadOrderList(const CXmlNode& listElement, COrderInfo* owner, const CString& shuffleKey);
    // Places a new ID in the ID list: at the tail, or with a ShuffleKey after a drawn position.
    void PlaceListID(const CString& id, const CString& shuffleKey);

    CString m_strSpare1;
    CString m_strSpare2;
    CString m_strOrderMasterDevice;
    CString m_strOrderKubun;
    CString m_strOrderSubDevice;
    CMapStringT<CObList*> m_mapOrderLines{10};
    CMapStringT<COrderListAttr*> m_mapListAttrs{10};
    CStringList m_listIDs{10};
    int m_nVersion = 1;
};
