#include "wms/OrderSection.h"

#include "wms/OrderData.h"
#include "wms/OrderListAttr.h"

KX_IMPLEMENT_DYNAMIC(COrderSection, CObject)

COrderSection::COrderSection(const CString& spare1, const CString& spare2, const CString& masterDevice,
                             const CString& subDevice, const CString& kubun)
    : m_strSpare1(spare1),
      m_strSpare2(spare2),
      m_strOrderMasterDevice(masterDevice),
      m_strOrderKubun(kubun),
      m_strOrderSubDevice(subDevice) {}

BOOL COrderSection::HasOrderList(const CString& id) const { return m_mapOrderLines.Contains(id) ? TRUE : FALSE; }

CObList* COrderSection::GetOrderLines(const CString& id) const {
    CObList* lines = nullptr;
    return m_mapOrderLines.Lookup(id, lines) ? lines : nullptr;
}

COrderListAttr* COrderSection::GetListAttr(const CString& id) const {
    COrderListAttr* attributes = nullptr;
    return m_mapListAttrs.Lookup(id, attributes) ? attributes : nullptr;
}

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
