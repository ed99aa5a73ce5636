// The textured box's property sheet and its texture row: the row's button loads a .bmp texture
// (extension "bmp") or releases the loaded one (extension "MemFree").
#include "core/GLCube.h"
#include "fw/ui/StringTable.h"
#include "gfx/Dib.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

constexpr UINT kBmpFileText = 12148;      // "bmp文件>>": the row loads a texture
constexpr UINT kTextureOpenText = 12149;  // the row after a texture was loaded
constexpr UINT kReleaseMemoryText = 12152;
constexpr const char* kBmpExtension = "bmp";
constexpr const char* kReleaseExtension = "MemFree";

// The texture row's button text and extension, shown at once when the page is open.
void SetTextureRow(CGeneralDialog* sheet, UINT textId, const char* extension) {
    if (!sheet) return;
    CGeneralDialogPage1& page = sheet->m_generalPage;
    page.m_strDataFileLabel[1] = LoadUiString(textId);
    page.m_strDataFileExt = extension;
    if (page.IsOpen()) page.SetDlgItemText(CGeneralDialogPage1::kDataFileButtons[1], page.m_strDataFileLabel[1]);
}

// The draw-texture check (check 1 of the colour and form page) ticked.
void TickDrawTexture(CGeneralDialog* sheet) {
    if (!sheet) return;
    CGeneralDialogPage3List& page = sheet->m_colorFormPage;
    page.m_bFormCheck[1] = 1;
    if (page.IsOpen()) page.CheckDlgButton(CGeneralDialogPage3List::kFormCheckIds[1], 1);
}

} // namespace

void CGLCube::ReleaseMemory(int op, CString* path) {
    if (op == 0) {
        ReleaseTexture();
        m_strBmpFilePath.Empty();
        SetTextureRow(m_pPropertySheet, kBmpFileText, kBmpExtension);
        return;
    }
    if (op != 1 || !path) return;
    if (!LoadTexture(*path)) return;
    m_strBmpFilePath = *path;
    SetTextureRow(m_pPropertySheet, kTextureOpenText, kReleaseExtension);
    TickDrawTexture(m_pPropertySheet);
    m_bTexture = 1;
}

int CGLCube::EditProperties() {
    return OpenElementSheet(this, "Cube Parameters", kTypeText, [this](CParameterSheetBuilder& b) {
        CGeneralDialogPage1& general = b.GetSheet()->m_generalPage;
        if (m_pTexture) {
            b.SetDataFile1(kReleaseMemoryText, "IDS_RELEASE_MEMORY", &m_strTextureName);
            general.m_strDataFileExt = kReleaseExtension;
        } else {
            b.SetDataFile1(kBmpFileText, "IDS_BMP_FILE", &m_strTextureName);
            general.m_strDataFileExt = kBmpExtension;
        }
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11923, "IDS_BOX");
        b.AddForm1Item2(290, "IDS_RIGHT_TRIANGLE");
        b.SetFormCheck1(12153, "IDS_DRAW_TEXTURE", &m_bTexture);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        // The rows labelled Y and Z edit the scales along the model's z and y axes.
        b.SetDimension4(291, "IDS_SCALE_X", &m_fScaleX, 0, 0);
        b.SetDimension5(292, "IDS_SCALE_Y", &m_fScaleZ, 0, 0);
        b.SetDimension6(293, "IDS_SCALE_Z", &m_fScaleY, 0, 0);
        b.SetFormCheck4(295, "IDS_COORDINATE_CHANGE", GetAxesVisibleVariable());
    });
}
