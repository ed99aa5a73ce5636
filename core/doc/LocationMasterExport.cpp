/*
 * Turns the model's elements into the location-master text through writers registered by class
 * name at start-up. Both commands end in ExportLocationMaster, which hands BuildLocationMaster to
 * SaveExportText, so the model is walked only after a file was chosen.
 */
#include <string>
#include <utility>
#include <vector>

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/LocationMasterExport.h"
#include "core/doc/MasterDataExport.h"
#include "fw/ui/CommandTable.h"

namespace {

// A function-local static, built on first use, so registrations from other source files can run in
// any start-up order.
std::vector<std::pair<std::string, LocationMasterWriter>>& Writers() {
    static std::vector<std::pair<std::string, LocationMasterWriter>> writers;
    return writers;
}

} // namespace

LocationMasterWriterRegistration::LocationMasterWriterRegistration(const char* className, LocationMasterWriter writer) {
    Writers().emplace_back(className, writer);
}

void AddLocationMasterCommands(CKorvexDoc& doc, CCommandTable& table) {
    CKorvexDoc* d = &doc;
    table.Add(ID_LOCATION_MASTER_LIST, "生成位置管理器", [d] { ExportLocationMaster(*d, 0); });
    table.Add(ID_LOCATION_MASTER_CSV, "QTX专用工具5", [d] { ExportLocationMaster(*d, 1); });
}

CString BuildLocationMaster(CKorvexDoc& doc, int format) {
    CString text;
    if (format == 1) text = CString(kLocationMasterHeader) + "\n";
    for (CObject* o : doc.GetModelList()) {
        auto* element = static_cast<CGLElement*>(o);
        // The first registered writer whose class matches takes the element; the break keeps a
        // second match from writing it again.
        for (const auto& [className, writer] : Writers())
            if (IsKindOfClassNamed(element, className.c_str())) {
                writer(element, text, format);
                break;
            }
    }
    return text;
}

void ExportLocationMaster(CKorvexDoc& doc, int format) {
    SaveExportText(&doc, format == 1 ? "locationMaster.csv" : "locationMaster.txt",
                   [&doc, format] { return BuildLocationMaster(doc, format); });
}
