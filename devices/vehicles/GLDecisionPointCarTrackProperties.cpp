// The decision-point car track's parameter lists, property sheet with its branch page, what
// confirming the sheet does, its type defaults in the settings file, its pop-up and its resize hooks.
#include <cstdlib>
#include <string>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/vehicles/CarTrackParameterList.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/BunkiPropertyPage.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/vehicles/DecisionPointCarTrackSheetStrings.inc"
};
// Registers the table while static objects are constructed. The count comes from the array itself,
// so a new entry in the included list needs no change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Unit codes that tell the sheet builder what kind of quantity a field holds.
enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2 };
// String number of the message shown when ParseEndBits refuses the text.
constexpr UINT kEndBitsError = 449;
// The element context menu's pop-ups: Y form, three-way form, right and left forms.
constexpr int kYFormPopup = 172;
constexpr int kThreeWayPopup = 173;
constexpr int kSidePopup = 174;

}  // namespace

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLDecisionPointCarTrack::BuildParameterList(CPtrList* list) {
    using C = CGLDecisionPointCarTrack;
    // The entries common to car tracks go in first, followed by this track's own. Each entry joins
    // a name to a getter and setter pair, so changes made through the list pass through the
    // setters.
    BuildCarTrackParameterList(this, list);
    if (m_nForm == kFormY) {
        AddFloatParameter(list, "Main Angle", &C::GetMainAngle, &C::SetMainAngle);
        AddFloatParameter(list, "Main Radius", &C::GetMainRadius, &C::SetMainRadius);
    }
    AddFloatParameter(list, "Angle", &C::GetCurveAngle, &C::SetCurveAngle);
    AddFloatParameter(list, "Radius", &C::GetRadius, &C::SetRadius);
    AddIntParameter(list, "Right_Left", &C::GetDecisionFlags, &C::SetDecisionValue);
    AddIntParameter(list, "StationNumber", &C::GetStationNumber, &C::SetStationNumber);
    AddBoolParameter(list, "BranchFlag", &C::GetBranchFlag, &C::SetBranchFlag);
    AddIntParameter(list, "BunkiKan", &C::GetBunkiKan, &C::SetBunkiKan);
}

// Starts from the common entries, takes out those that don't suit this track and puts its own
// groups in their place. The old "Dimention" entry has to go before the group of that name is
// inserted, and the odd spelling has to be the same in all these calls.
void CGLDecisionPointCarTrack::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLDecisionPointCarTrack;
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    if (CGLElementParamPropertyGroup* group = InsertGroupParameter(list, "Dimention", "")) {
        CPtrList* m = group->GetMembers();
        // In the Y form "Length" means the straight part up to the branch point, as its main path
        // goes on along a curve.
        if (m_nForm == kFormY) AddLengthParameter(m, "Length", &C::GetBranchPointDistance, &C::SetBranchPointDistance);
        else AddLengthParameter(m, "Length", &CGLElement::GetLength, &CGLElement::SetLength);
        AddLengthParameter(m, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
        AddLengthParameter(m, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
    }
    // This group refers to the first by name, so it is inserted second.
    if (CGLElementParamPropertyGroup* group = InsertGroupParameter(list, "Dimention-2", "Dimention")) {
        CPtrList* m = group->GetMembers();
        // Only these two forms have a second curve, which is kept in the main angle and radius.
        if (m_nForm == kFormY || m_nForm == kFormThreeWay) {
            AddFloatParameter(m, "MainAngle", &C::GetMainAngle, &C::SetMainAngle);
            AddLengthParameter(m, "MainRadius", &C::GetMainRadius, &C::SetMainRadius);
        }
        AddFloatParameter(m, "Angle", &C::GetCurveAngle, &C::SetCurveAngle);
        AddLengthParameter(m, "Radius", &C::GetRadius, &C::SetRadius);
    }
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "TrackVisible", &CGLElement::GetDisplayFlag3, &CGLElement::SetDisplayFlag3);
}

// ---- Property sheet ------------------------------------------------------------------------------

int CGLDecisionPointCarTrack::EditProperties() {
    // Wakes the track, then opens the sheet and fills it in the callback. The controls are tied to
    // the addresses of the fields, so ApplyProperties finds the entered values in place and brings
    // them into range.
    WakeUp();
    return OpenElementSheet(this, "Decision Point Car Track", "CarTrackBase", [this](CParameterSheetBuilder& b) {
        const bool twoCurves = m_nForm == kFormY || m_nForm == kFormThreeWay;
        if (m_nForm == kFormY) b.SetDimension1(12160, "IDS_LENGTH2", &m_fBranchPointDistance, kLengthUnit, 0);
        else b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        // With two curves, slots 4 and 5 hold the main curve and slots 6 and 7 the branch curve.
        // With one curve, slots 4 and 5 hold the branch curve and the other two stay unused.
        b.SetDimension4(11470, "IDS_ANGLE", twoCurves ? &m_fMainAngle : &m_fAngle, kNoUnit, 0);
        b.SetDimension5(11800, "IDS_RADIUS", twoCurves ? &m_fMainRadius : &m_fRadius, kLengthUnit, 0);
        if (twoCurves) {
            b.SetDimension6(12159, "IDS_ANGLE2", &m_fAngle, kNoUnit, 0);
            b.SetDimension7(12158, "IDS_RADIUS2", &m_fRadius, kLengthUnit, 0);
        }
        b.SetColor1(11524, " IDS_TRACK_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck2(11525, "IDS_TRACK_VISIBLE", &m_bDisplayFlag2);
        b.SetFormCheck3(11526, "IDS_ARROW_VISIBLE", &m_bDisplayFlag3);
        b.SetCheckParameter1(11801, "IDS_OBEY_TRACKSPEED", &m_nObeyTrackSpeed, &m_fTrackSpeed, kSpeedUnit);
        // The weights are edited as whole numbers.
        m_nSheetRatios[0] = int(m_fMainRatio);
        // The conversion drops fractions, so a weight of 2.7 is shown as 2, and confirming the
        // sheet stores 2.
        m_nSheetRatios[1] = int(m_fBranchRatio);
        m_nSheetRatios[2] = int(m_fSecondRatio);
        // Row i is tied to m_nSheetRatios[i], and ApplyProperties copies the rows back by
        // position. A changed row order here needs the same change there.
        switch (m_nForm) {
        case kFormThreeWay:
            b.SetParameter1(143, "IDS_MAIN_LINE_RATIO", &m_nSheetRatios[0]);
            b.SetParameter2(125, "IDS_TURNRIGHT_RATIO", &m_nSheetRatios[1]);
            b.SetParameter3(126, "IDS_TURNLEFT_TATIO", &m_nSheetRatios[2]);
            break;
        case kFormY:
            b.SetParameter1(125, "IDS_TURNRIGHT_RATIO", &m_nSheetRatios[0]);
            b.SetParameter2(126, "IDS_TURNLEFT_TATIO", &m_nSheetRatios[1]);
            break;
        default:
            b.SetParameter1(143, "IDS_MAIN_LINE_RATIO", &m_nSheetRatios[0]);
            b.SetParameter2(142, "IDS_SUBLINE_RATIO", &m_nSheetRatios[1]);
            break;
        }
        // Edited as text such as "3-7"; ParseEndBits turns it into the two bit numbers on
        // confirming.
        b.SetParameter9(130, "IDS_BUNKIKAN_BIT", &m_strEndBits);
        b.SetSelect(1, &m_nBunkiKan, {299, "IDS_BUNKI_KAN"},
                    {{300, "IDS_LEFT_BUNKI"}, {145, "IDS_RIGHT_BUNKI"}, {146, "IDS_IGNORE"}});
        b.SetCheckParameter3(11901, "IDS_SECTION_TYPE", &m_nSectionTypeValue, &m_nSectionType);
        b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);

        // The page is added straight to m_pPropertySheet, so the sheet has to exist by the time
        // this callback runs. Its values are fetched in ApplyProperties through GetBranchData,
        // which takes them in the same order.
        auto* page = new CBunkiPropertyPage;
        page->SetBranchData(m_nForm, m_bBarcodeRegex1, m_strBarcode1, m_bDestinationRegex1, m_strDestination1,
                            m_nStation1, m_bBarcodeRegex2, m_strBarcode2, m_bDestinationRegex2, m_strDestination2,
                            m_nStation2, m_nBranchMode);
        m_pPropertySheet->AddPage(page);
    });
}

// The branch page is taken off the sheet before the base class does its own clean-up, since the
// base doesn't add this page.
void CGLDecisionPointCarTrack::DestroyProperties() {
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CBunkiPropertyPage), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

// Goes through the cars of all three sections. With the obey flag set a car gets the track's
// speed; otherwise it returns to its own speed, so clearing the flag undoes the override.
void CGLDecisionPointCarTrack::ApplyTrackSpeedToCars() {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2, &m_lstChildren3}) {
        for (CObject* o : *list) {
            auto* car = static_cast<CGLCar*>(o);
            car->SetSpeed(m_nObeyTrackSpeed ? m_fTrackSpeed : car->GetOwnSpeed());
        }
    }
}

int CGLDecisionPointCarTrack::ParseEndBits() {
    // Empty text is accepted and leaves the stored bit range as it was.
    if (m_strEndBits.IsEmpty()) return 1;
    // A number, a hyphen and a number, nothing else.
    const std::string text = m_strEndBits.str();
    const size_t hyphen = text.find('-');
    // The first hyphen must have at least one character on either side, so "-5" and "5-" are
    // refused.
    if (hyphen == std::string::npos || hyphen == 0 || hyphen + 1 >= text.size()) return 0;
    // Just the first hyphen is exempt from the digit test, so a second one fails here, as do
    // blanks and signs.
    for (size_t i = 0; i < text.size(); ++i)
        if (i != hyphen && (text[i] < '0' || text[i] > '9')) return 0;
    // At most nine digits a side: 999999999 still fits a 32-bit int, so atoi can't overflow.
    if (hyphen > 9 || text.size() - hyphen - 1 > 9) return 0;
    const int from = std::atoi(text.substr(0, hyphen).c_str());
    const int to = std::atoi(text.substr(hyphen + 1).c_str());
    // Bits count from 1 and the range must not run backward: "3-7" passes, "0-4" and "7-3" don't.
    // The two fields are written after all tests, so refused text changes neither.
    if (from < 1 || to < from) return 0;
    m_nEndBitFrom = from;
    m_nEndBitTo = to;
    return 1;
}

// Brings the entered values into range and rebuilds what depends on them. It also works with no
// sheet open; the weights and the branch page are then left out and the current fields are used.
int CGLDecisionPointCarTrack::ApplyProperties() {
    WakeUp();
    ApplyTrackSpeedToCars();
    // An angle of zero or less becomes 5 and one above 180 becomes 180: -10 gives 5, 200 gives
    // 180, and 2 stays 2. Both angles are treated, whatever the form.
    for (float* angle : {&m_fAngle, &m_fMainAngle}) {
        if (*angle <= 0.0f) *angle = 5.0f;
        else if (*angle > 180.0f) *angle = 180.0f;
    }
    // Keeps both radii at 0.1 or more, as DrawCars divides distances by them.
    for (float* radius : {&m_fRadius, &m_fMainRadius})
        if (*radius <= 0.1f) *radius = 0.1f;
    // Must follow the limits above, because the arc lengths are derived from the corrected angles
    // and radii, and the free lengths in the step code use them.
    ComputeArcLengths();
    if (m_pPropertySheet) {
        // Forms with two ways show two rows, so their third weight keeps its stored value.
        const int rows = m_nForm == kFormThreeWay ? 3 : 2;
        float* ratios[] = {&m_fMainRatio, &m_fBranchRatio, &m_fSecondRatio};
        for (int i = 0; i < rows; ++i) *ratios[i] = float(m_nSheetRatios[i]);
        if (auto* page = FindSheetPage<CBunkiPropertyPage>(m_pPropertySheet))
            page->GetBranchData(m_bBarcodeRegex1, m_strBarcode1, m_bDestinationRegex1, m_strDestination1, m_nStation1,
                                m_bBarcodeRegex2, m_strBarcode2, m_bDestinationRegex2, m_strDestination2, m_nStation2,
                                m_nBranchMode);
    }
    // Makes Draw record the connection points again, as the shape may have changed.
    m_bPointsMarked = 1;
    m_bModified = 1;
    // BarcodeTest looks at the weights before any text, so a barcode pattern would have no effect
    // while weights are in use. In the three-way form any of the four pattern flags switches them
    // off.
    if (m_bBarcodeRegex1 && m_bUseRatios) m_bUseRatios = 0;
    if (m_nForm == kFormThreeWay) {
        if (m_fMainRatio == 0.0f && m_fBranchRatio == 0.0f && m_fSecondRatio == 0.0f) m_fMainRatio = 1.0f;
        if (m_bBarcodeRegex1 || m_bDestinationRegex1 || m_bBarcodeRegex2 || m_bDestinationRegex2) m_bUseRatios = 0;
    }
    if (m_fMainRatio == 0.0f && m_fBranchRatio == 0.0f) m_fMainRatio = 1.0f;
    // A negative weight counts as none: 4 and -2 become 4 and 0.
    for (float* ratio : {&m_fMainRatio, &m_fBranchRatio, &m_fSecondRatio})
        if (*ratio < 0.0f) *ratio = 0.0f;
    // Refused text brings up a message and clears the range to 0 and 0, but the other changes
    // stand and the method still returns 1.
    if (!ParseEndBits()) {
        UiMessageBox(LoadUiString(kEndBitsError), MB_OK);
        m_nEndBitFrom = m_nEndBitTo = 0;
    }
    return 1;
}

// ---- Type defaults -------------------------------------------------------------------------------

const char* CGLDecisionPointCarTrack::DefaultsSection() const {
    // The Y and three-way codes are compared whole before single bits are tested; otherwise a code
    // that contains the left bit would end up in the left form's section.
    if (m_nForm == kFormY) return "DecisionPointCarTrack";
    if (m_nForm == kFormThreeWay) return "DecisionPointCarTrack3";
    if (m_nForm & kFormLeft) return "LeftDecisionPointCarTrack";
    if (m_nForm & kFormRight) return "RightDecisionPointCarTrack";
    return "DecisionPointCarTrack";
}

// The flag picks one of two callbacks: storing writes this form's section, and otherwise the
// section is read into the track.
void CGLDecisionPointCarTrack::SyncDefaultParameters(int store) {
    SyncDefaultSection(
        store, [this](const CString& path) { WriteDefaultParameters(DefaultsSection(), path); },
        [this](const CString& path) { ReadDefaultParameters(DefaultsSection(), path); });
}

void CGLDecisionPointCarTrack::WriteDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys(section, file, true);
}

// The stored angles and radii may differ from the current ones, so the arc lengths are worked out
// again. Writing changes no field and needs no such step.
void CGLDecisionPointCarTrack::ReadDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys(section, file, false);
    ComputeArcLengths();
}

// One list of keys serves both directions, with the direction carried in the target. A key added
// here is therefore written and read under the same name.
void CGLDecisionPointCarTrack::SyncDefaultKeys(const char* section, const char* file, bool store) {
    using C = CGLDecisionPointCarTrack;
    const ProfileTarget t(section, file, store);
    // The Y form stores the distance to the branch point under a key of its own, while the other
    // forms store the full length.
    if (m_nForm == kFormY) ProfileSyncFloat(t, "BaseLength", this, &C::GetBranchPointDistance, &C::SetBranchPointDistance);
    else ProfileSyncFloat(t, "Length", this, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLElement::GetWidth, &CGLElement::SetWidth);
    if (m_nForm == kFormY || m_nForm == kFormThreeWay) {
        ProfileSyncTruncatedFloat(t, "MainAngle", this, &C::GetMainAngle, &C::SetMainAngle);
        ProfileSyncFloat(t, "MainRadius", this, &C::GetMainRadius, &C::SetMainRadius);
    }
    ProfileSyncTruncatedFloat(t, "Angle", this, &C::GetCurveAngle, &C::SetCurveAngle);
    ProfileSyncFloat(t, "Radius", this, &C::GetRadius, &C::SetRadius);
    ProfileSyncColor1(t, this);
    ProfileSyncBool(t, "Arrow", this, &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2,
                    GetDisplayFlag2() ? TRUE : FALSE);
    ProfileSyncBool(t, "TrackVisible", this, &CGLElement::GetDisplayFlag3, &CGLElement::SetDisplayFlag3,
                    GetDisplayFlag3() ? TRUE : FALSE);
}

// ---- Pop-up and resize hooks ---------------------------------------------------------------------

void CGLDecisionPointCarTrack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(m_nForm == kFormY ? kYFormPopup : m_nForm == kFormThreeWay ? kThreeWayPopup : kSidePopup);
}

// Answers the lower limit (which = 0) or the upper limit (which = 1) for resizing one kind of
// dimension. Kinds 9, 10, 13, 14 and 15 are the fields listed in GetDimensionForKind2: an angle
// runs from 10 to 180, a radius from the track's width to 50. Other requests go to the base class.
float CGLDecisionPointCarTrack::GetDimensionForKind(int kind, int which) {
    if (which == 0 || which == 1) {
        const bool low = which == 0;
        switch (kind) {
        case 1:
        case 9:
        case 13:
        case 15: return low ? m_fWidth : 50.0f;
        case 2: return low ? 0.1f : m_fLength;
        case 3: return low ? 0.1f : 10.0f;
        case 10:
        case 14: return low ? 10.0f : 180.0f;
        default: break;
        }
    }
    return CGLElement::GetDimensionForKind(kind, which);
}

// Mode 0 reads the field and mode 1 stores the value and returns 0. The value is stored as given,
// so the limits from GetDimensionForKind are for the caller to apply. An unknown kind or mode goes
// to the base class.
float CGLDecisionPointCarTrack::GetDimensionForKind2(int mode, int kind, float value) {
    float* field = kind == 9    ? &m_fRadius
                   : kind == 10 ? &m_fAngle
                   : kind == 13 ? &m_fBranchPointDistance
                   : kind == 14 ? &m_fMainAngle
                   : kind == 15 ? &m_fMainRadius
                                : nullptr;
    if (!field || (mode != 0 && mode != 1)) return CGLElement::GetDimensionForKind2(mode, kind, value);
    if (mode == 0) return *field;
    *field = value;
    // A new angle or radius changes the arc lengths, and the mark makes Draw record the moved
    // points.
    ComputeArcLengths();
    m_bPointsMarked = 1;
    return 0.0f;
}
