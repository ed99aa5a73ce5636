// The file-driven part source's property sheet, its parameter rows and its menu.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "devices/loads/sources/GLFromFilePartSource.h"
#include "devices/loads/sources/RateSourceSupport.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// Passed with the three part dimensions of the sheet, so length, height and width share one unit
// setting.
enum : int { kLengthUnit = 1 };
} // namespace

// Most rows are bound to members by pointer. The frequency and the box colour are not: their
// values are copied into the pages here and ApplyProperties copies them back, so a change to
// either needs both methods.
int CGLFromFilePartSource::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "From File Part Source", "Part Source", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        SetFrequencyRow(m_pPropertySheet->m_generalPage, m_fFrequency);
        b.SetRandomCheck(&m_bRandom);
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetDataFile(&m_strDataFileName);
        b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fBoxLength, kLengthUnit, 0);
        b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fBoxHeight, kLengthUnit, 0);
        b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fBoxWidth, kLengthUnit, 0);
        // Colour 1 shows the box colour; confirming reads it back into the box colour.
        b.SetColor1(11485, "IDS_PART_COLOR");
        // Row 1 holds red, green and blue at 0, 1 and 2; ApplyProperties reads the same cells.
        CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        colors.m_fColor[1][0] = m_fBoxRed, colors.m_fColor[1][1] = m_fBoxGreen, colors.m_fColor[1][2] = m_fBoxBlue;
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetSelect1(&m_nAddFailureTimeMode, 11726, "IDS_ADD_BOX_INTERVAL_CULCULATION", 11727,
                     "IDS_INCLUSIVE_ADD_FAILURE_TIME", 124, "IDS_EXCLUSIVE_ADD_FAILURE_TIME");
    });
}

// Returns 1 when there is no sheet to read, and 0 when the frequency is refused. That check comes
// before the colour and the interval, so a refusal leaves those two untouched.
int CGLFromFilePartSource::ApplyProperties() {
    WakeUp();
    // The builder has written the bound rows back, the data file name among them.
    if (!m_pPropertySheet) return 1;
    // A refused frequency leaves the source as it was.
    if (!ReadFrequencyRow(m_pPropertySheet->m_generalPage, m_fFrequency, false)) {
        m_pSheetBuilder->RefuseApply();
        return 0;
    }
    const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    m_fBoxRed = colors.m_fColor[1][0], m_fBoxGreen = colors.m_fColor[1][1], m_fBoxBlue = colors.m_fColor[1][2];
    // The interval is derived from the frequency, so it is worked out again once the new value has
    // been accepted.
    m_fInterval = RateSourceInterval(m_fFrequency);
    return 1;
}

// The base list comes first because the three removals act on entries it has put there. This
// source's own parameters are then appended.
void CGLFromFilePartSource::BuildParameterList(CPtrList* list) {
    using S = CGLFromFilePartSource;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddStringParameter(list, "DataFileName", &S::GetDataFileName, &S::SetDataFileName);
    AddSpeedParameter(list, "PartFrequency", &S::GetFrequency, &S::SetFrequency);
    AddIntParameter(list, "AddBoxInterval", &S::GetAddFailureTimeMode, &S::SetAddFailureTimeMode);
    AddBoolParameter(list, "Random", &S::GetRandom, &S::SetRandom);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
}

// The view and the position are not used; the popup is chosen by its constant alone.
void CGLFromFilePartSource::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPartSourcePopup);
}
