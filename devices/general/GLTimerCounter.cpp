/*
 * Derives a count from simulated seconds on demand, so the time is the one running value and no
 * separate counter can drift from it. UpdateStep advances the time and pushes the count to the
 * linked devices, while the record and the parameter list read and set the same time, rate and
 * reset count. Construction runs Init, which sets fixed values and then syncs size and colour with
 * the profile defaults. Serialize chooses between two record layouts that share one field routine.
 */
#include "devices/general/GLTimerCounter.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementUtil.h"
#include "core/NamedElementMapRecord.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/general/GeneralDeviceCommon.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLTimerCounter, CGLElement, 1)

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/general/TimerCounterSheetStrings.inc"
};
// The entry count is taken from the array, so rows added to the included table need no second
// change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// A link entry under this name stands for a device that could not be named; it is not saved.
constexpr const char* kUnknownLink = "UNKNOWN";

} // namespace

CGLTimerCounter::CGLTimerCounter() { CGLTimerCounter::Init(); }

CGLTimerCounter::~CGLTimerCounter() = default;

int CGLTimerCounter::Init() {
    m_nFormatNumber = 1;
    SetDimensions(1.0f, 0.1f, 0.3f);
    m_fAccumulatedTime = 0.0f;
    m_nCountPerSec = 1;
    m_nResetCount = -1;
    m_fColor1R = 0.8f, m_fColor1G = 0.5f, m_fColor1B = 0.0f;
    // Comes after the fixed values so that profile defaults can replace them; with Ctrl held the
    // fixed values stay.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
    return 0;
}

BOOL CGLTimerCounter::Reset() {
    DetachNamedLinks2();
    return 1;
}

BOOL CGLTimerCounter::UpdateStep(float dt, BOOL logFlag, CGLElement* /*source*/) {
    // When the base step answers 0 the time stands still and the linked devices get no new value.
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    // The restart comes before the time is added: the reset count is reached for one step.
    if (m_nResetCount >= 0 && GetCounterValue() >= m_nResetCount) m_fAccumulatedTime = 0.0f;
    // With 2 counts per second, a reset count of 10 and steps of 0.5 s, the count reaches 10 at
    // 5.0 s and is handed out; the next step clears the time, adds 0.5 and hands out 1, so 0 is
    // not sent. Time beyond the reset point is dropped, not carried over.
    m_fAccumulatedTime += dt;
    const int value = GetCounterValue();
    CString name;
    void* linked = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        // An entry can hold a name with no element behind it; it is passed over.
        if (linked) static_cast<CGLElement*>(linked)->SetAnimationValue(value);
    }
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLTimerCounter::Serialize(CArchive& ar) {
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeOldLayout(ar);
        return;
    }
    CGLElement::Serialize(ar);
    SerializeUnusedVersion(ar, m_nFormatNumber);
    SerializeCounterFields(ar);
}

void CGLTimerCounter::SerializeOldLayout(CArchive& ar) {
    // Runs before anything is read, since afterwards it would overwrite the loaded values.
    if (ar.IsLoading()) Init();
    CGLElement::Serialize(ar);
    SerializeCounterFields(ar);
}

void CGLTimerCounter::SerializeCounterFields(CArchive& ar) {
    if (ar.IsStoring()) {
        // This takes the entry out of the live map too, not just out of the record.
        m_mapNamed2.RemoveKey(kUnknownLink);
        // The order and the 32-bit width must match the reading below, or existing records are
        // misread.
        ar << int32_t(m_nCountPerSec) << int32_t(m_nResetCount) << m_fAccumulatedTime;
        WriteNamedElementMap(ar, m_mapNamed2);
        return;
    }
    int32_t perSecond = 0, resetCount = 0;
    ar >> perSecond >> resetCount >> m_fAccumulatedTime;
    m_nCountPerSec = perSecond;
    m_nResetCount = resetCount;
    ReadNamedElementMap(ar, this);
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLTimerCounter::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // Draw uses the first colour alone, so the other two are not offered.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddIntParameter(list, "CountPerSec", &CGLTimerCounter::GetCountPerSec, &CGLTimerCounter::SetCountPerSec);
    AddIntParameter(list, "ResetCount", &CGLTimerCounter::GetResetCount, &CGLTimerCounter::SetResetCount);
    AddFloatParameter(list, "AccumrationTime", &CGLTimerCounter::GetAccumulatedTime,
                      &CGLTimerCounter::SetAccumulatedTime);
}

void CGLTimerCounter::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
}

// ---- Defaults ------------------------------------------------------------------------------------

float CGLTimerCounter::ProfileTextToFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLTimerCounter::FloatToProfileText(float value) { return FormatProfileFloat(value); }

void CGLTimerCounter::SyncDefaultParameters(int write) {
    SyncDefaultSectionThrough(this, write, kIniSection, &CGLTimerCounter::WriteDefaultParameters,
                              &CGLTimerCounter::ReadDefaultParameters);
}

// Writing and reading share this routine, and the third member of the target picks the direction,
// so both use the same keys.
void CGLTimerCounter::SyncDefaultKeys(const ProfileTarget& t) { SyncSizeAndColourDefaults(this, t, false); }

void CGLTimerCounter::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLTimerCounter::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing, creation, menu and sheet -----------------------------------------------------------

void CGLTimerCounter::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawThreeCornerBoxes(this, m_fLength, m_fHeight, m_fWidth, solid);
    }
    // Stands outside the condition because the matrix is pushed even when the prologue answers
    // that nothing is to be drawn.
    glPopMatrix();
}

CGLElement* CGLTimerCounter::CreateInstance() {
    auto* counter = new CGLTimerCounter;
    NameNewInstance(counter, "CGLTimerCounter", kNamePrefix);
    return counter;
}

void CGLTimerCounter::BeginConnectToNext() { RunViewCommand(m_pDocument, kConnectReferenceCommand); }

void CGLTimerCounter::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTimerCounterPopup);
}

int CGLTimerCounter::EditProperties() {
    return OpenElementSheet(this, "Timer Counter", "TimerCounter", [this](CParameterSheetBuilder& b) {
        // The count has no field of its own, so the sheet row gets this copy, taken afresh at each
        // opening; editing it leaves the accumulated time alone.
        m_nShownCount = GetCounterValue();
        b.ShowSwitch();
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
        b.SetParameter1(11543, "IDS_COUNT_PER_SEC", &m_nCountPerSec);
        b.SetParameter2(11544, "IDS_RESET_COUNT", &m_nResetCount);
        b.SetParameter3(11545, "IDS_COUNTER", &m_nShownCount);
    });
}
