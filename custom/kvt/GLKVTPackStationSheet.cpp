// The pack station's property sheet, its parameter tree, the type's defaults in the settings file
// (section "Sorter PackStation") and its pop-up.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The numbers and keys must match those EditProperties passes on. The entries 318 to 320 serve
// both the take-out and the put-in direction.
const StringTableEntry kSheetStrings[] = {
    {839, "", "空箱供给要求设备 参数"},
    {841, "", "货物分类器滑梯口"},
    {317, "IDS_OUTPUT_DIRECTION", "取出方向"},
    {318, "IDS_FRONT", "正面"},
    {319, "IDS_RIGHT", "右"},
    {320, "IDS_LEFT", "左"},
    {321, "IDS_INPUT_DIRECTION", "投放方向"},
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11465, "IDS_VISIBLE", "显示"},
    {11483, "IDS_COLOR", "颜色"},
    {11587, "IDS_COLOR2", "颜色2"},
    {11774, "IDS_JOBREQUEST_GRP", "作业要求小组"},
};
// The count is worked out from the array, so a new row needs no change here.
const StringTableRegistrar kRegisterSheetStrings(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1 };

} // namespace

// ---- Sheet ---------------------------------------------------------------------------------------------

int CGLKVTPackStation::EditProperties() {
    // The sheet is modeless, so this can be called while it is still open; the open sheet is then
    // brought up instead of a second one being built.
    if (CGeneralDialog* open = GetPropertySheet()) {
        open->Activate();
        return 1;
    }
    // The station's sheet carries the caption the line's sheets have always shown.
    auto* sheet = new CGeneralDialog(LoadUiString(839));
    auto* builder = new CParameterSheetBuilder(sheet, this);
    // Sheet and builder are not deleted here: both must live on after this call returns, and the
    // element keeps hold of them.
    SetPropertySheet(sheet, builder);
    CParameterSheetBuilder& b = *builder;
    b.SetGeneralPageClassId(841, "OK");
    b.ShowSwitch();
    // The builder gets the addresses of the station's own members, so the station must outlive the
    // sheet.
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    // The options stand in the order of the values DirectionPoint tests: front 0, right 1, left 2.
    // Another order would send loads to the wrong side of the table.
    b.SetSelect1With3(&m_nOutputDirection, 317, "IDS_OUTPUT_DIRECTION", 318, "IDS_FRONT", 319, "IDS_RIGHT", 320,
                      "IDS_LEFT");
    b.SetSelect2With3(&m_nInputDirection, 321, "IDS_INPUT_DIRECTION", 318, "IDS_FRONT", 319, "IDS_RIGHT", 320,
                      "IDS_LEFT");
    b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetColor2(11587, "IDS_COLOR2");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    // ApplyProperties compares against these values, so they are taken before the sheet can change
    // the size.
    m_fOldWidth = m_fWidth;
    m_fOldLength = m_fLength;
    m_fOldHeight = m_fHeight;
    sheet->CreateModeless(nullptr);
    return 1;
}

int CGLKVTPackStation::ApplyProperties() {
    // The second pair of direction fields follows the pair edited on the sheet.
    m_nOutputDirection2 = m_nOutputDirection;
    m_nInputDirection2 = m_nInputDirection;
    if (m_fWidth != m_fOldWidth || m_fLength != m_fOldLength || m_fHeight != m_fOldHeight) {
        // The places are arranged for the new size first, and only then are the held loads laid
        // out on them.
        SetupArrange();
        RelayoutLoads(0);
    }
    m_bModified = 1;
    WakeUp();
    return 1;
}

// ---- Parameter tree -------------------------------------------------------------------------------------

void CGLKVTPackStation::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // Removal has to follow AddCommonParameters, since it works on the filled list. Color3 has no
    // use in the table's body, which Draw paints in colours 1 and 2.
    for (const char* name : {"Speed", "BarCode", "Color3", "Form"}) RemoveParameter(list, name);
}

// ---- Settings-file defaults ------------------------------------------------------------------------------

void CGLKVTPackStation::ExchangeDefaults(int write) {
    // Both callbacks use the same section, so what one writes the other finds again. The path is
    // supplied by SyncDefaultSection.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kStationDefaultsSection, path.c_str()); },
        [this](const CString& path) { ReadDefaults(kStationDefaultsSection, path.c_str()); });
}

CString CGLKVTPackStation::FormatFloat(float value) { return FormatProfileFloat(value); }

// One list of keys serves both directions: the third field of the target is true to write through
// the getters and false to read through the setters. A key added here is therefore stored and
// loaded alike. Colour 3 is not among them and keeps the value from Init.
void ProfileSyncTableKeys(const ProfileTarget& t, CGLElement* e) {
    ProfileSyncFloat(t, "Length", e, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "Height", e, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", e, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncColor1(t, e);
    ProfileSyncColor2(t, e);
}

void CGLKVTPackStation::WriteDefaults(const char* section, const char* path) { ProfileSyncTableKeys({section, path, true}, this); }

void CGLKVTPackStation::ReadDefaults(const char* section, const char* path) {
    ProfileSyncTableKeys({section, path, false}, this);
    // The table may have another size now.
    SetupArrange();
}

// ---- Pop-up ----------------------------------------------------------------------------------------------

void CGLKVTPackStation::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    // The view and the pointer position are not used; the menu is chosen by its number alone.
    ShowElementContextMenu(kStationPopup);
}
