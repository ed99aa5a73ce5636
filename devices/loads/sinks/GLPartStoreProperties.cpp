// The part store's property sheet and context menu.
#include "core/ElementContextMenus.h"
#include "devices/loads/sinks/GLPartStore.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sinks/PartStoreSheetStrings.inc"
};
// Registers the strings during static initialisation. The count comes from the array's size, so an
// entry added to the included list is counted without a change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

} // namespace

int CGLPartStore::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Part Store", "Part Store");
    // Without a builder no sheet is opened, and the call still returns 1. The rows have to be
    // added before the sheet is created.
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    AddStoreRows(b);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CGLPartStore::AddStoreRows(CParameterSheetBuilder& b) {
    // The rows receive the addresses of the store's own fields, not copies, so these must stay
    // valid while the sheet uses them.
    b.SetLimitCheck(&m_bLimit, 0, "");
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11678, "IDS_BOTTOM_COLOR");
    b.SetColor2(11679, "IDS_FRAME_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
}

void CGLPartStore::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPartStorePopup);
}
