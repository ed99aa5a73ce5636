// The turn conveyors' geometry, transport hooks, mouse resize, placement, record, per-type defaults
// and parameter lists.
#include "devices/conveyors/turns/TurnConveyerBase.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/GeometryConstants.h"
#include "core/LocalMatrixCalculator.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "core/Vect3f.h"
#include "devices/conveyors/ConveyorDefaultKeys.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"

CTurnConveyerBase::~CTurnConveyerBase() {
    // Zero means that no list was ever recorded. The glIsList test skips the deletion when the
    // current context does not know the number.
    if (m_nTurnDisplayList != 0 && glIsList(GLuint(m_nTurnDisplayList))) glDeleteLists(GLuint(m_nTurnDisplayList), 1);
}

namespace {
// The turn conveyors' pop-up of the element context menus.
constexpr int kTurnConveyorPopup = 153;
} // namespace

void CTurnConveyerBase::PlaceNewTurn(float x, float y, float z, const CString& name, int number,
                                     CKorvexDoc* document) {
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

void CTurnConveyerBase::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTurnConveyorPopup);
}

// Sets built-in values first, then derives the geometry, and last lets the settings file override
// them. With the values here the travel length is 1.0 + 0.5 = 1.5 and the turning point lies at
// 1.0.
int CTurnConveyerBase::Init() {
    WakeUp();
    m_fLength1 = 1.0f;
    m_fLength2 = 0.5f;
    m_nTurnVersion = kTurnVersion;
    m_nTurnPointRotation = 0;
    m_fTurnPointRotationAngle = 0.0f;
    m_nInputRotation = 0;
    m_fInputRotationAngle = 0.0f;
    // The turning point turns loads by its angle and may hold them.
    m_bTurnPoint = 1;
    m_nTurnPointMode = 1;
    m_bDelay = 0;
    m_fFloatMember = 1.0f;  // the delay time
    m_fDelayElapsed = 0.0f;
    m_bBoxCountFlag = 0;
    m_nBoxCountDef = 0;
    m_fGap = 0.03f;
    m_fWidth = 0.4f;
    m_fHeight = 0.7f;
    m_fSpeed = 0.8f;
    m_fEntrySpace = 0.4f;
    SetColor1(0.8f, 0.6f, 0.3f);
    SetColor2(0.4f, 0.4f, 0.9f);
    m_nForm = 0;
    m_nForm2 = 0;
    m_nForm3 = 0;
    m_nAuxFlag = 0;
    m_bLegs = 1;
    RederiveGeometry();
    // Holding Ctrl keeps the built-in values. This has to stay after the assignments above, or
    // they would overwrite what was read.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

// ---- Geometry -------------------------------------------------------------------------------------

void CTurnConveyerBase::RederiveGeometry() {
    WakeUp();
    m_bModified = 1;
    m_fTurnPointPosition = m_fLength1;
    // The corner form overwrites both section lengths: a width of 0.4 gives 0.2 each and a total
    // of 0.4. The former lengths are not kept, so leaving the form does not bring them back.
    if (m_nForm3 == 1) {
        m_fLength1 = m_fLength2 = m_fWidth / 2.0f;
        m_fLength = m_fLength1 + m_fLength2;
        m_fTurnPointPosition = m_fLength1;
    } else {
        m_fLength = m_fLength1 + m_fLength2;
    }
}

// In the corner form the value does not last, because RederiveGeometry replaces it with half the
// width at once.
void CTurnConveyerBase::SetLength1(float length) {
    m_fLength1 = length;
    RederiveGeometry();
}

void CTurnConveyerBase::SetLength2(float length) {
    m_fLength2 = length;
    RederiveGeometry();
}

// Takes p in travel coordinates, with z = 0 on the path's centre line. On a right turn with L1 =
// 1, L2 = 0.5 and width 0.4, a load at x = 1.5 is first turned to (1, 0.5) and then shifted to (0,
// 0.7), which is the exit point. On a left turn it ends at (0, -0.3).
CVect3f CTurnConveyerBase::LoadPathPoint(CVect3f p, float x) const {
    // The load's own x picks the section, not p.x. A load at 0.9 with a point 0.3 ahead of it is
    // still answered on the straight line, at 1.2, because the load has not turned yet. A load
    // exactly at L1 also counts as unturned.
    if (x > m_fLength1) {
        // About the turning point by 90 degrees: anticlockwise seen from above on a left turn
        // (x, z) -> (z, -x), clockwise on a right turn (x, z) -> (-z, x).
        const double px = p.x - m_fLength1;
        // Both inputs are saved first, because p.x is overwritten before p.z is computed.
        const double pz = p.z;
        if (TurnSide() > 0) p.x = -pz, p.z = px;
        else p.x = pz, p.z = -px;
        p.x += m_fLength1;
    }
    // The travel coordinate starts at the entry but the frame's origin is level with the turning
    // point, hence the shift by L1.
    return CVect3f(p.x - m_fLength1, p.y + m_fHeight + LoadRaise(), p.z + m_fWidth / 2.0f);
}

int CTurnConveyerBase::ChildPointToWorld(CVect3f& p, CGLElement* child) {
    // Runs before the child's x is read below, since that x decides which section the point
    // belongs to.
    CatchUpLoads();
    // A null child or one not in the list goes to the straight conveyor's mapping with p
    // unchanged.
    if (!child || !m_lstChildren.Find(child)) return CGLConveyer::ChildPointToWorld(p, child);
    p = LoadPathPoint(p, child->GetX());
    PointToWorld(p);
    return 1;
}

void CTurnConveyerBase::UpdateEndPoints(DrawingView* view) {
    // The frame has to be captured before the lambda below is used, as it converts through
    // m_localFrame.
    CaptureElementMatrix(m_localFrame, this, GetViewCameraMatrices(view));
    auto toWorld = [this](float x, float y, float z, float out[3]) {
        m_localFrame.LocalToWorldF(x, y, z, out[0], out[1], out[2]);
    };
    const float halfWidth = m_fWidth / 2.0f;
    toWorld(-m_fLength1, m_fHeight, halfWidth, m_vEntryPoint);
    // The side sign swings the exit across the path: with width 0.4 and L2 = 0.5 the local z is
    // 0.7 on a right turn and -0.3 on a left turn.
    toWorld(0.0f, m_fHeight, halfWidth + float(TurnSide()) * m_fLength2, m_vExitPoint);
    toWorld(0.0f, 0.0f, 0.0f, m_vEntryReference);
}

// ---- Transport ------------------------------------------------------------------------------------

void CTurnConveyerBase::OnCarriedLoadAccepted(CGLElement* load) {
    // Only an overshoot is corrected. With L1 = 1.0 a load arriving at 1.04 is put back to 1.0,
    // while one at 0.9 keeps its place.
    if (m_bDelay && load->GetX() > m_fLength1) load->SetXZ(m_fLength1, 0.0f);
}

int CTurnConveyerBase::ApplyProperties() {
    WakeUp();
    static const float kChoiceAngles[3] = {0.0f, -90.0f, 90.0f};
    // The choices 0, 1 and 2 stand for 0, -90 and 90 degrees. Any other value keeps the previous
    // angle and never reaches the table.
    if (m_nInputRotation >= 0 && m_nInputRotation <= 2) m_fInputRotationAngle = kChoiceAngles[m_nInputRotation];
    if (m_nTurnPointRotation >= 0 && m_nTurnPointRotation <= 2)
        m_fTurnPointRotationAngle = kChoiceAngles[m_nTurnPointRotation];
    // Brings the total length and the turning point in line with the current sections, width and
    // form.
    RederiveGeometry();
    return 1;
}

// ---- Mouse resize and placement -------------------------------------------------------------------

float CTurnConveyerBase::GetDimensionForKind(int kind, int which) {
    switch (kind) {
    case 2: return which ? m_fLength1 : 0.1f;
    case 3: return which ? 10.0f : 0.1f;
    case kKindFirstSection:
    case kKindSecondSection: return which ? 50.0f : m_fWidth;
    default: return CGLElement::GetDimensionForKind(kind, which);
    }
}

// With `set` zero this reads the section length; otherwise it stores the value through the
// setters, so the geometry follows, and returns 0.
float CTurnConveyerBase::GetDimensionForKind2(int set, int kind, float value) {
    if (kind != kKindFirstSection && kind != kKindSecondSection) return CGLElement::GetDimensionForKind2(set, kind, value);
    if (!set) return kind == kKindFirstSection ? GetLength1() : GetLength2();
    if (kind == kKindFirstSection) SetLength1(value);
    else SetLength2(value);
    return 0.0f;
}

// The entry end (side 0) or the exit end (side 1) at the reference when the conveyor stands at
// (otherX, otherZ): x and z answer that end; the conveyor moves to (otherX, otherZ) and takes the
// heading, turned for the exit end so that the second section runs in the heading passed.
int CTurnConveyerBase::ComputeCurve(int side, float heading, float* x, float* z, float otherX, float otherZ) {
    // The angle is taken from the heading as passed. The exit branch changes `heading` afterwards
    // for the conveyor itself, while its end point still needs the original direction.
    const double a = DegreesToRadians(heading);
    const double halfWidth = m_fWidth / 2.0;
    if (side == 0) {
        *x = float(otherX + halfWidth * std::sin(a) - m_fLength1 * std::cos(a));
        *z = float(otherZ + m_fLength1 * std::sin(a) + halfWidth * std::cos(a));
    } else {
        // The origin lies on the side edge, so half the width adds to the reach on a right turn
        // and shortens it on a left turn: 0.7 against 0.3 for L2 = 0.5 and width 0.4.
        const double reach = TurnSide() > 0 ? m_fLength2 + halfWidth : m_fLength2 - halfWidth;
        heading += TurnSide() > 0 ? 90.0f : -90.0f;
        *x = float(otherX + reach * std::cos(a));
        *z = float(otherZ - reach * std::sin(a));
    }
    // A grouped conveyor is not moved, but x and z have already been answered; the nonzero result
    // tells the caller so.
    if (IsGrouped()) return IsGrouped();
    SetXZ(otherX, otherZ);
    SetYRotation(heading);
    return 0;
}

// ---- Record ---------------------------------------------------------------------------------------

void CTurnConveyerBase::Serialize(CArchive& ar) {
    WakeUp();
    if (UsesCurrentRecordLayout(ar)) {
        CGLConveyer::Serialize(ar);
        if (ar.IsStoring()) {
            m_nTurnVersion = kTurnVersion;
            // The second section is stored before the first. The reading branch relies on this
            // order, and the int32_t cast fixes the size of the version in the file.
            ar << int32_t(m_nTurnVersion) << m_fLength2 << m_fLength1;
        } else {
            int32_t version = 0;
            ar >> version >> m_fLength2 >> m_fLength1;
            // Records below version 2 get no turning-point rotation, whatever the base record has
            // left in these members.
            if (version < 2) {
                m_nTurnPointRotation = 0;
                m_fTurnPointRotationAngle = 0.0f;
            }
            // Once read, the element counts as current, whatever version the file had.
            m_nTurnVersion = kTurnVersion;
            if (auto* document = RecordDocument(ar)) m_pDocument = document;
        }
        return;
    }
    // Files without the version header: the speed, the conveyor form, both sections and the legs
    // flag before the element's legacy record.
    if (ar.IsStoring()) {
        ar << m_fSpeed << int32_t(m_nAuxFlag) << m_fLength2 << m_fLength1 << int32_t(m_bLegs);
    } else {
        // The old record holds only a few members, so Init fills in the rest before the stored
        // values are read over them.
        Init();
        int32_t form = 0, legs = 0;
        ar >> m_fSpeed >> form >> m_fLength2 >> m_fLength1 >> legs;
        m_nAuxFlag = form;
        m_bLegs = legs;
        if (auto* document = RecordDocument(ar)) m_pDocument = document;
    }
    // The old layout continues with the element's record, not the straight conveyor's, so calling
    // CGLConveyer here would misread such files.
    CGLElement::Serialize(ar);
}

// ---- Per-type defaults ----------------------------------------------------------------------------

void CTurnConveyerBase::SyncDefaultParameters(int write) {
    WakeUp();
    // The section name comes from the derived class, which gives each type its own defaults in the
    // settings file.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(DefaultsSection(), path); },
        [this](const CString& path) { ReadDefaultParameters(DefaultsSection(), path); });
}

void CTurnConveyerBase::WriteDefaultParameters(const char* section, const char* file) {
    SyncTurnKeys({section, file, true});
}

void CTurnConveyerBase::ReadDefaultParameters(const char* section, const char* file) {
    SyncTurnKeys({section, file, false});
}

void CTurnConveyerBase::SyncTurnKeys(const ProfileTarget& t) {
    using T = CTurnConveyerBase;
    ProfileSyncPerMinute(t, "Speed", this, &T::GetSpeed, &T::SetSpeed);
    // Each of the two length setters rederives the geometry, so the total length is updated as the
    // keys are read.
    ProfileSyncFloat(t, "Length_1", this, &T::GetLength1, &T::SetLength1);
    ProfileSyncFloat(t, "Length_2", this, &T::GetLength2, &T::SetLength2);
    ProfileSyncFloat(t, "Height", this, &T::GetHeight, &T::SetHeight);
    ProfileSyncFloat(t, "Width", this, &T::GetWidth, &T::SetWidth);
    ProfileSyncOneBased(t, "TurningPointRotation", this, &T::GetTurningPointRotation, &T::SetTurningPointRotation);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    // The third colour is only read (a missing key is written with the current colour).
    if (!t.write) ProfileSyncColor3(t, this);
    ProfileSyncFormAndLook(t, this, &T::GetForm2, &T::SetForm2, &T::GetForm3, &T::SetForm3, &T::GetDisplayFlag2);
}

// ---- Parameter lists ------------------------------------------------------------------------------

void CTurnConveyerBase::BuildGroupedParameterList(CPtrList* list) {
    // Without a member list the four dimensions are skipped, while the form and switch entries
    // below are still added.
    if (CPtrList* members = BeginDimensionGroupedList(list)) {
        // The first section appears here as "Length", although its settings-file key is
        // "Length_1".
        AddLengthParameter(members, "Length", &CTurnConveyerBase::GetLength1, &CTurnConveyerBase::SetLength1);
        AddLengthParameter(members, "Length_2", &CTurnConveyerBase::GetLength2, &CTurnConveyerBase::SetLength2);
        AddLengthParameter(members, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
        AddLengthParameter(members, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
    }
    InsertIntParameter(list, "Form2", &CGLConveyer::GetForm2, &CGLConveyer::SetForm2, "Form");
    // Form3 is placed relative to Form2, so Form2 has to be inserted first.
    InsertIntParameter(list, "Form3", &CGLConveyer::GetForm3, &CGLConveyer::SetForm3, "Form2");
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
}
