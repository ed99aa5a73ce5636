// The location-master exports: every stock pallet manager of the model writes the locations of
// the storage devices linked to it, as CSV rows under a header or as a plain list.
#include <filesystem>
#include <fstream>

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"

namespace {

// Builds the location-master text in memory and saves it to a file the user picks. The two
// commands differ in the format number, 1 for CSV and 0 for the plain list, which also reaches the
// managers' row writer. The path is asked for first, so a cancelled dialog ends the export before
// the model is walked.
constexpr const char* kLocationMasterHeader =
    "SOK_COD,LOC_COD,DVC_MEI,ARA_MEI,LOC_SBT,PKGSYO_FLG,HOJSYO_FLG,SWKSYO_FLG,KROSYO_FLG,NYKSYO_FLG,TRK_DAT,KSN_DAT";

} // namespace

void CKorvexDoc::AddLocationMasterCommands(CCommandTable& table) {
    table.Add(ID_LOCATION_MASTER_LIST, "生成位置管理器", [this] { OnLocationMasterExport(0); });
    table.Add(ID_LOCATION_MASTER_CSV, "QTX专用工具5", [this] { OnLocationMasterExport(1); });
}

CString CKorvexDoc::BuildLocationMaster(int format) {
    CString text;
    // The header is there even when the model has no manager; format 0 then gives an empty text.
    if (format == 1) text = CString(kLocationMasterHeader) + "\n";
    for (CObject* o : GetModelList()) {
        auto* element = static_cast<CGLElement*>(o);
        // One string passes from manager to manager in model-list order. The class is checked by
        // name before the call, so other elements are skipped.
        if (IsKindOfClassNamed(element, "CGLStockPalletManager")) element->WriteLocationMasterRows(text, format);
    }
    return text;
}

void CKorvexDoc::OnLocationMasterExport(int format) {
    FileDialogRequest request;
    request.open = false;
    request.defaultExt = "txt";
    request.fileName = format == 1 ? "locationMaster.csv" : "locationMaster.txt";
    request.filter = "txt file (*.txt)|*.txt|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    if (!GetUiHost().PickFile(request)) return;
    const CString text = BuildLocationMaster(format);
    std::string bytes;
    for (char c : fw::ToSystem(text.view())) {
        // The file is opened in binary mode, which translates no line ends, so each "\n" becomes
        // "\r\n" here: "A\nB" grows from 3 bytes to 4.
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
    // Closing flushes what is still buffered, so a full disk may show only now; testing fail()
    // afterwards covers both the write and the flush.
    file.close();
    if (!file.fail()) return;
    // No half-written export is left behind.
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, so the message below
    // still appears.
    std::filesystem::remove(path, ignored);
    UiMessageBox(FormatString("Write Error!\n%s", request.path.c_str()), MB_OK | MB_ICONEXCLAMATION);
}
