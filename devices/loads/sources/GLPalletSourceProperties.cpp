// The pallet source's property sheet: the rows it puts into the general sheet, what confirming the
// sheet derives from them, and the source's context menu.
#include "text/DialogSupport.h"
#include "core/ElementRoutines.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "devices/loads/sources/SourceSheetRows.h"
#include "core/ElementContextMenus.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

// The included file supplies the initialisers of the array, so it may hold nothing but table
// entries.
const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/PalletSourceSheetStrings.inc"
};
// The count is worked out from the array, so entries can be added to the included file without a
// change here. Being a namespace-level object, the registrar runs during static initialisation,
// before a sheet can ask for its captions.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Unit codes passed to the sheet builder with a bound value: sizes go with kLengthUnit, the
// interval with kTimeUnit. A row given the wrong code would be converted with the wrong display
// unit.
enum : int { kLengthUnit = 1, kTimeUnit = 3 };

// The generation row's optional items, in the order of the generation columns.
const SheetLabel kGenerationItems[CLoadGenerationFiles::COL_COUNT] = {
    {11661, "IDS_PALLETBARCODE_FITEM"}, {11655, "IDS_GENERATION_TIME_FITEM"}, {11659, "IDS_DESTINATION_FITEM"},
    {11662, "IDS_LOADCOUNT_FITEM"},     {11663, "IDS_LOADBARCODE_FITEM"},
};

} // namespace

// Each row is bound to the address of a member, so the builder can write the edited value straight
// back and ApplyProperties finds it in place. The source must therefore outlive the sheet.
void CGLPalletSource::AddPalletSizeRows(CParameterSheetBuilder& b) {
    b.SetDimension1(11448, "IDS_LENGTH", &m_fPalletLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fPalletHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fPalletWidth, kLengthUnit, 0);
    b.SetDimension4(11666, "IDS_LOADBOX_LENGTH", &m_fLoadBoxLength, kLengthUnit, 0);
    b.SetDimension5(11667, "IDS_LOADBOX_HEIGHT", &m_fLoadBoxHeight, kLengthUnit, 0);
    b.SetDimension6(11668, "IDS_LOADBOX_WIDTH", &m_fLoadBoxWidth, kLengthUnit, 0);
    b.SetColor1(11477, "IDS_PALLET_COLOR");
}

// Binds the settings to sheet rows and opens the sheet without waiting for it. The result is 1
// whether or not a sheet could be started; the edited values are dealt with later in
// ApplyProperties.
int CGLPalletSource::EditProperties() {
    WakeUp();
    m_files.ResolvePaths();  // the sheet shows and edits the paths in force
    CParameterSheetBuilder* builder = BeginElementSheet(this, "PalletSource Parameters", "Pallet Source");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetSpeed1(11471, "IDS_TIME_INTERVAL", &m_fPartInterval, kTimeUnit);
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetLimitCheck(&m_bLimit, 0, "");
    b.SetOptionCheck(11641, "IDS_RANDOM_TIME_GENERATION", &m_bRandomInterval);
    AddPalletSizeRows(b);
    b.SetColor2(11483, "IDS_COLOR");
    // The swatches show the pallet's colours.
    CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    // Slots 1 and 2 of the colour page carry the two pallet colours, and ApplyProperties reads
    // them back from the same slots, so both loops have to agree on the numbering.
    for (int c = 0; c < 3; ++c) {
        colors.m_fColor[1][c] = m_fPalletColor[c];
        colors.m_fColor[2][c] = m_fPalletColor2[c];
    }
    b.SetForm1(&m_nForm);
    CGLPallet::AddFormChoices(b);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter1(11647, "IDS_CURRENT_GEN_COUNT", &m_nGeneratedCount);
    b.SetParameter2(11669, "IDS_LOAD_COUNT", &m_nLoadCount);
    b.SetParameter3(11771, "IDS_MAX_LOAD_COUNT", &m_nMaxLoadCount);
    // The members are matched by position, and neighbours often share a type. Swapping the minimum
    // and maximum interval, for instance, would still compile but would bind each row to the
    // other's value.
    AddSourceTimingRows(b, {&m_fRandomMinInterval, &m_fRandomMaxInterval, &m_strDestination, &m_bStartTime,
                            &m_fStartTime, &m_bEndTime, &m_fEndTime, &m_bLimitCount, &m_nLimitCount,
                            &m_bUseDistributionFile, &m_files.m_strDistributionFile, &m_bUseGenerationFile,
                            &m_files.m_strGenerationFile, &m_bUseBarcodeFile, &m_files.m_strBarcodeFile,
                            {11665, "IDS_LOADBARCODE_FILE"}, &m_nAddFailureTimeMode});
    // The three choices share one integer, m_nBatchMode, so exactly one of them is stored.
    b.SetSelect3With3(&m_nBatchMode, 150, "IDS_BATCH_FILE", 151, "IDS_FILE_INCLUDE_G", 152,
                      "IDS_FROM_IDPROGRAM_GENERATE", 153, "IDS_GENERATE_FROM_LENZOKSAGYOU");
    b.SetParameter9(11681, "IDS_WORKING_AREA", &m_strJobArea);
    b.SetParameter11(154, "IDS_WORK_TYPE", &m_strWorkType);
    b.SetParameter12(155, "IDS_BATCH_PROCESS_ID", &m_strBatchProcessID);
    b.SetAlpha(12246, "IDS_LABEL_ALPHA2", &m_fLoadAlpha);

    // This comes last because it creates the window; rows bound afterwards would miss its
    // creation.
    ShowDataFileRows();
    return 1;
}

void CGLPalletSource::ShowDataFileRows() {
    // The file rows: Ref captions and the line formats their Format dialogs offer.
    SetSourceFileFormats(m_pPropertySheet->m_parameterPage,
                         {{11654, "IDS_PLLETSOURCE_GENERATION_FORMAT"}, kGenerationItems, CLoadGenerationFiles::COL_COUNT,
                          m_files.m_bGenColumn, {11664, "IDS_LOADBARCODE_FILE_FORMAT"}, m_files.m_bBarcodeRGB});

    // The file names are noted before the user can edit them. The bound members change when the
    // sheet is confirmed, and these copies are then the only record of the earlier names.
    m_strSheetGenerationFile = m_files.m_strGenerationFile;
    m_strSheetDistributionFile = m_files.m_strDistributionFile;
    // A modeless window returns at once, so nothing after this call may assume that editing is
    // finished.
    m_pPropertySheet->CreateModeless(nullptr);
}

// Takes over the line formats from the sheet, then has data files closed if their use or name
// changed. With no sheet the current names are compared with themselves, so no name counts as
// changed.
void CGLPalletSource::ApplyDataFileRows() {
    if (m_pPropertySheet) {
        ReadSourceFileFormats(m_pPropertySheet->m_parameterPage, m_files.m_bGenColumn, CLoadGenerationFiles::COL_COUNT,
                              m_files.m_bBarcodeRGB);
    }
    // Without an open sheet the names were not edited here.
    if (m_pPropertySheet) CloseChangedDataFiles(m_strSheetGenerationFile, m_strSheetDistributionFile);
    else CloseChangedDataFiles(m_files.m_strGenerationFile, m_files.m_strDistributionFile);
    // The next sheet compares with the names now in force.
    m_strSheetGenerationFile = m_files.m_strGenerationFile;
    // For example, a sheet opened with a.txt and confirmed with b.txt compares a.txt to b.txt.
    // After this update a second confirmation compares b.txt to b.txt and no longer sees a change.
    m_strSheetDistributionFile = m_files.m_strDistributionFile;
}

void CGLPalletSource::CloseChangedDataFiles(const CString& openedGenerationFile,
                                            const CString& openedDistributionFile) {
    m_files.m_generation.CloseIfChanged(m_bUseGenerationFile, openedGenerationFile, m_files.m_strGenerationFile,
                                        m_pDocument);
    m_files.m_distribution.CloseIfChanged(m_bUseDistributionFile, openedDistributionFile,
                                          m_files.m_strDistributionFile, m_pDocument);
}

// Takes over what the sheet holds and brings dependent state into line. Order matters: paths are
// resolved and values corrected before the data files are compared and the waiting pallet is
// dropped.
int CGLPalletSource::ApplyProperties() {
    WakeUp();
    m_files.ResolvePaths();  // the sheet shows and edits the paths in force
    // The builder has written the bound rows back (sizes and times from the display units).
    UpdateHalfSizes();
    if (m_nLoadCount > kMaxPalletLoadCount) m_nLoadCount = int(kMaxPalletLoadCount);  // what a pallet takes
    // The colours live in the page and not in bound members, so they are copied by hand; without a
    // sheet the present colours stay.
    if (m_pPropertySheet) {
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        for (int c = 0; c < 3; ++c) {
            m_fPalletColor[c] = colors.m_fColor[1][c];
            m_fPalletColor2[c] = colors.m_fColor[2][c];
        }
    }
    ConfirmRandomIntervalRange(m_bRandomInterval, m_fRandomMinInterval, m_fRandomMaxInterval);
    ReportReversedTimeWindow(m_bStartTime, m_bEndTime, m_fStartTime, m_fEndTime);
    ApplyDataFileRows();
    // The next pallet is built with the new settings.
    CGLElement* pending = m_pPendingLoad;
    // The member is cleared before the deletion, so code that runs while the pallet is being
    // destroyed cannot reach it through this source.
    m_pPendingLoad = nullptr;
    if (pending) DeleteElementObject(m_pDocument, pending);
    return 1;
}

ElementContextMenu CGLPalletSource::BuildContextMenu() {
    ElementContextMenu menu;
    menu.popup = LoadElementPopup(kPartSourcePopup);
    return menu;
}

// The view is not used; the menu is built afresh for each call and shown at the given point.
void CGLPalletSource::GetContextMenu(DrawingView* /*view*/, int x, int y) {
    ElementContextMenu menu = BuildContextMenu();
    PresentContextMenu(menu, x, y);
}
