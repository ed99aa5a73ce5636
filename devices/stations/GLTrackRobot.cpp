/*
 * Moves a robot along a track in z and swings its two-joint arm to carry a load from the device
 * that asks for room to a target device. A sender's GetEntrySpace call starts the trip; UpdateStep
 * travels, swings to the pick pose and waits, AcceptLoad takes the load and looks up its target,
 * and later steps swing home, travel, swing to the place pose and offer the load until it is
 * taken. m_nRobotState ties these calls together. A state that moves must be entered together with
 * its SetUpSwing or SetUpTravel call, since SwingStep and TravelStep only apply the rates stored
 * there.
 */
#include "devices/stations/GLTrackRobot.h"

#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/RobotHeldLoad.h"
#include "devices/stations/RobotSettings.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

// The schema number here is separate from the data version that Serialize writes at the head of
// its own fields; changes to those fields are told apart by the latter.
KX_IMPLEMENT_SERIAL(CGLTrackRobot, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
const char kIniSection[] = "TrackRobot";
// The track robot's pop-up of the element context menus ("Pallet22").
constexpr int kTrackRobotPopup = 38;
enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2 };

// The two entries with id 0 have no number to be found by: EditProperties loads them by name, so
// the names here and there must stay the same.
const StringTableEntry kTrackRobotSheetStrings[] = {
    {11548, "IDS_BOX_X_POSN", "货箱位置X"},
    {11549, "IDS_BOX_Y_POSN", "货箱位置Y"},
    {11550, "IDS_BOX_Z_POSN", "货箱位置Z"},
    {11551, "IDS_3RD_COLOR", "第3色"},
    {0, "IDS_TRACK_SPEED", "轨道速度"},
    {0, "IDS_ARM_SPEED", "货叉速度 (度/秒)"},
};
const StringTableRegistrar kTrackRobotSheetStringsRegistrar(
    kTrackRobotSheetStrings, sizeof(kTrackRobotSheetStrings) / sizeof(kTrackRobotSheetStrings[0]));
} // namespace

// The qualified call names this class's Init outright; a constructor could not reach an override
// in a derived class anyway, so such a class must run its own.
CGLTrackRobot::CGLTrackRobot() { CGLTrackRobot::Init(); }

CGLTrackRobot::~CGLTrackRobot() { ReleaseRobotOnDelete(this, m_pDocument); }

int CGLTrackRobot::Init() {
    WakeUp();
    m_bDeliverPending = 0;
    m_fHomeElbow = 50.0f, m_fHomeShoulder = 10.0f;
    m_fPickElbow = 130.0f, m_fPickShoulder = 10.0f;
    m_fPlaceElbow = 80.0f, m_fPlaceShoulder = 50.0f;
    // The arm starts in the home pose, so these copies must follow the home angles. The first
    // swing to the pick pose then turns the elbow from 50 to 130 degrees and leaves the shoulder
    // at 10.
    m_fElbowAngle = m_fHomeElbow, m_fShoulderAngle = m_fHomeShoulder;
    m_fElbowRate = m_fShoulderRate = 0.0f;
    m_fArmSpeed = 10.0f;
    m_fTrackSpeedZ = 0.0f;
    m_fBoxXPosn = 0.0f, m_fBoxYPosn = -0.05f, m_fBoxZPosn = 0.0f;
    m_nAnimationValue = 0;
    m_nRobotState = kIdle;
    m_nDataVersion = kDataVersion;
    m_fStoredValue = 0.0f;
    m_nTargetSelectType = 0;
    m_fTargetX = m_fTargetZ = 0.0f;
    m_bSwingEndsNextStep = false;
    SetSpeed(1.1f);
    SetScale(1.0f);
    SetForm(0);
    m_fColor1R = 0.4f, m_fColor1G = 0.4f, m_fColor1B = 0.9f;
    m_fColor2R = 1.0f, m_fColor2G = 0.9f, m_fColor2B = 0.9f;
    m_fColor3R = 0.2f, m_fColor3G = 0.2f, m_fColor3B = 0.3f;
    m_fHeight = 0.3f, m_fLength = 1.3f, m_fWidth = 1.2f;
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    // The stored defaults are read last so that they replace the built-in values above;
    // assignments placed after this line would override them. Holding Ctrl keeps the built-in
    // values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
    return 0;
}

// ---- Swing and travel ----------------------------------------------------------------------------

// The shoulder's rate makes it arrive with the elbow, which turns at the arm speed. An elbow within
// a degree of its pose leaves no whole degree to share the shoulder's turn over: the shoulder then
// stands still and the next step sets the pose.
void CGLTrackRobot::SetUpSwing(float elbow, float shoulder) {
    // The rate carries the direction of the turn, and SwingStep tells from its sign which side of
    // the pose counts as arrived.
    m_fElbowRate = elbow < m_fElbowAngle ? -m_fArmSpeed : m_fArmSpeed;
    const int degrees = int(std::fabs(elbow - m_fElbowAngle));
    m_bSwingEndsNextStep = degrees == 0;
    // From home (elbow 50, shoulder 10) to the place pose (80, 50) at 10 degrees a second, the
    // elbow needs 3 seconds for its 30 degrees, so the shoulder gets 10 * 40 / 30 = 13.3 degrees a
    // second. Cutting the elbow's turn to whole degrees can only make the shoulder a little
    // faster, never late.
    m_fShoulderRate = degrees == 0 ? 0.0f : m_fArmSpeed * (shoulder - m_fShoulderAngle) / float(degrees);
}

// Advances both joints by one time step and returns true once, on arrival. The caller must pass
// the same pose that it gave to SetUpSwing and change the state on true.
bool CGLTrackRobot::SwingStep(float dt, float elbow, float shoulder) {
    m_fElbowAngle += dt * m_fElbowRate;
    m_fShoulderAngle += dt * m_fShoulderRate;
    // Both joints must be within 0.1 degree of the pose or past it in the elbow's direction. A
    // shoulder turning the other way meets its half of the test from the start, so the elbow then
    // decides.
    const bool up = m_fElbowRate >= 0.0f && m_fElbowAngle >= elbow - 0.1f && m_fShoulderAngle >= shoulder - 0.1f;
    const bool down = m_fElbowRate <= 0.0f && m_fElbowAngle <= elbow + 0.1f && m_fShoulderAngle <= shoulder + 0.1f;
    if (!up && !down && !m_bSwingEndsNextStep) return false;
    m_bSwingEndsNextStep = false;
    // The exact pose replaces the summed angles, so overshoot from a long step does not carry into
    // the next swing, whose rates start from these values.
    m_fElbowAngle = elbow;
    m_fShoulderAngle = shoulder;
    return true;
}

// The carriage runs along z at the share of the speed that the point's z distance has of its whole
// distance. A point where the robot stands (no distance at all) is reached in the first step.
void CGLTrackRobot::SetUpTravel(float x, float z) {
    m_fTargetX = x;
    m_fTargetZ = z;
    const float dx = x - m_fPositionX, dz = z - m_fPositionZ;
    const float d = std::sqrt(dx * dx + dz * dz);
    // For a point 3 away in x and 4 in z at speed 1.1, the distance is 5 and the carriage runs at
    // 4 * 1.1 / 5 = 0.88. It covers its 4 in z in the time the full 5 would take at speed 1.1; x
    // itself never changes.
    m_fTrackSpeedZ = d > 0.0f ? dz * GetSpeed() / d : 0.0f;
}

bool CGLTrackRobot::TravelStep(float dt) {
    m_fPositionZ += dt * m_fTrackSpeedZ;
    // A speed of zero satisfies both sign tests, so one of the two comparisons holds whatever the
    // position is, and the travel ends at once instead of waiting forever.
    const bool reached = (m_fTrackSpeedZ >= 0.0f && m_fPositionZ >= m_fTargetZ) ||
                         (m_fTrackSpeedZ <= 0.0f && m_fPositionZ <= m_fTargetZ);
    if (reached) m_fPositionZ = m_fTargetZ;
    return reached;
}

// ---- Loads ---------------------------------------------------------------------------------------

float CGLTrackRobot::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    // Asking for room is also the call for the robot: an idle robot answers 0 but sets off to the
    // sender's exit, so the sender has to ask again. Room is offered only when the arm waits empty
    // at the pick pose; in the other states the answer is 0 and nothing changes.
    if (!sender || IsPowerOff()) return 0.0f;
    if (!m_pLoad && m_nRobotState == kWaitingAtPick) return GetLength();
    if (m_nRobotState == kIdle) {
        WakeUp();
        float x = 0, y = 0, z = 0;
        sender->GetExitPosition(&x, &y, &z);
        SetUpTravel(x, z);
        m_nRobotState = kTravellingToPick;
    }
    return 0.0f;
}

BOOL CGLTrackRobot::AcceptLoad(CGLElement* load) {
    if (m_pLoad || !load) return 0;
    WakeUp();
    LogRobotArrival(m_pDocument, this, load);
    // The load becomes a child of the robot, so its old coordinates are cleared and it sits at the
    // origin of its new parent.
    load->SetX(0.0f);
    load->SetY(0.0f);
    load->SetZ(0.0f);
    load->SetParent(this);
    load->SetStatusValue(0);
    m_pLoad = load;
    m_nRobotState = kSwingingHomeLoaded;
    SetUpSwing(m_fHomeElbow, m_fHomeShoulder);
    // A name that finds no element leaves the load without a target: it stays at the home pose.
    if (CGLElement* target = FindRobotTarget(this, m_nTargetSelectType, load)) {
        // The pending flag, not the next device, tells UpdateStep that this load has somewhere to
        // go; a next device left from an earlier job does not start a delivery.
        SetNextDevice(target);
        target->SetPreviousDevice(this);
        m_bDeliverPending = 1;
    }
    return 1;
}

BOOL CGLTrackRobot::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // With the power off, the state, angles and position stay as they are, and the cycle goes on
    // from there later.
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    // The tests below follow the order of the cycle, so one call can pass through several states.
    // A travel that ends here sets up the swing, and the swing takes its first step in the same
    // call with the same dt; reordering the tests would delay each change by a step.
    if (m_nRobotState == kTravellingToPick && TravelStep(dt)) {
        m_nRobotState = kSwingingToPick;
        SetUpSwing(m_fPickElbow, m_fPickShoulder);
    }
    if (m_nRobotState == kSwingingToPick && SwingStep(dt, m_fPickElbow, m_fPickShoulder))
        m_nRobotState = kWaitingAtPick;
    if (m_nRobotState == kSwingingHomeLoaded && SwingStep(dt, m_fHomeElbow, m_fHomeShoulder))
        m_nRobotState = kHomeLoaded;
    if (m_nRobotState == kHomeLoaded && m_pLoad && m_bDeliverPending && m_pNextDevice) {
        float x = 0, y = 0, z = 0;
        // The target's centre is read once, at departure; a target that moves during the travel is
        // not followed.
        m_pNextDevice->GetCenterPosition(&x, &y, &z);
        SetUpTravel(x, z);
        m_bDeliverPending = 0;
        m_nRobotState = kTravellingToPlace;
    }
    if (m_nRobotState == kTravellingToPlace && TravelStep(dt)) {
        m_nRobotState = kSwingingToPlace;
        SetUpSwing(m_fPlaceElbow, m_fPlaceShoulder);
    }
    if (m_nRobotState == kSwingingToPlace && SwingStep(dt, m_fPlaceElbow, m_fPlaceShoulder))
        m_nRobotState = kWaitingToHandOver;
    if (m_nRobotState == kWaitingToHandOver && m_pNextDevice && m_pLoad) {
        // Only a load shorter than the target's room is handed over; otherwise it is offered again.
        m_pLoad->SetX(0.0f);
        m_pLoad->SetY(0.0f);
        m_pLoad->SetZ(0.0f);
        // The order matters: AcceptLoad is tried only after the room test passes. The test is
        // strict, so a load of 1.3 does not enter a room of 1.3. The question may itself set the
        // target in motion, as it does when the target is another idle track robot.
        if (m_pLoad->GetLength() < m_pNextDevice->GetEntrySpace(this, m_pLoad) && m_pNextDevice->AcceptLoad(m_pLoad)) {
            // The pointer is dropped only after the target has accepted; on a refusal the robot
            // keeps the load and its state, and repeats the offer in the next step.
            m_pLoad = nullptr;
            m_nRobotState = kSwingingHomeEmpty;
            SetUpSwing(m_fHomeElbow, m_fHomeShoulder);
            m_fStoredValue = 0.0f;
        }
    }
    if (m_nRobotState == kSwingingHomeEmpty && SwingStep(dt, m_fHomeElbow, m_fHomeShoulder)) m_nRobotState = kIdle;
    // Idle, waiting for a load, or holding one without a target: nothing changes until a sender
    // asks for room, a load is handed over or the robot is edited.
    const bool waiting = (m_nRobotState == kIdle && !m_pLoad) || (m_nRobotState == kWaitingAtPick && !m_pLoad) ||
                         (m_nRobotState == kHomeLoaded && !m_bDeliverPending);
    // Waiting to hand over is left out of the sleeping states on purpose of the cycle: the offer
    // is repeated from this method, so a sleeping robot would never make it again. GetEntrySpace
    // and AcceptLoad wake the robot from the others.
    if (!source && waiting) FallAsleep();
    return 1;
}

void CGLTrackRobot::RemoveReference(CGLElement* element) { DropRobotReference(this, element, m_nRobotState); }

// ---- Undo snapshots ------------------------------------------------------------------------------

BOOL CGLTrackRobot::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                      double* value, CElementSnapshot* snapshot) {
    return DescribeRobotChild(this, child, m_nRobotState, owner, kind, index, subIndex, value, snapshot);
}

BOOL CGLTrackRobot::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                     CElementSnapshot* snapshot) {
    return RestoreRobotChild(this, child, owner, kind, index, subIndex, value, snapshot, m_nRobotState);
}

// ---- Record --------------------------------------------------------------------------------------

// Files of the old layout hold the element's legacy record alone. The arm's angles, the carriage's
// travel and its target point are not kept.
void CGLTrackRobot::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (!UsesCurrentRecordLayout(ar)) return;
    if (ar.IsStoring()) {
        m_nDataVersion = kDataVersion;
        // The reading code below must take the fields in this order and with these widths. A new
        // field needs a higher kDataVersion and a version test on reading, or older records would
        // be read out of step.
        ar << int32_t(m_nDataVersion) << int32_t(m_nRobotState) << GetScale() << m_fBoxXPosn << m_fBoxYPosn
           << m_fBoxZPosn << int32_t(m_nAnimationValue) << m_fStoredValue << m_fArmSpeed
           << int32_t(m_nTargetSelectType);
        return;
    }
    if (auto* document = RecordDocument(ar)) SetDocument(document);
    int32_t version = 0, state = 0, animation = 0;
    float scale = 1.0f;
    ar >> version;
    // Records before version 2 hold the form between the version and the state; it must be
    // consumed even if unwanted, or the fields after it would shift by four bytes.
    if (version < 2) {
        int32_t form = 0;
        ar >> form;
        SetForm(form);
    }
    ar >> state >> scale >> m_fBoxXPosn >> m_fBoxYPosn >> m_fBoxZPosn >> animation >> m_fStoredValue >> m_fArmSpeed;
    // A version 2 record ends before the target choice, so the value already in the object stays,
    // which is 0 after Init.
    if (version > 2) {
        int32_t type = 0;
        ar >> type;
        m_nTargetSelectType = type;
    }
    m_nDataVersion = version;
    m_nRobotState = state;
    m_nAnimationValue = animation;
    SetScale(scale);
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLTrackRobot::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    SetParameter(list, new CGLElementParamfloatProperty("Speed", &CGLTrackRobot::GetSpeed, &CGLTrackRobot::SetSpeed));
    SetParameter(list, new CGLElementParamfloatProperty("Scale", &CGLTrackRobot::GetScale, &CGLTrackRobot::SetScale));
    SetParameter(list,
                 new CGLElementParamfloatProperty("BoxXPosn", &CGLTrackRobot::GetBoxXPosn, &CGLTrackRobot::SetBoxXPosn));
    SetParameter(list,
                 new CGLElementParamfloatProperty("BoxYPosn", &CGLTrackRobot::GetBoxYPosn, &CGLTrackRobot::SetBoxYPosn));
    SetParameter(list,
                 new CGLElementParamfloatProperty("BoxZPosn", &CGLTrackRobot::GetBoxZPosn, &CGLTrackRobot::SetBoxZPosn));
    SetParameter(list,
                 new CGLElementParamfloatProperty("ArmSpeed", &CGLTrackRobot::GetArmSpeed, &CGLTrackRobot::SetArmSpeed));
}

void CGLTrackRobot::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // The common size group is removed and built anew under the same name, so that it holds the
    // scale alone; the spelling must match in both places.
    for (const char* name : {"Dimention", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddScaleParameter(dimension, "Scale", &CGLTrackRobot::GetScale, &CGLTrackRobot::SetScale);
    CPtrList* box = AddGroupParameter(list, "BoxPosition")->GetMembers();
    AddLengthParameter(box, "X", &CGLTrackRobot::GetBoxXPosn, &CGLTrackRobot::SetBoxXPosn);
    AddLengthParameter(box, "Y", &CGLTrackRobot::GetBoxYPosn, &CGLTrackRobot::SetBoxYPosn);
    AddLengthParameter(box, "Z", &CGLTrackRobot::GetBoxZPosn, &CGLTrackRobot::SetBoxZPosn);
}

void CGLTrackRobot::SyncDefaultParameters(int write) {
    // Both directions run through the one key list in SyncDefaultKeys and differ only in the
    // target's last field, so a key added there is both saved and loaded.
    SyncDefaultSection(
        write, [this](const CString& path) { SyncDefaultKeys({kIniSection, path, true}); },
        [this](const CString& path) { SyncDefaultKeys({kIniSection, path, false}); });
}

void CGLTrackRobot::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncPerMinute(t, "Speed", this, &CGLTrackRobot::GetSpeed, &CGLTrackRobot::SetSpeed);
    ProfileSyncFloat(t, "Scale", this, &CGLTrackRobot::GetScale, &CGLTrackRobot::SetScale);
    ProfileSyncFloat(t, "BoxXPosn", this, &CGLTrackRobot::GetBoxXPosn, &CGLTrackRobot::SetBoxXPosn);
    ProfileSyncFloat(t, "BoxYPosn", this, &CGLTrackRobot::GetBoxYPosn, &CGLTrackRobot::SetBoxYPosn);
    ProfileSyncFloat(t, "BoxZPosn", this, &CGLTrackRobot::GetBoxZPosn, &CGLTrackRobot::SetBoxZPosn);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &CGLTrackRobot::GetForm, &CGLTrackRobot::SetForm);
    ProfileSyncPerMinute(t, "ArmSpeed", this, &CGLTrackRobot::GetArmSpeed, &CGLTrackRobot::SetArmSpeed);
}

// ---- Menu and sheet ------------------------------------------------------------------------------

void CGLTrackRobot::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTrackRobotPopup);
}

int CGLTrackRobot::EditProperties() {
    // UpdateStep may have put a waiting robot to sleep; waking it lets the next step work with the
    // edited values.
    WakeUp();
    return OpenElementSheet(this, "Track Robot", "TrackRobot", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetSpeed1(0, LoadUiString("IDS_TRACK_SPEED"), &m_fSpeed, kSpeedUnit);
        // The sheet is given the addresses of the robot's own fields, here the user value that
        // holds the scale, so the setters are not part of this path.
        b.SetDimension1(11539, "IDS_SCALE", &m_fUserValue2, kNoUnit, 0);
        b.SetDimension3(11548, "IDS_BOX_X_POSN", &m_fBoxXPosn, kLengthUnit, 0);
        b.SetDimension4(11549, "IDS_BOX_Y_POSN", &m_fBoxYPosn, kLengthUnit, 0);
        b.SetDimension5(11550, "IDS_BOX_Z_POSN", &m_fBoxZPosn, kLengthUnit, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11541, "IDS_2ND_COLOR");
        b.SetColor3(11551, "IDS_3RD_COLOR");
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11455, "IDS_SIMPLE");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter5(0, LoadUiString("IDS_ARM_SPEED"), &m_fArmSpeed, kNoUnit);
        AddRobotTargetChoice(b, &m_nTargetSelectType);
    });
}
