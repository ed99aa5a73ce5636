// The chute terminal's property sheet, its two parameter lists, the type's defaults in the settings
// file (section "Sorter Terminal") and its pop-up.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
    {841, "", "货物分类器滑梯口"},
    {310, "IDS_FRAME_LENGTH", "框架长度"},
    {311, "IDS_FRAME_HEIGHT", "框架高度"},
    {312, "IDS_FRAME_WIDHT", "框架宽度"},
    {313, "IDS_FRAME_THICKNESS", "框架厚度"},
    {314, "IDS_STOPPER_HEIGHT", "挡板高度"},
    {315, "IDS_STOPPER_THICKNESS", "挡板厚度"},
    {316, "IDS_REST_FULL_TIME", "满载自动取消时间"},
    {317, "IDS_OUTPUT_DIRECTION", "取出方向"},
    {318, "IDS_FRONT", "正面"},
    {319, "IDS_RIGHT", "右"},
    {320, "IDS_LEFT", "左"},
    {321, "IDS_INPUT_DIRECTION", "投放方向"},
    {322, "IDS_CHECK_FULL", "满载判定"},
    {323, "IDS_COUNT", "个数"},
    {324, "IDS_AN_AREA", "面积"},
    {325, "IDS_VOLUME", "体积"},
    {326, "IDS_COUOTN_FULL", "满载个数"},
    {328, "IDS_FULL_SURFACE", "满载面积(平方米)"},
    {329, "IDS_FULL_VOLUME", "满载体积(立方米)"},
    {330, "IDS_STOPPER_COLOR", "挡板颜色"},
    {331, "IDS_FULL_COLOR", "满载颜色"},
    {332, "IDS_TWOSIDE_FRAME", "两侧框架"},
    {333, "IDS_3DIRECTION_FRAME", "三面框架"},
    {334, "IDS_TYPE_OF_BOX", "箱型"},
    {335, "IDS_STOPPER_UP1", "挡板上升"},
    {336, "IDS_REQUEST_CONDITION_KUNBO", "捆包作业要求条件"},
    {337, "IDS_PREPARE_BOX", "货箱准备结束"},
    {338, "IDS_PREPARE_BOX_COMPLETE", "所有滑梯货箱准备完毕"},
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11455, "IDS_SIMPLE", "简易"},
    {11465, "IDS_VISIBLE", "显示"},
    {11483, "IDS_COLOR", "颜色"},
    {11587, "IDS_COLOR2", "颜色2"},
    {11774, "IDS_JOBREQUEST_GRP", "作业要求小组"},
    {11804, "IDS_CHUTE_NO", "滑梯号码"},
    {11933, "IDS_NO", "没有"},
    {11939, "IDS_AUTOMATIC_DOWN", "自然落下"},
};
const StringTableRegistrar kRegisterSheetStrings(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kTimeUnit = 3, kNoUnit = 0 };
// The colour row of the sheet that shows the full colour.
enum : int { kFullColorRow = 4 };

} // namespace

// ---- Sheet ---------------------------------------------------------------------------------------------

int CGLKVTTerminal::EditProperties() {
    if (CGeneralDialog* open = GetPropertySheet()) {
        open->Activate();
        return 1;
    }
    auto* sheet = new CGeneralDialog("piece sorter parameters");
    auto* builder = new CParameterSheetBuilder(sheet, this);
    SetPropertySheet(sheet, builder);
    CParameterSheetBuilder& b = *builder;
    b.SetGeneralPageClassId(841, "OK");
    AddJobRequestSheetPage(b);
    b.ShowSwitch();
    const struct {
        UINT id;
        const char* name;
        float* value;
    } dimensions[] = {
        {11448, "IDS_LENGTH", &m_fTableLength},         {11449, "IDS_HEIGHT", &m_fHeight},
        {11450, "IDS_WIDTH", &m_fTableWidth},           {310, "IDS_FRAME_LENGTH", &m_fLength},
        {311, "IDS_FRAME_HEIGHT", &m_fFrameHeight},     {312, "IDS_FRAME_WIDHT", &m_fWidth},
        {313, "IDS_FRAME_THICKNESS", &m_fFrameThickness}, {314, "IDS_STOPPER_HEIGHT", &m_fStopperHeight},
        {315, "IDS_STOPPER_THICKNESS", &m_fStopperThickness},
    };
    int row = 0;
    for (const auto& d : dimensions) b.SetDimension(++row, d.id, d.name, d.value, kLengthUnit, 0);
    b.SetCheckParameter1(316, "IDS_REST_FULL_TIME", &m_bAutoCancel, &m_fAutoCancelTime, kTimeUnit);
    b.SetSelect1With3(&m_nOutputDirection, 317, "IDS_OUTPUT_DIRECTION", 318, "IDS_FRONT", 319, "IDS_RIGHT", 320,
                      "IDS_LEFT");
    b.SetSelect2With3(&m_nInputDirection, 321, "IDS_INPUT_DIRECTION", 318, "IDS_FRONT", 319, "IDS_RIGHT", 320,
                      "IDS_LEFT");
    b.SetSelect(3, &m_nFullCheck, {322, "IDS_CHECK_FULL"},
                {{11933, "IDS_NO"}, {323, "IDS_COUNT"}, {324, "IDS_AN_AREA"}, {325, "IDS_VOLUME"}});
    b.SetParameter1(326, "IDS_COUOTN_FULL", &m_nFullCount);
    b.SetParameter5(328, "IDS_FULL_SURFACE", &m_fFullArea, kNoUnit);
    b.SetParameter6(329, "IDS_FULL_VOLUME", &m_fFullVolume, kNoUnit);
    b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
    b.SetParameter10(11804, "IDS_CHUTE_NO", &m_strChuteNo);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetColor2(11587, "IDS_COLOR2");
    b.SetColor3(330, "IDS_STOPPER_COLOR");
    // The full colour: a row of the colour page that a copy of it fills; ApplyProperties reads it.
    CGeneralDialogPage3List& colors = sheet->m_colorFormPage;
    b.LoadLabel(colors.m_strColorLabel[kFullColorRow], 331, "IDS_FULL_COLOR");
    colors.m_bColorShown[kFullColorRow] = 1;
    for (int c = 0; c < 3; ++c) colors.m_fColor[kFullColorRow][c] = m_fFullColor[c];
    b.SetForm1(&m_nForm);
    b.AddFormItem(11455, "IDS_SIMPLE");
    b.AddFormItem(332, "IDS_TWOSIDE_FRAME");
    b.AddFormItem(333, "IDS_3DIRECTION_FRAME");
    b.AddFormItem(334, "IDS_TYPE_OF_BOX");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck2(11939, "IDS_AUTOMATIC_DOWN", &m_bAutoDrop);
    b.SetFormCheck3(335, "IDS_STOPPER_UP1", &m_bStopperUp);
    b.AddPatternSelectPage(CString());
    b.SetPatternSelect1(&m_nPackingCondition, {336, "IDS_REQUEST_CONDITION_KUNBO"},
                        {{11933, "IDS_NO"}, {337, "IDS_PREPARE_BOX"}, {338, "IDS_PREPARE_BOX_COMPLETE"}});
    m_fSavedFrameWidth = m_fWidth;
    m_fSavedFrameLength = m_fLength;
    m_fSavedHeight = m_fHeight;
    sheet->CreateModeless(nullptr);
    return 1;
}

int CGLKVTTerminal::ApplyProperties() {
    m_nOutputDirection2 = m_nOutputDirection;
    m_nInputDirection2 = m_nInputDirection;
    const bool resized =
        m_fWidth != m_fSavedFrameWidth || m_fLength != m_fSavedFrameLength || m_fHeight != m_fSavedHeight;
    // The arrangement lies over the frame again. Unless the items are placed anew, placing goes
    // on where it stood: the next item must not take a place an item still holds.
    const CKariokiArrange::State running = m_Arrange.GetState();
    SetupFrameArrange();
    if (resized) RelayoutLoads(0);
    else m_Arrange.SetState(running);
    if (CGeneralDialog* sheet = GetPropertySheet()) {
        const CGeneralDialogPage3List& colors = sheet->m_colorFormPage;
        if (colors.m_bColorShown[kFullColorRow])
            for (int c = 0; c < 3; ++c) m_fFullColor[c] = colors.m_fColor[kFullColorRow][c];
    }
    m_bModified = 1;
    WakeUp();
    return 1;
}

// ---- Parameter lists -----------------------------------------------------------------------------------

void CGLKVTTerminal::BuildParameterList(CPtrList* list) {
    using T = CGLKVTTerminal;
    CGLKarioki::BuildParameterList(list);
    // "Length" and "Width" take the element's entries over: they are the table's here.
    AddLengthParameter(list, "Length", &T::GetTableLength, &T::SetTableLength);
    AddLengthParameter(list, "Width", &T::GetTableWidth, &T::SetTableWidth);
    AddLengthParameter(list, "FrameLength", &CGLElement::GetLength, &CGLElement::SetLength);
    AddLengthParameter(list, "FrameHeight", &T::GetFrameHeight, &T::SetFrameHeight);
    AddLengthParameter(list, "FrameWidth", &CGLElement::GetWidth, &CGLElement::SetWidth);
    AddLengthParameter(list, "FrameThickness", &T::GetFrameThickness, &T::SetFrameThickness);
    AddLengthParameter(list, "StopperHeight", &T::GetStopperHeight, &T::SetStopperHeight);
    AddLengthParameter(list, "StopperThickness", &T::GetStopperThickness, &T::SetStopperThickness);
    AddBoolParameter(list, "StopperUp", &T::IsStopperUp, &T::SetStopperUp);
    AddStringParameter(list, "ShootNo", &T::GetChuteNo, &T::SetChuteNo);
    AddBoolParameter(list, "AutoDrop", &T::GetAutoDrop, &T::SetAutoDrop);
}

void CGLKVTTerminal::BuildGroupedParameterList(CPtrList* list) {
    using T = CGLKVTTerminal;
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "Speed", "BarCode"}) RemoveParameter(list, name);
    CPtrList* table = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(table, "Length", &T::GetTableLength, &T::SetTableLength);
    AddLengthParameter(table, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
    AddLengthParameter(table, "Width", &T::GetTableWidth, &T::SetTableWidth);
    CPtrList* frame = AddGroupParameter(list, "Dimention-Frame")->GetMembers();
    AddLengthParameter(frame, "Length", &CGLElement::GetLength, &CGLElement::SetLength);
    AddLengthParameter(frame, "Height", &T::GetFrameHeight, &T::SetFrameHeight);
    AddLengthParameter(frame, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
    AddLengthParameter(frame, "Thickness", &T::GetFrameThickness, &T::SetFrameThickness);
    CPtrList* stopper = AddGroupParameter(list, "Dimention-Stopper")->GetMembers();
    AddLengthParameter(stopper, "Height", &T::GetStopperHeight, &T::SetStopperHeight);
    AddLengthParameter(stopper, "Thickness", &T::GetStopperThickness, &T::SetStopperThickness);
    // Colour 4 goes just before colour 3.
    if (CGLElementParamPropertyGroup* full = InsertGroupParameter(list, "Color4", "Color2")) {
        AddFloatParameter(full->GetMembers(), "R", &T::GetFullColorRed, &T::SetFullColorRed);
        AddFloatParameter(full->GetMembers(), "G", &T::GetFullColorGreen, &T::SetFullColorGreen);
        AddFloatParameter(full->GetMembers(), "B", &T::GetFullColorBlue, &T::SetFullColorBlue);
    }
    AddBoolParameter(list, "AutoDrop", &T::GetAutoDrop, &T::SetAutoDrop);
    AddBoolParameter(list, "StopperUp", &T::IsStopperUp, &T::SetStopperUp);
}

// ---- Settings-file defaults ------------------------------------------------------------------------------

void CGLKVTTerminal::ExchangeDefaults(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTerminalDefaultsSection, path.c_str()); },
        [this](const CString& path) { ReadDefaults(kTerminalDefaultsSection, path.c_str()); });
}

CString CGLKVTTerminal::FormatFloat(float value) { return FormatProfileFloat(value); }

namespace {

// The terminal's keys, in the order they are written.
void SyncTerminalKeys(const ProfileTarget& t, CGLKVTTerminal* e) {
    using T = CGLKVTTerminal;
    CGLElement* element = e;
    ProfileSyncFloat(t, "Length", e, &T::GetTableLength, &T::SetTableLength);
    ProfileSyncFloat(t, "Height", element, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", e, &T::GetTableWidth, &T::SetTableWidth);
    ProfileSyncFloat(t, "FrameLength", element, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "FrameHeight", e, &T::GetFrameHeight, &T::SetFrameHeight);
    ProfileSyncFloat(t, "FrameWidth", element, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncFloat(t, "FrameThickness", e, &T::GetFrameThickness, &T::SetFrameThickness);
    ProfileSyncFloat(t, "StopperHeight", e, &T::GetStopperHeight, &T::SetStopperHeight);
    ProfileSyncFloat(t, "StopperThickness", e, &T::GetStopperThickness, &T::SetStopperThickness);
    ProfileSyncColor1(t, element);
    ProfileSyncColor2(t, element);
    ProfileSyncColor3(t, element);
    ProfileSyncColorComponent(t, "Color_4_Red", e, &T::GetFullColorRed, &T::SetFullColorRed);
    ProfileSyncColorComponent(t, "Color_4_Green", e, &T::GetFullColorGreen, &T::SetFullColorGreen);
    ProfileSyncColorComponent(t, "Color_4_Blue", e, &T::GetFullColorBlue, &T::SetFullColorBlue);
    ProfileSyncOneBased(t, "Form_1", element, &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncBool(t, "AutoDrop", e, &T::GetAutoDrop, &T::SetAutoDrop, e->GetAutoDrop() ? TRUE : FALSE);
    ProfileSyncBool(t, "StopperUp", e, &T::IsStopperUp, &T::SetStopperUp, e->IsStopperUp() ? TRUE : FALSE);
}

} // namespace

void CGLKVTTerminal::WriteDefaults(const char* section, const char* path) { SyncTerminalKeys({section, path, true}, this); }

void CGLKVTTerminal::ReadDefaults(const char* section, const char* path) {
    SyncTerminalKeys({section, path, false}, this);
    // The frame may have another size now.
    SetupFrameArrange();
}

// ---- Pop-up ----------------------------------------------------------------------------------------------

void CGLKVTTerminal::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTerminalPopup);
}
