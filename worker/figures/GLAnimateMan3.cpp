/*
 * Moves a worker that fetches one load at a time from a device that offers it, carries it to a
 * target and walks back to where it started. A question through GetEntrySpace starts the walk and
 * gets 0; the sender has to ask again, and space is granted once the arms are stretched out.
 * AcceptLoad then takes the load and chooses the target, and UpdateStep leads the motion state
 * through the walks, the arm movements and the hand-over. The home point is noted at the first
 * question and is used by the walk back and by Reset. The remaining code stores, edits and draws
 * the worker.
 */
#include "worker/figures/GLAnimateMan3.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2.h"

KX_IMPLEMENT_SERIAL(CGLAnimateMan3, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

enum : int { kTimeUnit = 3 };
// Pop-up "conveyor" of the element context menu.
constexpr int kConveyorPopup = 2;
constexpr float kShortestTime = 0.001f;

// The sheet's forklift, pick time and deliver time strings are registered with the intelligent
// worker's sheet strings.
const StringTableEntry kSheetStrings[] = {
    {11552, "IDS_PICTURE", "图像"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

} // namespace

CGLAnimateMan3::CGLAnimateMan3() {
    // The base values come first, so that the worker's own settings, such as scale and entry
    // space, have the last word.
    CGLElement::Init();
    CGLAnimateMan3::Init();
}

CGLAnimateMan3::CGLAnimateMan3(float x, float y, float z, const CString& name, int number, CKorvexDoc* document)
    : CGLAnimateMan3() {
    PlaceNewElement(this, x, y, z, name, number, document);
}

CGLAnimateMan3::~CGLAnimateMan3() {
    // While the document closes, the load and the parent may already be gone, so neither is
    // touched.
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    RemoveHeldWorkerLoad(m_pDocument, m_pLoad);
    // The parent would otherwise keep a pointer to the deleted worker.
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLAnimateMan3::Init() {
    m_pStoredTarget = m_pPickSource = m_pOfferedLoad = nullptr;
    m_strDataFileName = ".\\animate_man1.dat";
    m_fPickTime = m_fDeliverTime = 1.0f;
    m_fRestShoulderAngle = 160.0f, m_fRestElbowAngle = -40.0f;
    m_fPickShoulderAngle = 130.0f, m_fPickElbowAngle = -20.0f;
    m_fDeliverShoulderAngle = 130.0f, m_fDeliverElbowAngle = -20.0f;
    m_fShoulderAngle = 160.0f, m_fElbowAngle = -40.0f;
    m_fVelocityX = m_fVelocityZ = 0.0f;
    m_fBoxXPosn = -0.2f, m_fBoxYPosn = 0.8f, m_fBoxZPosn = 0.2f;
    m_bDeliverPending = 0;
    // Two flags guard the home point: this one asks GetEntrySpace to note it, and m_bHomeTaken
    // tells Reset that there is one to go back to.
    m_bHomeUnset = 1;
    m_bHomeTaken = 0;
    m_nMotionState = kIdle;
    m_nRecordVersion = 2;
    m_nForm = 0;
    InitSelfDirectedWorkerLooks(this);
    m_fEntrySpace = 0.3f;
    SetUniformScale(0.63f);
    SetSpeed(1.1f);
    SetDrawable(1);
    // Comes last because it uses the angles and times set above.
    ComputeArmRates();
    return 0;
}

// Each rate comes from the two end angles of a movement and its time, so a change of either needs
// this call again. With the initial values the shoulder covers 30 degrees, from 160 to 130, and
// the elbow 20 in a time of 1. The same rates serve the way out and the way back.
void CGLAnimateMan3::ComputeArmRates() {
    m_fPickShoulderRate = WorkerArmRate(m_fPickShoulderAngle, m_fRestShoulderAngle, m_fPickTime);
    m_fPickElbowRate = WorkerArmRate(m_fPickElbowAngle, m_fRestElbowAngle, m_fPickTime);
    m_fDeliverShoulderRate = WorkerArmRate(m_fDeliverShoulderAngle, m_fRestShoulderAngle, m_fDeliverTime);
    m_fDeliverElbowRate = WorkerArmRate(m_fDeliverElbowAngle, m_fRestElbowAngle, m_fDeliverTime);
}

CGLElement* CGLAnimateMan3::CreateInstance() {
    const int count = NextElementInstanceCount();
    return new CGLAnimateMan3(0.0f, 0.0f, 0.0f, FormatInstanceName(kNamePrefix, count), count, nullptr);
}

void CGLAnimateMan3::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    // Beyond the base part just the form is carried over; a target of another type gets the base
    // part alone.
    if (auto* other = dynamic_cast<CGLAnimateMan3*>(target)) other->m_nForm = m_nForm;
}

// ---- Walking and the cycle ----------------------------------------------------------------------

void CGLAnimateMan3::SetUpWalk(float tx, float tz) {
    // The point and the velocity belong together: the walk needs both to move and to notice its
    // arrival, so neither should be changed alone.
    m_fRefPointX = tx, m_fRefPointZ = tz;
    AimWorkerVelocity(this, tx, tz, m_fVelocityX, m_fVelocityZ);
}

// The target named by the load goes before the connected next device.
CGLElement* CGLAnimateMan3::DeliveryTarget() const { return m_pStoredTarget ? m_pStoredTarget : m_pNextDevice; }

BOOL CGLAnimateMan3::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The base step runs even when the power is off; what stops is the worker's own cycle.
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    auto walk = [&] { return AdvanceWorkerWalk(this, dt, m_fVelocityX, m_fVelocityZ, m_fRefPointX, m_fRefPointZ); };
    // The heading rule of the walks (+z at 270) and the short rule of the set-ups (+z at -90).
    auto face = [this](CGLElement* e, float plusZ) {
        float x = 0, y = 0, z = 0;
        e->GetPosition(&x, &y, &z);
        SetYRotation(HeadingTowards(GetX(), GetZ(), x, z, GetYRotation(), plusZ));
    };
    // The tests stand in the order of the cycle and are not exclusive, so a state reached here can
    // go on in the same step: when the walk ends, the arms already move by this step's time.
    // Moving a block changes how many steps a cycle takes.
    if (m_nMotionState == kWalkToSource && walk()) {
        m_nMotionState = kArmsToPick;
        if (m_pPickSource) face(m_pPickSource, 270.0f);
    }
    // The step has no way out of kReadyToTake. The worker waits there until AcceptLoad takes the
    // load.
    if (m_nMotionState == kArmsToPick &&
        StepWorkerArms(m_fShoulderAngle, m_fElbowAngle, dt, m_fPickShoulderRate, m_fPickElbowRate, m_fPickShoulderAngle,
                       m_fPickElbowAngle, false))
        m_nMotionState = kReadyToTake;
    if (m_nMotionState == kArmsBackWithLoad &&
        StepWorkerArms(m_fShoulderAngle, m_fElbowAngle, dt, m_fPickShoulderRate, m_fPickElbowRate, m_fRestShoulderAngle,
                       m_fRestElbowAngle, true))
        m_nMotionState = kPrepareDelivery;
    // Waits here with the load until there is a target. Clearing the flag below marks the delivery
    // as started.
    if (m_nMotionState == kPrepareDelivery && m_pLoad && m_bDeliverPending) {
        if (CGLElement* target = DeliveryTarget()) {
            float x = 0, y = 0, z = 0;
            target->GetCenterPosition(&x, &y, &z);
            SetYRotation(HeadingTowards(GetX(), GetZ(), x, z, GetYRotation(), -90.0f));
            SetUpWalk(x, z);
            m_bDeliverPending = 0;
            m_nMotionState = kWalkToTarget;
        }
    }
    if (m_nMotionState == kWalkToTarget && walk()) {
        m_nMotionState = kArmsToDeliver;
        if (CGLElement* target = DeliveryTarget()) face(target, 270.0f);
    }
    if (m_nMotionState == kArmsToDeliver &&
        StepWorkerArms(m_fShoulderAngle, m_fElbowAngle, dt, m_fDeliverShoulderRate, m_fDeliverElbowRate,
                       m_fDeliverShoulderAngle, m_fDeliverElbowAngle, false))
        m_nMotionState = kHandingOver;
    // A refused load stays in the hands and is offered again in the next step. The length has to
    // be strictly less than the space, and AcceptLoad is asked after that test has passed.
    if (m_nMotionState == kHandingOver && m_pLoad) {
        CGLElement* target = m_pStoredTarget ? m_pStoredTarget : m_pNextDevice;
        CGLElement* load = m_pLoad;
        if (target) {
            load->SetX(0.0f), load->SetY(0.0f), load->SetZ(0.0f);
            if (load->GetLength() < target->GetEntrySpace(this, load) && target->AcceptLoad(load)) {
                m_pLoad = nullptr;
                // The stored target belonged to this load alone. Left in place, it would draw the
                // next delivery away from the next device.
                if (target == m_pStoredTarget) m_pStoredTarget = nullptr;
                m_nMotionState = kArmsBackEmpty;
            }
        }
    }
    if (m_nMotionState == kArmsBackEmpty &&
        StepWorkerArms(m_fShoulderAngle, m_fElbowAngle, dt, m_fDeliverShoulderRate, m_fDeliverElbowRate,
                       m_fRestShoulderAngle, m_fRestElbowAngle, true)) {
        SetYRotation(HeadingTowards(GetX(), GetZ(), m_fHomeX, m_fHomeZ, GetYRotation(), -90.0f));
        SetUpWalk(m_fHomeX, m_fHomeZ);
        m_nMotionState = kWalkHome;
    }
    if (m_nMotionState == kWalkHome && walk()) {
        // Sets the exact home position and heading, so that small differences from the walk do not
        // add up over many cycles.
        SetX(m_fHomeX), SetZ(m_fHomeZ);
        SetYRotation(m_fHomeHeading);
        m_nMotionState = kIdle;
    }
    return 1;
}

// ---- Hand-over ----------------------------------------------------------------------------------

float CGLAnimateMan3::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    // The first question after Init or Reset comes before any walk, so the present position is the
    // home. It is noted even if the question itself is turned down.
    if (m_bHomeUnset) {
        m_fHomeX = GetX(), m_fHomeY = GetY(), m_fHomeZ = GetZ();
        m_fHomeHeading = GetYRotation();
        m_bHomeUnset = 0;
        m_bHomeTaken = 1;
    }
    // Space is granted just to the device the worker walked to, and just while its arms are out
    // and empty.
    if (!m_pLoad && m_nMotionState == kReadyToTake && !IsPowerOff() && sender && sender == m_pPickSource)
        return m_fLength;
    // A new offer may break off the walk home but no other movement. The result 0 stands for no
    // space.
    if ((m_nMotionState != kIdle && m_nMotionState != kWalkHome) || IsPowerOff() || !sender) return 0.0f;
    m_pOfferedLoad = load;
    m_nMotionState = kWalkToSource;
    float x = 0, y = 0, z = 0;
    sender->GetExitPosition(&x, &y, &z);
    m_pPickSource = sender;
    SetYRotation(HeadingTowards(GetX(), GetZ(), x, z, GetYRotation(), 270.0f));
    SetUpWalk(x, z);
    // The walk has begun, but there is no room yet: the sender gets m_fLength when it asks again
    // with the arms stretched out.
    return 0.0f;
}

BOOL CGLAnimateMan3::AcceptLoad(CGLElement* load) {
    // The load must still belong to the device the worker walked to; one that has meanwhile gone
    // elsewhere is refused.
    if (!load || m_pLoad || m_nMotionState != kReadyToTake || load->GetParent() != m_pPickSource) return 0;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    load->SetX(0.0f), load->SetY(0.0f), load->SetZ(0.0f);
    // The qualified call runs the base version even if the load's class has its own SetParent.
    load->CGLElement::SetParent(this);
    load->SetStatusValue(0);
    m_pLoad = load;
    m_pOfferedLoad = nullptr;
    m_nMotionState = kArmsBackWithLoad;
    const CString destination = load->GetDestination();
    // A load without a destination, or a worker without a document, leaves the stored target null,
    // and the delivery goes to the next device.
    m_pStoredTarget = (m_pDocument && !destination.IsEmpty()) ? m_pDocument->FindElementByName(destination) : nullptr;
    if (m_pStoredTarget) {
        m_pStoredTarget->SetPreviousDevice(this);
        m_bDeliverPending = 1;
    }
    // The next device is linked as well, even if the stored target will get the load. With neither
    // of the two the flag is not set here, and the worker keeps the load in kPrepareDelivery.
    if (m_pNextDevice) {
        m_pNextDevice->SetPreviousDevice(this);
        m_bDeliverPending = 1;
    }
    return 1;
}

// ---- Reset and references -----------------------------------------------------------------------

BOOL CGLAnimateMan3::Reset() {
    m_nMotionState = kIdle;
    SetXRotation(0.0f), SetYRotation(0.0f), SetZRotation(0.0f);
    m_fVelocityX = m_fVelocityZ = 0.0f;
    m_bDeliverPending = 0;
    // Moves the worker back if a home was noted since the last reset. Otherwise it stays where it
    // was placed, and an old home point is not used.
    if (m_bHomeTaken) SetPosition(m_fHomeX, m_fHomeY, m_fHomeZ);
    m_bHomeTaken = 0;
    SetDrawable(1);
    m_fRestShoulderAngle = 160.0f, m_fRestElbowAngle = -40.0f;
    m_fPickShoulderAngle = 130.0f, m_fPickElbowAngle = -20.0f;
    m_fDeliverShoulderAngle = 130.0f, m_fDeliverElbowAngle = -20.0f;
    m_fShoulderAngle = 160.0f, m_fElbowAngle = -40.0f;
    // The next offer notes the home afresh, so a worker moved after the reset returns to its new
    // place.
    m_bHomeUnset = 1;
    return 1;
}

void CGLAnimateMan3::RemoveReference(CGLElement* element) {
    // The base forgets the held load too: whether it was held is asked first.
    CGLElement* held = m_pLoad;
    CGLElement::RemoveReference(element);
    ForgetHeldLoad(held, m_nMotionState, element);
    // Puts back what ForgetHeldLoad has left of the pointer saved before the base call.
    m_pLoad = held;
    if (element && element == m_pOfferedLoad) m_pOfferedLoad = nullptr;
}

// ---- Record -------------------------------------------------------------------------------------

void CGLAnimateMan3::SerializeFields(CArchive& ar) {
    // The order of these two calls is the layout of the record, shared by the older and the
    // present form.
    RecordWorkerFigure(ar, this, m_nForm, m_nMotionState, m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn);
    RecordWorkerWalk(ar, m_fVelocityX, m_fVelocityZ, m_nMotionState, m_pPickSource, m_pStoredTarget);
}

void CGLAnimateMan3::Serialize(CArchive& ar) {
    auto fields = [this, &ar] { SerializeFields(ar); };
    if (RecordOlderWorkerLayout(ar, this, m_nLegacyVersion, 2, [this] { CGLAnimateMan3::Init(); }, fields)) return;
    RecordWorkerVersion(ar, this, m_nRecordVersion, 2);
    fields();
    // A record of version 1 has neither times nor rates, so these members keep the values they had
    // before loading.
    if (m_nRecordVersion > 1) {
        RecordFloat(ar, m_fPickTime);
        RecordFloat(ar, m_fDeliverTime);
        RecordFloat(ar, m_fPickShoulderRate);
        RecordFloat(ar, m_fPickElbowRate);
        RecordFloat(ar, m_fDeliverShoulderRate);
        RecordFloat(ar, m_fDeliverElbowRate);
    }
}

// ---- Parameters, pop-up and sheet ---------------------------------------------------------------

void CGLAnimateMan3::BuildParameterList(CPtrList* list) {
    using M = CGLAnimateMan3;
    CGLElement::BuildParameterList(list);
    AddIntParameter(list, "ManForm", &M::GetFigureForm, &M::SetFigureForm);
    AddWalkingWorkerParameters<M>(list);
    AddFloatParameter(list, "PickUpTime", &CGLElement::GetPickTime, &CGLElement::SetPickTime);
    AddFloatParameter(list, "DeliverTime", &CGLElement::GetDeliverTime, &CGLElement::SetDeliverTime);
}

void CGLAnimateMan3::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kConveyorPopup); }

int CGLAnimateMan3::EditProperties() {
    return OpenElementSheet(this, "Instruction List Man", "Man3", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        // Rows 4 and 5 edit the height and then the depth offset: the shared rows take them swapped.
        AddWalkingWorkerSheetRows(b, &m_fSpeed, &m_fUniformScale, &m_fBoxXPosn, &m_fBoxZPosn, &m_fBoxYPosn);
        b.SetForm1(&m_nForm);
        b.AddForm1Item(11455, "IDS_SIMPLE");
        b.AddForm1Item(11553, "IDS_FORKLIFT");
        b.AddForm1Item(11552, "IDS_PICTURE");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameterFloat(5, 11592, "IDS_PICKTIME", &m_fPickTime, kTimeUnit);
        b.SetParameterFloat(6, 11593, "IDS_DELIVERTIME", &m_fDeliverTime, kTimeUnit);
    });
}

int CGLAnimateMan3::ApplyProperties() {
    SetSpeed(m_fSpeed);
    SetUniformScale(m_fUniformScale);
    // Raised to the minimum before the rates are computed from them, so an entry of 0 counts as
    // 0.001.
    if (m_fPickTime < kShortestTime) m_fPickTime = kShortestTime;
    if (m_fDeliverTime < kShortestTime) m_fDeliverTime = kShortestTime;
    ComputeArmRates();
    return 1;
}

// ---- Figure -------------------------------------------------------------------------------------

namespace {

// A box centred on the current point at (x, y, z).
void BoxAt(float x, float y, float z, double sx, double sy, double sz, int solid) {
    glPushMatrix();
    glTranslatef(x, y, z);
    DrawBox(sx, sy, sz, solid);
    glPopMatrix();
}

// A prism whose horizontal section shrinks or grows evenly from its bottom to its top: half
// widths across (x) and in depth (z) at either end, centred on the vertical axis.
void DrawTaperedPrism(float bottomX, float bottomZ, float topX, float topZ, float bottom, float top, int solid) {
    // Corners 0 to 3 run round the face at +z from the lower left, and 4 to 7 repeat them at -z.
    const float corners[8][3] = {{-bottomX, bottom, bottomZ},  {bottomX, bottom, bottomZ},  {topX, top, topZ},
                                 {-topX, top, topZ},           {-bottomX, bottom, -bottomZ}, {bottomX, bottom, -bottomZ},
                                 {topX, top, -topZ},           {-topX, top, -topZ}};
    // Each face lists its corners counter-clockwise as seen from outside, which is the front side
    // by OpenGL's default. A new face should keep to this.
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {1, 5, 6, 2}, {4, 0, 3, 7}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& f : faces) {
        glBegin(solid ? GL_POLYGON : GL_LINE_LOOP);
        for (int i : f) glVertex3fv(corners[i]);
        glEnd();
    }
}

// The torso: front and back faces at depth +/- 0.16, 0.63 wide at the top and 0.49 at the
// bottom, 0.9 high, centred 1.5 above the ground.
void DrawTorso(int solid) { DrawTaperedPrism(0.245f, 0.16f, 0.315f, 0.16f, 1.05f, 1.95f, solid); }

// A leg from the ground to the hip, 0.17 square at the foot and 0.25 at the top.
void DrawLeg(float side, int solid) {
    glPushMatrix();
    glTranslatef(side, 0.0f, 0.0f);
    DrawTaperedPrism(0.085f, 0.085f, 0.125f, 0.125f, 0.0f, 1.1f, solid);
    glPopMatrix();
}

} // namespace

void CGLAnimateMan3::Draw(DrawingView* view, int showAll, int solid) {
    // Pushes the matrix that the last line of this method pops.
    PushElementPlacement(this);
    glLoadName(GLuint(GetElementNumber()));
    const float s = GetUniformScale();
    glScalef(s, s, s);
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    // Affects the torso alone, as the next colour call replaces it.
    ApplySelectionColor();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    DrawTorso(solid);
    SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    // Reaches from 1.95, the top of the torso, to 2.05, where the head sphere of radius 0.2 around
    // 2.25 begins.
    BoxAt(0.0f, 2.0f, 0.0f, 0.15, 0.1, 0.15, solid);  // neck
    glPushMatrix();
    glTranslatef(0.0f, 2.25f, 0.0f);
    if (solid) glutSolidSphere(0.2, 24, 10);
    else glutWireSphere(0.2, 24, 10);
    glPopMatrix();
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    BoxAt(0.0f, 2.43f, 0.0f, 0.25, 0.01, 0.15, solid);  // hat
    BoxAt(0.0f, 2.49f, 0.0f, 0.25, 0.1, 0.3, solid);
    for (float side : {-0.12f, 0.12f}) {
        SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
        DrawLeg(side, solid);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        BoxAt(side, 0.05f, 0.08f, 0.16, 0.1, 0.36, solid);  // shoe
    }
    // The arms from the shoulder point 0.35 to the side, 0.4 below the top of the head.
    glPushMatrix();
    glTranslatef(0.35f, 2.14f, 0.0f);
    // The arms are built along +y and turned about x. At 160 degrees they hang down and slightly
    // forward; at 130 they reach further forward.
    glRotatef(m_fShoulderAngle, 1.0f, 0.0f, 0.0f);
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    BoxAt(0.0f, 0.3f, 0.0f, 0.12, 0.6, 0.15, solid);
    // The second arm lies 0.7 across from the first, at -0.35. It shares the matrix, so both arms
    // move as one.
    BoxAt(-0.7f, 0.3f, 0.0f, 0.12, 0.6, 0.15, solid);
    // Moves to the end of the upper arm, 0.6 long, so that the next turn bends the arm at the
    // elbow.
    glTranslatef(0.0f, 0.6f, 0.0f);
    glRotatef(m_fElbowAngle, 1.0f, 0.0f, 0.0f);
    BoxAt(0.0f, 0.25f, 0.0f, 0.1, 0.5, 0.14, solid);
    BoxAt(-0.7f, 0.25f, 0.0f, 0.1, 0.5, 0.14, solid);
    SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    BoxAt(0.0f, 0.6f, 0.0f, 0.05, 0.2, 0.17, solid);
    BoxAt(-0.7f, 0.6f, 0.0f, 0.05, 0.2, 0.17, solid);
    glTranslatef(0.0f, 0.6f, 0.0f);
    // Takes back both turns so that the load stays level: at 160 and -40 the arms are turned by
    // 120, and this turns by -120.
    glRotatef(-(m_fShoulderAngle + m_fElbowAngle), 1.0f, 0.0f, 0.0f);
    glTranslatef(0.02f, 0.0f, 0.06f);
    // Cancels the figure's scale so that the load keeps its own size; a scale of 0 skips the
    // division.
    if (s != 0.0f) glScalef(1.0f / s, 1.0f / s, 1.0f / s);
    if (m_pLoad) m_pLoad->Draw(view, showAll, solid);
    glPopMatrix();
    glPopMatrix();
}
