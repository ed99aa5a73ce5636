// The section conveyor's property sheet with its section page, what confirming it derives, and the
// context menus of the crossings and branches and of the merges.
#include "core/ElementContextMenus.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage9.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/DialogSupport.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/sections/SectionConveyerSheetStrings.inc"
};
// The count is taken from the array, so lines can be added to the included file without a change
// here. The table has to stay above the registrar, which receives it while static objects are
// being set up.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
// The colour-and-form page's rows of colours 4 and 5.
enum : int { kColor4Row = 4, kColor5Row = 5 };

// The page's enable flags (1..39) by group.
enum : int {
    // First and last are both inclusive and the groups adjoin without gaps. kPriority3 and kEnd3
    // are names for the last flag of their own group, so a range call on the group overwrites them
    // as well.
    kBranch1First = 1, kBranch1Last = 8,
    kBranch2First = 9, kBranch2Last = 16,
    kBranch3First = 17, kBranch3Last = 24,
    kPriorityFirst = 25, kPriorityLast = 29, kPriority3 = 29,
    kEndFirst = 30, kEndLast = 34, kEnd3 = 34,
    kAvoidFirst = 35, kAvoidLast = 39,
};

// Sets the flags alone; controls already on screen change when EnableControls is called on the
// page.
void EnableRange(CGeneralDialogPage9* page, int first, int last, int on) {
    for (int i = first; i <= last; ++i) page->m_bControlEnabled[i] = on;
}

} // namespace

// The builder receives the addresses of m_nForm, m_nDrawStyle and m_nBeltType, so the section has
// to outlive the sheet's use of them. The nine form entries stand in the same order as the rows of
// kPointSides, cross 1 first and T branch last.
void CGLSectionConveyer::AddModeLists(CParameterSheetBuilder& b) {
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(195, "IDS_CROSS_RIGHT_ANGLE1");
    b.AddForm1Item2(196, "IDS_CROSS_RIGHT_ANGLE2");
    b.AddForm1Item3(197, "IDS_RIGHT_MERGE");
    b.AddForm1Item4(198, "IDS_LEFT_MERGE");
    b.AddForm1Item5(199, "IDS_LEFT_RIGHT_MERGE");
    b.AddForm1Item6(200, "IDS_TRIPLE_MERGE");
    b.AddForm1Item7(300, "IDS_LEFT_BUNKI");
    b.AddForm1Item8(145, "IDS_RIGHT_BUNKI");
    b.AddForm1Item9(202, "IDS_T_BRANCH");
    b.SetForm2(&m_nDrawStyle);
    b.AddForm2Item1(11478, "IDS_NORMAL");
    b.AddForm2Item2(11455, "IDS_SIMPLE");
    b.AddForm2Item3(11456, "IDS_PLANE");
    b.AddForm2Item4(11472, "IDS_HANG");
    b.SetForm3(&m_nBeltType);
    b.AddForm3Item1(11454, "IDS_BELT");
    b.AddForm3Item2(11759, "IDS_CHAIN_CONVEYER");
    b.AddForm3Item3(11739, "IDS_ROLLER_CONVEYER");
}

void CGLSectionConveyer::AddSectionSheetRows(CParameterSheetBuilder& b) {
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    AddModeLists(b);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(203, "IDS_COLOR_OF_MAINLINE");
    b.SetColor3(204, "IDS_COLOR_OF_SUBLINE");
    // Colours 4 and 5: rows of the page that copies of the colours fill; ApplyProperties reads
    // them back.
    CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    LoadStringOrError(colors.m_strColorLabel[kColor4Row], 205, "IDS_COLOR_OF_SUBLINE2");
    LoadStringOrError(colors.m_strColorLabel[kColor5Row], 206, "IDS_COLOR_FO_SUBLINE3");
    colors.m_bColorShown[kColor4Row] = colors.m_bColorShown[kColor5Row] = 1;
    // These two colours are copied by value, so edits on the page do not reach m_fColor4 and
    // m_fColor5 until TakeSheetColors4And5 runs.
    for (int c = 0; c < 3; ++c) {
        colors.m_fColor[kColor4Row][c] = m_fColor4[c];
        colors.m_fColor[kColor5Row][c] = m_fColor5[c];
    }
    AddConveyorLookChecks(b, &m_bLegs, &m_bVisible, &m_bDisplayFlag2);
}

// Uses m_pPropertySheet without a test; ApplyProperties checks the pointer before it calls this.
void CGLSectionConveyer::TakeSheetColors4And5() {
    const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    for (int c = 0; c < 3; ++c) {
        m_fColor4[c] = colors.m_fColor[kColor4Row][c];
        m_fColor5[c] = colors.m_fColor[kColor5Row][c];
    }
}

// The return value is 1 whether or not a sheet was opened. All pages are filled and their enable
// flags set before CreateModeless brings the sheet up.
int CGLSectionConveyer::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* sheet = OpenConveyorSheet(*this, "Conveyer Parameters", "Section Conveyer", &m_fSpeed);
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *sheet;
    AddSectionSheetRows(b);
    // The turn check box is bound together with a number; the number starts from zero on each
    // opening, while m_bBranchRotation keeps its setting.
    m_fTurnValue = 0.0f;
    b.SetCheckParameter1(11918, "IDS_TURN_CROSS", &m_bBranchRotation, &m_fTurnValue, 0);
    // m_fFloatMember is the waiting time that StepShared compares with m_fDelayTimer when m_bDelay
    // is on.
    b.SetCheckParameter2(11919, "IDS_TURN_AND_LATE", &m_bDelay, &m_fFloatMember, kTimeUnit);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);

    auto* page = new CGeneralDialogPage9;
    m_pPropertySheet->AddPage(page);
    // The page counts its branches from 1 and the section's arrays from 0, hence k on one side and
    // k - 1 on the other.
    for (int k = 1; k <= 3; ++k) {
        page->m_strBranchBarcode[k] = m_strBarcodeRule[k - 1];
        page->m_bBarcodeRegex[k] = m_bBarcodeRegex[k - 1];
        page->m_strBranchDestination[k] = m_strDestRule[k - 1];
        page->m_bDestinationRegex[k] = m_bDestRegex[k - 1];
        // Stations are kept from 0 and shown from 1, so index 0 appears as station 1.
        // ApplyProperties takes the shown number back into m_nStationNo, not into m_nStationIndex.
        m_nStationNo[k - 1] = m_nStationIndex[k - 1] + 1;
        page->m_nBranchStation[k] = m_nStationNo[k - 1];
    }
    page->m_nPriority = m_nMergePriority;
    // The end-evaluation group's buttons stand in the page's control order none, "分流2", "分流1",
    // "分流3", and the setting is the button's place in that order.
    page->m_nEndEvaluation = m_nEndEvaluation;
    page->m_nAvoidWait = m_nAvoidWait;
    SetBranchPageEnables(page, 0);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// Without a sheet there is nothing to take over and the section stays as it is. A sheet without
// the branch page still gives its colours, and the settings are still validated and the mode
// applied.
int CGLSectionConveyer::ApplyProperties() {
    WakeUp();
    if (!m_pPropertySheet) return 1;
    TakeSheetColors4And5();
    CGeneralDialogPage9* page = FindSheetPage<CGeneralDialogPage9>(m_pPropertySheet);
    if (page) {
        for (int k = 1; k <= 3; ++k) {
            m_strBarcodeRule[k - 1] = page->m_strBranchBarcode[k];
            m_bBarcodeRegex[k - 1] = page->m_bBarcodeRegex[k];
            m_strDestRule[k - 1] = page->m_strBranchDestination[k];
            m_bDestRegex[k - 1] = page->m_bDestinationRegex[k];
            m_nStationNo[k - 1] = page->m_nBranchStation[k];
        }
        m_nMergePriority = page->m_nPriority;
        m_nEndEvaluation = page->m_nEndEvaluation;
        m_nAvoidWait = page->m_nAvoidWait;
    }
    ValidateSettings();
    // A queued request was judged by the old rules and may have reserved a load. Dropping the
    // requests here and in the sections after this one makes the feeders ask again under the new
    // settings.
    ClearEntryRequestsDownstream(nullptr);
    // The groups that apply depend on m_nForm, which the sheet may just have changed.
    if (page) SetBranchPageEnables(page, 1);
    // The mode object has to follow the new form before the points are next asked for, because
    // UpdatePointsForMode goes by the mode's number. Setting m_bModified then causes that
    // recomputation.
    ApplyMode();
    m_bModified = 1;
    return 1;
}

// The branch page is taken out while m_pPropertySheet still leads to it; the base class's clean-up
// comes after.
void CGLSectionConveyer::DestroyProperties() {
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CGeneralDialogPage9), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

// The choice goes by m_nForm, so the flags fit the form even before ApplyMode has run. For an
// unknown form the method leaves the flags alone and does not refresh the controls.
void CGLSectionConveyer::SetBranchPageEnables(CGeneralDialogPage9* page, int /*flag*/) {
    if (!page) return;
    switch (m_nForm) {
    case kCross1:
    case kCross2:
    case kLeftBranch:
    case kRightBranch:
    case kTBranch:
        EnableRange(page, kBranch1First, kBranch2Last, 1);
        EnableRange(page, kBranch3First, kBranch3Last, 0);
        EnableRange(page, kPriorityFirst, kPriorityLast, 0);
        EnableRange(page, kEndFirst, kEndLast, 1);
        // Has to follow the range call above, which switches this last flag on with the rest of
        // its group.
        page->m_bControlEnabled[kEnd3] = 0;
        EnableRange(page, kAvoidFirst, kAvoidLast, 0);
        break;
    case kRightMerge:
    case kLeftMerge:
    case kLeftRightMerge:
    case kTripleMerge:
        EnableRange(page, kBranch1First, kBranch1Last, 1);
        EnableRange(page, kBranch2First, kBranch2Last, 0);
        EnableRange(page, kPriorityFirst, kPriorityLast, 0);
        // The triple merge gets back one flag of the group just switched off, so this line cannot
        // move above the range call.
        if (m_nForm == kTripleMerge) page->m_bControlEnabled[kPriority3] = 1;
        EnableRange(page, kEndFirst, kEndLast, 0);
        EnableRange(page, kAvoidFirst, kAvoidLast, 0);
        break;
    default: return;
    }
    // A page on screen shows the new flags at once.
    page->EnableControls();
}

void CGLSectionConveyer::GetContextMenu(DrawingView* view, int x, int y) {
    if (!m_pMode) ApplyMode();
    // A form outside the known ones has no pop-up of its own: the plain element's.
    if (m_pMode) m_pMode->ShowContextMenu();
    else CGLElement::GetContextMenu(view, x, y);
}

void CGLSectionConveyer::ShowBranchContextMenu() { ShowElementContextMenu(kBranchPopup); }

void CGLSectionConveyer::ShowMergeContextMenu() { ShowElementContextMenu(kMergePopup); }
