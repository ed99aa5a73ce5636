// The document's exports of the order files and the product master (the save-and-write path is
// the document's, core/doc/MasterDataExport.h).
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/MasterDataExport.h"
#include "wms/OrderFileDB.h"
#include "wms/ProductMasterDB.h"

namespace {

// Hands the database and the writer on as two captured pointers, so one helper serves both
// database classes. Write is a parameter of its own so that const members such as
// ExportProductTotals fit as well.
template <class Data, class Write>
void Export(const CKorvexDoc& doc, const char* fileName, Data* data, Write write) {
    SaveExportText(&doc, fileName, [data, write] {
        CString text;
        // Without a database the text stays empty, and that empty text is still what
        // SaveExportText receives.
        if (data) (data->*write)(text);
        return text;
    });
}

const DocumentDeviceCommand kProductTotals(ID_EXPORT_PRODUCT_TOTALS, "出库数据的按Section计算商品信息", [](CKorvexDoc& doc) {
    Export(doc, "Summary.csv", doc.GetOrderFileDB(), &COrderFileDB::ExportProductTotals);
});
const DocumentDeviceCommand kProductMaster(ID_EXPORT_PRODUCT_MASTER, "QTX专用工具1", [](CKorvexDoc& doc) {
    Export(doc, "ProductMaster.csv", doc.GetProductMasterDB(), &CProductMasterDB::WriteProductMasterCsv);
});
// The destinations come from the order database, not the product master, because they are gathered
// from the arrival and shipment orders.
const DocumentDeviceCommand kDestinationMaster(ID_EXPORT_DESTINATION_MASTER, "QTX专用工具2", [](CKorvexDoc& doc) {
    Export(doc, "DestMaster.csv", doc.GetOrderFileDB(), &COrderFileDB::ExportDestinationMaster);
});
const DocumentDeviceCommand kCategoryMaster(ID_EXPORT_CATEGORY_MASTER, "QTX专用工具3", [](CKorvexDoc& doc) {
    Export(doc, "CategoryMaster.csv", doc.GetProductMasterDB(), &CProductMasterDB::WriteCategoryMasterCsv);
});

} // namespace
