#include "wms/OrderInfo.h"

KX_IMPLEMENT_DYNAMIC(COrderInfo, CObject)

COrderInfo::COrderInfo(const CString& id, const CString& purpose, const CString& subOrderId,
                       const CString& processCode)
    : m_strID(id), m_strPurpose(purpose), m_strSubOrderID(subOrderId), m_strProcessCode(processCode) {}

COrderInfo::~COrderInfo() {
    for (CObList* list : m_sectionLists) {
        for (CObject* section : *list) delete section;
        list->RemoveAll();
    }
}
