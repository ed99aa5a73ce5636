// The part source's property sheet: the rows it puts into the general sheet, what confirming the
// sheet derives from them, and the source's context menu.
#include <cstdio>

#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/GL3DSGraphic.h"
#include "devices/loads/CraneShippingMenu.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/sources/SourceSheetRows.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/DxfFileRow.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "text/DialogSupport.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/PartSourceSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kNoUnit = 0, kLengthUnit = 1, kTimeUnit = 3 };

// The generation row's optional items, in the order of the columns.
const SheetLabel kGenerationItems[3] = {
    {11660, "IDS_BARCODE_FITEM"}, {11655, "IDS_GENERATION_TIME_FITEM"}, {11659, "IDS_DESTINATION_FITEM"}};

// The figure's nine values in the order of the snapshot: scale, offset, rotation (x, y, z).
void FigureValues(const float origin[3], const float rotation[3], const float scale[3], float out[9]) {
    for (int i = 0; i < 3; ++i) out[i] = scale[i], out[3 + i] = origin[i], out[6 + i] = rotation[i];
}

// Opening a data file that a sheet renamed: answers false when the new name cannot be opened, else
// whether its full path is the one of the file open under the old name.
enum class Rename { Same, Another, Unreadable };
Rename CompareRenamed(const CString& oldName, const CString& newName, const CKorvexDoc* document) {
    CGenerationLineFile probe;
    if (!probe.Open(newName, document)) return Rename::Unreadable;
    probe.Close();
    return NamesAnotherFile(oldName, newName, document) ? Rename::Another : Rename::Same;
}

// Step 5 of confirming for one data file; false when the renamed file cannot be opened.
bool FollowDataFileRow(int inUse, GenerationFileCursor& cursor, const CString& oldName, const CString& newName,
                       const CKorvexDoc* document) {
    const bool open = cursor.m_bOpen || cursor.file.IsOpen();
    if (!open) return true;
    if (!inUse) {
        cursor.Close();
        return true;
    }
    if (oldName == newName) return true;
    switch (CompareRenamed(oldName, newName, document)) {
    case Rename::Unreadable: return false;
    case Rename::Another: cursor.Close(); break;
    case Rename::Same: break;
    }
    return true;
}

} // namespace

int CGLPartSource::EditProperties() {
    WakeUp();
    m_files.ResolvePaths();  // the sheet shows and edits the paths in force
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Part Source", "Part Source");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetSpeed1(11471, "IDS_TIME_INTERVAL", &m_fPartInterval, kTimeUnit);
    b.SetRandomCheck(&m_bRandomSize);
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetOptionCheck(11641, "IDS_RANDOM_TIME_GENERATION", &m_bRandomInterval);
    b.ShowDXFFile();
    b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fBoxLength, kLengthUnit, 0);
    b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fBoxHeight, kLengthUnit, 0);
    b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fBoxWidth, kLengthUnit, 0);
    b.SetDimension4(11795, "IDS_RND_LENGTH_MAX", &m_fMaxLength, kLengthUnit, 0);
    b.SetDimension5(11796, "IDS_RND_HEIGHT_MAX", &m_fMaxHeight, kLengthUnit, 0);
    b.SetDimension6(11797, "IDS_RND_WIDTH_MAX", &m_fMaxWidth, kLengthUnit, 0);
    b.SetDimension7(11798, "IDS_RND_LENGTH_MIN", &m_fMinLength, kLengthUnit, 0);
    b.SetDimension8(11799, "IDS_RND_HEIGHT_MIN", &m_fMinHeight, kLengthUnit, 0);
    b.SetDimension9(11811, "IDS_RND_WIDTH_MIN", &m_fMinWidth, kLengthUnit, 0);
    b.SetDataFile1(11812, "IDS_3DS_FILE_INCLUDE", &m_str3DSFile);
    m_pPropertySheet->m_generalPage.m_strDataFileExt = "3ds";
    // The sheet's axes are the user's, with Z up: its Y is the model's z and its Z the model's y.
    b.SetDimension10(11813, "IDS_POSITION_X_3DS", &m_f3DSOriginX, kLengthUnit, 0);
    b.SetDimension11(11814, "IDS_POSITION_Y_3DS", &m_f3DSOriginZ, kLengthUnit, 0);
    b.SetDimension12(11815, "IDS_POSITION_Z_3DS", &m_f3DSOriginY, kLengthUnit, 0);
    b.SetDimension13(11817, "IDS_ROTATE_X_3DS", &m_f3DSRotX, kNoUnit, 0);
    b.SetDimension14(11818, "IDS_ROTATE_Y_3DS", &m_f3DSRotZ, kNoUnit, 0);
    b.SetDimension15(11819, "IDS_ROTATE_Z_3DS", &m_f3DSRotY, kNoUnit, 0);
    m_str3DSScaleX = FormatString("%f", double(m_f3DSScaleX));
    m_str3DSScaleY = FormatString("%f", double(m_f3DSScaleY));
    m_str3DSScaleZ = FormatString("%f", double(m_f3DSScaleZ));
    b.SetParameter16(11840, "IDS_SCALE_X_3DS", &m_str3DSScaleX);
    b.SetParameter17(11841, "IDS_SCALE_Y_3DS", &m_str3DSScaleZ);
    b.SetParameter18(11842, "IDS_SCALE_Z_3DS", &m_str3DSScaleY);
    // Colour 1 shows the box colour; confirming reads it back into the box colour.
    b.SetColor1(11485, "IDS_PART_COLOR");
    CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    colors.m_fColor[1][0] = m_fBoxRed, colors.m_fColor[1][1] = m_fBoxGreen, colors.m_fColor[1][2] = m_fBoxBlue;
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetAlpha(12246, "IDS_LABEL_ALPHA2", &m_fLoadAlpha);
    b.SetFormCheck3(11843, "IDS_DRAW_3DS", &m_b3DSDraw);
    ShapeRows(&m_nBoxForm, &m_nDivisionCount, b);
    b.SetParameter1(11647, "IDS_CURRENT_GEN_COUNT", &m_nGeneratedCount);
    AddSourceTimingRows(b, {&m_fRandomMinInterval, &m_fRandomMaxInterval, &m_strDestination, &m_bStartTime,
                            &m_fStartTime, &m_bEndTime, &m_fEndTime, &m_bLimitCount, &m_nLimitCount,
                            &m_bUseDistributionFile, &m_files.m_strDistributionFile, &m_bUseGenerationFile,
                            &m_files.m_strGenerationFile, &m_bUseBarcodeFile, &m_files.m_strBarcodeFile,
                            {11658, "IDS_BARCODE_FILE"}, &m_nAddFailureTimeMode});

    // The file rows: Ref captions and the line formats their Format dialogs offer.
    SetSourceFileFormats(m_pPropertySheet->m_parameterPage, {{0, ""}, kGenerationItems, 3, m_files.m_bGenColumn,
                                                             {11656, "IDS_BARCODE_FILE_FORMAT"}, m_files.m_bBarcodeRGB});
    LinkSourceFileRows(m_pPropertySheet->m_parameterPage);

    m_strSheetGenerationFile = m_files.m_strGenerationFile;
    m_strSheetDistributionFile = m_files.m_strDistributionFile;
    float origin[3], rotation[3], scale[3];
    Get3DSPlacement(origin, rotation, scale);
    FigureValues(origin, rotation, scale, m_afModelSnapshot);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLPartSource::ApplyProperties() {
    WakeUp();
    m_files.ResolvePaths();  // the sheet shows and edits the paths in force
    // The builder has written the bound rows back (sizes and times from the display units).
    if (m_pPropertySheet) {
        CGeneralDialogPage1& general = m_pPropertySheet->m_generalPage;
        if (!m_pDxfData) m_pDxfData = new CDXFDataEntry;
        ApplyDXFFileRow(this, *m_pDxfData, general);
        m_str3DSFile = general.m_strDataFileN[1];
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        m_fBoxRed = colors.m_fColor[1][0], m_fBoxGreen = colors.m_fColor[1][1], m_fBoxBlue = colors.m_fColor[1][2];
    }
    ConfirmRandomIntervalRange(m_bRandomInterval, m_fRandomMinInterval, m_fRandomMaxInterval);
    ReportReversedTimeWindow(m_bStartTime, m_bEndTime, m_fStartTime, m_fEndTime);
    // Without an open sheet the names were not edited here.
    const CString oldGeneration = m_pPropertySheet ? m_strSheetGenerationFile : m_files.m_strGenerationFile;
    const CString oldDistribution = m_pPropertySheet ? m_strSheetDistributionFile : m_files.m_strDistributionFile;
    if (!FollowDataFileRow(m_bUseGenerationFile, m_files.m_generation, oldGeneration, m_files.m_strGenerationFile,
                           m_pDocument))
        return 0;
    m_strSheetGenerationFile = m_files.m_strGenerationFile;
    if (!FollowDataFileRow(m_bUseDistributionFile, m_files.m_distribution, oldDistribution,
                           m_files.m_strDistributionFile, m_pDocument))
        return 0;
    m_strSheetDistributionFile = m_files.m_strDistributionFile;
    if (m_pPropertySheet) {
        ReadSourceFileFormats(m_pPropertySheet->m_parameterPage, m_files.m_bGenColumn, 3, m_files.m_bBarcodeRGB);
    }
    // The next box is made with the new settings.
    DeletePendingLoad();
    m_f3DSScaleX = ParseFloat(m_str3DSScaleX.c_str());
    m_f3DSScaleY = ParseFloat(m_str3DSScaleY.c_str());
    m_f3DSScaleZ = ParseFloat(m_str3DSScaleZ.c_str());
    if (Get3dsModel()) {
        float origin[3], rotation[3], scale[3], now[9];
        Get3DSPlacement(origin, rotation, scale);
        FigureValues(origin, rotation, scale, now);
        bool changed = m_bModelReloaded != 0;
        for (int i = 0; i < 9; ++i) changed = changed || now[i] != m_afModelSnapshot[i];
        if (changed) {
            PlaceFigure();
            WriteModelCache();
        }
    }
    if (m_nDivisionCount < 3) m_nDivisionCount = 3;
    return 1;
}

ElementContextMenu CGLPartSource::BuildContextMenu() {
    ElementContextMenu menu;
    menu.popup = LoadElementPopup(kPartSourcePopup);
    return menu;
}

void CGLPartSource::GetContextMenu(DrawingView* /*view*/, int x, int y) {
    ElementContextMenu menu = BuildContextMenu();
    PresentContextMenu(menu, x, y);
}
