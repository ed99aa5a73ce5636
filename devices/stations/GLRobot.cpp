#include "devices/stations/GLRobot.h"

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "devices/stations/RobotHeldLoad.h"
#include "devices/stations/RobotSettings.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLRobot, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {


const StringTableEntry kRobotSheetStrings[] = {
    {11538, "IDS_CYCLE_TIME", "往返时间"},
    {11539, "IDS_SCALE", "尺度比例"},
    {11540, "IDS_MAIN_COLOR", "基本颜色"},
    {11541, "IDS_2ND_COLOR", "第2色"},
    {0, "IDS_MOVEMENT_ROTATION", "旋转动作"},
};
const StringTableRegistrar kRobotSheetStringsRegistrar(kRobotSheetStrings,
                                                       sizeof(kRobotSheetStrings) / sizeof(kRobotSheetStrings[0]));

} // namespace

CGLRobot::CGLRobot() { CGLRobot::Init(); }

CGLRobot::~CGLRobot() {
    // The carried load leaves with the robot, unless the whole document is closing and deletes it
    // itself; the robot's carrier forgets it.
    ReleaseRobotOnDelete(this, m_pDocument);
}

int CGLRobot::Init() {
    WakeUp();
    SetArmRobotLook(this);
    m_nDataVersion = kDataVersion;
    m_nRobotForm = 0;
    m_nRobotState = kIdle;
    SetScale(1.0f);
    m_fMovementRotation = -180.0f;
    return 0;
}

// ---- Loads ---------------------------------------------------------------------------------------

float CGLRobot::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    if (m_pLoad || m_nRobotState != kIdle || IsPowerOff()) return 0.0f;
    // An idle robot offers the room of the device it hands its loads to.
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : 0.0f;
}

BOOL CGLRobot::AcceptLoad(CGLElement* load) {
    if (m_pLoad || IsPowerOff() || m_nRobotState != kIdle) return 0;
    WakeUp();
    LogRobotArrival(m_pDocument, this, load);
    m_pLoad = load;
    HangLoadOnRobot(this, load);
    m_nRobotState = kCarrying;
    return 1;
}

BOOL CGLRobot::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    const float half = GetCycleTime() * 0.5f;
    float clock = GetHoldTime();
    if (m_nRobotState == kCarrying && m_pLoad) {
        if (!(clock > half)) clock += dt;
        if (!(clock < half)) m_nRobotState = kWaiting;
    }
    // A refused load is offered again at the next step, without a time-out.
    if (m_nRobotState == kWaiting && m_pLoad && m_pNextDevice && HandOverRobotLoad(this, m_pNextDevice, m_pLoad)) {
        m_pLoad = nullptr;
        m_nRobotState = kReturning;
    }
    if (!m_pLoad) {
        if (m_nRobotState != kReturning) {
            SetHoldTime(clock);
            // Idle and empty: the following sub-steps change nothing until a load is handed to it.
            if (m_nRobotState == kIdle && !source) FallAsleep();
            return 1;
        }
        if (!(clock > GetCycleTime())) clock += dt;
    }
    if (m_nRobotState == kReturning && clock > GetCycleTime()) {
        clock = 0.0f;
        m_nRobotState = kIdle;
    }
    SetHoldTime(clock);
    return 1;
}

void CGLRobot::RemoveReference(CGLElement* element) { DropRobotReference(this, element, m_nRobotState); }

void CGLRobot::Copy(CGLElement* target) { CopyRobotWithForm(this, target); }

// ---- Undo snapshots ------------------------------------------------------------------------------

// The held load is recorded with the robot's state and the cycle clock, so an undone deletion puts
// it back in the same phase.
BOOL CGLRobot::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                                 CElementSnapshot* snapshot) {
    return DescribeRobotChild(this, child, m_nRobotState, owner, kind, index, subIndex, value, snapshot);
}

BOOL CGLRobot::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                CElementSnapshot* snapshot) {
    return RestoreRobotChild(this, child, owner, kind, index, subIndex, value, snapshot, m_nRobotState);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLRobot::Serialize(CArchive& ar) {
    WakeUp();
    if (SerializeLegacyRobot(ar, this, m_nRobotForm, m_nRobotState, m_fMovementRotation)) return;
    CGLElement::Serialize(ar);
    SerializeRobotHead(ar, this, nullptr, kDataVersion, m_nDataVersion, m_nRobotForm, m_nRobotState,
                       m_fMovementRotation);
    // Robots of the first version stood turned the other way round.
    if (ar.IsLoading() && m_nDataVersion < 2) SetYRotation(m_fRotationY - 220.0f);
}

// ---- Parameters and sheet ------------------------------------------------------------------------

void CGLRobot::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveSizeParameters(list);
    RemoveColor3Parameters(list);
    SetParameter(list, new CGLElementParamintProperty("Form", &CGLRobot::GetRobotForm, &CGLRobot::SetRobotForm));
    SetParameter(list, new CGLElementParamTimeProperty("CycleTime", &CGLRobot::GetCycleTime, &CGLRobot::SetCycleTime));
    SetParameter(list, new CGLElementParamfloatProperty("Scale", &CGLRobot::GetScale, &CGLRobot::SetScale));
    SetParameter(list, new CGLElementParamfloatProperty("MovementRotation", &CGLRobot::GetMovementRotation,
                                                        &CGLRobot::SetMovementRotation));
}

void CGLRobot::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kRobotPopup); }

int CGLRobot::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Robot", "Robot");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetSpeed1(11538, "IDS_CYCLE_TIME", &m_fFloatMember, 0);
    CGeneralDialogPage1& general = m_pPropertySheet->m_generalPage;
    general.m_strUnit1 = LoadUiString(kRobotSecondsText);
    general.m_bUnit1Shown = 1;
    b.SetDimension1(11539, "IDS_SCALE", &m_fUserValue2, 0, 0);
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetColor2(11541, "IDS_2ND_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    // A row with a text by key only: the text is passed as the label.
    b.SetParameter5(0, LoadUiString("IDS_MOVEMENT_ROTATION"), &m_fMovementRotation, 0);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}
