// The decision-point conveyor's texts, the checks made when its settings are confirmed, the
// branch-end range read from its text, and joining it to another element through a new conveyor.
#include <cstdlib>

#include "devices/conveyors/GLDecisionPointConveyer.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/DecisionPointSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The message shown for a branch-end range that cannot be read.
constexpr UINT kBranchEndBitsError = 449;

} // namespace

int CGLDecisionPointConveyer::ParseBranchEndBits() {
    if (m_strBranchEndBits.IsEmpty()) return 1;
    const std::string text = m_strBranchEndBits.str();
    const size_t hyphen = text.find('-');
    const int from = std::atoi(text.substr(0, hyphen).c_str());
    const int to = hyphen == std::string::npos ? 0 : std::atoi(text.substr(hyphen + 1).c_str());
    if (from < 1 || to == 0 || to < from) return 0;
    m_nBranchEndBitFrom = from;
    m_nBranchEndBitTo = to;
    return 1;
}

int CGLDecisionPointConveyer::ApplyProperties() {
    WakeUp();
    m_fInputRotationAngle = m_nInputRotation == 1 ? -90.0f : m_nInputRotation == 2 ? 90.0f : 0.0f;
    // The points and the drawing are worked out anew.
    m_bModified = 1;
    if (m_bBarcodeRegex) m_bRatioMode = 0;
    if (IsCrossForm()) {
        if (m_fMainLineRatio == 0.0f && m_fSubLineRatio == 0.0f && m_fSubLine2Ratio == 0.0f) m_fMainLineRatio = 1.0f;
        if (m_bBarcodeRegex || m_bDestinationRegex || m_bBarcode2Regex || m_bDestination2Regex) m_bRatioMode = 0;
    }
    if (m_fMainLineRatio == 0.0f && m_fSubLineRatio == 0.0f) m_fMainLineRatio = 1.0f;
    for (float* ratio : {&m_fMainLineRatio, &m_fSubLineRatio, &m_fSubLine2Ratio})
        if (*ratio < 0.0f) *ratio = 0.0f;
    if (m_nSectionForm) m_fBranchLength = m_fBranchLength2 = m_fWidth / 2.0f;
    if (!ParseBranchEndBits()) {
        UiMessageBox(LoadUiString(kBranchEndBitsError), MB_OK);
        m_nBranchEndBitFrom = m_nBranchEndBitTo = 0;
    }
    if (m_bBranchRotation) m_fBranchRotationAngle = 90.0f;
    m_fLength = m_fStartLength + m_fEndLength;
    return 1;
}

void CGLDecisionPointConveyer::ConnectWithStraightConveyer(CGLElement* element) { InsertConveyorTo(element); }
