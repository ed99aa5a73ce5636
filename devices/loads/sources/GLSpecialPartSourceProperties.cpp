// The special part source's property sheet: switch, barcode, size, colour, visibility, the
// translucency of the cartons it releases and its destination.
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/SpecialPartSourceSheetStrings.inc"
};
// Constructing this object registers the strings when the program starts. The table has to stay a
// true array defined above it, since the entry count is worked out with sizeof.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

}  // namespace

// The rows are given the addresses of this source's own fields, so the source must outlive the
// sheet. The answer is whatever OpenElementSheet returns.
int CGLSpecialPartSource::EditProperties() {
    return OpenElementSheet(this, "Special Part Source", "Special Part Source", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetAlpha(12246, "IDS_LABEL_ALPHA2", &m_fLoadAlpha);
        b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
    });
}
