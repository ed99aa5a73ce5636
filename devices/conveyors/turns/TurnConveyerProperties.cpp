// The turn conveyors' property sheet: speed, both sections, the forms and colours, the rotations
// at the entry and at the turning point, the call-interval rows, the turning point's delay and
// section hold.
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/turns/TurnConveyerBase.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kTurnSheetStrings[] = {
    {373, nullptr, "RightTurn Conveyer Parameters"},
    {374, nullptr, "RightTurn Conveyer"},
    {375, nullptr, "LeftTurn Conveyer Parameters"},
    {376, nullptr, "LeftTurn Conveyer"},
    {139, "IDS_TURN_POINTROTATION", "在转弯点旋转"},
    {0, "IDS_1ST_SECTION_LENGTH", "第1段的长度"},
    {0, "IDS_2ND_SECTION_LENGTH", "第2段的长度"},
};
// A constant at namespace scope, so the texts are handed over during static initialisation, before
// a sheet can ask for them. The row count comes from the array's size, so a new row needs no other
// change.
const StringTableRegistrar kTurnSheetStringsRegistrar(kTurnSheetStrings,
                                                      sizeof(kTurnSheetStrings) / sizeof(kTurnSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };

} // namespace

// Keeps at most one sheet per conveyor: while m_pPropertySheet is set, a further call only brings
// that sheet forward. Otherwise the sheet and its builder are created, the rows added and the
// sheet shown. Both paths return 1.
int CTurnConveyerBase::EditProperties() {
    WakeUp();
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog(LoadUiString(CaptionStringId()));
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPageStatusId(LoadUiString(ClassStringId()), 371, nullptr);
    b.ShowSwitch();
    // The rows receive the addresses of the members rather than their values, so the types of the
    // members must fit the row calls.
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, kSpeedUnit);
    // The section labels have texts by key only.
    b.SetDimension1(0, LoadUiString("IDS_1ST_SECTION_LENGTH").c_str(), &m_fLength1, kLengthUnit, 0);
    b.SetDimension2(0, LoadUiString("IDS_2ND_SECTION_LENGTH").c_str(), &m_fLength2, kLengthUnit, 0);
    b.SetDimension3(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension4(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    AddConveyorFormRows(b, &m_nForm, &m_nForm2, &m_nForm3);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    b.SetFormCheck1(11451, "IDS_LEGS", &m_bLegs);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
    b.SetSelect1With3(&m_nInputRotation, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    // Offers the same three choices as the entry rotation but writes its own member; the caption,
    // 139, comes from the table above.
    b.SetSelect2With3(&m_nTurnPointRotation, 139, "IDS_TURN_POINTROTATION", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    AddCallCountParameters(b);
    b.SetCheckParameter2(11900, "IDS_DELAY", &m_bDelay, &m_fFloatMember, kTimeUnit);
    // Pairs a flag with a whole number, so unlike the delay row it takes no unit.
    b.SetCheckParameter3(11901, "IDS_SECTION_TYPE", &m_bBoxCountFlag, &m_nBoxCountDef);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    // Comes after all the rows have been added. The sheet is modeless, so this function returns
    // while it is still open.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}
