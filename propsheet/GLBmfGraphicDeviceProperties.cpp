// The BMF device's property sheet: barcode, sizes, colour and whether it is shown (the sizes and
// the colour do not change its drawing).
#include "core/GLBmfGraphicDevice.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

int CGLBmfGraphicDevice::EditProperties() {
    return OpenElementSheet(this, "Box", "Box", [this](CParameterSheetBuilder& b) {
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
    });
}
