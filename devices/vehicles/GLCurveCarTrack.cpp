// The curve car tracks' construction, record, parameter lists, type defaults, property sheet,
// mouse resizing and placement.
#include "devices/vehicles/GLCurveCarTrack.h"

#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLLeftCurveCarTrackBase.h"
#include "devices/vehicles/GLRightCurveCarTrackBase.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "core/doc/KorvexDoc.h"

// Builds, saves, edits and places the left and right curve tracks on top of the straight track's
// behaviour. The angle, the radius and the turn sign (-1 left, 1 right) define the arc, and both
// the placement and the exit point are worked out from them. The length is a separate stored
// field: ApplyProperties brings it into line with the arc, while the plain setters, the settings
// keys and the mouse resizing do not. The two classes share nearly everything here and differ in
// turn, settings section and flat parameter list.
KX_IMPLEMENT_SERIAL(CGLLeftCurveCarTrackBase, CGLCarTrackBase, VERSIONABLE_SCHEMA | 1)
KX_IMPLEMENT_SERIAL(CGLRightCurveCarTrackBase, CGLCarTrackBase, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kSheetStrings[] = {
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11470, "IDS_ANGLE", "角度"},
    {11800, "IDS_RADIUS", "半径"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kNoUnit = 0, kLengthUnit = 1 };

// The curve's own entries stand behind the car track's entries of the same name: a query by name
// answers the car track's.
void AppendParameter(CPtrList* list, CGLElementParamProperty* property) { list->AddTail(property); }
constexpr double kPi = 3.141592654;
// Files written before this version keep no curve fields.
constexpr int kFirstFileVersionWithCurve = 4;

// With no document the current file version is assumed, so the curve fields are then read and
// written.
int FileVersionOf(const CArchive& ar) {
    CKorvexDoc* doc = RecordDocument(ar);
    return doc ? doc->GetFileVersion() : CKorvexDoc::kFileVersion;
}

}  // namespace

// The turn and the section are set before the body runs, which matters because Init reads the
// defaults from m_pSection. Virtual calls made during construction go no deeper than this class,
// so a derived override would not be reached.
CCurveCarTrack::CCurveCarTrack(Turn turn, const char* section) : m_eTurn(turn), m_pSection(section) {
    CCurveCarTrack::Init();
}

CGLLeftCurveCarTrackBase::CGLLeftCurveCarTrackBase() : CCurveCarTrack(kLeft, kDefaultsSection) {}

CGLRightCurveCarTrackBase::CGLRightCurveCarTrackBase() : CCurveCarTrack(kRight, kDefaultsSection) {}

// Degrees to radians, times the radius: 90 degrees at radius 2 gives 90 / 180 * 2 * pi, about
// 3.1416, the length that Init sets.
float CCurveCarTrack::ArcLength(float angle, float radius) {
    const float perDegree = 1.0f / 180.0f;
    return float(angle * perDegree * radius * kPi);
}

// Angle, radius and length are set as a matching trio. The defaults read afterwards store each of
// the three on its own, without deriving the length again.
int CCurveCarTrack::Init() {
    m_nCurveVersion = kCurveVersion;
    m_fAngle = 90.0f;
    m_fRadius = 2.0f;
    m_fLength = 3.1415927f;
    m_bDisplayFlag3 = 1;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CCurveCarTrack::GetContextMenu(DrawingView*, int, int) { ShowElementContextMenu(kCurvePopup); }

// ---- Record --------------------------------------------------------------------------------------

void CCurveCarTrack::Serialize(CArchive& ar) {
    CGLCarTrackBase::Serialize(ar);
    if (FileVersionOf(ar) < kFirstFileVersionWithCurve) {
        // A file without curve fields gives only a length, which is taken as a quarter circle: the
        // length is radius * pi / 2, so the radius is 2 * length / pi. A length of 3.1416 gives a
        // radius of 2. The angle is left as it was.
        if (ar.IsLoading()) m_fRadius = float(2.0 * m_fLength / kPi);
        return;
    }
    if (ar.IsStoring()) {
        m_nCurveVersion = kCurveVersion;
        ar << int32_t(m_nCurveVersion) << m_fAngle << m_fRadius;
        return;
    }
    int32_t skipped = 0;
    // The stored curve version is read only to step over it; no choice depends on it.
    ar >> skipped >> m_fAngle >> m_fRadius;
    SetDocument(RecordDocument(ar));
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CCurveCarTrack::AddCurveParameters(CPtrList* list) {
    using C = CCurveCarTrack;
    AppendParameter(list, new CGLElementParamfloatProperty("Angle", &C::GetCurveAngle, &C::SetCurveAngle));
    AppendParameter(list, new CGLElementParamfloatProperty("Radius", &C::GetRadius, &C::SetRadius));
    AppendParameter(list, new CGLElementParamBoolProperty("Track", &C::IsTrackVisible, &CGLElement::SetDisplayFlag2));
    AppendParameter(list, new CGLElementParamBoolProperty("Arrow", &C::IsArrowVisible, &CGLElement::SetDisplayFlag3));
}

void CGLLeftCurveCarTrackBase::BuildParameterList(CPtrList* list) {
    using C = CGLLeftCurveCarTrackBase;
    CGLCarTrackBase::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddCurveParameters(list);
    AppendParameter(list, new CGLElementParamBoolProperty("LogChildElementCount", &C::GetLogChildElementCount,
                                                          &C::SetLogChildElementCount));
}

// Unlike the left curve, this list does not remove the Color2, Color3 and Form entries, and it
// ends with TrackSpeed instead of LogChildElementCount.
void CGLRightCurveCarTrackBase::BuildParameterList(CPtrList* list) {
    CGLCarTrackBase::BuildParameterList(list);
    AddCurveParameters(list);
    AppendParameter(list, new CGLElementParamfloatProperty("TrackSpeed", &CGLCarTrackBase::GetTrackSpeed,
                                                           &CGLCarTrackBase::SetTrackSpeed));
}

void CCurveCarTrack::BuildGroupedParameterList(CPtrList* list) {
    using C = CCurveCarTrack;
    AddCommonParameters(list);
    // The common dimension group is removed and a new one built under the same name, because a
    // curve offers angle and radius here in place of the derived length. The spelling must match
    // in both places. If no group comes back, its four members are left out.
    for (const char* name : {"Dimention", "Speed", "BarCode", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
    AddBoolParameter(list, "Track", &C::IsTrackVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Arrow", &C::IsArrowVisible, &CGLElement::SetDisplayFlag3);
    if (CGLElementParamPropertyGroup* group = InsertGroupParameter(list, "Dimention", "")) {
        CPtrList* m = group->GetMembers();
        AddLengthParameter(m, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
        AddLengthParameter(m, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
        AddFloatParameter(m, "Angle", &C::GetCurveAngle, &C::SetCurveAngle);
        AddLengthParameter(m, "Radius", &C::GetRadius, &C::SetRadius);
    }
}

// ---- Type defaults -------------------------------------------------------------------------------

void CCurveCarTrack::SyncDefaultParameters(int write) {
    // Overridden so that the section is the one handed to the constructor, not the straight
    // track's.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(m_pSection, path); },
        [this](const CString& path) { ReadDefaultParameters(m_pSection, path); });
}

void CCurveCarTrack::WriteDefaultParameters(const char* section, const char* file) {
    SyncCurveKeys({section, file, true});
}

void CCurveCarTrack::ReadDefaultParameters(const char* section, const char* file) {
    SyncCurveKeys({section, file, false});
}

void CCurveCarTrack::SyncCurveKeys(const ProfileTarget& t) {
    using C = CCurveCarTrack;
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncFloat(t, "Angle", this, &C::GetCurveAngle, &C::SetCurveAngle);
    ProfileSyncFloat(t, "Radius", this, &C::GetRadius, &C::SetRadius);
    ProfileSyncColor1(t, this);
    ProfileSyncBool(t, "Arrow", this, &C::IsArrowVisible, &CGLElement::SetDisplayFlag3, TRUE);
}

// ---- Property sheet ------------------------------------------------------------------------------

int CCurveCarTrack::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "CarTrack Parameters", "CarTrackBase", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 1);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetDimension4(11470, "IDS_ANGLE", &m_fAngle, kNoUnit, 0);
        b.SetDimension5(11800, "IDS_RADIUS", &m_fRadius, kLengthUnit, 0);
        AddTrackSheetRows(b);
    });
}

// The limits come before the length, so that the length is computed from the corrected values. An
// angle of zero or less becomes 5 and one above 180 becomes 180; a radius below 0.1 becomes 0.1.
// The negated tests also catch a value that is not a number. An angle of 200 with a radius of 0
// ends as 180 and 0.1, with a length of about 0.314.
int CCurveCarTrack::ApplyProperties() {
    ApplyTrackSpeedToCars();
    if (!(m_fAngle > 0.0f)) m_fAngle = 5.0f;
    if (m_fAngle > 180.0f) m_fAngle = 180.0f;
    if (!(m_fRadius > 0.1f)) m_fRadius = 0.1f;
    m_fLength = ArcLength(m_fAngle, m_fRadius);
    return 1;
}

// ---- Mouse resizing and placement ----------------------------------------------------------------

float CCurveCarTrack::GetDimensionForKind2(int mode, int kind, float value) {
    // Mode 0 reads the value and mode 1 stores it and answers 0; other modes and kinds go to the
    // straight track. The value is stored without the limits that ApplyProperties sets.
    if ((mode == 0 || mode == 1) && (kind == kKindRadius || kind == kKindAngle)) {
        if (mode == 0) return kind == kKindRadius ? GetRadius() : GetCurveAngle();
        if (kind == kKindRadius) SetRadius(value);
        else SetCurveAngle(value);
        return 0.0f;
    }
    return CGLCarTrackBase::GetDimensionForKind2(mode, kind, value);
}

int CCurveCarTrack::ComputeCurve(int useAngle, float heading, float* exitX, float* exitZ, float startX,
                                 float startZ) {
    *exitX = startX;
    *exitZ = startZ;
    if (useAngle) {
        const double a = m_fAngle * kPi / 180.0;
        const double R = m_fRadius;
        if (m_eTurn == kLeft) {
            // A left turn adds the angle to the heading, so the entry heading is the given one
            // minus the angle; a right turn is the reverse. Left, with 90 degrees, radius 2 and a
            // given heading of 90 from (0, 0), enters at 0 and leaves at (2, -2).
            heading -= m_fAngle;
            const double t = heading * kPi / 180.0;
            *exitX = float(startX + R * (std::sin(t + a) - std::sin(t)));
            *exitZ = float(startZ + R * (std::cos(t + a) - std::cos(t)));
        } else {
            heading += m_fAngle;
            const double t = heading * kPi / 180.0;
            *exitX = float(startX + R * (std::sin(t) - std::sin(t - a)));
            *exitZ = float(startZ + R * (std::cos(t) - std::cos(t - a)));
        }
    }
    // A grouped track is not moved or turned, but the caller still gets the exit point.
    if (!IsGrouped()) {
        SetXZ(startX, startZ);
        SetYRotation(heading);
    }
    return 0;
}

void CCurveCarTrack::GetExitPosition(float* x, float* y, float* z) {
    const double a = m_fAngle * kPi / 180.0, R = m_fRadius;
    // The end of the arc in the local frame, which the lines below rotate about y and add to the
    // position. A left curve of 90 degrees and radius 2 gives lx = 2 and lz = -2, so without
    // rotation it ends 2 ahead and 2 towards negative z.
    const double lx = R * std::sin(a), lz = double(m_eTurn) * (R - R * std::cos(a));
    const double t = m_fRotationY * kPi / 180.0;
    *x = float(m_fPositionX + lx * std::cos(t) + lz * std::sin(t));
    *y = m_fPositionY + m_fHeight;
    *z = float(m_fPositionZ - lx * std::sin(t) + lz * std::cos(t));
}

BOOL CCurveCarTrack::GetPositionFor(int kind, float* x, float* y, float* z) {
    if (kind != 0) return CGLCarTrackBase::GetPositionFor(kind, x, y, z);
    GetExitPosition(x, y, z);
    return 1;
}
