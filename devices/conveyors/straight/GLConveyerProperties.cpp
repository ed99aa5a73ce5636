// The straight conveyor's property sheet: the rows it puts into the general sheet and what
// confirming the sheet derives from them.
#include "core/ElementContextMenus.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/straight/ConveyerPassCtrlDlg.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The straight conveyor's pop-up of the element context menus.
constexpr int kConveyorPopup = 107;

// The rows come from the included file as plain initializers, so the array takes its size from
// them.
const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/straight/ConveyerSheetStrings.inc"
};
// The constructor runs during static initialization. The count comes from sizeof, which needs a
// real array here: with a pointer it would give a wrong number.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
constexpr UINT kStringGroupNo = 11784;

} // namespace

void CGLConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kConveyorPopup); }

// Opens the sheet without blocking. Most rows receive the address of a member, so those fields
// must stay in place while the builder uses them; the group number and the pass conditions are
// copied in here and copied back by ApplyProperties.
int CGLConveyer::EditProperties() {
    WakeUp();
    // One sheet per conveyor: a second request brings the open one forward instead of replacing
    // the pointers to it.
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog(LoadUiString(369));
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPageStatusId(LoadUiString(370), 371, nullptr);
    b.ShowSwitch();
    CGeneralDialogPage1& general = m_pPropertySheet->m_generalPage;
    general.m_bGroupNoShown = 1;
    // The page holds this number as a float, which is exact for whole numbers up to 16777216.
    general.m_fGroupNo = float(m_nGroupNo);
    b.LoadLabel(general.m_strGroupNoLabel, kStringGroupNo, "IDS_GROUP_NO");
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    AddConveyorFormRows(b, &m_nForm, &m_nForm2, &m_nForm3);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    b.SetColor3(11792, "IDS_MAX_COUNT_COLOR");
    b.SetFormCheck1(11451, "IDS_LEGS", &m_bLegs);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
    b.SetFormCheck4(296, "IDS_TAKEOUT_THROW", &m_bSidePoints);
    b.SetFormCheck5(11793, "IDS_BELT_TYPE", &m_bBeltType);
    b.SetParameter1(297, "IDS_FULL_COUNT", &m_nFullCount);
    // Fills parameter slot 2 and selection slot 3, so rows added here must not use those two.
    AddCallCountParameters(b);
    b.SetParameter5(11740, "IDS_CUT_LENGTH", &m_fCutLength, kLengthUnit);
    b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
    b.SetParameter10(11804, "IDS_CHUTE_NO", &m_strChuteNo);
    b.SetParameter11(11794, "IDS_WORK_AREA", &m_strWorkArea);
    // The order of the choices must match kInputAngles in ApplyProperties: none, clockwise and
    // anticlockwise become 0, -90 and 90 degrees.
    b.SetSelect1With3(&m_nInputRotation, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    // The choice order is the stored mode. In PushToNext, 0 measures the cut length from the rear
    // edge of the next device's last load, and 1 from its front edge.
    b.SetSelect2(&m_nCutLengthMode, 298, "IDS_CUTLENGTH_MODE", 132, "IDS_FROM_END_TO_TOP", 133, "IDS_FROM_TOP_TO_TOP");
    b.SetCheckParameter1(134, "IDS_FULLCOUNT_CHECK", &m_bFullCountCheck, &m_fFullCountCheckInterval, kTimeUnit);
    // With the flag set, a count of 0 has a meaning of its own: UpdateStep then handles one load
    // at a time.
    b.SetCheckParameter3(11901, "IDS_SECTION_TYPE", &m_bBoxCountFlag, &m_nBoxCountDef);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    AddPassControlPage(m_pPropertySheet);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// Unpacks the stored bits and condition entries into a fresh page; ApplyPassControlPage is the
// reverse. For example, m_nPassControl 5 is 1 + 4: pass control on, conditions combined with
// "and", power-off on.
void CGLConveyer::AddPassControlPage(CGeneralDialog* sheet) {
    if (!sheet) return;
    // The assignment below destroys the previous page, so the sheet has to let go of it first or
    // it would keep a dangling pointer.
    if (m_pPassControlPage) sheet->RemovePage(m_pPassControlPage.get());
    m_pPassControlPage = std::make_unique<CConveyerPassCtrlDlg>();
    CConveyerPassCtrlDlg& page = *m_pPassControlPage;
    sheet->AddPage(&page);
    page.m_bPassControl = (m_nPassControl & 1) ? 1 : 0;
    // "OR" is the rule that lets a load pass when any condition passes (bit 2).
    page.m_nCombine = (m_nPassControl & 2) ? CConveyerPassCtrlDlg::CombineOr : CConveyerPassCtrlDlg::CombineAnd;
    page.m_bPowerOff = (m_nPassControl & 4) ? 1 : 0;
    const CString flagZero = LoadUiString(CConveyerPassCtrlDlg::kStringFlagZero);
    const CString match = LoadUiString(CConveyerPassCtrlDlg::kStringMatch);
    for (CObject* o : m_lstPassConditions) {
        const CStringArray& entry = static_cast<CStringArrayObject*>(o)->m_texts;
        // The code below reads entry[2], so an entry needs kind, value and condition.
        if (entry.GetSize() < 3) continue;
        const CString& kind = entry[0];
        // Conditions are stored as display texts, not numbers. The branch kind is compared with
        // the flag-zero text, the others with the match text; equality gives choice 0 and any
        // other text gives 1.
        const int other = entry[2] == (kind == "USE_BUNKI" ? flagZero : match) ? 0 : 1;
        // The page has one set of fields per kind, so if two entries share a kind the later one is
        // shown.
        if (kind == "USE_BUNKI") {
            page.m_bUseBranchCode = 1, page.m_strBranchCode = entry[1], page.m_nBranchCondition = other;
        } else if (kind == "USE_DEST") {
            page.m_bUseDestination = 1, page.m_strDestinationPattern = entry[1], page.m_nDestinationCondition = other;
        } else if (kind == "USE_BARCODE") {
            page.m_bUseBarcode = 1, page.m_strBarcodePattern = entry[1], page.m_nBarcodeCondition = other;
        } else if (kind == "USE_ASSORTCODE") {
            page.m_bUseSortCode = 1, page.m_strSortCodePattern = entry[1], page.m_nSortCodeCondition = other;
        }
    }
}

// Without a sheet, or without a pass-control page in it, the stored conditions stay as they are.
void CGLConveyer::ApplyPassControlPage() {
    if (!m_pPropertySheet) return;
    for (int i = 0; i < m_pPropertySheet->GetPageCount(); ++i) {
        auto* page = DynamicDownCast<CConveyerPassCtrlDlg>(dynamic_cast<CObject*>(m_pPropertySheet->GetPage(i)));
        if (!page) continue;
        // The list is rebuilt from the page, so a condition that was unticked there does not
        // survive.
        ClearPassConditions();
        // Pass control on with "or" and no power-off gives 1 + 2 + 0 = 3.
        m_nPassControl = (page->m_bPassControl ? 1 : 0) + (page->m_nCombine == CConveyerPassCtrlDlg::CombineOr ? 2 : 0) +
                         (page->m_bPowerOff ? 4 : 0);
        using D = CConveyerPassCtrlDlg;
        // The text of the chosen condition is stored rather than its index, since
        // AddPassControlPage compares texts.
        if (page->m_bUseBranchCode)
            AddPassCondition("USE_BUNKI", page->m_strBranchCode,
                             page->GetConditionText(D::IDC_BRANCH_CONDITION, page->m_nBranchCondition));
        if (page->m_bUseDestination)
            AddPassCondition("USE_DEST", page->m_strDestinationPattern,
                             page->GetConditionText(D::IDC_DESTINATION_CONDITION, page->m_nDestinationCondition));
        if (page->m_bUseBarcode)
            AddPassCondition("USE_BARCODE", page->m_strBarcodePattern,
                             page->GetConditionText(D::IDC_BARCODE_CONDITION, page->m_nBarcodeCondition));
        if (page->m_bUseSortCode)
            AddPassCondition("USE_ASSORTCODE", page->m_strSortCodePattern,
                             page->GetConditionText(D::IDC_SORT_CODE_CONDITION, page->m_nSortCodeCondition));
    }
}

void CGLConveyer::DestroyProperties() {
    // The conveyor owns this page, so it is taken out before the base class tears down the sheet
    // and is freed only after that.
    if (m_pPropertySheet && m_pPassControlPage) m_pPropertySheet->RemovePage(m_pPassControlPage.get());
    CGLElement::DestroyProperties();
    m_pPassControlPage.reset();
}

void CGLConveyer::AddCallCountParameters(CParameterSheetBuilder& builder) {
    builder.SetParameter2(135, "IDS_CALLCOUNT_VALUE", &m_nCallCount);
    builder.SetSelect3(&m_nCallCountMode, 136, "IDS_SET_CALLCOUNT_VALUE", 137, "IDS_HAVE_FIRSTCALL", 138,
                       "IDS_NO_FIRSTCALL");
}

// Also works with no sheet open: the group number and pass conditions are then left alone, while
// the angle, turn point and timer are still derived from the fields.
int CGLConveyer::ApplyProperties() {
    // A cruising conveyor worked out its sleep from the current length, gap and speed, so it is
    // woken before values derived here change.
    WakeUp();
    // The conversion drops any fraction: 7.9 becomes 7.
    if (m_pPropertySheet) m_nGroupNo = int(m_pPropertySheet->m_generalPage.m_fGroupNo);
    // Sizes and sides may have changed: the end points are recomputed.
    m_bModified = 1;
    // The input rotation choice gives the turn made at the entry.
    static const float kInputAngles[3] = {0.0f, -90.0f, 90.0f};
    // A choice outside 0 to 2 keeps the previous angle and never indexes past the table.
    if (m_nInputRotation >= 0 && m_nInputRotation <= 2) m_fInputRotationAngle = kInputAngles[m_nInputRotation];
    // A section conveyor, or one that takes a single load at a time, turns loads at its middle.
    if (m_nForm3 != 0 || (m_bBoxCountFlag && m_nBoxCountDef == 0)) m_fTurnPointPosition = m_fLength * 0.5f;
    if (m_nForm3 != 0) m_fLength = m_fWidth;
    ResetCallCounter();
    // Confirming restarts the wait from the chosen interval. CheckFullCountTimer advances the
    // timer only while at least m_nFullCount loads are carried, and starts it again after each job
    // request.
    if (m_bFullCountCheck) {
        m_fullCountCheckTimer.SetLimit(m_fFullCountCheckInterval);
        m_fullCountCheckTimer.Start();
    } else {
        m_fullCountCheckTimer.ClearLimit();
    }
    ApplyPassControlPage();
    return 1;
}
