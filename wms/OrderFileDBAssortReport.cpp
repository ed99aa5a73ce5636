// The order file database's record of assorted order lines: a worker reports each order line it
// has assorted and learns whether the line's assort code and its route are complete.
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"

void COrderFileDB::ReportAssort(COrderData* line, int& assortFinished, int& routeFinished) {
    assortFinished = 0;
    routeFinished = 0;
    if (!line || !line->m_pOrderInfo) return;
    // Only an order file still held here is read: a line may outlive the file it was copied from.
    COrderInfo* info = nullptr;
    for (POSITION pos = m_mapOrderInfos.GetStartPosition(); pos && !info;) {
        CString path;
        CObject* object = nullptr;
        m_mapOrderInfos.GetNextAssoc(pos, path, object);
        if (object == line->m_pOrderInfo) info = line->m_pOrderInfo;
    }
    if (!info) return;

    const CString assortCode = line->GetAssortCode(), route = line->GetRoute();
    AssortReports& reports = m_assortReports[info];
    const int assorted = ++reports.byAssortCode[assortCode];
    const int routed = ++reports.byRoute[route];

    int withAssortCode = 0, withRoute = 0;
    for (int i = 0; i < COrderInfo::kSectionListCount; ++i)
        for (CObject* s : info->GetSectionList(i)) {
            auto* section = DynamicDownCast<COrderSection>(s);
            if (!section) continue;
            for (const CString& id : section->GetListIDs())
                if (CObList* lines = section->GetOrderLines(id))
                    for (CObject* o : *lines)
                        if (auto* each = DynamicDownCast<COrderData>(o)) {
                            if (each->GetAssortCode() == assortCode) ++withAssortCode;
                            if (each->GetRoute() == route) ++withRoute;
                        }
        }
    assortFinished = withAssortCode > 0 && assorted >= withAssortCode ? 1 : 0;
    routeFinished = withRoute > 0 && routed >= withRoute ? 1 : 0;
}
