/*
 * Loads a parameter file, accepts it only if its check attribute matches, then copies the root's
 * attributes into members one by one. Failures end in a message and a cleared success flag, which
 * starts at 1 and is never set again, so callers should test it before using the values.
 */
#include "devices/conveyors/sorters/CombinationConveyerXmlReader.h"

#include "fw/XmlDocument.h"
#include "fw/ui/ParameterFileWizard.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

CCombinationConveyerXmlReader::CCombinationConveyerXmlReader(const CString& path) : m_strPath(path) {}

CCombinationConveyerXmlReader::~CCombinationConveyerXmlReader() = default;

void CCombinationConveyerXmlReader::Read() {
    // A refused check also answers true, since it has already shown its own message and cleared
    // the flag; false would add a second box.
    if (ReadFile()) return;
    m_bSuccess = 0;
    UiMessageBox("Exception occurred", MB_OK, "Error");
}

bool CCombinationConveyerXmlReader::ReadFile() {
    CXmlDocument document;
    CXmlNode root;
    if (!LoadXmlRoot(m_strPath, document, root)) return false;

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
    // The text buffer is shared with the check above and overwritten by each call.
    auto real = [&](const char* name, double& out) {
        return root.GetAttribute(name, text) && ParseWholeNumber(text, out);
    };
    auto integer = [&](const char* name, int& out) { return ReadIntAttribute(root, name, out); };
    // The chain stops at the first attribute that fails: members before it already hold file
    // values, later ones keep their old values.
    return real("allWidth", m_dAllWidth) && real("allSpeed", m_dAllSpeed) && real("firstLength", m_dFirstLength) &&
           real("lastLength", m_dLastLength) && real("branchInterval", m_dBranchInterval) &&
           integer("branchCount", m_nBranchCount) && real("branchLength", m_dBranchLength) &&
           real("firstBranchAngle", m_dFirstBranchAngle) && real("firstBranchLength", m_dFirstBranchLength) &&
           real("secondBranchAngle", m_dSecondBranchAngle) && real("secondBranchLength", m_dSecondBranchLength) &&
           real("thirdBranchAngle", m_dThirdBranchAngle) && real("thirdBranchLength", m_dThirdBranchLength) &&
           integer("type", m_nType) && integer("branchNum", m_nBranchNum);
}
