// The cross conveyors' property sheet, what confirming it derives from the rows, and the context
// menu.
#include "core/ElementContextMenus.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/cross/CrossConveyerSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
// The colour-and-form page's rows of the branch-1 and branch-2 arm colours.
enum : int { kBranch1ColorRow = 4, kBranch2ColorRow = 5 };

// A shown station number 1..99 is stored 0-based; anything else means no station.
int StationFromShown(int shown) { return shown > 0 && shown < 100 ? shown - 1 : CGLCrossConveyer::kNoStation; }

} // namespace

int CGLCrossConveyer::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* sheet = OpenConveyorSheet(*this, "Conveyer Parameters", "Cross Conveyer", &m_fSpeed);
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *sheet;
    b.BindCheck5(&m_bBarCodeFlag);
    b.SetCodeText(11909, "IDS_BARCODE_OF_BRANCH2", &m_strBranch2BarCode);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension4(11633, "IDS_BRANCH_IN_LENGTH", &m_fBranchLength, kLengthUnit, 0);
    AddConveyorFormRows(b, &m_nForm, &m_nForm2, &m_nForm3);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(107, "IDS_COLOR_OF_GOURYUU1");
    b.SetColor3(108, "IDS_COLOR_OF_GOURYUU2");
    // The branch arm colours: rows of the page that copies of the colours fill; ApplyProperties
    // reads them back.
    CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    b.LoadLabel(colors.m_strColorLabel[kBranch1ColorRow], 110, "IDS_COLOR_OF_BUNJI1");
    b.LoadLabel(colors.m_strColorLabel[kBranch2ColorRow], 109, "IDS_COLOR_OF_BUNJI2");
    colors.m_bColorShown[kBranch1ColorRow] = colors.m_bColorShown[kBranch2ColorRow] = 1;
    for (int c = 0; c < 3; ++c) {
        colors.m_fColor[kBranch1ColorRow][c] = m_fColor4[c];
        colors.m_fColor[kBranch2ColorRow][c] = m_fColor5[c];
    }
    AddConveyorLookChecks(b, &m_bLegs, &m_bVisible, &m_bDisplayFlag2);
    b.SetSelect1With3(&m_nAvoidWait, 11910, "IDS_AVOID_TO_WAIT", 11911, "IDS_NO_AVOID", 11912, "IDS_BUNJI1", 11913,
                      "IDS_BUNJI2");
    b.SetSelect2With3(&m_nBranchEndCheck, 11914, "IDS_CHECK_BUNJI", 11915, "IDS_IGNORE_BUNJI", 11912, "IDS_BUNJI1",
                      11913, "IDS_BUNJI2");
    b.SetSelect3With3(&m_nMergePriority, 11628, "IDS_MERGE_PTIORITY", 11631, "IDS_NO_PRIORITY", 11916,
                      "IDS_PRIORITY_GOURYUU1", 11917, "IDS_PRIORITY_GOURYUU2");
    m_fTurnValue = 0.0f;
    b.SetCheckParameter1(11918, "IDS_TURN_CROSS", &m_bBranchRotation, &m_fTurnValue, 0);
    b.SetCheckParameter2(11919, "IDS_TURN_AND_LATE", &m_bTurnDelay, &m_fFloatMember, kTimeUnit);
    b.SetCheckParameter3(11901, "IDS_SECTION_TYPE", &m_bSectionMode, &m_nSectionCapacity);
    m_nShownStation1 = m_nStationNo1 + 1;
    m_nShownStation2 = m_nStationNo2 + 1;
    b.SetParameter1(11920, "IDS_STATIONNO_BUNJI1", &m_nShownStation1);
    b.SetParameter2(11921, "IDS_STATIONNO_BUNJI2", &m_nShownStation2);
    b.SetParameter3(11564, "IDS_REGULAR_EXPRESSION", &m_bPurposeFlag);
    b.SetParameter10(11922, "IDS_PURPOSE_BUNJI2", &m_strBranch2Purpose);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLCrossConveyer::ApplyProperties() {
    WakeUp();
    // The connection points are recomputed at the next drawing or query.
    m_bModified = 1;
    if (m_fLength < m_fWidth) m_fLength = m_fWidth;
    if (m_fBranchLength < m_fWidth) m_fBranchLength = m_fWidth;
    if (m_nForm3 != 0) m_fLength = m_fBranchLength = m_fWidth * 3.0f;
    if (m_pPropertySheet) {
        // The sheet's scratch rows: the station numbers as shown and the branch arm colours.
        m_nStationNo1 = StationFromShown(m_nShownStation1);
        m_nStationNo2 = StationFromShown(m_nShownStation2);
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        for (int c = 0; c < 3; ++c) {
            m_fColor4[c] = colors.m_fColor[kBranch1ColorRow][c];
            m_fColor5[c] = colors.m_fColor[kBranch2ColorRow][c];
        }
    }
    ComputeGeometry();
    return 1;
}

void CGLCrossConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kCrossConveyorPopup);
}
