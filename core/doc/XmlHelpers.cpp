/*
 * Wraps XML loading and lookups and reports failures to the user in message boxes. The reporting
 * functions answer false, so a reader can show the message and fail in one return statement.
 */
#include "core/doc/XmlHelpers.h"

#include "fw/Path.h"
#include "fw/ui/UiHost.h"

namespace {
// Used as a format with one text argument, so a changed wording must keep exactly one %s.
const char* const kMissingElementText = "没有定义要素标签的[%s]。";   // string 588
const char* const kMissingAttributeText = "没有定义属性值[%s]。";     // string 589
} // namespace

bool XmlLoadDocument(const CString& path, CXmlDocument& document) {
    if (path.IsEmpty()) return false;
    XmlParseError error;
    if (document.Load(path, error)) return true;
    // Title and extension are joined again, so the message shows the file name without its folder.
    UiMessageBox(FormatString("XML Read Error!\n\nFileName: %s%s\nLine: %ld", fw::GetPathTitle(path).c_str(),
                              fw::GetPathExtension(path).c_str(), error.line));
    return false;
}

bool XmlNodeNameIs(const CXmlNode& node, const char* name) { return node.GetBaseName() == name; }

bool XmlGetAttributeText(const CXmlNode& element, const char* name, CString& out) {
    return element.GetAttribute(name, out);
}

bool XmlReportMissingElement(const CString& name) {
    UiMessageBox(FormatString(kMissingElementText, name.c_str()));
    return false;
}

bool XmlReportMissingAttribute(const CString& name) {
    UiMessageBox(FormatString(kMissingAttributeText, name.c_str()));
    return false;
}

CString ChooseSimulationMasterFile() {
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = "xml";
    request.fileName = "SimulationMasterFile.xml";
    // Pairs of label and pattern separated by bars, with a double bar as the end.
    request.filter = "SimulationMaster Files (*.xml)|*.xml|All Files (*.*)|*.*||";
    // The empty text on cancel is what ReadChosenSimulationDefinition tests before it touches the
    // document.
    return GetUiHost().PickFile(request) ? request.path : CString();
}
