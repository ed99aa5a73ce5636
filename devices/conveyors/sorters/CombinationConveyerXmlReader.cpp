#include "devices/conveyors/sorters/CombinationConveyerXmlReader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "fw/XmlDocument.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

// A number as a whole (blanks around it allowed): a value with anything else is no number.
bool ParseReal(const CString& text, double& value) {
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

}  // namespace

CCombinationConveyerXmlReader::CCombinationConveyerXmlReader(const CString& path) : m_strPath(path) {}

CCombinationConveyerXmlReader::~CCombinationConveyerXmlReader() = default;

void CCombinationConveyerXmlReader::Read() {
    if (ReadFile()) return;
    m_bSuccess = 0;
    UiMessageBox("Exception occurred", MB_OK, "Error");
}

bool CCombinationConveyerXmlReader::ReadFile() {
    CXmlDocument document;
    XmlParseError error;
    if (!document.Load(m_strPath, error)) return false;
    const CXmlNode root = document.GetDocumentElement();
    if (!root) return false;

    CString text;
    if (!root.GetAttribute("check", text)) {
        UiMessageBox(FormatString(LoadUiString(IDS_CHECK_MISSING).c_str(), m_strPath.c_str()).c_str());
        m_bSuccess = 0;
        return true;
    }
    if (text != CString("ConveyerWiz")) {
        UiMessageBox(FormatString(LoadUiString(IDS_CHECK_WRONG).c_str(), m_strPath.c_str()).c_str());
        m_bSuccess = 0;
        return true;
    }
    auto real = [&](const char* name, double& out) { return root.GetAttribute(name, text) && ParseReal(text, out); };
    auto integer = [&](const char* name, int& out) {
        if (!root.GetAttribute(name, text)) return false;
        out = std::atoi(text.c_str());
        return true;
    };
    return real("allWidth", m_dAllWidth) && real("allSpeed", m_dAllSpeed) && real("firstLength", m_dFirstLength) &&
           real("lastLength", m_dLastLength) && real("branchInterval", m_dBranchInterval) &&
           integer("branchCount", m_nBranchCount) && real("branchLength", m_dBranchLength) &&
           real("firstBranchAngle", m_dFirstBranchAngle) && real("firstBranchLength", m_dFirstBranchLength) &&
           real("secondBranchAngle", m_dSecondBranchAngle) && real("secondBranchLength", m_dSecondBranchLength) &&
           real("thirdBranchAngle", m_dThirdBranchAngle) && real("thirdBranchLength", m_dThirdBranchLength) &&
           integer("type", m_nType) && integer("branchNum", m_nBranchNum);
}
