// The stock pallet manager's property sheet, parameter rows and pop-up.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/storage/stocks/StockPalletManagerStrings.inc"
};
// The count comes from the array itself, so entries can be added to the included table without
// touching this line.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1 };
// The manager's entry of the element context menus.
constexpr int kStockPalletManagerPopup = 61;

} // namespace

int CGLStockPalletManager::EditProperties() {
    // The sheet is given the addresses of the members, so its fields work on the manager's own
    // values and not on a separate copy.
    return OpenElementSheet(this, "Stock Pallet Manager", "Stock Pallet Manager", [this](CParameterSheetBuilder& b) {
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(280, "IDS_ADD_PALLET_COLOR");
        b.SetDataFile(&m_strDataFileName);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetDimension4(284, "IDS_PALLET_HEIGHT", &m_fPalletHeight, kLengthUnit, 0);
        b.SetDimension5(285, "IDS_PALLET_LENGTH", &m_fPalletLength, kLengthUnit, 0);
        b.SetDimension6(286, "IDS_PALLET_WIDHT", &m_fPalletWidth, kLengthUnit, 0);
        b.SetParameter5(12308, "IDS_INPUT_ROTATION", &m_fInputRotation, 0);
        // LoadAndPlace treats the value 1 as area-only, so the options and their stored values
        // must stay in step with that test.
        b.SetSelect1(&m_nAreaKubun, 287, "IDS_AREA_KUBUN", 288, "IDS_AREA_ALL", 294, "IDS_AREA_ONLY");
        // The value 1 turns on the fitted sizes in PlaceIntoStock and PlaceIntoLinearTrack.
        b.SetSelect2(&m_nAddPalletSizeMode, 301, "IDS_ADD_PALLET_SIZE_SET", 11478, "IDS_NORMAL", 302, "IDS_AUTO_SET_SIZE");
    });
}

// Applying the sheet starts no placement of its own; the records go into the devices through
// LoadAndPlace.
int CGLStockPalletManager::ApplyProperties() {
    ValidatePalletSize();
    return 1;
}

void CGLStockPalletManager::BuildParameterList(CPtrList* list) {
    using M = CGLStockPalletManager;
    CGLElement::BuildParameterList(list);
    // Has to follow the base class call, which supplies the rows that are trimmed here.
    RemoveColor3Parameters(list);
    AddStringParameter(list, "DataFileName", &M::GetStockDataFile, &M::SetStockDataFile);
    AddLengthParameter(list, "PalletLength", &M::GetPalletLength, &M::SetPalletLength);
    AddLengthParameter(list, "PalletHeight", &M::GetPalletHeight, &M::SetPalletHeight);
    AddLengthParameter(list, "PalletWidth", &M::GetPalletWidth, &M::SetPalletWidth);
    AddIntParameter(list, "AreaKubun", &M::GetAreaKubun, &M::SetAreaKubun);
}

void CGLStockPalletManager::BuildGroupedParameterList(CPtrList* list) {
    using M = CGLStockPalletManager;
    AddCommonParameters(list);
    // These rows can only be taken out once the common set has been added, so the order of the two
    // steps matters.
    for (const char* name : {"Speed", "BarCode", "Color3", "Form"}) RemoveParameter(list, name);
    // The pallet sizes go into the group's own member list, so the short names "Height", "Length"
    // and "Width" stay apart from rows in the outer list. The data file and area choice are not
    // added in this variant.
    CPtrList* pallet = AddGroupParameter(list, "Pallet")->GetMembers();
    AddLengthParameter(pallet, "Height", &M::GetPalletHeight, &M::SetPalletHeight);
    AddLengthParameter(pallet, "Length", &M::GetPalletLength, &M::SetPalletLength);
    AddLengthParameter(pallet, "Width", &M::GetPalletWidth, &M::SetPalletWidth);
}

// The view and the click position are ignored; the menu depends on the entry number alone.
void CGLStockPalletManager::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kStockPalletManagerPopup);
}
