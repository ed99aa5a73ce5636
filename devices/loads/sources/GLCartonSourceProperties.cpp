// The carton source's property sheet, its parameter rows and its menu.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "devices/loads/sources/GLCartonSource.h"
#include "devices/loads/sources/RateSourceSupport.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
enum : int { kLengthUnit = 1 };
// The count's place on the dimension page. EditProperties fills it and ApplyProperties reads it
// back, so both must use the same index.
constexpr int kCountRow = 4;
} // namespace

// Rows given a member's address are bound and written back by the builder. Frequency, count and
// carton colour are only copied into the sheet here, so ApplyProperties has to fetch each of them
// itself; a new unbound row needs code in both methods.
int CGLCartonSource::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "Part Source", "Part Source", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        SetFrequencyRow(m_pPropertySheet->m_generalPage, float(m_nFrequency));
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetRandomCheck(&m_bRandomLook);
        b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fBoxLength, kLengthUnit, 0);
        b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fBoxHeight, kLengthUnit, 0);
        b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fBoxWidth, kLengthUnit, 0);
        CGeneralDialogPage2& dims = m_pPropertySheet->m_dimensionPage;
        dims.m_bDimShown[kCountRow] = 1;
        dims.m_strDimLabel[kCountRow] = "Count";
        dims.m_fDimension[kCountRow] = float(m_nRemainingCount);
        // Colour 1 shows the carton colour; confirming reads it back into the carton colour.
        b.SetColor1(11485, "IDS_PART_COLOR");
        CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        colors.m_fColor[1][0] = m_fBoxRed, colors.m_fColor[1][1] = m_fBoxGreen, colors.m_fColor[1][2] = m_fBoxBlue;
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
    });
}

int CGLCartonSource::ApplyProperties() {
    WakeUp();
    // The builder has written the bound rows back.
    if (!m_pPropertySheet) return 1;
    // A refused frequency leaves the source as it was.
    float frequency = 0;
    // Read before colour, count and frequency are taken over, so a refusal returns with those
    // three unchanged.
    if (!ReadFrequencyRow(m_pPropertySheet->m_generalPage, frequency, true)) {
        m_pSheetBuilder->RefuseApply();
        return 0;
    }
    const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    m_fBoxRed = colors.m_fColor[1][0], m_fBoxGreen = colors.m_fColor[1][1], m_fBoxBlue = colors.m_fColor[1][2];
    // The page holds floats and the cast cuts the fraction off: 4.9 becomes 4. A result below 1
    // stops delivery at the next step.
    m_nRemainingCount = int(m_pPropertySheet->m_dimensionPage.m_fDimension[kCountRow]);
    m_nFrequency = int(frequency);
    // Derived from the whole number just stored, not from the typed value: 60.7 is kept as 60 and
    // the interval follows from 60. UpdateStep times by the interval alone, so it must be renewed
    // along with the frequency.
    m_fInterval = RateSourceInterval(float(m_nFrequency));
    return 1;
}

void CGLCartonSource::BuildParameterList(CPtrList* list) {
    using S = CGLCartonSource;
    // The base list has to be built first, because the calls below remove rows from it that this
    // source does not offer.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemoveSizeParameters(list);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    AddIntParameter(list, "Speed", &S::GetFrequency, &S::SetFrequency);
    AddBoolParameter(list, "Random", &S::GetRandomLook, &S::SetRandomLook);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
}

void CGLCartonSource::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPartSourcePopup);
}
