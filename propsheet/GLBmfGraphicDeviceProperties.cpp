// The BMF device's property sheet: barcode, sizes, colour and whether it is shown (the sizes and
// the colour do not change its drawing).
#include "core/GLBmfGraphicDevice.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

int CGLBmfGraphicDevice::EditProperties() {
    return OpenElementSheet(this, "Box", "Box", [this](CParameterSheetBuilder& b) {
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}
