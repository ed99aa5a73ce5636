#include "fw/ui/ParameterFileWizard.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

UiRect DialogPixelRect(int x, int y, int w, int h) {
    return {x * 4 / 6, y * 8 / 13, (x + w) * 4 / 6, (y + h) * 8 / 13};
}

FileDialogRequest ParameterFileRequest(bool open, const char* filter, bool overwritePrompt, const CString& folder) {
    FileDialogRequest request;
    request.open = open;
    request.defaultExt = "xml";
    request.filter = filter;
    request.initialDir = folder;
    request.overwritePrompt = overwritePrompt;
    return request;
}

bool HasXmlFileName(const CString& path) {
    const std::string& name = path.str();
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) && name.substr(dot + 1) == "xml";
}

bool ParseWholeNumber(const CString& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end) return false;
    value = parsed;
    return true;
}

bool LoadXmlRoot(const CString& path, CXmlDocument& document, CXmlNode& root) {
    XmlParseError error;
    if (!document.Load(path, error)) return false;
    root = document.GetDocumentElement();
    return bool(root);
}

bool ReadIntAttribute(const CXmlNode& element, const char* name, int& out) {
    CString text;
    if (!element.GetAttribute(name, text)) return false;
    out = std::atoi(text.c_str());
    return true;
}
