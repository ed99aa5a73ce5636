#pragma once
// The document's master-data exports for a warehouse management system: the product totals of
// the orders (33761), the product, destination and category masters (33766 to 33768), the device
// master (33769) and the location masters (LocationMasterExport.h). Each command asks for a file
// in a save dialog and writes one text file.
#include <functional>

#include "fw/String.h"
#include "fw/Types.h"

class CCommandTable;
class CKorvexDoc;

enum : UINT {
    ID_EXPORT_PRODUCT_TOTALS = 33761,
    ID_EXPORT_PRODUCT_MASTER = 33766,
    ID_EXPORT_DESTINATION_MASTER = 33767,
    ID_EXPORT_CATEGORY_MASTER = 33768,
    ID_EXPORT_DEVICE_MASTER = 33769,
};

constexpr const char* kDeviceMasterHeader =
    "SOK_COD,DVC_COD,DVC_KBN,DVC_MEI,SUBDVC_MEI,DVCCOD_MEI,BNKFRM_FLG,BNKTOX_FLG,BNKFRM_NUM,BNKTOX_NUM,LOC_CAP,TRK_DAT,KSN_DAT";

// Asks for the file in the save dialog (the default name, extension "txt") and writes the text
// that build makes once the file is chosen, with CR LF line ends in the system code page. Cancel
// writes nothing; a file that cannot be written shows a message and is not left half written.
void SaveExportText(const CKorvexDoc* document, const char* defaultFileName, const std::function<CString()>& build);

// The device master's text: the header, then one row per exported device in model order.
CString BuildDeviceMaster(CKorvexDoc& doc);
// The device master's command in the document's command table.
void AddDeviceMasterCommand(CKorvexDoc& doc, CCommandTable& table);
