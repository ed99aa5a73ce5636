// The merge conveyor's property sheet, the checks made when it is confirmed, and the context menu.
#include "core/ElementContextMenus.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Lets the user edit the merge in a modeless sheet and brings the edited values into a consistent
// state. EditProperties gives the sheet the addresses of the element's own fields and returns
// while it is still open. ApplyProperties then limits the values, applies the fixed proportions if
// chosen, and has UpdateGeometry rebuild what depends on them. The left branch colour of a triple
// is the exception: it travels as a copy in the sheet's colour page and is fetched back at that
// point.
const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/merges/MergeConveyerSheetStrings.inc"
};
// Registered during static initialisation, so the texts are in place before a sheet asks for them.
// The count is computed from the array and follows the included list by itself.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The unit passed with each dimension row: the lengths use kLengthUnit and the angle uses kNoUnit.
enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
// The colour-and-form page's row of the triple's left branch colour.
enum : int { kLeftBranchColorRow = 4 };
} // namespace

int CGLMergeConveyer::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* sheet = OpenConveyorSheet(*this, "Conveyer Parameters", "LRMerge Conveyer", &m_fSpeed);
    // No sheet to fill still counts as handled, and the element is left as it is.
    if (!sheet) return 1;
    const bool triple = m_nLayout == kTriple;
    CParameterSheetBuilder& b = *sheet;
    b.SetDimension1(12309, "IDS_TOBRANCH", &m_fStartLength, kLengthUnit, 0);
    b.SetDimension2(12310, "IDS_FROMBRANCH", &m_fEndLength, kLengthUnit, 0);
    b.SetDimension3(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension4(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension5(11633, "IDS_BRANCH_IN_LENGTH", &m_fBranchLength, kLengthUnit, 0);
    // The triple's second branch length takes row 6 and pushes the angle to row 7; otherwise the
    // angle is row 6. Row 9 starts the stop positions in both cases, so the rows before it can
    // differ without moving them.
    if (triple) {
        b.SetDimension6(12311, "IDS_BRANCH_LENGTH2", &m_fBranchLength2, kLengthUnit, 0);
        b.SetDimension7(11470, "IDS_ANGLE", &m_fBranchAngle, kNoUnit, 0);
    } else {
        b.SetDimension6(11470, "IDS_ANGLE", &m_fBranchAngle, kNoUnit, 0);
    }
    b.SetDimension9(11634, "IDS_MAIN_MERGE_STOP_POS", &m_fMainStopPosition, kLengthUnit, 0);
    // Stops come first, then sensors. A triple fills rows 9 to 11 and 12 to 14, a single branch
    // rows 9 to 10 and 11 to 12, so the main sensor is row 12 in one case and row 11 in the other.
    if (triple) {
        b.SetDimension10(12313, "IDS_BRANCH_MERGE_STOP_POS_R", &m_fBranchStopPosition, kLengthUnit, 0);
        b.SetDimension11(12312, "IDS_BRANCH_MERGE_STOP_POS_L", &m_fBranch2StopPosition, kLengthUnit, 0);
        b.SetDimension12(11636, "IDS_MAIN_MERGE_SENSOR_POS", &m_fMainSensorPosition, kLengthUnit, 0);
        b.SetDimension13(12315, "IDS_BRANCH_MERGE_SENSOR_POS_R", &m_fBranchSensorPosition, kLengthUnit, 0);
        b.SetDimension14(12314, "IDS_BRANCH_MERGE_SENSOR_POS_L", &m_fBranch2SensorPosition, kLengthUnit, 0);
    } else {
        b.SetDimension10(11635, "IDS_BRANCH_MERGE_STOP_POS", &m_fBranchStopPosition, kLengthUnit, 0);
        b.SetDimension11(11636, "IDS_MAIN_MERGE_SENSOR_POS", &m_fMainSensorPosition, kLengthUnit, 0);
        b.SetDimension12(11637, "IDS_BRANCH_MERGE_SENSOR_POS", &m_fBranchSensorPosition, kLengthUnit, 0);
    }
    // The choice members stand beside the switches and angles they describe; ApplyProperties has
    // to turn the choices back into those values.
    AddInputRotationRows(b, m_nInputRotationChoice, m_bInputRotation, m_fInputRotationAngle, m_nBranchRotationChoice,
                         m_bBranchInputRotation, m_fBranchInputRotationAngle);
    if (triple)
        b.SetSelect(3, &m_nMergePriority, {11628, "IDS_MERGE_PTIORITY"},
                    {{11631, "IDS_NO_PRIORITY"},
                     {11629, "IDS_MAIN_HIGH_PRIORITY"},
                     {11630, "IDS_SUB_HIGH_PRIORITY"},
                     {147, "IDS_STRAIGHTCONVEYER_PRIOPTY"}});
    else
        AddMergePriorityRow(b, &m_nMergePriority);
    // The merge-point rotation's value box opens on 0 and is not kept.
    m_fMergePointValue = 0.0f;
    AddMergeSwitchRows(b, &m_bMergePointRotation, &m_fMergePointValue, &m_bDelay, &m_fFloatMember, &m_bSectionMode,
                       &m_nSectionCapacity);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    if (triple) {
        b.SetColor3(148, "IDS_SUBLINE1");
        // The left branch colour: a row of the page that a copy of the colour fills;
        // ApplyProperties reads it back.
        CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        b.LoadLabel(colors.m_strColorLabel[kLeftBranchColorRow], 149, "IDS_SUBLINE2");
        // This mark does more than show the row: ApplyProperties tests it before reading the
        // colour back, so without it an edited colour would be dropped.
        colors.m_bColorShown[kLeftBranchColorRow] = 1;
        for (int c = 0; c < 3; ++c) colors.m_fColor[kLeftBranchColorRow][c] = m_fColor4[c];
    }
    AddConveyorFormPage(b, &m_nForm, &m_nForm2, &m_nForm3, &m_bLegs, &m_bVisible, &m_bDisplayFlag2);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    // Comes after all rows are set up. The call does not wait for the user, so the result is taken
    // over in ApplyProperties and not here.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// The order matters: angle, sensors and preset lengths are settled first, because UpdateGeometry
// computes the offsets from them. It also works without a sheet, in which case the steps that need
// one are skipped.
int CGLMergeConveyer::ApplyProperties() {
    WakeUp();
    if (m_pPropertySheet)
        ApplyInputRotationChoices(m_nInputRotationChoice, m_bInputRotation, m_fInputRotationAngle,
                                  m_nBranchRotationChoice, m_bBranchInputRotation, m_fBranchInputRotationAngle);
    // The negated test catches zero, negative values and NaN. A value such as 0.5 stays in the
    // field as entered, and LimitedBranchAngle treats it as 1 when the geometry is computed.
    if (!(m_fBranchAngle > 0.0f)) m_fBranchAngle = 1.0f;
    else if (m_fBranchAngle > 90.0f) m_fBranchAngle = 90.0f;
    KeepSensorBehindStop(m_fMainSensorPosition, m_fMainStopPosition, 11639, "IDS_MAIN_STOPPOINT_MORETHAN_SENSORPOINT");
    KeepSensorBehindStop(m_fBranchSensorPosition, m_fBranchStopPosition, 11640,
                         "IDS_BRANCH_STOPPOINT_MORETHAN_SENSORPOINT");
    // Checked for a triple only, since the second branch's positions are not offered for editing
    // in the other layouts.
    if (m_nLayout == kTriple)
        KeepSensorBehindStop(m_fBranch2SensorPosition, m_fBranch2StopPosition, 11640,
                             "IDS_BRANCH_STOPPOINT_MORETHAN_SENSORPOINT");
    // This form has fixed proportions, so the lengths entered in the sheet are overwritten from
    // the width. A width of 0.6 gives a length of 1.8, with 0.9 before the merge point, 0.9 after
    // it and 0.9 for the branch.
    if (m_nForm3 == 1) {
        m_fLength = 3.0f * m_fWidth;
        m_fBranchLength = 1.5f * m_fWidth;
        m_fStartLength = m_fEndLength = 1.5f * m_fWidth;
    }
    UpdateGeometry();
    if (m_pPropertySheet) {
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        // EditProperties sets this mark for a triple only, so the other layouts keep their stored
        // colour 4.
        if (colors.m_bColorShown[kLeftBranchColorRow])
            for (int c = 0; c < 3; ++c) m_fColor4[c] = colors.m_fColor[kLeftBranchColorRow][c];
    }
    // The connection points are recomputed at the next drawing or query.
    m_bModified = 1;
    m_fLength = m_fStartLength + m_fEndLength;
    return 1;
}

void CGLMergeConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    // The menu depends only on whether there is a second branch; left and right merges share one.
    ShowElementContextMenu(m_nLayout == kTriple ? kTripleMergeConveyorPopup : kMergeConveyorPopup);
}
