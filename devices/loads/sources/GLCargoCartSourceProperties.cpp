// The cargo cart source's property sheet: the pallet source's rows less the batch, working-area,
// second-colour and translucency rows, the interval shown as stored, and the cart's form list.
#include "devices/loads/sources/GLCargoCartSource.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/sources/SourceSheetRows.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/CargoCartSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kNoUnit = 0 };

// The cart form the sheet sets when it opens.
constexpr int kCartForm = 3;

} // namespace

int CGLCargoCartSource::EditProperties() {
    WakeUp();
    m_files.ResolvePaths();  // the sheet shows and edits the paths in force
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_nForm = kCartForm;
    m_pPropertySheet = new CGeneralDialog("CargoCartSource Parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("Part Source", "OK");
    b.ShowSwitch();
    b.SetSpeed1(11471, "IDS_TIME_INTERVAL", &m_fPartInterval, kNoUnit);
    b.SetOptionCheck(11641, "IDS_RANDOM_TIME_GENERATION", &m_bRandomInterval);
    b.SetCodeText(11479, "IDS_PALLET_DESTINATION", &m_strDestination);
    b.SetLimitCheck(&m_bLimit, 0, "");
    AddPalletSizeRows(b);
    CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    for (int c = 0; c < 3; ++c) colors.m_fColor[1][c] = m_fPalletColor[c];
    // The form list is shown, not bound: the form stays the cart's.
    b.SetForm1(nullptr);
    b.AddFormItem(11478, "IDS_NORMAL");
    b.AddFormItem(11455, "IDS_SIMPLE");
    b.AddFormItem(11620, "IDS_BOX_TYPE");
    b.AddFormItem(11754, "IDS_KAGO_TYPE");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter1(11647, "IDS_CURRENT_GEN_COUNT", &m_nGeneratedCount);
    b.SetParameter2(11669, "IDS_LOAD_COUNT", &m_nLoadCount);
    b.SetParameter3(11771, "IDS_MAX_LOAD_COUNT", &m_nMaxLoadCount);
    AddSourceTimingRows(b, {&m_fRandomMinInterval, &m_fRandomMaxInterval, nullptr, &m_bStartTime, &m_fStartTime,
                            &m_bEndTime, &m_fEndTime, &m_bLimitCount, &m_nLimitCount, &m_bUseDistributionFile,
                            &m_files.m_strDistributionFile, &m_bUseGenerationFile, &m_files.m_strGenerationFile,
                            &m_bUseBarcodeFile, &m_files.m_strBarcodeFile, {11665, "IDS_LOADBARCODE_FILE"},
                            &m_nAddFailureTimeMode});
    ShowDataFileRows();
    return 1;
}

int CGLCargoCartSource::ApplyProperties() {
    WakeUp();
    m_files.ResolvePaths();  // the sheet shows and edits the paths in force
    // The builder has written the bound rows back (times and sizes from the display units, the
    // interval as typed, the load-limit check as shown).
    if (m_pPropertySheet) {
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        for (int c = 0; c < 3; ++c) m_fPalletColor[c] = colors.m_fColor[1][c];
    }
    ConfirmRandomIntervalRange(m_bRandomInterval, m_fRandomMinInterval, m_fRandomMaxInterval);
    ReportReversedTimeWindow(m_bStartTime, m_bEndTime, m_fStartTime, m_fEndTime);
    ApplyDataFileRows();
    return 1;
}
