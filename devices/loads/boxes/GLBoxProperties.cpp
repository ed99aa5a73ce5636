// The box's property sheet: identity texts, size, shape with its division count, colour and
// visibility through the parameter-sheet builder.
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/StringTable.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/boxes/BoxSheetStrings.inc"
};
// The constructor runs during static initialization, without any call from this code. The row
// count is computed from the array, so rows can be added to the included table without a change
// here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

} // namespace

// Works on two addresses instead of a CGLBox, so it serves any element that has a form and a
// division count. Both integers must stay alive as long as the sheet that edits them.
void ShapeRows(int* form, int* divisionCount, CParameterSheetBuilder& builder) {
    builder.SetForm1(form);
    builder.AddForm1Item1(11844, "IDS_CUBE");
    builder.AddForm1Item2(11816, "IDS_COLUMN_V");
    builder.AddForm1Item3(11846, "IDS_COLUMN_H");
    builder.SetParameter2(11735, "IDS_DIVISION", divisionCount);
}

int CGLBox::EditProperties() {
    // A null builder means there is no sheet to fill; the method still returns 1.
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Box", "Box");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    ShapeRows(&m_nForm, &m_nDivisionCount, b);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter9(12073, "IDS_ROUTE_INFO", &m_strRouteInfo);
    b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
    m_pPropertySheet->CreateModeless(nullptr);
    // The drawing state is set on the general page only after CreateModeless, and only when a
    // drawing is really loaded.
    if (m_pDxfData && m_pDxfData->HasDrawing()) m_pPropertySheet->m_generalPage.SetDXFState(1, this);
    return 1;
}
