// The in/out section's property sheet, its context menus, its values, its per-type defaults in the
// settings file (section "IOSection2") and its parameter entries.
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/lifting/GLTraverser2.h"
#include "devices/storage/stores/GLReserver.h"
#include "propsheet/GeneralDialog.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {
// The rows are pasted straight into the initialiser, so the .inc file may hold nothing but
// StringTableEntry initialisers separated by commas.
const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/sections/IOSection2SheetStrings.inc"
};
// Being a namespace-scope object, it is constructed during start-up, before any sheet can be
// opened. The count is taken from the array itself, so rows can be added to the .inc file without
// a change here. It has to stay below the table it points to.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
}  // namespace

// ---- Values -------------------------------------------------------------------------------------

int CGLIOSection2::GetValueByName(CString name, CMessageValue& value) {
    // The cache is asked first, so a parameter it knows by one of the names below would hide the
    // computed value.
    if (CElementParamCache::Instance().GetValueByName(this, name, value)) return 1;
    if (name == "EntrySpace") {
        // This is more than a read where GetEntrySpace is overridden. In CGLIOSection3 the null
        // sender counts as a stranger, so the query can start the time-out timer in mode 2 or
        // raise event 17 in ReadyAtCrane, and in the output direction it gives 0.
        value.SetFloat(GetEntrySpace(nullptr, nullptr));
        return 1;
    }
    if (name == "ChildCount") {
        value.SetInt(m_lstChildren.GetCount());
        return 1;
    }
    return 0;
}

// Only the cache is written to. EntrySpace and ChildCount, which GetValueByName works out from the
// loads, get no handling of their own here.
int CGLIOSection2::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

void CGLIOSection2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    CGLElement* parent = GetParent();
    // Direction 1 is the output side. Under a parent of any other type an output section gets the
    // ordinary section menu too.
    const bool craneOutput =
        m_nDirection == 1 && (DynamicDownCast<CGLCrane>(parent) || DynamicDownCast<CGLReserver>(parent));
    ShowElementContextMenu(craneOutput ? kOutputPopup : kSectionPopup);
}

// ---- Property sheet -----------------------------------------------------------------------------

int CGLIOSection2::EditProperties() { return OpenPropertySheet(false); }

// Each row is given the address of a member, so the sheet works on this object's own fields, and
// ApplyProperties afterwards brings the values that depend on them into line. The reduced form
// leaves out the rows for the bar, lift, animation, work count, input priority and destinations.
int CGLIOSection2::OpenPropertySheet(bool reduced) {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "IOSection parameters", "IOSection");
    // No builder also ends in 1, so the result does not tell a caller whether a sheet was opened.
    if (!builder) return 1;
    CGLElement* parent = GetParent();
    // The three tests are independent, and the conditions below allow for a parent that is both a
    // multi crane and a crane.
    const bool multiCrane = DynamicDownCast<CGLMultiCrane>(parent) != nullptr;
    const bool crane = DynamicDownCast<CGLCrane>(parent) != nullptr;
    const bool traverser2 = DynamicDownCast<CGLTraverser2>(parent) != nullptr;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    if (!reduced) {
        b.SetDimension4(12025, "IDS_CAR_RAIL_LENGTH2", &m_fBarLength, kLengthUnit, 0);
        b.SetDimension5(12026, "IDS_CAR_RAIL_DIAMETER2", &m_fBarDiameter, kLengthUnit, 0);
    }
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(11478, "IDS_NORMAL");
    b.AddForm1Item2(11455, "IDS_SIMPLE");
    b.AddForm1Item3(11456, "IDS_PLANE");
    b.AddForm1Item4(12001, "IDS_CONVEYER_TYPE");
    if (!multiCrane && !reduced) {
        b.AddForm1Item5(12002, "IDS_LIFTER_TYPE");
        b.AddForm1Item6(12003, "IDS_CAR_TYPE");
    }
    AddCarryingSurfaceRows(b, &m_nConveyerKind);
    AddVisibleAndArrowChecks(b, &m_bVisible, &m_bDisplayFlag2);
    if (multiCrane && !reduced) {
        b.SetParameter1(12027, "IDS_COUNT_OF_WORK", &m_nWorkCount);
        b.SetCheckParameter1(12028, "IDS_MULTI_IN_TIMEOUT", &m_bMultiInTimeout, &m_fMultiInTimeout, kTimeUnit);
    }
    if (crane && !multiCrane && !reduced) b.SetParameter2(12084, "IDS_INPUT_PRIORITY", &m_nInputPriority);
    if (crane) b.SetParameterFloat(3, 12004, "IDS_TIME_OUT_TIMER", &m_fTimeoutTimer, 0);
    b.SetParameterFloat(4, 12005, "IDS_WAIT_TIME", &m_fSpare4, kTimeUnit);
    if (!reduced) {
        b.SetParameter6(12014, "IDS_LIFTUP_HEIGHT", &m_fLiftUpMax, kLengthUnit);
        b.SetParameter7(12015, "IDS_ANIUMATION_SPEED1", &m_fAnimationSpeed1, kSpeedUnit);
        b.SetParameter8(12016, "IDS_ANIUMATION_SPEED2", &m_fAnimationSpeed2, kSpeedUnit);
    }
    if (traverser2) b.SetParameter11(12006, "IDS_AUTO_DESTINATION_GROUP", &m_strAutoDestinationGroup);
    b.SetParameter12(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
    // The three destinations of the record and the parameter list, each on a row of its own, so
    // that confirming the sheet keeps them.
    if (!reduced) {
        b.SetParameter9(12029, "IDS_DEF_DESTINATION", &m_strDefDestination);
        b.SetParameter10(12030, "IDS_EMPTY_DESTINATION", &m_strEmptyDestination);
        b.SetParameter13(12017, "IDS_NEXT_DESTINATION", &m_strNextDestination);
    }
    b.SetSelect1With3(&m_nInputRotateFrom, 12007, "IDS_INPUT_ROTATE_FROM", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    b.SetSelect2With3(&m_nOutputRotateFrom, 12008, "IDS_OUTPUT_ROTATE_FROM", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    // The third choice, the automatic change, is mode 2. It is offered only under a crane or a
    // traverser; elsewhere the user can pick just input or output.
    if (crane || traverser2)
        b.SetSelect3With3(&m_nMode, 226, "IDS_MODE", 12009, "IDS_INPUT_MODE", 12010, "IDS_OUTPUT_MODE", 12011,
                          "IDS_AUTO_CHANGE");
    else
        b.SetSelect3(&m_nMode, 226, "IDS_MODE", 12009, "IDS_INPUT_MODE", 12010, "IDS_OUTPUT_MODE");
    // The sheet is modeless, so this function returns while it is still open. The members whose
    // addresses were handed over must stay valid for as long as the sheet lives.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// Follows up the values the sheet has put into the members: first the kind and what hangs on it,
// then the mode, the timers and the work count. Without a sheet it changes none of them and
// returns 0.
int CGLIOSection2::ApplyProperties() {
    WakeUp();
    if (!m_pPropertySheet) return 0;
    // The kind is settled before the lift position, because the next line depends on m_nAction.
    UpdateSectionKind();
    // With action 2, a bar of 3 and a section length of 1 give a lift position of 2. Any other
    // action puts it at 0.
    m_fLiftPosition = m_nAction == 2 ? m_fBarLength - GetLength() : 0.0f;
    // The member is passed back through its own setter, because a value written directly into the
    // field has not been through SetMode.
    SetMode(m_nMode);
    // Only a change of sign matters: going from 3 to -1 stops the timer, going from 3 to 5 lets it
    // run on.
    if ((m_nInputPriority < 0) != (m_nLoadedPriority < 0)) m_TimeoutTimer.Stop();
    // The time-out the sheet shows is the one the automatic change runs with.
    m_TimeoutTimer.SetLimit(m_fTimeoutTimer);
    m_bModified = 1;
    // Out-of-range counts fall back to 1 and are not clamped to the nearest limit, so 3 becomes 1,
    // not 2.
    if (m_nWorkCount < 1 || m_nWorkCount > 2) m_nWorkCount = 1;
    // The flag follows the work count, whatever the check box said: 2 switches it on, 1 switches
    // it off.
    m_bMultiInTimeout = m_nWorkCount == 2 ? 1 : 0;
    if (m_bMultiInTimeout) {
        // A limit of zero or less is replaced by 1 before it reaches the timer. With the flag off,
        // both the value and the timer's limit stay as they were.
        if (m_fMultiInTimeout <= 0.0f) m_fMultiInTimeout = 1.0f;
        m_MultiInTimer.SetLimit(m_fMultiInTimeout);
    }
    return 1;
}

// ---- Defaults -----------------------------------------------------------------------------------

float CGLIOSection2::TextToFloat(CString text) { return float(std::atof(text.c_str())); }

CString CGLIOSection2::FloatToText(float value) { return FormatProfileFloat(value); }

// Both directions are handed over as callbacks. SyncDefaultSection receives the write flag and
// supplies the file path to them.
void CGLIOSection2::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

// Writing and reading differ only in the last flag of the target and share one key list, so a key
// added to SyncDefaultKeys is covered both ways.
void CGLIOSection2::WriteDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, true}); }

void CGLIOSection2::ReadDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, false}); }

void CGLIOSection2::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncPerMinute(t, "Speed", static_cast<CGLElement*>(this), &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    SyncSectionDefaultKeys(t, false);
    // Runs last, so that after a read the kind is worked out from the values just loaded.
    UpdateSectionKind();
}

// ---- Parameter entries --------------------------------------------------------------------------

void CGLIOSection2::BuildParameterList(CPtrList* list) {
    using C = CGLIOSection2;
    using B = CInOutputSectionCommon;
    CGLElement::BuildParameterList(list);
    // Has to follow the base call, since it takes out entries from the list that call has filled.
    RemoveColor3Parameters(list);
    AddStringParameter2(list, "ParentDeviceName", &B::GetParentDeviceName, &B::SetParentDeviceName);
    // Each entry ties a name to a getter and a setter, so a value set through the list goes
    // through the setter and not straight into the field.
    AddStringParameter(list, "DefDestination", &C::GetDefDestination, &C::SetDefDestination);
    AddStringParameter(list, "EmptyDestination", &C::GetEmptyDestination, &C::SetEmptyDestination);
    AddStringParameter(list, "NextDestination", &C::GetNextDestination, &C::SetNextDestination);
    // The entry called Arrow is backed by display flag 2, the same flag the sheet offers through
    // AddVisibleAndArrowChecks.
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddFloatParameter(list, "AnimationSpeed1", &B::GetAnimationSpeed1, &B::SetAnimationSpeed1);
    AddFloatParameter(list, "AnimationSpeed2", &B::GetAnimationSpeed2, &B::SetAnimationSpeed2);
    AddFloatParameter(list, "BarDiameter", &B::GetBarDiameter, &B::SetBarDiameter);
    AddFloatParameter(list, "BarLength", &B::GetBarLength, &B::SetBarLength);
    AddFloatParameter(list, "LiftUpMax", &B::GetLiftUpMax, &B::SetLiftUpMax);
    AddFloatParameter(list, "TimeoutTimer", &C::GetTimeoutTimer, &C::SetTimeoutTimer);
    AddIntParameter(list, "InputRotateFrom", &C::GetInputRotateFrom, &C::SetInputRotateFrom);
    AddIntParameter(list, "OutputRotateFrom", &C::GetOutputRotateFrom, &C::SetOutputRotateFrom);
    AddIntParameter(list, "Mode", &C::GetMode, &C::SetMode);
}

void CGLIOSection2::BuildGroupedParameterList(CPtrList* list) { BuildSectionGroupedList(list, false, true); }
