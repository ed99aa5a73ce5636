/*
 * Builds, places, reverses and stores a curve whose hand is kept in m_bRightTurn. That flag picks
 * the defaults section and the arc side, and it sets the signs in the approach points and the
 * reversal. Init lays down the built-in curve values, then the settings section over them, then
 * derives the length again. Reading and writing the defaults both end in SyncCurveKeys, so the two
 * cannot drift apart.
 */
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"

#include <cstdint>

#include "core/ClassQueries.h"
#include "core/GeometryUtil.h"
#include "core/InstanceCounters.h"
#include "core/ProfileDefaults.h"
#include "core/Vect3f.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLTurnCurveConveyer, CGLConveyer, VERSIONABLE_SCHEMA | 1)

namespace {
double TurnsRight(CGLElement* element, double fallback) {
    // An element of another class, or a null one, gives the caller's fallback.
    auto* curve = DynamicDownCast<CGLTurnCurveConveyer>(element);
    return curve ? curve->TurnsRight() : fallback;
}
// The comma expression registers the query while the statics are initialised; the bool exists only
// to give that call a place to run.
[[maybe_unused]] const bool g_queryRegistered = (SetClassQuery(kQueryTurnsRight, &TurnsRight), true);

// The device tool bar's curves: the clicked point becomes the centre.
CGLElement* NewCurve(const AddDevicePlacement& p, int right) {
    auto* curve = new CGLTurnCurveConveyer(p.x, p.y, p.z, p.name, p.number, p.document, right);
    if (right) curve->SetRightTurn(1);
    return curve;
}
const AddDeviceOperation kAddRightCurve(32825, [](const AddDevicePlacement& p) { return NewCurve(p, 1); });
const AddDeviceOperation kAddLeftCurve(32826, [](const AddDevicePlacement& p) { return NewCurve(p, 0); });
} // namespace

CGLTurnCurveConveyer::CGLTurnCurveConveyer() { CGLTurnCurveConveyer::Init(); }

CGLTurnCurveConveyer::CGLTurnCurveConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                                           int rightTurn)
    : m_bRightTurn(rightTurn) {
    // The hand is already set by the initialiser list when Init runs. Init reads the defaults
    // through DefaultsSection, so setting the hand later would load a left curve with the right
    // curve's section.
    CGLTurnCurveConveyer::Init();
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

int CGLTurnCurveConveyer::Init() {
    WakeUp();
    m_nClassVersion = kClassVersion;
    SetCurveDefaults();
    // Holding Ctrl while a curve is created keeps the built-in values. Otherwise the section may
    // change the angle and radius, so the length is derived after it and not before.
    if (!GetUiHost().IsCtrlHeld()) {
        SyncDefaultParameters(0);
        RederiveLength();
    }
    return 0;
}

CGLElement* CGLTurnCurveConveyer::CreateInstance() {
    const int count = NextElementInstanceCount();
    return new CGLTurnCurveConveyer(0.0f, 0.0f, 0.0f, FormatInstanceName("RIGHT_CONVEYER_", count), count, nullptr,
                                    m_bRightTurn);
}

void CGLTurnCurveConveyer::Draw(DrawingView* view, int showAll, int solid) {
    DrawArc(view, showAll, solid, BodyStyle::TurnCurve, false);
}

void CGLTurnCurveConveyer::SetRightTurn(int right) {
    WakeUp();
    // Only the hand changes here; the speed, angle and other values are not read again from the
    // other direction's section.
    m_bRightTurn = right;
    m_bModified = 1;
}

// ---- Loads and approach points --------------------------------------------------------------------

void CGLTurnCurveConveyer::MapLoadPoint(CVect3f& p, CGLElement* load) {
    p = LoadPathPoint(p, load->GetX());
    PointToWorld(p);
}

void CGLTurnCurveConveyer::GetPositionAt(CString /*input*/, float* x, float* y, float* z) {
    // The end points are refreshed first, since the result is computed from the stored points
    // alone.
    RefreshEndPoints(nullptr);
    const float* s = m_vEntryPoint;
    const float* c = m_vEntryReference;
    // The vector from the entry to the reference point is turned by 90 degrees, which keeps its
    // length. With the entry at x 0, z 0 and the reference at x 0, z 2, a right curve answers x 2,
    // z 0 and a left one x -2, z 0.
    const float turn = m_bRightTurn ? 1.0f : -1.0f;
    *x = s[0] + turn * (c[2] - s[2]);
    *y = s[1];
    *z = s[2] - turn * (c[0] - s[0]);
}

void CGLTurnCurveConveyer::GetEntryPosition(int /*j*/, float* x, float* y, float* z) {
    RefreshEndPoints(nullptr);
    const float* e = m_vExitPoint;
    const float* c = m_vEntryReference;
    // The signs are opposite to those of GetPositionAt because this point lies before the exit.
    // With the exit at x 2, z 2 and the reference at x 0, z 2, a right curve answers x 2, z 0.
    const float turn = m_bRightTurn ? 1.0f : -1.0f;
    *x = e[0] - turn * (c[2] - e[2]);
    *y = e[1];
    *z = e[2] + turn * (c[0] - e[0]);
}

// ---- Reversal and copy ----------------------------------------------------------------------------

void CGLTurnCurveConveyer::SetReversed(int flag) {
    // A repeated call with the same flag must not turn the curve a second time.
    if (flag == m_bReversed) return;
    // The straight conveyor's reversal turns the loads round (their places kept, their list
    // reversed); it also turns the element by 180 degrees and mirrors its tilt, which the curve
    // takes back: it turns about its centre by 180 - angle to the other hand and keeps its tilt.
    const float tilt = GetZRotation();
    CGLConveyer::SetReversed(flag);
    SetZRotation(tilt);
    // The old exit becomes the entry: the curve stands as high as the exit was.
    if (m_fClimb != 0.0f) {
        // The height moves before the climb changes sign. A curve at height 1.0 climbing 0.5
        // stands at 1.5 afterwards with a climb of -0.5, so its far end is at 1.0 again.
        SetY(GetY() + m_fClimb);
        m_fClimb = -m_fClimb;
    }
    // The base call has already added the 180 degrees. A right curve of 90 degrees at rotation 0
    // goes to 180 and then back to 90. The sign depends on the old hand, so the flag is flipped
    // only after this line.
    SetYRotation(NormalizeAngle180(m_fRotationY + (m_bRightTurn ? -m_fAngle : m_fAngle)));
    m_bRightTurn = !m_bRightTurn;
}

void CGLTurnCurveConveyer::Copy(CGLElement* target) {
    CopyCurveInto(target);
    // A target of another class has no hand to set and keeps what CopyCurveInto gave it.
    if (auto* curve = DynamicDownCast<CGLTurnCurveConveyer>(target)) curve->SetRightTurn(m_bRightTurn);
}

// ---- Record ---------------------------------------------------------------------------------------

void CGLTurnCurveConveyer::Serialize(CArchive& ar) {
    WakeUp();
    CGLConveyer::Serialize(ar);
    if (ar.IsStoring()) {
        // The load below reads these five values in the same order, directly after the conveyor's
        // own part of the record.
        ar << int32_t(m_nClassVersion) << m_fClimb << m_fAngle << m_fRadius << int32_t(m_bRightTurn);
        return;
    }
    int32_t version = 0, right = 0;
    ar >> version >> m_fClimb >> m_fAngle >> m_fRadius >> right;
    m_bRightTurn = right;
    // The current document stays when the archive supplies none.
    if (auto* document = RecordDocument(ar)) m_pDocument = document;
    m_bModified = 1;
}

// ---- Per-type defaults ----------------------------------------------------------------------------

void CGLTurnCurveConveyer::SyncDefaultParameters(int write) {
    WakeUp();
    // The section name is asked for inside the callbacks, so it follows the hand the curve has at
    // the time of the call.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(DefaultsSection(), path); },
        [this](const CString& path) { ReadDefaultParameters(DefaultsSection(), path); });
}

void CGLTurnCurveConveyer::WriteDefaultParameters(const char* section, const char* file) {
    SyncCurveKeys({section, file, true});
}

void CGLTurnCurveConveyer::ReadDefaultParameters(const char* section, const char* file) {
    SyncCurveKeys({section, file, false});
}

// One key list serves both directions; the target's last field tells writing from reading. A key
// added here is therefore both saved and restored.
void CGLTurnCurveConveyer::SyncCurveKeys(const ProfileTarget& t) {
    using T = CGLTurnCurveConveyer;
    ProfileSyncPerMinute(t, "Speed", this, &T::GetSpeed, &T::SetSpeed);
    ProfileSyncFloat(t, "Height", this, &T::GetHeight, &T::SetHeight);
    ProfileSyncFloat(t, "Width", this, &T::GetWidth, &T::SetWidth);
    ProfileSyncFloat(t, "Climb", this, &T::GetClimb, &T::SetClimb);
    ProfileSyncFloat(t, "Angle", this, &T::GetCurveAngle, &T::SetCurveAngle);
    ProfileSyncFloat(t, "Radius", this, &T::GetRadius, &T::SetRadius);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &T::GetForm, &T::SetForm);
    // A missing flag is written as it stands now.
    ProfileSyncBool(t, "Arrow", this, &T::GetDisplayFlag2, &T::SetDisplayFlag2, GetDisplayFlag2() ? TRUE : FALSE);
    ProfileSyncBool(t, "Legs", this, &T::GetLegs, &T::SetLegs, m_bLegs ? TRUE : FALSE);
}
