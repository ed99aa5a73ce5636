// The decision-point conveyor's property sheet, the checks made when its settings are confirmed, the
// branch-end range read from its text, joining it to another element through a new conveyor, and
// its context menu.
#include <cstdlib>

#include "core/ElementContextMenus.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/BunkiPropertyPage.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/decision/DecisionPointSheetStrings.inc"
};
// A namespace-scope object, so the table and its entry count are handed over during static
// initialization, without a call from the class.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The message shown for a branch-end range that cannot be read.
constexpr UINT kBranchEndBitsError = 449;
// The element context menu's pop-ups of the Cross form and of the other forms.
constexpr int kCrossPopup = 30;
constexpr int kDecisionPointPopup = 163;

} // namespace

// Reads "from-to": "3-5" gives 3 and 5. A lone "4" is refused because the missing end counts as 0,
// and "5-3" because the range runs backwards. Text without leading digits reads as 0 and is
// refused too. An empty string is accepted; both there and on refusal the stored range stays
// unchanged.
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

// The sheet must be read first, since all later steps correct the values it brings. Bad input is
// corrected rather than rejected, so the result is always 1.
int CGLDecisionPointConveyer::ApplyProperties() {
    WakeUp();
    ReadSheetPages();
    m_fInputRotationAngle = m_nInputRotation == 1 ? -90.0f : m_nInputRotation == 2 ? 90.0f : 0.0f;
    // The points and the drawing are worked out anew.
    m_bModified = 1;
    // Only flags are set here; the next Draw recomputes the points and rebuilds the lists, which
    // OpenGL can do only with a current context.
    m_bDisplayListsStale = 1;
    // A barcode pattern switches ratio mode off in every form; in the Cross form below, any of the
    // four patterns does.
    if (m_bBarcodeRegex) m_bRatioMode = 0;
    if (IsCrossForm()) {
        if (m_fMainLineRatio == 0.0f && m_fSubLineRatio == 0.0f && m_fSubLine2Ratio == 0.0f) m_fMainLineRatio = 1.0f;
        if (m_bBarcodeRegex || m_bDestinationRegex || m_bBarcode2Regex || m_bDestination2Regex) m_bRatioMode = 0;
    }
    // Two zero ratios leave nothing to divide by share, so 0 and 0 become 1 and 0, while 0 and 3
    // stay as they are.
    if (m_fMainLineRatio == 0.0f && m_fSubLineRatio == 0.0f) m_fMainLineRatio = 1.0f;
    for (float* ratio : {&m_fMainLineRatio, &m_fSubLineRatio, &m_fSubLine2Ratio})
        if (*ratio < 0.0f) *ratio = 0.0f;
    // Overrides any typed branch lengths with the distance from the main line's centre to its
    // edge. With width 1 at 90 degrees the length is 0.5 and half the opening is 0.5 too, so no
    // branch belt is left to draw.
    if (m_nSectionForm) m_fBranchLength = m_fBranchLength2 = m_fWidth / 2.0f;
    // A refused text only brings the message and a range of 0 to 0; the other settings are still
    // applied.
    if (!ParseBranchEndBits()) {
        UiMessageBox(LoadUiString(kBranchEndBitsError), MB_OK);
        m_nBranchEndBitFrom = m_nBranchEndBitTo = 0;
    }
    if (m_bBranchRotation) m_fBranchRotationAngle = 90.0f;
    // The drawing divides by the sine and tangent of this angle. Storing the limited value makes
    // the setting agree with what is drawn.
    m_fBranchAngle = LimitedBranchAngle(m_fBranchAngle);
    // Needed because the sheet edits the two parts, not their sum.
    m_fLength = m_fStartLength + m_fEndLength;
    return 1;
}

void CGLDecisionPointConveyer::ConnectWithStraightConveyer(CGLElement* element) { InsertConveyorTo(element); }

// ---- The property sheet ---------------------------------------------------------------------------

namespace {

enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };

} // namespace

// Binds the sheet's rows to the device's fields and returns while the sheet is still open;
// ApplyProperties later takes the values over. It returns 1 even when no sheet was opened.
int CGLDecisionPointConveyer::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* sheet = OpenConveyorSheet(*this, "Decision Point Conveyer", "Branch Conveyer", &m_fSpeed);
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *sheet;
    b.SetOptionCheck(140, "IDS_BUNKI_RATIO", &m_bRatioMode);

    b.SetDimension1(12309, "IDS_TOBRANCH", &m_fStartLength, kLengthUnit, 0);
    b.SetDimension2(12310, "IDS_FROMBRANCH", &m_fEndLength, kLengthUnit, 0);
    b.SetDimension3(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension4(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension5(11561, "IDS_BRANCH_LENGTH", &m_fBranchLength, kLengthUnit, 0);
    // The second branch length takes the sixth place in the Cross form and moves the angle to the
    // seventh.
    if (IsCrossForm()) {
        b.SetDimension6(12311, "IDS_BRANCH_LENGTH2", &m_fBranchLength2, kLengthUnit, 0);
        b.SetDimension7(11470, "IDS_ANGLE", &m_fBranchAngle, kNoUnit, 0);
    } else {
        b.SetDimension6(11470, "IDS_ANGLE", &m_fBranchAngle, kNoUnit, 0);
    }

    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    AddConveyorFormRows(b, &m_nForm, &m_nBeltKind, &m_nSectionForm);
    AddConveyorLookChecks(b, &m_bLegs, &m_bVisible, &m_bDisplayFlag2);

    // The branch-rotation row's value box is not the device's.
    b.SetCheckParameter1(11562, "IDS_BRANCH_ROTATION ", &m_bBranchRotation, &m_fSheetScratch, kNoUnit);
    // The rows edit whole numbers, so a ratio of 2.5 shows as 2 and is written back as 2. The
    // copies are members because the rows hold their addresses after this method has returned.
    for (int i = 0; i < 3; ++i) m_nSheetRatios[i] = int(*SheetRatio(i));
    switch (m_nRightLeft) {
    case kFormT:
        b.SetParameter1(125, "IDS_TURNRIGHT_RATIO", &m_nSheetRatios[0]);
        b.SetParameter2(126, "IDS_TURNLEFT_TATIO", &m_nSheetRatios[1]);
        break;
    case kFormCross:
        b.SetParameter1(143, "IDS_MAIN_LINE_RATIO", &m_nSheetRatios[0]);
        b.SetParameter2(125, "IDS_TURNRIGHT_RATIO", &m_nSheetRatios[1]);
        b.SetParameter3(126, "IDS_TURNLEFT_TATIO", &m_nSheetRatios[2]);
        break;
    default:
        b.SetParameter1(143, "IDS_MAIN_LINE_RATIO", &m_nSheetRatios[0]);
        b.SetParameter2(142, "IDS_SUBLINE_RATIO", &m_nSheetRatios[1]);
        break;
    }
    b.SetParameter9(130, "IDS_BUNKIKAN_BIT", &m_strBranchEndBits);
    b.SetSelect1With3(&m_nInputRotation, 11623, "IDS_ROTATION_AT_INPUT", 11626, "NO ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    b.SetSelect2(&m_nBranchFlag, 127, "IDS_CANNOT_BUNKI", 141, "IDS_GO_STRAIGHT", 144, "IDS_WAIT");
    const CParameterSheetBuilder::Choice straight{141, "IDS_GO_STRAIGHT"}, right{145, "IDS_RIGHT_BUNKI"},
        left{300, "IDS_LEFT_BUNKI"}, ignore{146, "IDS_IGNORE"}, title{299, "IDS_BUNKI_KAN"};
    // Offers only directions the form has. The T form has no straight choice, as its main line
    // turns left at the branch point; the Cross form gets both turns as well as straight on.
    switch (m_nRightLeft) {
    case kFormRight: b.SetSelect(3, &m_nBunkiKan, title, {straight, right, ignore}); break;
    case kFormLeft: b.SetSelect(3, &m_nBunkiKan, title, {straight, left, ignore}); break;
    case kFormT: b.SetSelect(3, &m_nBunkiKan, title, {left, right, ignore}); break;
    default: b.SetSelect(3, &m_nBunkiKan, title, {straight, right, left, ignore}); break;
    }
    b.SetCheckParameter2(11900, "IDS_DELAY", &m_bDelay, &m_fFloatMember, kTimeUnit);
    b.SetCheckParameter3(11901, "IDS_SECTION_TYPE", &m_bSectionMode, &m_nSectionCapacity);

    auto* page = new CBunkiPropertyPage;
    // The form goes in first and does not come back. The other values return through GetBranchData
    // in ReadSheetPages, whose arguments must keep this order.
    page->SetBranchData(m_nRightLeft, m_bBarcodeRegex, m_strBarcode, m_bDestinationRegex, m_strBranchDestination,
                        m_nStationNumber, m_bBarcode2Regex, m_strBarcode2, m_bDestination2Regex,
                        m_strBranchDestination2, m_nStationNumber2, m_nBranchCondition);
    // Added before the sheet is created, so that the page is part of it from the start.
    m_pPropertySheet->AddPage(page);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// The page added by EditProperties is taken out before the base class ends the sheet; the base
// call is made even without a sheet.
void CGLDecisionPointConveyer::DestroyProperties() {
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CBunkiPropertyPage), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

// Filling and reading the sheet share this mapping, so a row always returns to the field it came
// from. Any row other than 0 or 1 means the third ratio.
float* CGLDecisionPointConveyer::SheetRatio(int row) {
    return row == 0 ? &m_fMainLineRatio : row == 1 ? &m_fSubLineRatio : &m_fSubLine2Ratio;
}

// Without an open sheet the fields stay as they are, and ApplyProperties then checks the stored
// values.
void CGLDecisionPointConveyer::ReadSheetPages() {
    if (!m_pPropertySheet) return;
    // Outside the Cross form the third ratio has no row, so it is not written back and keeps its
    // fraction.
    const int rows = IsCrossForm() ? 3 : 2;
    for (int i = 0; i < rows; ++i) *SheetRatio(i) = float(m_nSheetRatios[i]);
    if (auto* page = FindSheetPage<CBunkiPropertyPage>(m_pPropertySheet))
        page->GetBranchData(m_bBarcodeRegex, m_strBarcode, m_bDestinationRegex, m_strBranchDestination,
                            m_nStationNumber, m_bBarcode2Regex, m_strBarcode2, m_bDestination2Regex,
                            m_strBranchDestination2, m_nStationNumber2, m_nBranchCondition);
}

void CGLDecisionPointConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(IsCrossForm() ? kCrossPopup : kDecisionPointPopup);
}
