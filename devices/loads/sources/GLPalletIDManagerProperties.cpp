// The pallet ID manager's property sheet: size, colour, visibility, the stored ID (the next run
// continues from it) and the header with its switch.
#include "devices/loads/sources/GLPalletIDManager.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/PalletIdManagerSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

} // namespace

int CGLPalletIDManager::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "PalletIDManager", "PalletIDManager");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
    b.SetParameter9(11680, "IDS_PALLETEID", &m_strPalletId);
    b.SetParameter11(230, "IDS_HEADER", &m_strHeader);
    b.SetSelect1(&m_bUseHeader, 230, "IDS_HEADER", 231, "IDS_DONOT_USE", 232, "IDS_USE");
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}
