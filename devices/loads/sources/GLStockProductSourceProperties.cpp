// The stock product source's property sheet: switch, size, body colour, the seven batch colours,
// the four identifiers, the count per hour and the shipping division.
#include "devices/loads/sources/GLStockProductSource.h"
#include "fw/ui/StringTable.h"
#include "text/DialogSupport.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/StockProductSourceSheetStrings.inc"
};
// Takes the entry count from the array itself, so strings added to the included list need no
// change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The colour rows of the batches: rows 2 to 8, labelled with strings 12216 to 12222.
constexpr int kFirstBatchRow = 2;
constexpr UINT kFirstBatchLabel = 12216;
const char* const kBatchLabelNames[CGLStockProductSource::kBatchColours] = {
    "IDS_BATCH1", "IDS_BATCH2", "IDS_BATCH3", "IDS_BATCH4", "IDS_BATCH5", "IDS_BATCH6", "IDS_BATCH7"};
// Tells the user that the number generated per hour must be 1 or more.
const char* const kCountRefused = "1h生成数必须在1以上。";

}  // namespace

// The count and the division are edited through sheet copies, which ApplyProperties converts back;
// the size and the identifiers are handed over by the address of the members themselves.
int CGLStockProductSource::EditProperties() {
    m_fSheetCountPerHour = float(m_nCountPerHour);
    // The selection counts from 0: division 2 is choice 1, and any other value shows as choice 0,
    // which ApplyProperties stores as division 1.
    m_nSheetDivision = m_nShippingDivision == 2 ? 1 : 0;
    return OpenElementSheet(this, "Stock Product Source", "CGLStockProductSource", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(12215, "IDS_HONTAI");
        // Reads m_pPropertySheet, so the sheet must exist by the time this callback runs.
        CGeneralDialogPage3List& colours = m_pPropertySheet->m_colorFormPage;
        for (int batch = 0; batch < kBatchColours; ++batch) {
            const int row = kFirstBatchRow + batch;
            LoadStringOrError(colours.m_strColorLabel[row], kFirstBatchLabel + UINT(batch), kBatchLabelNames[batch]);
            colours.m_bColorShown[row] = 1;
            // The page holds its own copy of the colours; edits reach m_fBatchColor only through
            // ApplyProperties.
            for (int c = 0; c < 3; ++c) colours.m_fColor[row][c] = m_fBatchColor[batch][c];
        }
        b.SetParameter1(12223, "IDS_FLOORID", &m_nFloorId);
        b.SetParameter2(12224, "IDS_AREAID", &m_nAreaId);
        b.SetParameter3(12225, "IDS_LEVELID", &m_nLevelId);
        b.SetParameter4(12226, "IDS_ENTRY_ID", &m_nEntryId);
        b.SetParameter5(12227, nullptr, &m_fSheetCountPerHour, 0);
        b.SetSelect1(&m_nSheetDivision, 12228, nullptr, 12229, nullptr, 12230, nullptr);
    });
}

int CGLStockProductSource::ApplyProperties() {
    CGeneralDialog* sheet = m_pPropertySheet;
    if (!sheet) return 1;
    // The conversion drops the fraction: 59.9 becomes 59, and 0.9 becomes 0 and is refused.
    const int count = int(m_fSheetCountPerHour);
    if (count < 1) {
        // The count divides the hour: the old count stays, the sheet stays open.
        UiMessageBox(kCountRefused, MB_OK);
        // Puts the old count back in the sheet's copy. This check comes before the assignments
        // below, so a refusal leaves the division and the batch colours unchanged too.
        m_fSheetCountPerHour = float(m_nCountPerHour);
        if (m_pSheetBuilder) m_pSheetBuilder->RefuseApply();
        return 0;
    }
    SetCountPerHour(count);
    m_nShippingDivision = m_nSheetDivision == 1 ? 2 : 1;
    const CGeneralDialogPage3List& colours = sheet->m_colorFormPage;
    // Uses the same row offset as EditProperties, so batch 0 comes from row 2 and batch 6 from row
    // 8; the two loops must change together.
    for (int batch = 0; batch < kBatchColours; ++batch)
        for (int c = 0; c < 3; ++c) m_fBatchColor[batch][c] = colours.m_fColor[kFirstBatchRow + batch][c];
    return 1;
}
