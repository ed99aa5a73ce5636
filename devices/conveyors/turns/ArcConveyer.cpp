// The curve conveyors' lengths, geometry, joining, mouse resize, load placement, the older curves'
// record and the parameter rows they share.
#include "devices/conveyors/turns/ArcConveyer.h"
#include "devices/conveyors/ConveyorCommon.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/GeometryConstants.h"
#include "core/LocalMatrixCalculator.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/Vect3f.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kCurveSheetStrings[] = {
    {377, nullptr, "Curve Conveyer"},
    {11469, "IDS_CLIMB", "爬升高度"},
};
// The row count comes from the array size, so a new string needs just a row in the table above.
const StringTableRegistrar kCurveSheetStringsRegistrar(kCurveSheetStrings,
                                                       sizeof(kCurveSheetStrings) / sizeof(kCurveSheetStrings[0]));

// The curve conveyors' pop-up of the element context menus.
constexpr int kCurveConveyorPopup = 154;
enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2 };
// pi / 180 as the length is worked out, in single precision.
constexpr float kDegree = 0.0055555557f;

// About the vertical axis by the angle in degrees, anticlockwise seen from above.
void TurnAboutY(CVect3f& p, double degrees) {
    // Both results are worked out from the old x and z before either is written back. A turn of 90
    // takes (1, 0) in x and z to (0, -1).
    const double a = DegreesToRadians(degrees);
    const double x = p.x * std::cos(a) + p.z * std::sin(a);
    const double z = -p.x * std::sin(a) + p.z * std::cos(a);
    p.x = x, p.z = z;
}
} // namespace

CArcConveyer::~CArcConveyer() {
    // Zero means no lists were made. The three lists are one consecutive block, freed together
    // from its first name.
    if (m_nFirstDisplayList != 0 && glIsList(GLuint(m_nFirstDisplayList))) glDeleteLists(GLuint(m_nFirstDisplayList), 3);
}

void CArcConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kCurveConveyorPopup);
}

// ---- Geometry -------------------------------------------------------------------------------------

void CArcConveyer::RederiveLength() {
    // Brings angle and radius into range, then works out the length from them; code that writes
    // those fields directly has to call this afterwards. The negated tests also catch NaN, which
    // fails every comparison: such an angle becomes 5 and such a radius 0.1.
    WakeUp();
    if (!(m_fAngle > 0.0f)) m_fAngle = 5.0f;
    if (m_fAngle > 180.0f) m_fAngle = 180.0f;
    if (!(m_fRadius > 0.1f)) m_fRadius = 0.1f;
    // kDegree holds 1/180, so pi is multiplied in separately. An angle of 90 with radius 2 gives
    // pi * 0.5 * 2, about 3.14.
    m_fLength = float(GetPi()) * (m_fAngle * kDegree) * m_fRadius;
    m_bModified = 1;
}

void CArcConveyer::SetCurveAngle(float angle) {
    // Stored raw, then limited by the call below, so a caller passing 200 reads back 180.
    m_fAngle = angle;
    RederiveLength();
}

void CArcConveyer::SetRadius(float radius) {
    m_fRadius = radius;
    RederiveLength();
}

// Works the radius back from length and angle, so the path drawn from it has the stored length
// even where m_fRadius differs. With no usable length or angle it falls back to m_fRadius.
double CArcConveyer::ImpliedRadius() const {
    const double theta = DegreesToRadians(m_fAngle);
    return theta > 0.0 && m_fLength > 0.0f ? m_fLength / theta : m_fRadius;
}

float CArcConveyer::SlopeDegrees() const {
    // The length is taken along the slope, hence the arcsine: a climb of 1 over a length of 2 is
    // 30 degrees. Clamping keeps asin in its domain when the climb exceeds the length.
    const float ratio = m_fLength > 0.0f ? std::clamp(m_fClimb / m_fLength, -1.0f, 1.0f) : 0.0f;
    return float(std::asin(ratio) * 180.0 / GetPi());
}

// Maps a point of a load at distance x along the conveyor onto the arc, in the conveyor's own
// frame. With side 1, angle 90, radius 2 and width 0.4 the path radius is 1.8: a load's origin at
// x = 0 lands at (1.8, 0) in x and z, and at full length at (0, -1.8), the same spots as
// UpdateEndPoints gives.
CVect3f CArcConveyer::LoadPathPoint(CVect3f p, float x) const {
    const int side = ArcSide();
    const float along = m_fLength > 0.0f ? x / m_fLength : 0.0f;
    const double rho = side * (ImpliedRadius() - m_fWidth / 2.0);
    // Back onto the load's own spot, turned along the arc, then out to the path radius.
    p.x -= x;
    p.z += rho;
    // The angle grows in proportion to the distance covered, and x is not limited here, so a
    // distance past the length carries on round the arc.
    TurnAboutY(p, side * m_fAngle * along);
    p.z -= rho;
    TurnAboutY(p, 90.0);
    p.x += rho;
    // Loads ride 0.02 above the height used for the end points, and the climb is shared out evenly
    // along the path.
    p.y += m_fHeight + 0.02 + m_fClimb * along;
    return p;
}

int CArcConveyer::ChildPointToWorld(CVect3f& p, CGLElement* child) {
    // Runs before the child's X is read below, so the point is built from the positions it leaves.
    CatchUpLoads();
    // A point that belongs to no child of this conveyor gets the plain transform, and the 0 tells
    // the caller that the arc was not applied.
    if (!child || !m_lstChildren.Find(child)) {
        PointToWorld(p);
        return 0;
    }
    p = LoadPathPoint(p, child->GetX());
    PointToWorld(p);
    return 1;
}

void CArcConveyer::UpdateEndPoints(DrawingView* view) {
    // The frame has to be captured first, as the three conversions below go through it.
    CaptureElementMatrix(m_localFrame, this, GetViewCameraMatrices(view));
    const double rho = ArcSide() * (ImpliedRadius() - m_fWidth / 2.0);
    const double a = DegreesToRadians(m_fAngle);
    m_localFrame.LocalToWorldF(float(rho), m_fHeight, 0.0f, m_vEntryPoint[0], m_vEntryPoint[1], m_vEntryPoint[2]);
    // The sign of rho puts the exit x on the curve's own side, while fabs sends both left and
    // right curves towards negative z.
    m_localFrame.LocalToWorldF(float(std::cos(a) * rho), m_fHeight + m_fClimb,
                               float(-std::sin(a) * std::fabs(rho)), m_vExitPoint[0], m_vExitPoint[1], m_vExitPoint[2]);
    // The local origin is the centre of the arc, equally far in plan from both end points.
    m_localFrame.LocalToWorldF(0.0f, 0.0f, 0.0f, m_vEntryReference[0], m_vEntryReference[1], m_vEntryReference[2]);
}

// ---- Sheet, resize and placement ------------------------------------------------------------------

int CArcConveyer::ApplyProperties() {
    // The sheet's rows write straight into the fields, past the setters, so the limits are applied
    // here. A length typed there is replaced by the derived one.
    RederiveLength();
    // Indexed by the sheet's choice: none, clockwise, anticlockwise. An index outside 0 to 2
    // leaves the previous angle in place.
    static const float kInputAngles[3] = {0.0f, -90.0f, 90.0f};
    if (m_nInputRotation >= 0 && m_nInputRotation <= 2) m_fInputRotationAngle = kInputAngles[m_nInputRotation];
    m_bModified = 1;
    m_bListsStale = true;
    return 1;
}

// A nonzero `which` asks for the upper limit, zero for the lower. Keeping the radius at least as
// large as the width keeps the path radius, radius less half the width, above zero; SetRadius
// itself enforces just the 0.1 floor.
float CArcConveyer::GetDimensionForKind(int kind, int which) {
    switch (kind) {
    case 2: return which ? m_fRadius : 0.1f;
    case 3: return which ? 10.0f : 0.1f;
    case kKindRadius: return which ? 10.0f : m_fWidth;
    case kKindAngle: return which ? 180.0f : 0.1f;
    default: return CGLElement::GetDimensionForKind(kind, which);
    }
}

float CArcConveyer::GetDimensionForKind2(int set, int kind, float value) {
    if (kind == kKindRadius) {
        // A zero `set` reads the value. Otherwise the value goes through the setter, which
        // rederives the length, and the 0 returned is not the new value.
        if (!set) return GetRadius();
        SetRadius(value);
        return 0.0f;
    }
    if (kind == kKindAngle) {
        if (!set) return GetCurveAngle();
        SetCurveAngle(value);
        return 0.0f;
    }
    return CGLElement::GetDimensionForKind2(set, kind, value);
}

int CArcConveyer::ComputeCurve(int side, float heading, float* x, float* z, float otherX, float otherZ) {
    const int turn = ArcSide();
    // Taken from the incoming heading, before the next lines change it; the offsets written to x
    // and z depend on that.
    const double a = DegreesToRadians(heading);
    const double rho = turn * (m_fRadius - m_fWidth / 2.0);
    // With heading 0, turn 1 and angle 90, side 0 gives -90 and the other side -180, the arc's own
    // angle further round.
    heading -= side == 0 ? 90.0f : float(turn) * m_fAngle + 90.0f;
    *x = float(otherX + rho * std::sin(a));
    *z = float(otherZ + rho * std::cos(a));
    // A grouped element is not moved or turned, yet x and z have already been filled in for the
    // caller.
    if (IsGrouped()) return IsGrouped();
    SetXZ(otherX, otherZ);
    SetYRotation(heading);
    m_bModified = 1;
    return 0;
}

// ---- Record ---------------------------------------------------------------------------------------

void CArcConveyer::SerializeOlderCurve(CArchive& ar, int& version, int currentVersion) {
    WakeUp();
    if (UsesCurrentRecordLayout(ar)) {
        // The base record comes first in both directions, and the radius of a record before
        // version 2 is worked out from the length, which must be known by then.
        CGLConveyer::Serialize(ar);
        if (ar.IsStoring()) {
            version = currentVersion;
            // Speed is written whatever the version but read back just for versions above 3, so
            // currentVersion has to be at least 4 for the two to match.
            ar << int32_t(version) << m_fClimb << m_fAngle << m_fRadius << m_fSpeed;
            return;
        }
        int32_t stored = 0;
        ar >> stored >> m_fClimb >> m_fAngle;
        // Before version 2 the radius was that of a quarter circle of the length.
        if (stored >= 2) ar >> m_fRadius;
        else m_fRadius = float(2.0 * m_fLength / GetPi());
        // Records before version 3 take their form from the auxiliary flag.
        if (stored < 3) m_nForm = m_nAuxFlag;
        if (stored > 3) ar >> m_fSpeed;
        version = currentVersion;
        // A null result keeps the document the element already has.
        if (auto* document = RecordDocument(ar)) m_pDocument = document;
        m_bModified = 1;
        return;
    }
    // Files without the version header: the speed, the conveyor form, the climb, the angle and the
    // legs flag before the element's legacy record.
    if (ar.IsStoring()) {
        // This order has to match the reads below, and the version argument is left untouched on
        // this path.
        ar << m_fSpeed << int32_t(m_nAuxFlag) << m_fClimb << m_fAngle << int32_t(m_bLegs);
        CGLElement::Serialize(ar);
        return;
    }
    // Runs before the reads so that it cannot overwrite them; fields this layout lacks, such as
    // the radius, are not read here.
    Init();
    int32_t form = 0, legs = 0;
    ar >> m_fSpeed >> form >> m_fClimb >> m_fAngle >> legs;
    m_nAuxFlag = form;
    m_bLegs = legs;
    if (auto* document = RecordDocument(ar)) m_pDocument = document;
    CGLElement::Serialize(ar);
    m_bModified = 1;
}

// ---- Parameter rows, sheet and copy ---------------------------------------------------------------

void CArcConveyer::AddCurveParameters(CPtrList* list) {
    using C = CArcConveyer;
    AddFloatParameter(list, "Angle", &CGLElement::GetCurveAngle, &CGLElement::SetCurveAngle);
    AddFloatParameter(list, "Radius", &C::GetRadius, &C::SetRadius);
    AddFloatParameter(list, "Climb", &C::GetClimb, &C::SetClimb);
}

// Appended after the straight conveyor's rows of the same names, which stay first and answer the
// value queries.
void CArcConveyer::AddCurveFormParameters(CPtrList* list) {
    list->AddTail(new CGLElementParamintProperty("Form", &CGLElement::GetForm, &CGLElement::SetForm));
    list->AddTail(new CGLElementParamBoolProperty("Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs));
    list->AddTail(
        new CGLElementParamBoolProperty("Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2));
    list->AddTail(new CGLElementParamBoolProperty("InputRotation", &CGLConveyer::GetInputRotation,
                                                  &CGLConveyer::SetInputRotation));
}

void CArcConveyer::SetCurveDefaults() {
    SetColor1(0.8f, 0.6f, 0.3f);
    SetColor2(0.4f, 0.4f, 0.9f);
    m_fClimb = 0.0f;
    m_fAngle = 90.0f;
    m_fRadius = 2.0f;
    m_fHeight = 0.7f;
    m_fWidth = 0.4f;
    m_fSpeed = 0.8f;
    m_fEntrySpace = 0.4f;
    // The fields above are set directly, so the length is derived once at the end: 90 degrees at
    // radius 2 gives about 3.14.
    RederiveLength();
}

int CArcConveyer::OpenCurveSheet(const CString& caption, void (*setGeneralPage)(CParameterSheetBuilder& b)) {
    WakeUp();
    // One sheet per element: a second request brings the open one forward. This relies on the
    // pointer being null whenever no sheet exists.
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog(caption);
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    setGeneralPage(*m_pSheetBuilder);
    AddCurveSheetRows(*m_pSheetBuilder);
    // Modeless, so the call returns with the sheet still open while its rows point at this
    // element's fields.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CArcConveyer::AddCurveSheetRows(CParameterSheetBuilder& b) {
    b.ShowSwitch();
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 1);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension4(11469, "IDS_CLIMB", &m_fClimb, kLengthUnit, 0);
    b.SetDimension5(11470, "IDS_ANGLE", &m_fAngle, kNoUnit, 0);
    b.SetDimension6(11800, "IDS_RADIUS", &m_fRadius, kLengthUnit, 0);
    AddBeltFormRows(b, &m_nForm);
    b.AddForm1Item4(11472, "IDS_HANG");
    b.AddForm1Item5(11759, "IDS_CHAIN_CONVEYER");
    b.AddForm1Item6(11739, "IDS_ROLLER_CONVEYER");
    b.SetFormCheck5(11793, "IDS_BELT_TYPE", &m_bBeltType);
    AddConveyorLookChecks(b, &m_bLegs, &m_bVisible, &m_bDisplayFlag2);
    b.SetSelect1With3(&m_nInputRotation, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    AddCallCountParameters(b);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
}

void CArcConveyer::CopyCurveInto(CGLElement* target) {
    CGLElement::Copy(target);
    target->ChangeSpeed(GetCurrentSpeed());
    // The target may be of another type, so conveyor settings and the climb are each passed on
    // after a cast that can fail.
    if (auto* conveyor = DynamicDownCast<CGLConveyer>(target)) {
        conveyor->SetAuxFlag(m_nAuxFlag);
        conveyor->SetLegs(m_bLegs);
    }
    target->SetCurveAngle(m_fAngle);
    if (auto* curve = dynamic_cast<CArcConveyer*>(target)) curve->SetClimb(m_fClimb);
}
