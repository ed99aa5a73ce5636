// What the input and output sections share of their configuration: the property-sheet rows, the
// per-type default keys in the settings file and the grouped parameter entries.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/conveyors/sections/InOutputSectionCommon.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/sections/InOutputSectionSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };

} // namespace

CString CInOutputSectionCommon::GetParentDeviceName() {
    CString name;
    GetParentName(name);
    return name;
}

void CInOutputSectionCommon::SetParentDeviceName(const CString& name) {
    CGLElement* parent = GetParent();
    if (!parent || parent->GetName() == name) return;
    SetParentName(name);
    if (parent->GetName() != name && m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                     "ParentDeviceName " + name + " is in use; " + parent->GetName() + " kept.");
}

void CInOutputSectionCommon::OpenSectionSheet(const char* caption, const char* classText, int* rotateChoice,
                                              bool doubleMode, CString* nextDestination) {
    CParameterSheetBuilder* builder = BeginElementSheet(this, caption, classText);
    if (!builder) return;
    CGeneralDialog* sheet = GetPropertySheet();
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    if (doubleMode) b.ShowDoubleMode();
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension4(12012, "IDS_CAR_RAIL_LENGTH", &m_fBarLength, kLengthUnit, 0);
    b.SetDimension5(12013, "IDS_CAR_RAIL_DIAMETER", &m_fBarDiameter, kLengthUnit, 0);
    AddBodyAndFormRows(b, true);
    b.SetParameter5(11582, "IDS_PROCESS_TIME_LENGTH", &m_fProcessTime, kTimeUnit);
    b.SetParameter6(12014, "IDS_LIFTUP_HEIGHT", &m_fLiftUpMax, kLengthUnit);
    b.SetParameter7(12015, "IDS_ANIUMATION_SPEED1", &m_fAnimationSpeed1, kSpeedUnit);
    b.SetParameter8(12016, "IDS_ANIUMATION_SPEED2", &m_fAnimationSpeed2, kSpeedUnit);
    if (nextDestination) b.SetParameter11(12017, "IDS_NEXT_DESTINATION", nextDestination);
    b.SetParameter12(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
    b.SetSelect1With3(rotateChoice, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    // The action as it was when the sheet opened decides how the section moves on confirming.
    m_nPreviousAction = m_nAction;
    b.SetSelect3With3(&m_nAction, 12018, "IDS_ACTION", 12019, "IDS_NASI", 12020, "IDS_LIFTUP_DOWN", 12021,
                      "IDS_ELECTRIC_CAR");
    sheet->CreateModeless(nullptr);
}

void CInOutputSectionCommon::AddBodyAndFormRows(CParameterSheetBuilder& b, bool deckKind) {
    AddBeltFormRows(b, &m_nForm);
    if (deckKind) AddCarryingSurfaceRows(b, &m_nConveyerKind);
    AddVisibleAndArrowChecks(b, &m_bVisible, &m_bDisplayFlag2);
}

void CInOutputSectionCommon::ApplySectionSheet(int rotateChoice, int& rotateAtInput) {
    switch (rotateChoice) {
    case 0: rotateAtInput = 0, m_fInputRotation = 0.0f; break;
    case 1: rotateAtInput = 1, m_fInputRotation = -90.0f; break;
    case 2: rotateAtInput = 1, m_fInputRotation = 90.0f; break;
    default: break;
    }
    ShiftForActionChange();
    FollowLengthWithEntrySpace();  // the sheet may have changed the length
}

int CInOutputSectionCommon::PlaceMechanismForAction(float liftRest, int liftLoaded, int liftEmpty, int carLoaded,
                                                    int carEmpty) {
    const bool loaded = m_pLoad2 != nullptr;
    if (m_nAction == 0) {
        m_fLiftPosition = 0.0f;
    } else if (m_nAction == 1 && (m_nPreviousAction == 0 || m_nPreviousAction == 2)) {
        m_fLiftPosition = liftRest;
        return loaded ? liftLoaded : liftEmpty;
    } else if (m_nAction == 2 && (m_nPreviousAction == 0 || m_nPreviousAction == 1)) {
        m_fLiftPosition = 0.0f;
        return loaded ? carLoaded : carEmpty;
    }
    return -1;
}

void CInOutputSectionCommon::SyncSectionDefaultKeys(const ProfileTarget& t, bool doubleMode) {
    using C = CInOutputSectionCommon;
    if (doubleMode)
        ProfileSyncBool(t, "DoubleMode", this, &CGLElement::GetTrackMember, &CGLElement::SetTrackMember, FALSE);
    ProfileSyncFloat(t, "Length", this, &CGLElement::GetLength, &CGLElement::SetLength);
    // The section itself, without the lift's travel that an output section's height includes.
    ProfileSyncFloat(t, "Height", this, &C::GetSectionHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncFloat(t, "BarLength", this, &C::GetBarLength, &C::SetBarLength);
    ProfileSyncFloat(t, "BarDiameter", this, &C::GetBarDiameter, &C::SetBarDiameter);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncOneBased(t, "Form_2", this, &C::GetConveyerKind, &C::SetConveyerKind);
    ProfileSyncBool(t, "Arrow", this, &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2, TRUE);
}

void CInOutputSectionCommon::BuildSectionGroupedList(CPtrList* list, bool doubleMode, bool keepSpeed, bool dimensions) {
    using C = CInOutputSectionCommon;
    AddCommonParameters(list);
    for (const char* group : {"Dimention", "Color3", "Speed", "BarCode", "Layer"})
        if (!keepSpeed || CString(group) != "Speed") RemoveParameter(list, group);
    if (CGLElementParamPropertyGroup* group = dimensions ? InsertGroupParameter(list, "Dimention", "") : nullptr) {
        CPtrList* m = group->GetMembers();
        AddLengthParameter(m, "Length", &CGLElement::GetLength, &CGLElement::SetLength);
        AddLengthParameter(m, "Height", &C::GetSectionHeight, &CGLElement::SetHeight);
        AddLengthParameter(m, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
        AddLengthParameter(m, "BarLength", &C::GetBarLength, &C::SetBarLength);
        AddLengthParameter(m, "BarDiameter", &C::GetBarDiameter, &C::SetBarDiameter);
    }
    InsertIntParameter(list, "Form2", &C::GetConveyerKind, &C::SetConveyerKind, "Form");
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    if (doubleMode) AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &CGLElement::SetTrackMember);
}
