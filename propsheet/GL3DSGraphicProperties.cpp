// The imported 3DS model's property sheet: its sizes, its three scales and whether it is shown.
#include "core/GL3DSGraphic.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

int CGL3DSGraphic::EditProperties() {
    return OpenElementSheet(this, "3DS Object", "3DS Object", [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        // The rows labelled Y and Z edit the scales along the model's z and y axes.
        b.SetDimension4(291, "IDS_SCALE_X", &m_fScaleX, 0, 0);
        b.SetDimension5(292, "IDS_SCALE_Y", &m_fScaleZ, 0, 0);
        b.SetDimension6(293, "IDS_SCALE_Z", &m_fScaleY, 0, 0);
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}
