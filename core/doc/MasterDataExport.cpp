/*
 * Writes exported text to a file the user picks, and builds the device master from the model list.
 * The command's callback passes BuildDeviceMaster to SaveExportText, which calls it after the
 * dialog; BuildDeviceMaster asks GetDeviceMasterKind for each element's code and skips those
 * without one.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/MasterDataExport.h"
#include "core/doc/ModelFolder.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"

void SaveExportText(const CKorvexDoc* document, const char* defaultFileName, const std::function<CString()>& build) {
    FileDialogRequest request;
    request.initialDir = ModelFolder(document);
    request.open = false;
    request.defaultExt = "txt";
    request.fileName = defaultFileName;
    request.filter = "txt file (*.txt)|*.txt|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    if (!GetUiHost().PickFile(request)) return;
    const CString text = build();
    // The text is converted first, then each LF gains a CR, so build must end its lines with a
    // bare "\n"; the stream is binary so that it adds no second CR.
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
    // Closing flushes the buffer, so a full disk may show only here; hence the check comes after
    // it.
    file.close();
    if (!file.fail()) return;
    // No half-written export is left behind.
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove(path, ignored);
    UiMessageBox(FormatString("Write Error!\n%s", request.path.c_str()), MB_OK | MB_ICONEXCLAMATION);
}

// Leaves code untouched when it answers FALSE.
BOOL CKorvexDoc::GetDeviceMasterKind(CGLElement* element, CString& code) {
    struct Kind {
        const char* classes[3];
        const char* code;
    };
    // First match wins; the terminal and the pack station are areas the master leaves out.
    static const Kind kKinds[] = {
        {{"CGLCrane"}, "01"},
        {{"CGLLinearTrackSystem"}, "03"},
        {{"CGLKVTSorterController"}, "05"},
        {{"CGLCarrousel"}, "06"},
        {{"CGLMovableStock"}, "07"},
        {{"CGLElevator", "CGLElevator2", "CGLTraverser2"}, "08"},
        {{"CGLShooter"}, "09"},
    };
    if (!element) return FALSE;
    // Unused places in classes are null and are skipped.
    for (const Kind& kind : kKinds)
        for (const char* name : kind.classes)
            if (name && IsKindOfClassNamed(element, name)) {
                code = kind.code;
                return TRUE;
            }
    if (IsKindOfClassNamed(element, "CGLKarioki") && !IsKindOfClassNamed(element, "CGLKVTTerminal") &&
        !IsKindOfClassNamed(element, "CGLKVTPackStation")) {
        code = "12";
        return TRUE;
    }
    return FALSE;
}

CString BuildDeviceMaster(CKorvexDoc& doc) {
    CString text = kDeviceMasterHeader;
    text += "\n";
    const CString stamp = FormatNowTimeDate();
    const CString modelCode = doc.GetModelCode();
    int counter = 0;
    for (CObject* o : doc.GetModelList()) {
        auto* element = static_cast<CGLElement*>(o);
        CString code;
        if (!doc.GetDeviceMasterKind(element, code)) continue;
        // Counts exported elements only: a crane, an element without a code and an elevator give
        // 0001 and 0002.
        ++counter;
        const CString name = element->GetName();
        // Thirteen fields to match the header: the name fills three, five stay empty, and the
        // stamp, taken once before the loop, is the same in both last columns of every row.
        text += FormatString("%s,%04d,%s,%s,%s,%s,,,,,,%s,%s\n", modelCode.c_str(), counter, code.c_str(), name.c_str(),
                             name.c_str(), name.c_str(), stamp.c_str(), stamp.c_str());
    }
    return text;
}

void AddDeviceMasterCommand(CKorvexDoc& doc, CCommandTable& table) {
    CKorvexDoc* d = &doc;
    table.Add(ID_EXPORT_DEVICE_MASTER, "QTX专用工具4",
              [d] { SaveExportText(d, "DeviceMaster.csv", [d] { return BuildDeviceMaster(*d); }); });
}
