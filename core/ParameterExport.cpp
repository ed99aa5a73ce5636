#include "core/ParameterExport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/ElementParamCache.h"
#include "core/GLElement.h"
#include "core/ParameterList.h"
#include "core/doc/ModelFolder.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"

namespace {

// ", name, value" for every entry of the element's flat list whose globalness matches.
CString ParameterPairs(CGLElement* element, BOOL global) {
    CString text;
    for (void* p : *CElementParamCache::Instance().GetParameterList(element)) {
        auto* property = static_cast<CGLElementParamProperty*>(p);
        if (IsGlobalParameterName(property->GetName()) != global) continue;
        text += ", " + property->GetName() + ", " + property->GetValueText(element, -1);
    }
    return text;
}

} // namespace

CString DefaultParameterExportName(const CString& modelPath) {
    CString name = fw::GetPathFileName(modelPath);
    const int dot = name.ReverseFind('.');
    if (dot >= 0) name = name.Left(dot);
    return name + "_Prop.txt";
}

CString BuildGlobalParameterLine(CGLElement* element) {
    return element->GetName() + ", GLOBAL" + ", Class_name, " + element->GetRuntimeClass()->m_lpszClassName +
           ParameterPairs(element, TRUE);
}

CString BuildLocalParameterLine(CGLElement* element) {
    const CString pairs = ParameterPairs(element, FALSE);
    return pairs.IsEmpty() ? CString() : element->GetName() + ", LOCAL" + pairs;
}

BOOL WriteParameterLines(std::ostream& f, const CObList& elements) {
    for (CObject* o : elements) {
        auto* element = static_cast<CGLElement*>(o);
        f << fw::ToSystem(BuildGlobalParameterLine(element).view()) << "\r\n";
        const CString local = BuildLocalParameterLine(element);
        if (!local.IsEmpty()) f << fw::ToSystem(local.view()) << "\r\n";
        if (!f) return FALSE;
    }
    f.flush();
    return f ? TRUE : FALSE;
}

void ExportElementParameters(const CString& modelPath, const CObList& elements) {
    FileDialogRequest request;
    request.open = false;
    request.defaultExt = "txt";
    request.fileName = DefaultParameterExportName(modelPath);
    request.initialDir = ModelFolderOf(modelPath);
    request.filter = "txt file (*.txt)|*.txt|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    if (!GetUiHost().PickFile(request)) return;
    const std::string path = fw::ResolvePath(request.path).str();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        UiMessageBox("Open Error!");
        return;
    }
    // The lines are built first; a file that opens but cannot take them (a full disk, a size
    // limit) is removed again, so that no half-written export is left behind.
    std::ostringstream lines;
    WriteParameterLines(lines, elements);
    const std::string text = lines.str();
    file.write(text.data(), std::streamsize(text.size()));
    file.close();
    if (!file.fail()) return;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    UiMessageBox(FormatString("Write Error!\n%s", request.path.c_str()), MB_OK | MB_ICONEXCLAMATION);
}
