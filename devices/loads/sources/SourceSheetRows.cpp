/*
 * Binds a source's members to the rows of its property sheet and moves the file rows' line formats
 * between the source and the page. Adding the rows fixes their numbers, and the format and link
 * functions address the page's arrays by those same numbers. The formats chosen are copied into
 * the page and come back only through ReadSourceFileFormats, whereas the timing rows work on
 * pointers to the source's own members.
 */
#include "devices/loads/sources/SourceSheetRows.h"

#include <vector>

#include "devices/loads/LoadSupport.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
enum : int { kTimeUnit = 3 };
// These match the numbers in SetCheckText4, SetCheckText5 and SetCheckText6 above the page's
// arrays; moving a file row means changing both.
enum : int { kDistributionRow = 4, kGenerationRow = 5, kBarcodeRow = 6 };
} // namespace

void AddSourceTimingRows(CParameterSheetBuilder& b, const SourceTimingRows& r) {
    b.SetParameter5(11645, "IDS_RANDOM_GEN_MINIMUM", r.minInterval, kTimeUnit);
    b.SetParameter6(11646, "IDS_RANDOM_GEN_MAXIMUM", r.maxInterval, kTimeUnit);
    if (r.destination) b.SetParameter10(11487, "IDS_DESTINATION", r.destination);
    b.SetCheckParameter1(11642, "IDS_GEN_START_TIME", r.startOn, r.start, kTimeUnit);
    b.SetCheckParameter2(11643, "IDS_GEN_END_TIME", r.endOn, r.end, kTimeUnit);
    b.SetCheckParameter3(11644, "IDS_GEN_LIMIT_COUNT", r.limitOn, r.limit);
    b.SetCheckText4(11650, "IDS_DISTRIBUTION_FILE", r.useDistribution, r.distribution);
    b.SetCheckText5(11652, "IDS_GENERATION_FILE", r.useGeneration, r.generation);
    b.SetCheckText6(r.barcodeRow.id, r.barcodeRow.name, r.useBarcode, r.barcode);
    b.SetSelect1(r.failureMode, 11726, "IDS_ADD_BOX_INTERVAL_CULCULATION", 11727, "IDS_INCLUSIVE_ADD_FAILURE_TIME",
                 124, "IDS_EXCLUSIVE_ADD_FAILURE_TIME");
}

void SetSourceFileFormats(CGeneralDialogPage4& page, const SourceFileFormats& f) {
    const CString ref = LoadSheetText(11651, "IDS_REFERENCE");
    for (int row = kDistributionRow; row <= kBarcodeRow; ++row) page.m_strRefCaption[row] = ref;
    page.m_strFormatBase[kDistributionRow] = LoadSheetText(11653, "IDS_DISTRIBUTION_FORMAT");
    // With id 0 the page's base text for this row is left as it is.
    if (f.generationBase.id) page.m_strFormatBase[kGenerationRow] = LoadSheetText(f.generationBase.id, f.generationBase.name);
    for (int i = 0; i < f.generationItemCount; ++i) {
        page.m_bFormatItemAvailable[kGenerationRow][i] = 1;
        page.m_bFormatItemChosen[kGenerationRow][i] = f.generationChosen[i];
        page.m_strFormatItemName[kGenerationRow][i] = LoadSheetText(f.generationItems[i].id, f.generationItems[i].name);
    }
    page.m_strFormatBase[kBarcodeRow] = LoadSheetText(f.barcodeBase.id, f.barcodeBase.name);
    page.m_bFormatItemAvailable[kBarcodeRow][0] = 1;
    page.m_bFormatItemChosen[kBarcodeRow][0] = f.rgbChosen;
    page.m_strFormatItemName[kBarcodeRow][0] = LoadSheetText(11657, "IDS_COLOR_RGB");
}

void LinkSourceFileRows(CGeneralDialogPage4& page) {
    enum : int { kRandomMinimumRow = 5, kRandomMaximumRow = 6, kTimeItem = 1 };
    std::vector<int*> replaced = {&page.m_bParamShown[kRandomMinimumRow], &page.m_bParamShown[kRandomMaximumRow],
                                  &page.m_bCheckShown[1], &page.m_bCheckShown[2], &page.m_bCheckShown[3]};
    page.m_linkedFlags[kDistributionRow] = replaced;
    // The distribution row has its list by now, so its own flag goes only into the generation
    // row's list and the distribution row never greys itself.
    replaced.push_back(&page.m_bCheckShown[kDistributionRow]);
    page.m_linkedFlags[kGenerationRow] = replaced;
    // The guard looks at item 1, so callers must pass time as the second generation item, the
    // place COL_TIME has in CLoadGenerationFiles.
    page.m_pLinkGuardB[kGenerationRow] = &page.m_bFormatItemChosen[kGenerationRow][kTimeItem];
}

// The array must have room for count items, in the order in which SetSourceFileFormats was given
// them.
void ReadSourceFileFormats(const CGeneralDialogPage4& page, int* generationChosen, int count, int& rgbChosen) {
    for (int i = 0; i < count; ++i) generationChosen[i] = page.m_bFormatItemChosen[kGenerationRow][i];
    rgbChosen = page.m_bFormatItemChosen[kBarcodeRow][0];
}
