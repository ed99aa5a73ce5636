// The lift's property sheet, parameter lists, settings-file defaults, pop-up and the document's
// side commands on the current lift.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLLifter.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/lifting/LifterSheetStrings.inc"
};
// The count is computed from the array, so entries can be added to or taken from the included list
// without a change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Unit codes handed to the sheet rows below: the vertical speed uses the speed unit, the four
// dimensions the length unit.
enum : int { kLengthUnit = 1, kSpeedUnit = 2 };

// Commands 33609 to 33616: the put-in side, then the take-out side, of floors 1 to 4 of the
// current lift turned to the next side.
void TurnSide(CKorvexDoc& doc, int floor, bool takeOut) {
    // The commands act on whatever element is current. When the cast gives no lift, the command
    // does nothing.
    auto* lifter = DynamicDownCast<CGLLifter>(doc.GetCurrentElement());
    if (!lifter) return;
    if (takeOut) lifter->RotateOutputDirection(floor);
    else lifter->RotateInputDirection(floor);
}

// The number follows from 33609 + 2 * (floor - 1), plus 1 for the take-out side: floor 3 take-out
// is 33609 + 4 + 1 = 33614. The lambdas capture nothing; floor and side are fixed in each entry.
const DocumentDeviceCommand kSideCommands[] = {
    {33609, "改变1层的放入方向", [](CKorvexDoc& doc) { TurnSide(doc, 1, false); }},
    {33610, "改变1层的取出方向", [](CKorvexDoc& doc) { TurnSide(doc, 1, true); }},
    {33611, "改变2层的放入方向", [](CKorvexDoc& doc) { TurnSide(doc, 2, false); }},
    {33612, "改变2层的取出方向", [](CKorvexDoc& doc) { TurnSide(doc, 2, true); }},
    {33613, "改变3层的放入方向", [](CKorvexDoc& doc) { TurnSide(doc, 3, false); }},
    {33614, "改变3层的取出方向", [](CKorvexDoc& doc) { TurnSide(doc, 3, true); }},
    {33615, "改变4层的放入方向", [](CKorvexDoc& doc) { TurnSide(doc, 4, false); }},
    {33616, "改变4层的取出方向", [](CKorvexDoc& doc) { TurnSide(doc, 4, true); }},
};

// Moves the entry named name to just before the entry named anchor.
void MoveParameterBefore(CPtrList* list, const char* name, const char* anchor) {
    // Both entries are looked up before anything is removed. If the anchor were found missing only
    // after the removal, the entry would already be out of the list with no place to go back to.
    CGLElementParamProperty* entry = FindParameter(list, name);
    if (!entry || !FindParameter(list, anchor)) return;
    list->RemoveAt(list->Find(entry));
    // The anchor's position is searched for again after the removal, so it is valid for the
    // shortened list. The two names must therefore differ.
    list->InsertBefore(list->Find(FindParameter(list, anchor)), entry);
}
}  // namespace

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLLifter::EditProperties() {
    // Builds the sheet row by row and shows it. The number and check rows receive the addresses of
    // the lift's own members, while the colour row receives none and is copied back in
    // ApplyProperties. The result is 1 whether or not a builder was obtained.
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Lifter parameters", kTypeText);
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetSpeed2(11520, "IDS_VERTICALAL_SPEED", &m_fVerticalSpeed, kSpeedUnit);
    b.SetDimension4(11985, "IDS_LIFTER_HEIGHT", &m_fLifterHeight, kLengthUnit, 0);
    b.SetDimension5(11494, "IDS_PLATFORM_LENGTH", &m_fPlatformLength, kLengthUnit, 0);
    b.SetDimension6(11495, "IDS_PLATFORM_HEIGHT", &m_fPlatformHeight, kLengthUnit, 0);
    b.SetDimension7(11496, "IDS_PLATFORM_WIDTH", &m_fPlatformWidth, kLengthUnit, 0);
    // Colour row 3 matches index 3 of the colour page, both for the label replaced next and for
    // the value that ApplyProperties reads. All three must change together.
    b.SetColor3(11588, "IDS_COLOR3");
    // The colour row is the platform's colour.
    b.LoadLabel(m_pPropertySheet->m_colorFormPage.m_strColorLabel[3], 11515, "IDS_CRANE_PLATFORM");
    b.SetFormCheck1(11986, "IDS_COLUMN_VISIBLE", &m_bColumnVisible);
    b.SetFormCheck2(11987, "IDS_IO_MARK_VISIBLE", &m_bIOMarkVisible);
    // Comes after the rows, so the window is created with its contents complete. Being modeless,
    // the sheet stays open after this method has returned.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLLifter::ApplyProperties() {
    if (m_pPropertySheet) {
        // The pointer refers into the sheet's colour page, so it is used at once and not kept.
        // Without a sheet the colour stays as it is, but the flags and side positions below are
        // still updated.
        const float* c = m_pPropertySheet->m_colorFormPage.m_fColor[3];
        SetColor3(c[0], c[1], c[2]);
    }
    m_bFlag2 = 1;
    m_bAppearanceChanged = 1;
    m_bModified = 1;
    RefreshSidePositions();
    return 1;
}

void CGLLifter::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kLifterPopup); }

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLLifter::BuildParameterList(CPtrList* list) {
    using C = CGLLifter;
    // The base class fills in its entries first, and the lift's own follow. Each entry holds a
    // getter and setter pair, so changes made through the list pass through the accessors.
    CGLElement::BuildParameterList(list);
    AddSpeedParameter(list, "VerticalSpeed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddLengthParameter(list, "PlatformLength", &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(list, "PlatformHeight", &C::GetPlatformHeight, &C::SetPlatformHeight);
    AddLengthParameter(list, "PlatformWidth", &C::GetPlatformWidth, &C::SetPlatformWidth);
    AddLengthParameter(list, "LifterHeight", &C::GetLifterHeight, &C::SetLifterHeight);
    // The column diameter is offered only in this list; the sheet, the grouped list and the
    // settings keys below leave it out.
    AddLengthParameter(list, "LifterColumnDiameter", &C::GetColumnDiameter, &C::SetColumnDiameter);
}

void CGLLifter::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLLifter;
    AddCommonParameters(list);
    // Drops common entries the lift does not offer or adds again itself. "Dimention" and "Speed"
    // return below with the lift's own values; removing them first keeps a later search by name
    // from finding the common entry.
    for (const char* name : {"Dimention", "BarCode", "Color1", "Color2", "Speed", "Form"}) RemoveParameter(list, name);
    // The spelling "Dimention" is a lookup key: the removal above and the move below search for
    // exactly this text, so it must be changed everywhere or nowhere.
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "Height", &C::GetLifterHeight, &C::SetLifterHeight);
    // The platform has a member list of its own, so its "Height" does not clash with the lift's
    // "Height" in the other group.
    CPtrList* platform = AddGroupParameter(list, "Dimention-Platform")->GetMembers();
    AddLengthParameter(platform, "Length", &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(platform, "Height", &C::GetPlatformHeight, &C::SetPlatformHeight);
    AddLengthParameter(platform, "Width", &C::GetPlatformWidth, &C::SetPlatformWidth);
    MoveParameterBefore(list, "Dimention-Platform", "Dimention");
    AddSpeedParameter(list, "Speed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    // The entry was added at the end and is now moved up in front of the third colour. If the list
    // has no "Color3", it stays at the end.
    MoveParameterBefore(list, "Speed", "Color3");
    AddBoolParameter(list, "ColumnVisible", &C::GetColumnVisible, &C::SetColumnVisible);
    AddBoolParameter(list, "IOMarkVisible", &C::GetIOMarkVisible, &C::SetIOMarkVisible);
}

// ---- Settings file -------------------------------------------------------------------------------

void CGLLifter::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLLifter;
    // One key list serves reading and writing; the target's third field picks the direction, so a
    // key added here works both ways. Renaming a key means values stored under the old name are no
    // longer found.
    ProfileSyncPerMinute(t, "LifterSpeed", this, &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    ProfileSyncFloat(t, "LifterHeight", this, &C::GetLifterHeight, &C::SetLifterHeight);
    ProfileSyncFloat(t, "LifterPlatformLength", this, &C::GetPlatformLength, &C::SetPlatformLength);
    ProfileSyncFloat(t, "LifterPlatformHeight", this, &C::GetPlatformHeight, &C::SetPlatformHeight);
    ProfileSyncFloat(t, "LifterPlatformWidth", this, &C::GetPlatformWidth, &C::SetPlatformWidth);
    ProfileSyncColor3(t, this);
    ProfileSyncBool(t, "ColumnVisible", this, &C::GetColumnVisible, &C::SetColumnVisible, TRUE);
    ProfileSyncBool(t, "IOMarkVisible", this, &C::GetIOMarkVisible, &C::SetIOMarkVisible, TRUE);
}

void CGLLifter::WriteDefaults(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLLifter::ReadDefaults(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// Both callbacks use the same section name and receive only the path, so defaults are read from
// the section they were written to.
void CGLLifter::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}
