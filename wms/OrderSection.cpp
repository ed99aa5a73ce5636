#include "wms/OrderSection.h"

#include "wms/OrderData.h"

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

BOOL COrderSection::AddOrderList(const CString& id, CObList* lines) {
    if (!lines || HasOrderList(id)) return FALSE;
    for (CObject* o : *lines)
        if (auto* line = DynamicDownCast<COrderData>(o)) line->m_pSection = this;
    m_mapOrderLines.SetAt(id, lines);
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
}
