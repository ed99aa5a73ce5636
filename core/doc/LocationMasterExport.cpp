#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/LocationMasterExport.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"

namespace {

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
        for (const auto& [className, writer] : Writers())
            if (IsKindOfClassNamed(element, className.c_str())) {
                writer(element, text, format);
                break;
            }
    }
    return text;
}

void ExportLocationMaster(CKorvexDoc& doc, int format) {
    FileDialogRequest request;
    request.open = false;
    request.defaultExt = "txt";
    request.fileName = format == 1 ? "locationMaster.csv" : "locationMaster.txt";
    request.filter = "txt file (*.txt)|*.txt|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    if (!GetUiHost().PickFile(request)) return;
    const CString text = BuildLocationMaster(doc, format);
    std::string bytes;
    for (char c : fw::ToSystem(text.view())) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    const std::string path = fw::ResolvePath(request.path).str();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        UiMessageBox(FormatString("Open Error!\n%s", request.path.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file.fail()) return;
    // No half-written export is left behind.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    UiMessageBox(FormatString("Write Error!\n%s", request.path.c_str()), MB_OK | MB_ICONEXCLAMATION);
}
