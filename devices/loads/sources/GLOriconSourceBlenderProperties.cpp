// The folding-container blender's property sheet: the size and colour of the containers it makes,
// the count made, and the barcode file with the optional fields of its lines.
#include "devices/loads/sources/GLOriconSourceBlender.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/sources/SourceSheetRows.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

const StringTableEntry kSheetStrings[] = {
    {12129, "IDS_BARCODE_FILE_FORMAT2", "<条形码>,<长度>,<宽度>,<高度>"},
    {12110, "IDS_FORMAT_FORM", "<形状>"},
    {12111, "IDS_FORMAT_GENERATION_TIME", "<生成时间>"},
    {12112, "IDS_FORMAT_DESTINATION", "<目的地>"},
    {12113, "IDS_FORMAT_DIVISION", "<分割数>"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kBarcodeRow = 6 };

// The optional fields of a barcode line, in their order in the line and in the Format dialog.
const SheetLabel kFormatItems[5] = {
    {11657, "IDS_COLOR_RGB"},          {12110, "IDS_FORMAT_FORM"},     {12111, "IDS_FORMAT_GENERATION_TIME"},
    {12112, "IDS_FORMAT_DESTINATION"}, {12113, "IDS_FORMAT_DIVISION"},
};

} // namespace

int* CGLOriconSourceBlender::FormatSwitch(int item) {
    int* switches[5] = {&m_bFileHasColor, &m_bFileHasForm, &m_bFileHasGenerationTime, &m_bFileHasDestination,
                        &m_bFileHasDivision};
    return switches[item];
}

int CGLOriconSourceBlender::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Oricon Source Blender", "Oricon Source Blender");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11485, "IDS_PART_COLOR");
    b.SetForm1(&m_nForm);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetAlpha(12246, "IDS_LABEL_ALPHA2", &m_fLoadAlpha);
    b.SetParameter1(11647, "IDS_CURRENT_GEN_COUNT", &m_nCurrentGenerationCount);
    b.SetCheckText6(11658, "IDS_BARCODE_FILE", &m_bBarcodeFileEnabled, &m_strBarcodeFileName);
    CGeneralDialogPage4& page = m_pPropertySheet->m_parameterPage;
    page.m_strRefCaption[kBarcodeRow] = LoadSheetText(11651, "IDS_REFERENCE");
    page.m_strFormatBase[kBarcodeRow] = LoadSheetText(12129, "IDS_BARCODE_FILE_FORMAT2");
    for (int i = 0; i < 5; ++i) {
        page.m_bFormatItemAvailable[kBarcodeRow][i] = 1;
        page.m_bFormatItemChosen[kBarcodeRow][i] = *FormatSwitch(i);
        page.m_strFormatItemName[kBarcodeRow][i] = LoadSheetText(kFormatItems[i].id, kFormatItems[i].name);
    }
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLOriconSourceBlender::ApplyProperties() {
    WakeUp();
    // The builder has written the bound rows back, the barcode file's switch and name among them.
    if (m_bRandomGeneration && m_fRandomGenerationMaxTime < m_fRandomGenerationMinTime) {
        m_fRandomGenerationMinTime = m_fRandomGenerationMaxTime;
        UiMessageBox(LoadSheetText(11648, "IDS_RANDOM_MAX_TIME_MORETHAN_RANDOM_MIN_TIME"), MB_OK);
    }
    if (m_pPropertySheet) {
        const CGeneralDialogPage4& page = m_pPropertySheet->m_parameterPage;
        for (int i = 0; i < 5; ++i) *FormatSwitch(i) = page.m_bFormatItemChosen[kBarcodeRow][i];
    }
    return 1;
}
