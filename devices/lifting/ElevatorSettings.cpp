/*
 * Fills the platform part of the elevators' parameter sheet, reads the sheet's colours back and
 * places groups in parameter lists. The labels are registered by a static object during program
 * start-up. Colours pass through the sheet's colour page by copy, so edits reach the elevator's
 * arrays only when ReadSheetColors is called.
 */
#include "devices/lifting/ElevatorSettings.h"

#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kSheetStrings[] = {
    {186, "IDS_UPWARD_SPEED", "上升速度"},
    {187, "IDS_DOWNWARD_SPEED", "下降速度"},
    {188, "IDS_RETURN_INPUT", "返回输入部件"},
    {11449, "IDS_HEIGHT", "高度"},
    {11494, "IDS_PLATFORM_LENGTH", "升降台的长度"},
    {11495, "IDS_PLATFORM_HEIGHT", "升降台的高度"},
    {11496, "IDS_PLATFORM_WIDTH", "升降台的宽度"},
    {11515, "IDS_CRANE_PLATFORM", "平台的颜色"},
    {11520, "IDS_VERTICALAL_SPEED", "垂直方向速度"},
    {11465, "IDS_VISIBLE", "显示"},
    {11514, "IDS_PALLETS_VISIBLE", "显示托盘"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));
}  // namespace

namespace elevator {

void AddPlatformSheetRows(CParameterSheetBuilder& b, float* height, float* length, float* thickness, float* width,
                          const float* platformColor, int* visible, int* palletsVisible) {
    b.SetDimension(1, 11449, "IDS_HEIGHT", height, kSheetLengthUnit, 0);
    b.SetDimension(2, 11494, "IDS_PLATFORM_LENGTH", length, kSheetLengthUnit, 0);
    b.SetDimension(3, 11495, "IDS_PLATFORM_HEIGHT", thickness, kSheetLengthUnit, 0);
    b.SetDimension(4, 11496, "IDS_PLATFORM_WIDTH", width, kSheetLengthUnit, 0);
    b.SetColor1(11515, "IDS_CRANE_PLATFORM");
    CGeneralDialogPage3List& colors = b.GetSheet()->m_colorFormPage;
    // Only row 1 is preset here. ReadSheetColors also reads row 2, so the second colour's starting
    // value has to be set elsewhere.
    for (int c = 0; c < 3; ++c) colors.m_fColor[1][c] = platformColor[c];
    b.SetFormCheck2(11465, "IDS_VISIBLE", visible);
    b.SetFormCheck3(11514, "IDS_PALLETS_VISIBLE", palletsVisible);
}

void ReadSheetColors(CGeneralDialog& sheet, float* platformColor, float* secondColor) {
    const CGeneralDialogPage3List& colors = sheet.m_colorFormPage;
    for (int c = 0; c < 3; ++c) {
        platformColor[c] = colors.m_fColor[1][c];
        secondColor[c] = colors.m_fColor[2][c];
    }
}

CGLElementParamPropertyGroup* InsertOrAddGroup(CPtrList* list, const CString& name, const CString& anchor) {
    // For example, "Color1" is requested after "Rotate": a list that has no "Rotate" still gets
    // the group, at its end.
    if (FindParameter(list, anchor)) return InsertGroupParameter(list, name, anchor);
    return AddGroupParameter(list, name);
}

}  // namespace elevator
