#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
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
    {0, "IDS_CLIMB", "爬升高度"},
};
const StringTableRegistrar kCurveSheetStringsRegistrar(kCurveSheetStrings,
                                                       sizeof(kCurveSheetStrings) / sizeof(kCurveSheetStrings[0]));

// The curve conveyors' pop-up of the element context menus.
constexpr int kCurveConveyorPopup = 154;
enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2 };
// pi / 180 as the length is worked out, in single precision.
constexpr float kDegree = 0.0055555557f;

// About the vertical axis by the angle in degrees, anticlockwise seen from above.
void TurnAboutY(CVect3f& p, double degrees) {
    const double a = DegreesToRadians(degrees);
    const double x = p.x * std::cos(a) + p.z * std::sin(a);
    const double z = -p.x * std::sin(a) + p.z * std::cos(a);
    p.x = x, p.z = z;
}
} // namespace

KX_IMPLEMENT_SERIAL(CGLLeftTurnCurveConveyer, CGLConveyer, 1)

CGLLeftTurnCurveConveyer::CGLLeftTurnCurveConveyer() { CGLLeftTurnCurveConveyer::Init(); }

CGLLeftTurnCurveConveyer::~CGLLeftTurnCurveConveyer() {
    if (m_nFirstDisplayList != 0 && glIsList(GLuint(m_nFirstDisplayList))) glDeleteLists(GLuint(m_nFirstDisplayList), 3);
}

int CGLLeftTurnCurveConveyer::Init() {
    WakeUp();
    m_fAngle = 90.0f;
    m_fRadius = 2.0f;
    m_fClimb = 0.0f;
    m_nCurveVersion = kCurveVersion;
    m_fWidth = 0.4f;
    m_fHeight = 0.7f;
    m_fSpeed = 0.8f;
    m_bLegs = 1;
    SetColor1(0.8f, 0.6f, 0.3f);
    SetColor2(0.4f, 0.4f, 0.9f);
    RederiveLength();
    m_fEntrySpace = m_fLength;
    return 0;
}

void CGLLeftTurnCurveConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kCurveConveyorPopup);
}

// ---- Geometry -------------------------------------------------------------------------------------

void CGLLeftTurnCurveConveyer::RederiveLength() {
    WakeUp();
    if (!(m_fAngle > 0.0f)) m_fAngle = 5.0f;
    if (m_fAngle > 180.0f) m_fAngle = 180.0f;
    if (!(m_fRadius > 0.1f)) m_fRadius = 0.1f;
    m_fLength = float(GetPi()) * (m_fAngle * kDegree) * m_fRadius;
    m_bModified = 1;
}

void CGLLeftTurnCurveConveyer::SetCurveAngle(float angle) {
    m_fAngle = angle;
    RederiveLength();
}

void CGLLeftTurnCurveConveyer::SetRadius(float radius) {
    m_fRadius = radius;
    RederiveLength();
}

float CGLLeftTurnCurveConveyer::SlopeDegrees() const {
    const float ratio = m_fLength > 0.0f ? std::clamp(m_fClimb / m_fLength, -1.0f, 1.0f) : 0.0f;
    return float(std::asin(ratio) * 180.0 / GetPi());
}

CVect3f CGLLeftTurnCurveConveyer::LoadPathPoint(CVect3f p, float x) const {
    const float along = m_fLength > 0.0f ? x / m_fLength : 0.0f;
    const double rho = m_fRadius - m_fWidth / 2.0;
    // Back onto the load's own spot, turned along the arc, then out to the path radius.
    p.x -= x;
    p.z += rho;
    TurnAboutY(p, m_fAngle * along);
    p.z -= rho;
    TurnAboutY(p, 90.0);
    p.x += rho;
    p.y += m_fHeight + 0.02 + m_fClimb * along;
    return p;
}

int CGLLeftTurnCurveConveyer::ChildPointToWorld(CVect3f& p, CGLElement* child) {
    CatchUpLoads();
    if (!child || !m_lstChildren.Find(child)) return CGLConveyer::ChildPointToWorld(p, child);
    p = LoadPathPoint(p, child->GetX());
    PointToWorld(p);
    return 1;
}

void CGLLeftTurnCurveConveyer::UpdateEndPoints(DrawingView* view) {
    CaptureElementMatrix(m_localFrame, this, GetViewCameraMatrices(view));
    const double rho = m_fRadius - m_fWidth / 2.0;
    const double a = DegreesToRadians(m_fAngle);
    m_localFrame.LocalToWorldF(float(rho), m_fHeight, 0.0f, m_vEntryPoint[0], m_vEntryPoint[1], m_vEntryPoint[2]);
    m_localFrame.LocalToWorldF(float(std::cos(a) * rho), m_fHeight + m_fClimb, float(-std::sin(a) * rho),
                               m_vExitPoint[0], m_vExitPoint[1], m_vExitPoint[2]);
    m_localFrame.LocalToWorldF(0.0f, 0.0f, 0.0f, m_vEntryReference[0], m_vEntryReference[1], m_vEntryReference[2]);
}

// ---- Sheet, resize and placement ------------------------------------------------------------------

int CGLLeftTurnCurveConveyer::ApplyProperties() {
    RederiveLength();
    static const float kInputAngles[3] = {0.0f, -90.0f, 90.0f};
    if (m_nInputRotation >= 0 && m_nInputRotation <= 2) m_fInputRotationAngle = kInputAngles[m_nInputRotation];
    m_bModified = 1;
    return 1;
}

float CGLLeftTurnCurveConveyer::GetDimensionForKind(int kind, int which) {
    switch (kind) {
    case 2: return which ? m_fRadius : 0.1f;
    case 3: return which ? 10.0f : 0.1f;
    case kKindRadius: return which ? 10.0f : m_fWidth;
    case kKindAngle: return which ? 180.0f : 0.1f;
    default: return CGLElement::GetDimensionForKind(kind, which);
    }
}

float CGLLeftTurnCurveConveyer::GetDimensionForKind2(int set, int kind, float value) {
    if (kind == kKindRadius) {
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

// The entry end (side 0) or the exit end (side 1) when the arc's centre stands at (otherX,
// otherZ): x and z answer that end; the conveyor moves there and turns so that the chosen end runs
// in the heading passed.
int CGLLeftTurnCurveConveyer::ComputeCurve(int side, float heading, float* x, float* z, float otherX, float otherZ) {
    const double a = DegreesToRadians(heading);
    const double rho = m_fRadius - m_fWidth / 2.0;
    heading -= side == 0 ? 90.0f : m_fAngle + 90.0f;
    *x = float(otherX + rho * std::sin(a));
    *z = float(otherZ + rho * std::cos(a));
    if (IsGrouped()) return IsGrouped();
    SetXZ(otherX, otherZ);
    SetYRotation(heading);
    return 0;
}

// ---- Record ---------------------------------------------------------------------------------------

void CGLLeftTurnCurveConveyer::Serialize(CArchive& ar) {
    WakeUp();
    if (UsesCurrentRecordLayout(ar)) {
        CGLConveyer::Serialize(ar);
        if (ar.IsStoring()) {
            m_nCurveVersion = kCurveVersion;
            ar << int32_t(m_nCurveVersion) << m_fClimb << m_fAngle << m_fRadius << m_fSpeed;
            return;
        }
        int32_t version = 0;
        ar >> version >> m_fClimb >> m_fAngle;
        if (version >= 2) ar >> m_fRadius;
        else m_fRadius = float(2.0 * m_fLength / GetPi());
        if (version < 3) m_nForm = m_nAuxFlag;
        if (version > 3) ar >> m_fSpeed;
        m_nCurveVersion = kCurveVersion;
        if (auto* document = RecordDocument(ar)) m_pDocument = document;
        m_fEntrySpace = m_fLength;
        return;
    }
    // Files without the version header: the speed, the conveyor form, the climb, the angle and the
    // legs flag before the element's legacy record.
    if (ar.IsStoring()) {
        ar << m_fSpeed << int32_t(m_nAuxFlag) << m_fClimb << m_fAngle << int32_t(m_bLegs);
        CGLElement::Serialize(ar);
        return;
    }
    Init();
    int32_t form = 0, legs = 0;
    ar >> m_fSpeed >> form >> m_fClimb >> m_fAngle >> legs;
    m_nAuxFlag = form;
    m_bLegs = legs;
    if (auto* document = RecordDocument(ar)) m_pDocument = document;
    CGLElement::Serialize(ar);
    m_fEntrySpace = m_fLength;
}

// ---- Parameter list and sheet ---------------------------------------------------------------------

void CGLLeftTurnCurveConveyer::BuildParameterList(CPtrList* list) {
    using C = CGLLeftTurnCurveConveyer;
    CGLConveyer::BuildParameterList(list);
    AddFloatParameter(list, "Angle", &CGLElement::GetCurveAngle, &CGLElement::SetCurveAngle);
    AddFloatParameter(list, "Radius", &C::GetRadius, &C::SetRadius);
    AddFloatParameter(list, "Climb", &C::GetClimb, &C::SetClimb);
    AddIntParameter(list, "ConveyerForm", &CGLConveyer::GetAuxFlag, &CGLConveyer::SetAuxFlag);
    AddSpeedParameter(list, "ConveyerSpeed", &CGLElement::GetCurrentSpeed, &CGLElement::ChangeSpeed);
    AddBoolParameter(list, "InputRotation", &CGLConveyer::GetInputRotation, &CGLConveyer::SetInputRotation);
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "LogChildElementCount", &CGLConveyer::GetBoxCountLogFlag, &CGLConveyer::SetBoxCountLogFlag);
}

int CGLLeftTurnCurveConveyer::EditProperties() {
    WakeUp();
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("Conveyer Parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("LeftCurve Conveyer", "OK");
    b.ShowSwitch();
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 1);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    // The climb's label has a text by key only.
    b.SetDimension4(0, LoadUiString("IDS_CLIMB").c_str(), &m_fClimb, kLengthUnit, 0);
    b.SetDimension5(11470, "IDS_ANGLE", &m_fAngle, kNoUnit, 0);
    b.SetDimension6(11800, "IDS_RADIUS", &m_fRadius, kLengthUnit, 0);
    b.SetSelect1With3(&m_nInputRotation, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(11454, "IDS_BELT");
    b.AddForm1Item2(11455, "IDS_SIMPLE");
    b.AddForm1Item3(11456, "IDS_PLANE");
    b.AddForm1Item4(11472, "IDS_HANG");
    b.AddForm1Item5(11759, "IDS_CHAIN_CONVEYER");
    b.AddForm1Item6(11739, "IDS_ROLLER_CONVEYER");
    b.SetFormCheck1(11451, "IDS_LEGS", &m_bLegs);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
    b.SetFormCheck5(11793, "IDS_BELT_TYPE", &m_bBeltType);
    AddCallCountParameters(b);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}
