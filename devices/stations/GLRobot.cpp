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
#include "devices/stations/RobotHeldLoad.h"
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
    m_fColor1R = 0.8f, m_fColor1G = 0.8f, m_fColor1B = 0.0f;
    m_fColor2R = 0.2f, m_fColor2G = 0.2f, m_fColor2B = 0.2f;
    m_nDataVersion = kDataVersion;
    m_nRobotForm = 0;
    m_nRobotState = kIdle;
    SetScale(1.0f);
    m_fMovementRotation = -180.0f;
    SetCycleTime(4.0f);
    m_fHeight = 0.3f, m_fLength = 1.3f, m_fWidth = 1.2f;
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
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
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_ARRIVE))
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    m_pLoad = load;
    load->SetParent(this);
    load->SetDrawable(0);
    load->SetX(0.0f);
    load->SetY(0.0f);
    load->SetZ(0.0f);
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
    if (m_nRobotState == kWaiting && m_pLoad && m_pNextDevice) {
        // A load no longer than the next device's room is offered; a refused one is offered again
        // at the next step, without a time-out.
        const float room = m_pNextDevice->GetEntrySpace(this, m_pLoad);
        if (!(m_pLoad->GetLength() > room) && m_pNextDevice->AcceptLoad(m_pLoad)) {
            m_pLoad = nullptr;
            m_nRobotState = kReturning;
        }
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

void CGLRobot::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (auto* robot = DynamicDownCast<CGLRobot>(target)) robot->m_nRobotForm = m_nRobotForm;
}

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
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacy(ar);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nDataVersion = kDataVersion;
        ar << int32_t(m_nDataVersion) << int32_t(m_nRobotForm) << int32_t(m_nRobotState) << GetScale()
           << m_fMovementRotation;
        return;
    }
    if (auto* document = RecordDocument(ar)) SetDocument(document);
    int32_t version = 0, form = 0, state = 0;
    float scale = 1.0f;
    ar >> version >> form >> state >> scale >> m_fMovementRotation;
    m_nDataVersion = version;
    m_nRobotForm = form;
    m_nRobotState = state;
    SetScale(scale);
    // Robots of the first version stood turned the other way round.
    if (version < 2) SetYRotation(m_fRotationY - 220.0f);
}

// Older files: the robot's fields first (read over the defaults; the turn only from schema 2 on),
// then the element's record.
void CGLRobot::SerializeLegacy(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nRobotForm) << int32_t(m_nRobotState) << GetScale() << m_fMovementRotation;
    } else {
        Init();
        if (auto* document = RecordDocument(ar)) SetDocument(document);
        const unsigned schema = ar.GetObjectSchema();
        int32_t form = 0, state = 0;
        float scale = 1.0f;
        ar >> form >> state >> scale;
        if (schema >= 2) ar >> m_fMovementRotation;
        m_nRobotForm = form;
        m_nRobotState = state;
        SetScale(scale);
    }
    CGLElement::Serialize(ar);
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
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("Robot");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("Robot", "OK");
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
