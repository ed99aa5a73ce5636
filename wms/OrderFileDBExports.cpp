/*
 * Appends two comma-separated exports to the caller's text, both drawn from the held order files
 * that are arrival or shipment orders; each order file gathers its own figures, while the database
 * picks the files and lays out the destination rows.
 */
#include "core/ElementUtil.h"
#include "core/doc/KorvexDoc.h"
#include "fw/String.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"

void COrderFileDB::ExportProductTotals(CString& text) const {
    for (POSITION pos = m_mapOrderInfos.GetStartPosition(); pos;) {
        CString path;
        CObject* object = nullptr;
        m_mapOrderInfos.GetNextAssoc(pos, path, object);
        auto* info = static_cast<COrderInfo*>(object);
        if (info && info->IsArrivalOrShipment()) info->WriteProductTotals(text);
    }
}

void COrderFileDB::ExportDestinationMaster(CString& text) const {
    // Taken once, so that both date columns of each row hold the same stamp.
    const CString stamp = FormatNowTimeDate();
    text += "USR_IDX,NTK_COD,NTK_MEI,NTK_ADR,NTK002_ADR,NTKADR_COD,NTK_KBN,NTK_ZIP,NTK_TEL,TRK_DAT,KSN_DAT\n";
    // One map serves all order files: a destination named in several of them gives one row.
    CMapStringToString destinations(10);
    for (POSITION pos = m_mapOrderInfos.GetStartPosition(); pos;) {
        CString path;
        CObject* object = nullptr;
        m_mapOrderInfos.GetNextAssoc(pos, path, object);
        auto* info = static_cast<COrderInfo*>(object);
        if (info && info->IsArrivalOrShipment()) info->CollectDestinations(destinations);
    }
    const CString user = m_pDocument ? m_pDocument->GetModelName() : CString();
    for (POSITION pos = destinations.GetStartPosition(); pos;) {
        CString key, destination;
        destinations.GetNextAssoc(pos, key, destination);
        // Seven commas after the third value leave six columns empty: 3 + 6 + 2 columns match the
        // eleven headings.
        text += FormatString("%s,%s,%s,,,,,,,%s,%s\n", user.c_str(), destination.c_str(), destination.c_str(),
                             stamp.c_str(), stamp.c_str());
    }
}
