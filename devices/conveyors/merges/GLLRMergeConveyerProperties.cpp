// The left/right merge conveyor's property sheet, the checks made when it is confirmed, and the
// context menu.
#include "core/ElementContextMenus.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The texts of this sheet that the merge conveyor's sheet does not bring.
const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/merges/LRMergeConveyerSheetStrings.inc"
};
// The entry count comes from the array itself, so entries added to the included list need no
// change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };

} // namespace

// The rows get the addresses of the members themselves, and the sheet is modeless, so it stays
// open after this call returns. The result is 1 even when no sheet could be opened.
int CGLLRMergeConveyer::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* sheet = OpenConveyorSheet(*this, "Conveyer Parameters", "LRMerge Conveyer", &m_fSpeed);
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *sheet;
    b.SetDimension1(12316, "IDS_BRANCH_LENGTH3", &m_fStartLength, kLengthUnit, 0);
    b.SetDimension2(12311, "IDS_BRANCH_LENGTH2", &m_fEndLength, kLengthUnit, 0);
    b.SetDimension3(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension4(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension5(12317, "IDS_LENGTH_MAIN", &m_fTrunkLength, kLengthUnit, 0);
    b.SetDimension6(11470, "IDS_ANGLE", &m_fBranchAngle, kNoUnit, 0);
    b.SetDimension9(12313, "IDS_BRANCH_MERGE_STOP_POS_R", &m_fRStopPosition, kLengthUnit, 0);
    b.SetDimension10(12312, "IDS_BRANCH_MERGE_STOP_POS_L", &m_fLStopPosition, kLengthUnit, 0);
    b.SetDimension11(12315, "IDS_BRANCH_MERGE_SENSOR_POS_R", &m_fRSensorPosition, kLengthUnit, 0);
    b.SetDimension12(12314, "IDS_BRANCH_MERGE_SENSOR_POS_L", &m_fLSensorPosition, kLengthUnit, 0);
    // The rotation choices are held apart from the flags and angles; ApplyProperties passes them
    // on together when the sheet is confirmed.
    AddInputRotationRows(b, m_nInputRotationChoice, m_bInputRotation, m_fInputRotationAngle, m_nBranchRotationChoice,
                         m_bBranchInputRotation, m_fBranchInputRotationAngle);
    AddMergePriorityRow(b, &m_nMergePriority);
    // The merge-point rotation's value box is a scratch value the device does not use.
    AddMergeSwitchRows(b, &m_bMergePointRotation, &m_fMergePointValue, &m_bDelay, &m_fFloatMember, &m_bSectionMode,
                       &m_nSectionCapacity);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    AddConveyorFormPage(b, &m_nForm, &m_nForm2, &m_nForm3, &m_bLegs, &m_bVisible, &m_bDisplayFlag2);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// The order matters: angle and sensor limits first, then the preset lengths, then the total, and
// UpdateMergeGeometry after them, since it derives the run's lengths and its stop and sensor
// points from these values.
int CGLLRMergeConveyer::ApplyProperties() {
    WakeUp();
    if (m_pPropertySheet)
        ApplyInputRotationChoices(m_nInputRotationChoice, m_bInputRotation, m_fInputRotationAngle,
                                  m_nBranchRotationChoice, m_bBranchInputRotation, m_fBranchInputRotationAngle);
    // Written as a negated comparison so that NaN also becomes 0. The stored angle may be exactly
    // 0 or 180; LimitedBranchAngle narrows it to 1 to 179 for the calculations.
    if (!(m_fBranchAngle > 0.0f)) m_fBranchAngle = 0.0f;
    else if (m_fBranchAngle >= 180.0f) m_fBranchAngle = 180.0f;
    KeepSensorBehindStop(m_fRSensorPosition, m_fRStopPosition, 11639, "IDS_MAIN_STOPPOINT_MORETHAN_SENSORPOINT");
    KeepSensorBehindStop(m_fLSensorPosition, m_fLStopPosition, 11640, "IDS_BRANCH_STOPPOINT_MORETHAN_SENSORPOINT");
    // This form replaces the lengths entered on the sheet with multiples of the width. A width of
    // 0.6 gives a total of 1.8, a trunk of 0.9 and two input lines of 0.9.
    if (m_nForm3 == 1) {
        m_fLength = m_fWidth * 3.0f;
        m_fTrunkLength = m_fWidth * 1.5f;
        m_fStartLength = m_fEndLength = m_fLength * 0.5f;
    }
    // The total is kept equal to the sum of both input lines. For the preset form this gives the
    // same value again, 0.9 + 0.9 = 1.8.
    m_fLength = m_fStartLength + m_fEndLength;
    UpdateMergeGeometry();
    // The ports are recomputed at the next drawing or query.
    m_bModified = 1;
    return 1;
}

void CGLLRMergeConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kLRMergeConveyorPopup);
}
