/*
 * Lets loads through to the next device while it is open and counts each one taken, closing at a
 * high count and opening again at a low one. AcceptLoad only raises the count; the state changes
 * in UpdateStep, which applies the limits and then puts the controller to sleep once another test
 * would change nothing. Because of that sleep, the methods here that change the count, a limit or
 * the state also wake it. Closed, it offers no entry space and refuses loads.
 */
#include "devices/general/GLFlowController.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementParamCache.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/general/GeneralDeviceCommon.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLFlowController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/general/FlowControllerSheetStrings.inc"
};
// Has to stay below the table: the element count needs the complete array, and static objects in
// one file are initialised in the order of their definition.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

} // namespace

// A virtual call in a constructor does not reach a derived class; naming the class makes that
// visible. A derived class has to set its own values itself.
CGLFlowController::CGLFlowController() { CGLFlowController::Init(); }

CGLFlowController::~CGLFlowController() = default;

int CGLFlowController::Init() {
    m_nVersion = 2;
    m_nHighFlow = 20;
    m_nLowFlow = 15;
    m_nFlowCounter = 0;
    m_fColor1R = 0.0f, m_fColor1G = 0.5f, m_fColor1B = 0.3f;  // open
    m_fColor2R = 0.8f, m_fColor2G = 0.3f, m_fColor2B = 0.0f;  // closed
    m_bOpen = 1;
    // Comes after the built-in colours so that stored ones can replace them.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

// Returns to an empty count and the open state; the limits are kept.
BOOL CGLFlowController::Reset() {
    m_nFlowCounter = 0;
    m_bOpen = 1;
    WakeUp();
    return 1;
}

// ---- Counting and limits -------------------------------------------------------------------------

int CGLFlowController::AddToFlowCounter(int n) {
    // A negative n lowers the count, which is what lets a closed controller reach its low limit.
    // The state itself does not change before the next step.
    m_nFlowCounter += n;
    WakeUp();
    return 1;
}

void CGLFlowController::SetHighFlow(int value) {
    m_nHighFlow = value;
    WakeUp();
}

void CGLFlowController::SetLowFlow(int value) {
    m_nLowFlow = value;
    WakeUp();
}

void CGLFlowController::SetFlowCounter(int value) {
    m_nFlowCounter = value;
    WakeUp();
}

void CGLFlowController::SetOpen(BOOL open) {
    // Holds only while the count agrees. With limits 20 and 15, a controller opened at count 20
    // closes again in the next step and one closed at 10 opens again, while at 17 either state
    // stays.
    m_bOpen = open ? 1 : 0;
    WakeUp();
}

void CGLFlowController::ApplyLimits() {
    // One test per sub-step, chosen by the state the step starts in.
    if (m_bOpen) {
        // The gap between the limits keeps the state from flickering. With 20 and 15 the
        // controller closes at 20, stays closed at 19 to 16 and opens at 15. The low limit has to
        // be below the high one, or a count between them would flip the state in every step.
        if (m_nFlowCounter >= m_nHighFlow) m_bOpen = 0;
    } else if (m_nFlowCounter <= m_nLowFlow) {
        m_bOpen = 1;
    }
}

BOOL CGLFlowController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) {
        // Switched off: nothing to do until the power comes back (which wakes it).
        if (!source) FallAsleep();
        return 0;
    }
    ApplyLimits();
    // Until the count or a limit changes (each wakes it), the next test would change nothing.
    const bool settled = m_bOpen ? m_nFlowCounter < m_nHighFlow : m_nFlowCounter > m_nLowFlow;
    // A step that has a source never puts the controller to sleep, here or when switched off.
    if (settled && !source) FallAsleep();
    return 1;
}

BOOL CGLFlowController::AcceptLoad(CGLElement* load) {
    if (!m_bOpen || !m_pNextDevice) return 0;
    const BOOL taken = m_pNextDevice->AcceptLoad(load);
    // Counted only once the next device has taken the load, so refused attempts, however often
    // repeated, leave the count alone.
    if (taken) AddToFlowCounter(1);
    return taken;
}

float CGLFlowController::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!m_bOpen || !sender || !m_pNextDevice) return 0.0f;
    // The original sender is passed on, so the next device answers as if it were asked directly.
    return m_pNextDevice->GetEntrySpace(sender, load);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLFlowController::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_nHighFlow) << int32_t(m_nLowFlow) << int32_t(m_nFlowCounter)
           << int32_t(m_bOpen);
        return;
    }
    // Reads into fixed 32-bit values in the order they were stored. The version only steers the
    // reading; m_nVersion is left alone, so a later save writes the layout with the state.
    int32_t version = 0, high = 0, low = 0, count = 0;
    ar >> version >> high >> low >> count;
    m_nHighFlow = high;
    m_nLowFlow = low;
    m_nFlowCounter = count;
    // Records before version 2 have no state: the controller stays as creation left it (open).
    if (version > 1) {
        int32_t open = 0;
        ar >> open;
        m_bOpen = open;
    }
    if (auto* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLFlowController::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    // The values are set through the setters, so a change made by parameter name also wakes a
    // sleeping controller.
    AddIntParameter(list, "HighFlow", &CGLFlowController::GetHighFlow, &CGLFlowController::SetHighFlow);
    AddIntParameter(list, "LowFlow", &CGLFlowController::GetLowFlow, &CGLFlowController::SetLowFlow);
    AddIntParameter(list, "FlowCounter", &CGLFlowController::GetFlowCounter, &CGLFlowController::SetFlowCounter);
}

void CGLFlowController::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Form", "Visible", "Color3"}) RemoveParameter(list, name);
}

int CGLFlowController::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CGLFlowController::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Defaults ------------------------------------------------------------------------------------

float CGLFlowController::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLFlowController::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLFlowController::SyncDefaultParameters(int write) {
    SyncDefaultSectionThrough(this, write, kIniSection, &CGLFlowController::WriteDefaultParameters,
                              &CGLFlowController::ReadDefaultParameters);
}

// Writing and reading share this one method and differ only in the flag of the target, so their
// keys cannot drift apart.
void CGLFlowController::SyncDefaultKeys(const ProfileTarget& t) { SyncSizeAndColourDefaults(this, t, true); }

void CGLFlowController::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLFlowController::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing, creation, menu and sheet -----------------------------------------------------------

void CGLFlowController::Draw(DrawingView* view, int showAll, int solid) {
    // Returns before any matrix is pushed, so no pop is needed here.
    if (!showAll && !IsVisible()) return;
    // The last glPopMatrix runs whatever the answer is, so the prologue has to leave one matrix
    // pushed in both cases.
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // The element number becomes the OpenGL selection name, by which a pick can be traced back
        // to this element.
        glLoadName(GLuint(GetElementNumber()));
        if (m_bOpen) SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        else SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        // Called after the state colour is set, so that the selection colour can replace it.
        ApplySelectionColor();
        glPushMatrix();
        DrawFloorBox(m_fLength * 0.5f, m_fHeight * 0.25f, m_fWidth * 0.5f, solid);  // foot
        // The two translations add up: with a height of 2.0 the post is drawn from 0.5 and the
        // cross from 1.0. The inner push and pop undo both.
        glTranslatef(0.0f, m_fHeight * 0.25f, 0.0f);
        DrawFloorBox(m_fLength * 0.2f, m_fHeight * 0.5f, m_fWidth * 0.2f, solid);  // post
        glTranslatef(0.0f, m_fHeight * 0.25f, 0.0f);
        DrawFloorBox(m_fLength, m_fHeight * 0.25f, m_fWidth * 0.2f, solid);  // cross
        DrawFloorBox(m_fLength * 0.2f, m_fHeight * 0.25f, m_fWidth, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

CGLElement* CGLFlowController::CreateInstance() {
    UiMessageBox("CGLFlowController::Create() not implemented!");
    return nullptr;
}

void CGLFlowController::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

int CGLFlowController::EditProperties() {
    return OpenElementSheet(this, "Flow Controller", "Flow Controller", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        // Colours 1 and 2 are those Draw uses for open and closed, although the string names speak
        // of power.
        b.SetColor1(11748, "IDS_POWER_ON_COLOR");
        b.SetColor2(11749, "IDS_POWER_OFF_COLOR");
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetParameter1(11744, "IDS_HIGHT_FLOW", &m_nHighFlow);
        b.SetParameter2(11745, "IDS_LOW_FLOW", &m_nLowFlow);
        b.SetParameter3(11746, "IDS_CURRENT_COUNT", &m_nFlowCounter);
    });
}
