/*
 * Keeps the measurements of a stair flight and the two world end points derived from them, and
 * moves the measurements to and from the archive, the defaults profile, the parameter lists and
 * the property sheet. The setters of the stairway's own measurements store values unchecked. Init,
 * loading, reading defaults and applying the sheet therefore finish with ValidateGeometry, which
 * corrects the values and then recomputes the frame and end points. The position getters answer
 * from those stored end points, so they show the placement as it was at the last recomputation.
 */
#include "worker/motion/GLStraightStairway.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/GeometryUtil.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// This schema number is separate from m_nFormatVersion, which Serialize writes into the record
// itself.
KX_IMPLEMENT_SERIAL(CGLStraightStairway, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {

enum : int { kNoUnit = 0, kLengthUnit = 1 };
// The stairway's pop-up of the element context menus.
constexpr int kStairwayPopup = 201;

// EditProperties passes the same numbers and keys to the sheet builder, so an entry has to be
// changed in both places, and the keys' spelling must match as it stands.
const StringTableEntry kStairwaySheetStrings[] = {
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11977, "IDS_SLOP_THICKNESS", "阶梯厚度"},
    {11978, "IDS_HANDRAIL_THICKNESS", "扶手的直径"},
    {11979, "IDS_HANDRAIL_HEIGHT", "扶手的高度"},
    {11980, "IDS_LANDING_LENGTH", "楼梯平台的长度"},
    {11483, "IDS_COLOR", "颜色"},
    {11465, "IDS_VISIBLE", "显示"},
    {11981, "IDS_STAIRWAY_LOWR_LANDING", "下侧楼梯平台"},
    {11982, "IDS_STAIRWAY_UPPER_LADING", "上侧楼梯平台"},
    {11983, "IDS_LOWER_OUT", "下侧出口"},
    {11984, "IDS_UPPER_OUT", "上侧出口"},
    {318, "IDS_FRONT", "正面"},
    {319, "IDS_RIGHT", "右"},
    {320, "IDS_LEFT", "左"},
};
// The registrar is a namespace-scope constant, so the texts are registered during static
// initialisation. The count comes from the array size and follows when a row is added.
const StringTableRegistrar kStairwaySheetStringsRegistrar(
    kStairwaySheetStrings, sizeof(kStairwaySheetStrings) / sizeof(kStairwaySheetStrings[0]));

} // namespace

// The built-in values come first and the stored defaults are read over them. Holding Ctrl while a
// stairway is created skips the second step and gives the built-in one.
CGLStraightStairway::CGLStraightStairway() {
    CGLStraightStairway::Init();
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
}

CGLStraightStairway::~CGLStraightStairway() {
    // An element that carries the stairway forgets it, unless the whole document is closing.
    if (m_pDocument && !m_pDocument->IsClosing())
        if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
}

// Restores the built-in measurements, then validates, so that the end points belong to these
// values and not to earlier ones.
int CGLStraightStairway::Init() {
    m_fWidth = 1.2f;
    m_fHandRailHeight = 1.2f;
    m_fLandingLength = 1.2f;
    m_nLowerMode = m_nUpperMode = kLeft;
    m_nFormatVersion = 1;
    m_bLowerLanding = m_bUpperLanding = 1;
    m_fColor1R = 0.5f, m_fColor1G = 0.8f, m_fColor1B = 0.6f;
    m_fLength = 4.0f;
    m_fHeight = 3.0f;
    m_fSlopeThickness = 0.15f;
    m_fHandRailThickness = 0.06f;
    ValidateGeometry();
    return 0;
}

// ---- Geometry ------------------------------------------------------------------------------------

void CGLStraightStairway::ValidateGeometry() {
    // Set on every call, even when no value had to be corrected.
    m_bGeometryChanged = 1;
    if (m_fLength < 0.1f) m_fLength = 0.1f;
    if (m_fWidth < 0.1f) m_fWidth = 0.1f;
    // The rail thickness is corrected before the slab, rail height and second length check, since
    // their limits are taken from it.
    if (m_fHandRailThickness < 0.001f) m_fHandRailThickness = 0.001f;
    // The test is against one rail thickness but the replacement is two. With rails of 0.06 a slab
    // of 0.05 becomes 0.12, while one of 0.08 stays.
    if (m_fSlopeThickness < m_fHandRailThickness) m_fSlopeThickness = 2.0f * m_fHandRailThickness;
    if (m_fHandRailHeight < m_fHandRailThickness) m_fHandRailHeight = 2.0f * m_fHandRailThickness;
    if (m_fHeight < 0.0f) m_fHeight = 0.0f;
    // The length is checked again because a thick rail can exceed the 0.1 minimum above: thickness
    // 0.3 and length 0.1 give a length of 0.6.
    if (m_fLength < m_fHandRailThickness) m_fLength = 2.0f * m_fHandRailThickness;
    // Has to come last, as the end points are computed from the corrected length and height.
    ComputeEndPoints();
}

void CGLStraightStairway::ComputeEndPoints() {
    // The frame is taken from the present placement first; the two conversions below would
    // otherwise use the previous position and rotation.
    CaptureElementWorldFrame(m_localFrame, this);
    const double upper = m_bUpperLanding ? m_fLandingLength : 0.0;
    const double lower = m_bLowerLanding ? m_fLandingLength : 0.0;
    // With a landing the end point is the middle of that landing, without one the end of the
    // slope. Length 4, height 3 and landing 1.2 give local x = 2.6 and y = 3, halfway between 2.0
    // and 3.2. With the upper landing off, x is 2.0. The lower end mirrors this at y = 0.
    m_localFrame.LocalToWorldF((m_fLength + upper) / 2.0, m_fHeight, 0.0, m_fUpperEnd[0], m_fUpperEnd[1],
                               m_fUpperEnd[2]);
    m_localFrame.LocalToWorldF(-(m_fLength + lower) / 2.0, 0.0, 0.0, m_fLowerEnd[0], m_fLowerEnd[1], m_fLowerEnd[2]);
}

void CGLStraightStairway::GetExitPosition(float* x, float* y, float* z) {
    *x = m_fUpperEnd[0];
    *y = m_fUpperEnd[1];
    *z = m_fUpperEnd[2];
}

void CGLStraightStairway::GetCenterPosition(float* x, float* y, float* z) {
    *x = m_fLowerEnd[0];
    *y = m_fLowerEnd[1];
    *z = m_fLowerEnd[2];
}

float CGLStraightStairway::GetWorldX() { return m_fUpperEnd[0]; }
float CGLStraightStairway::GetWorldY() { return m_fUpperEnd[1]; }
float CGLStraightStairway::GetWorldZ() { return m_fUpperEnd[2]; }

float CGLStraightStairway::GetDimensionForKind(int kind, int flag) {
    switch (kind) {
    case 1: return flag ? 50.0f : 1.0f;
    case 2: return flag ? 10.0f : 1.0f;
    case 3: return flag ? 10.0f : 0.0f;
    default: return CGLElement::GetDimensionForKind(kind, flag);
    }
}

// The stairway goes to sleep only after a step without a source element; a step passed on by
// another element does not send it to sleep here. The answer is the base's.
BOOL CGLStraightStairway::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL powered = CGLElement::UpdateStep(dt, logFlag, source);
    if (!source) FallAsleep();
    return powered;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLStraightStairway::Serialize(CArchive& ar) {
    // The base part stands first in the record for both directions. On loading it also has to be
    // there before ValidateGeometry, which needs the length, height and placement.
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The casts fix each integer at 32 bits in the record. The order of the fields must stay
        // equal to the reading half below.
        ar << int32_t(m_nFormatVersion);
        ar << m_fSlopeThickness << m_fHandRailThickness << m_fHandRailHeight << m_fLandingLength;
        ar << int32_t(m_bLowerLanding) << int32_t(m_bUpperLanding) << int32_t(m_nLowerMode) << int32_t(m_nUpperMode);
        m_localFrame.Serialize(ar);
        return;
    }
    // The integers are read into 32-bit locals to match what was written, then copied to the int
    // members.
    int32_t version = 0, lower = 0, upper = 0, lowerMode = 0, upperMode = 0;
    ar >> version;  // read and set aside: the record has one layout
    ar >> m_fSlopeThickness >> m_fHandRailThickness >> m_fHandRailHeight >> m_fLandingLength;
    ar >> lower >> upper >> lowerMode >> upperMode;
    m_bLowerLanding = lower;
    m_bUpperLanding = upper;
    m_nLowerMode = lowerMode;
    m_nUpperMode = upperMode;
    // The stored frame has to be read to keep the archive in step, but its values do not last:
    // ValidateGeometry computes the frame anew from the loaded placement.
    m_localFrame.Serialize(ar);
    ValidateGeometry();
}

// ---- Default parameters --------------------------------------------------------------------------

float CGLStraightStairway::ParseFloat(const char* text) { return float(std::atof(text)); }

CString CGLStraightStairway::FormatFloat(float value) { return FormatProfileFloat(value); }

// One list of keys serves both directions, with the last field of the target choosing between
// writing (true) and reading (false), so a key added here is both saved and restored. The two exit
// sides are not among the keys; a new stairway therefore starts with both on the left, as Init
// sets them.
void CGLStraightStairway::SyncDefaultKeys(const ProfileTarget& t) {
    using S = CGLStraightStairway;
    auto* e = static_cast<CGLElement*>(this);
    ProfileSyncFloat(t, "Length", e, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "Height", e, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", e, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncFloat(t, "SlopeThickness", this, &S::GetSlopeThickness, &S::SetSlopeThickness);
    ProfileSyncFloat(t, "HandRailThickness", this, &S::GetHandRailThickness, &S::SetHandRailThickness);
    ProfileSyncFloat(t, "HandRailHeight", this, &S::GetHandRailHeight, &S::SetHandRailHeight);
    ProfileSyncFloat(t, "LandingLength", this, &S::GetLandingLength, &S::SetLandingLength);
    ProfileSyncColor1(t, this);
    ProfileSyncBool(t, "StairwayLowerLanding", this, &S::HasLowerLanding, &S::SetLowerLanding, m_bLowerLanding);
    ProfileSyncBool(t, "StairwayUpperLanding", this, &S::HasUpperLanding, &S::SetUpperLanding, m_bUpperLanding);
}

void CGLStraightStairway::WriteDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLStraightStairway::ReadDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

void CGLStraightStairway::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) {
            ReadDefaults(kDefaultsSection, path);
            // The setters used while reading check nothing, so values from the profile are
            // corrected here and the end points brought up to date with them.
            ValidateGeometry();
        });
}

// ---- Parameters, pop-up and sheet ----------------------------------------------------------------

void CGLStraightStairway::BuildParameterList(CPtrList* list) {
    using S = CGLStraightStairway;
    // The base fills the list first; the removals below then take out the entries that do not
    // apply to a stairway.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemovePowerParameter(list);
    RemoveFormParameter(list);
    AddFloatParameter(list, "SlopeThickness", &S::GetSlopeThickness, &S::SetSlopeThickness);
    AddFloatParameter(list, "HandRailThickness", &S::GetHandRailThickness, &S::SetHandRailThickness);
    AddFloatParameter(list, "HandRailHeight", &S::GetHandRailHeight, &S::SetHandRailHeight);
    AddFloatParameter(list, "LandingLength", &S::GetLandingLength, &S::SetLandingLength);
    AddBoolParameter(list, "StairwayLowerLanding", &S::HasLowerLanding, &S::SetLowerLanding);
    AddBoolParameter(list, "StairwayUpperLanding", &S::HasUpperLanding, &S::SetUpperLanding);
    // The exit sides travel as plain side codes: 0 front, 1 right, 2 left. The setter takes any
    // number without checking it.
    AddIntParameter(list, "StairwayLowerMode", &S::GetLowerMode, &S::SetLowerMode);
    AddIntParameter(list, "StairwayUpperMode", &S::GetUpperMode, &S::SetUpperMode);
    AddFloorParameter(list, "Floor", &CGLElement::GetFloor, &CGLElement::SetFloor);
}

void CGLStraightStairway::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLStraightStairway;
    AddCommonParameters(list);
    // The names must match the common entries letter for letter, including "Dimention". That group
    // is removed because the next step inserts the stairway's own under the same name.
    for (const char* name : {"Dimention", "Power", "Speed", "BarCode", "Form", "Color2", "Color3"})
        RemoveParameter(list, name);
    // The lengths go into the group's member list, while the landing flags below are added to the
    // outer list beside the group.
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "Length", &CGLElement::GetLength, &CGLElement::SetLength);
    AddLengthParameter(dimension, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
    AddLengthParameter(dimension, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
    AddLengthParameter(dimension, "SlopeThickness", &S::GetSlopeThickness, &S::SetSlopeThickness);
    AddLengthParameter(dimension, "HandRailThickness", &S::GetHandRailThickness, &S::SetHandRailThickness);
    AddLengthParameter(dimension, "HandRailHeight", &S::GetHandRailHeight, &S::SetHandRailHeight);
    AddLengthParameter(dimension, "LandingLength", &S::GetLandingLength, &S::SetLandingLength);
    AddBoolParameter(list, "StairwayLowerLanding", &S::HasLowerLanding, &S::SetLowerLanding);
    AddBoolParameter(list, "StairwayUpperLanding", &S::HasUpperLanding, &S::SetUpperLanding);
}

void CGLStraightStairway::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kStairwayPopup);
}

// The sheet is given the addresses of the members, so its edits go past the setters.
// ApplyProperties is where the edited values get corrected.
int CGLStraightStairway::EditProperties() {
    return OpenElementSheet(this, "StraightStairway parameters", "StraightStairway", [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetDimension4(11977, "IDS_SLOP_THICKNESS", &m_fSlopeThickness, kLengthUnit, 0);
        b.SetDimension5(11978, "IDS_HANDRAIL_THICKNESS", &m_fHandRailThickness, kLengthUnit, 0);
        b.SetDimension6(11979, "IDS_HANDRAIL_HEIGHT", &m_fHandRailHeight, kLengthUnit, 0);
        b.SetDimension7(11980, "IDS_LANDING_LENGTH", &m_fLandingLength, kLengthUnit, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck3(11981, "IDS_STAIRWAY_LOWR_LANDING", &m_bLowerLanding);
        b.SetFormCheck4(11982, "IDS_STAIRWAY_UPPER_LADING", &m_bUpperLanding);
        // The options stand in the order of the side codes, front 0, right 1, left 2, so the
        // position of an option equals its code. Reordering them would break that match.
        b.SetSelect1With3(&m_nLowerMode, 11983, "IDS_LOWER_OUT", 318, "IDS_FRONT", 319, "IDS_RIGHT", 320, "IDS_LEFT");
        b.SetSelect2With3(&m_nUpperMode, 11984, "IDS_UPPER_OUT", 318, "IDS_FRONT", 319, "IDS_RIGHT", 320, "IDS_LEFT");
    });
}

// Corrects the edited values, recomputes the end points and marks the element modified. It answers
// 1 in every case, even when a value had to be corrected.
int CGLStraightStairway::ApplyProperties() {
    ValidateGeometry();
    m_bModified = 1;
    return 1;
}

bool IsAngleOffLevel(float degrees, float tolerance) { return std::fabs(NormalizeAngle180(degrees)) > tolerance; }
