/*
 * Simulates a standing worker who watches one piece of equipment, found by name, and raises a
 * terminal when a new load shows up there. Each UpdateStep asks CheckEquipment for a load it has
 * not just seen, then moves the arm through the cycle idle, raising, raised, lowering and back to
 * idle. A load at the end of the equipment also switches the equipment off, and the end of the
 * lowering switches it on again. The motion state, the armed flag, the last seen name and the
 * switched-off flag tie these steps together. AcceptLoad enters the same cycle at the raised pose.
 */
#include "worker/figures/GLHandyTerminalMan.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/InstanceCounters.h"
#include "core/ModelColours.h"
#include "core/ParameterList.h"
#include "core/WorkerFigure.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"
#include "worker/figures/WorkerArmSteps.h"

KX_IMPLEMENT_SERIAL(CGLHandyTerminalMan, CGLElement, VERSIONABLE_SCHEMA | 1)

// Command 33071 places a handy-terminal worker at the clicked point.
static const AddDeviceOperation kAddHandyTerminalMan(33071, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLHandyTerminalMan(p.x, p.y, p.z, p.name, p.number, p.document);
});

namespace {

constexpr const char* kClassName = "CGLHandyTerminalMan";
constexpr const char* kInstancePrefix = "MAN_";
// The conveyors' pop-up of the element context menus.
constexpr int kConveyerPopup = 107;
enum : int { kLengthUnit = 1 };
// The arm moves this far per step and has reached a pose within the tolerance.
constexpr float kArmStep = 10.0f;
// The tolerance is wider than one step so that the arm cannot jump back and forth across a pose:
// from 14 degrees away, one step of 10 leaves 4, which counts as reached.
constexpr float kArmTolerance = 13.0f;
// A load has reached the equipment's end when its x is this close to the equipment's length.
constexpr float kEndSlack = 0.05f;
// The colour of a checked item (colour components as the check has always set them).
constexpr float kCheckedColour = 129.0f;

const StringTableEntry kHandyManSheetStrings[] = {
    {11539, "IDS_SCALE", "尺度比例"},
    {11540, "IDS_MAIN_COLOR", "基本颜色"},
    {11541, "IDS_2ND_COLOR", "第2色"},
    {11551, "IDS_3RD_COLOR", "第3色"},
    {11465, "IDS_VISIBLE", "显示"},
    {11689, "IDS_EQUIPMENTNUMBER", "装置No."},
};
const StringTableRegistrar kHandyManSheetStringsRegistrar(
    kHandyManSheetStrings, sizeof(kHandyManSheetStrings) / sizeof(kHandyManSheetStrings[0]));

// The first load at the equipment: the first of its listed loads, else the load it holds.
CGLElement* FirstLoadOf(CGLElement* equipment) {
    CObList* loads = equipment->GetChildList();
    if (loads && !loads->IsEmpty()) return static_cast<CGLElement*>(loads->GetHead());
    return equipment->GetLoad();
}

} // namespace

CGLHandyTerminalMan::CGLHandyTerminalMan() { CGLHandyTerminalMan::Init(); }

// Init runs first, so the values set below it stand.
CGLHandyTerminalMan::CGLHandyTerminalMan(float x, float y, float z, const CString& name, int pickId,
                                         CKorvexDoc* document) {
    CGLHandyTerminalMan::Init();
    m_bArmed = 0;
    m_strLastSeen.Empty();
    m_strEquipment.Empty();
    SetPosition(x, y, z);
    SetUniformScale(1.0f);
    m_fHeight = 0.3f, m_fLength = 1.3f, m_fWidth = 1.2f;
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    SetElementNumberOnly(pickId);
    SetEntrySpace(1.2f);
    SetFloatMember(4.0f);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    SetStatusValue(1);
}

// Without a document, or while it is closing, nothing is unlinked. Otherwise the listed children
// leave the model first, then the group and the parent drop their references to this man.
CGLHandyTerminalMan::~CGLHandyTerminalMan() {
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    if (!m_lstChildren.IsEmpty()) RemoveListedElements(m_pDocument, m_lstChildren, TRUE);
    if (CGLElement* group = GetGroup()) group->RemoveReference(this);
    m_lstChildren.RemoveAll();
    if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
}

// Also forgets the equipment's name, so a caller that wants to keep it must set it again
// afterwards. The current arm angles start equal to the rest angles, which is the pose that
// belongs to kIdle.
int CGLHandyTerminalMan::Init() {
    CGLElement::Init();
    m_bArmed = 0;
    m_nDataVersion = kDataVersion;
    m_nManState = kIdle;
    m_bSwitchedOff = 0;
    m_strLastSeen.Empty();
    m_strEquipment.Empty();
    m_fRestAngle1 = 200.0f, m_fRestAngle2 = -130.0f;
    m_fRaisedAngle1 = 130.0f, m_fRaisedAngle2 = -10.0f;
    m_fArmAngle1 = 200.0f, m_fArmAngle2 = -130.0f;
    m_fColor1R = 0.5f, m_fColor1G = 0.9f, m_fColor1B = 1.0f;
    m_fColor2R = 0.7f, m_fColor2G = 0.5f, m_fColor2B = 0.5f;
    m_fColor3R = 0.2f, m_fColor3G = 0.3f, m_fColor3B = 0.3f;
    SetSpeed(1.1f);
    SetUniformScale(1.0f);
    return 0;
}

// The new man has no document yet; until one is set, FindEquipment returns null and no check can
// start.
CGLElement* CGLHandyTerminalMan::CreateInstance() {
    auto* man = new CGLHandyTerminalMan(0.0f, 0.0f, 0.0f, "", 0, nullptr);
    NameNewInstance(man, kClassName, kInstancePrefix);
    return man;
}

// ---- Loads ---------------------------------------------------------------------------------------

float CGLHandyTerminalMan::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    // Offers its length as free space only while it is ready, holds nothing and knows the sender;
    // a man placed with the default size answers 1.3, in other cases 0.
    return !m_pLoad && m_nManState == kReady && sender ? m_fLength : 0.0f;
}

BOOL CGLHandyTerminalMan::AcceptLoad(CGLElement* load) {
    // A refused load is left untouched, since these tests come before the first change.
    if (!load || m_pLoad || IsPowerOff() || m_nManState != kReady) return 0;
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_ARRIVE))
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetParent(this);
    load->SetStatusValue(0);
    m_pLoad = load;
    // The arm is not moved here. The state goes straight to raised, and the next step that finds
    // nothing new at the equipment begins the lowering.
    m_nManState = kRaised;
    return 1;
}

void CGLHandyTerminalMan::RemoveReference(CGLElement* element) {
    // The test for null matters: with empty hands m_pLoad is null as well, and a null element
    // would match it and break off a running check.
    if (element && element == m_pLoad) {
        m_pLoad = nullptr;
        SetHoldTime(0.0f);
        m_nManState = kIdle;
    }
    CGLElement::RemoveReference(element);
}

// ---- The check -----------------------------------------------------------------------------------

CGLElement* CGLHandyTerminalMan::FindEquipment() {
    // The equipment is looked up on each call and no pointer to it is kept, so there is none to
    // clear when it leaves the model.
    if (m_strEquipment.IsEmpty() || !m_pDocument) return nullptr;
    return m_pDocument->FindElementByName(m_strEquipment);
}

// Returns 1 once for each change of the load in front, not for as long as the load stays, because
// the name is stored before returning. Only the last name is remembered, so loads A, B, A count
// three times. A load with an empty name equals the cleared m_strLastSeen and is not reported at
// first.
int CGLHandyTerminalMan::CheckEquipment() {
    CGLElement* equipment = FindEquipment();
    if (!equipment) return 0;
    // A load the equipment holds itself counts as soon as it is there, whatever its position, and
    // the power stays as it is.
    if (CGLElement* held = equipment->GetLoad()) {
        if (held->GetName() == m_strLastSeen) return 0;
        m_strLastSeen = held->GetName();
        return 1;
    }
    CObList* loads = equipment->GetChildList();
    if (!loads || loads->IsEmpty()) return 0;
    auto* first = static_cast<CGLElement*>(loads->GetHead());
    // A listed load counts only near the end. With a length of 2.0, a load at x = 1.96 passes (2.0
    // < 2.01) and one at 1.90 does not (2.0 < 1.95).
    if (!first || first->GetName() == m_strLastSeen || !(equipment->GetLength() < first->GetX() + kEndSlack)) return 0;
    m_strLastSeen = first->GetName();
    equipment->SetPower(0);
    // Remembers that this man cut the power, so that UpdateStep restores it even if the load has
    // gone by then.
    m_bSwitchedOff = 1;
    return 1;
}

// Colours the first child of the first load, not the load itself. No equipment, no load or a load
// without children leaves everything as it is.
void CGLHandyTerminalMan::MarkFirstItem() {
    CGLElement* equipment = FindEquipment();
    if (!equipment) return;
    CGLElement* load = FirstLoadOf(equipment);
    if (!load) return;
    CObList* items = load->GetChildList();
    if (!items || items->IsEmpty()) return;
    auto* item = static_cast<CGLElement*>(items->GetHead());
    if (!item) return;
    item->SetColor1Blue(kCheckedColour);
    item->SetColor1Red(kCheckedColour);
    item->SetColor1Green(kCheckedColour);
}

// Takes one step and returns true once both angles count as reached. The time step plays no part,
// so a raise lasts a number of steps, not seconds: the second angle has 120 degrees to cover at 10
// a step.
bool CGLHandyTerminalMan::MoveArmTowards(float target1, float target2) {
    return StepArmAnglesTowards(m_fArmAngle1, m_fArmAngle2, target1, target2, kArmStep, kArmTolerance);
}

BOOL CGLHandyTerminalMan::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // With the power off the method ends here, so the arm stays where it is and the equipment is
    // not checked.
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    if (CheckEquipment()) {
        // A raise starts only from idle and only when armed. A load first seen while the arm is
        // moving is noted by CheckEquipment but starts no raise of its own.
        if (m_bArmed && m_nManState == kIdle) {
            m_nManState = kRaising;
            m_bArmed = 0;
            MarkFirstItem();
        }
    } else {
        // A step without a new load arms the man for the next one. It comes right after the raise
        // has begun, since the same load is no longer new then.
        m_bArmed = 1;
        // An arm still on its way up is not turned round; lowering waits until the raised pose is
        // reached.
        if (m_nManState == kRaised) m_nManState = kLowering;
    }
    // Tested after the check, so a raise or lowering decided above makes its first move in the
    // same step.
    if (m_nManState == kRaising) {
        if (MoveArmTowards(m_fRaisedAngle1, m_fRaisedAngle2)) m_nManState = kRaised;
    } else if (m_nManState == kLowering && MoveArmTowards(m_fRestAngle1, m_fRestAngle2)) {
        m_nManState = kIdle;
        // The check ends here with the arm at rest. The equipment is looked up afresh, as it may
        // have gone since the raise.
        if (CGLElement* equipment = FindEquipment()) {
            CGLElement* first = FirstLoadOf(equipment);
            if (first) {
                if (auto* pallet = DynamicDownCast<CPradolPallet>(first)) pallet->SetMarked(1);
            }
            // An equipment this man switched off goes back on even when its load was taken away
            // meanwhile; otherwise it would stay off for good.
            if (first || m_bSwitchedOff) equipment->SetPower(1);
        }
        // Cleared even if the equipment was not found, so that the flag does not carry over into
        // the next check.
        m_bSwitchedOff = 0;
    }
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLHandyTerminalMan::Serialize(CArchive& ar) {
    // Older files hold the same fields behind a version word of 2; the man is set up first.
    const bool current = UsesCurrentRecordLayout(ar);
    // Must come before the base part is read, or it would reset what the file has just supplied.
    if (!current && ar.IsLoading()) Init();
    CGLElement::Serialize(ar);
    float scale = GetUniformScale();
    if (ar.IsStoring()) {
        m_nDataVersion = kDataVersion;
        // The order is version, state, equipment, scale, and the reads below must follow it. The
        // arm angles are not stored, so a man created for reading starts from the rest pose
        // whatever his state.
        ar << int32_t(current ? m_nDataVersion : 2) << int32_t(m_nManState) << m_strEquipment << scale;
        return;
    }
    ReadRecordInt(ar);  // the version, not used
    m_nManState = ReadRecordInt(ar);
    m_strEquipment = ReadRecordText(ar);
    ar >> scale;
    SetUniformScale(scale);
    if (CKorvexDoc* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Parameters, pop-up and sheet ----------------------------------------------------------------

void CGLHandyTerminalMan::BuildParameterList(CPtrList* list) {
    using M = CGLHandyTerminalMan;
    // The base's rows have to be in the list before the two removals below can take effect.
    CGLElement::BuildParameterList(list);
    RemoveFormParameter(list);
    RemoveSizeParameters(list);
    AddFloatParameter(list, "Scale", &M::GetDrawingScale, &M::SetDrawingScale);
    AddStringParameter(list, "Equipment", &M::GetEquipment, &M::SetEquipment);
}

// The straight conveyor's menu, without inserting a conveyor (that takes a conveyor).
void CGLHandyTerminalMan::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenuWithout(kConveyerPopup, {33236});
}

int CGLHandyTerminalMan::EditProperties() {
    return OpenElementSheet(this, "Handy Terminal Man", "HandyMan", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        // The rows work on the members directly, so a change to the scale here does not pass
        // through SetUniformScale.
        b.SetDimension1(11539, "IDS_SCALE", &m_fUniformScale, kLengthUnit, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11541, "IDS_2ND_COLOR");
        b.SetColor3(11551, "IDS_3RD_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter9(11689, "IDS_EQUIPMENTNUMBER", &m_strEquipment);
    });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLHandyTerminalMan::Draw(DrawingView* view, int showAll, int solid) {
    // The prologue pushes a matrix even when the body is not to be drawn, so the pop at the end
    // stands outside the condition.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        const float s = GetUniformScale();
        glScalef(s, s, s);
        DrawFigure(view, showAll, solid);
    }
    glPopMatrix();
}

// The standing figure with the left arm at rest and the terminal in the right hand, red while a
// check runs.
void CGLHandyTerminalMan::DrawFigure(DrawingView* view, int showAll, int solid) {
    // The transforms below repeat the shoulder, elbow and hand offsets of ApplyWorkerArmChain and
    // have to stay equal to them. The levelling turn is left out, so the terminal tilts with the
    // forearm: by 200 - 130 = 70 degrees at rest and 130 - 10 = 120 when raised.
    DrawHumanFigure(this, view, showAll, solid, m_fArmAngle1, m_fArmAngle2, 0, kRaiseMinusXArm);
    glPushMatrix();
    glTranslated(0.28, 1.5, 0.0);
    glRotatef(m_fArmAngle1, 1.0f, 0.0f, 0.0f);
    glTranslated(0.0, 0.28, 0.0);
    glRotatef(m_fArmAngle2, 1.0f, 0.0f, 0.0f);
    glTranslated(0.0, 0.27, -0.05);
    // Any state other than idle shows red, including kReady and the lowering.
    if (m_nManState != kIdle) SetModelColour(this, 1.0f, 0.0f, 0.0f);
    else SetModelColour3(this);
    DrawFloorBox(0.1, 0.2, 0.05, solid);
    glPopMatrix();
}
