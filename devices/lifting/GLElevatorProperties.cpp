// The elevator's sheet, parameter lists, stored defaults and menu.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/lifting/GLElevator.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// Offers the elevator's speeds, platform size and flags through three routes: rows of the property
// sheet, a flat or grouped parameter list, and stored defaults. The routes work on the same
// members, so a new property has to be added to each one that should show it.
constexpr int kSpeedUnit = 2;
}  // namespace

void CGLElevator::AddSpeedRows(CParameterSheetBuilder& b) {
    b.SetSpeed1(186, "IDS_UPWARD_SPEED", &m_fUpwardSpeed, kSpeedUnit);
    b.SetSpeed2(187, "IDS_DOWNWARD_SPEED", &m_fDownwardSpeed, kSpeedUnit);
    b.SetOptionCheck(188, "IDS_RETURN_INPUT", &m_bReturnInput);
}

int CGLElevator::ApplyProperties() {
    // The platform part is applied first; the element is then marked modified whether or not a
    // value differs.
    CPlatformElevator::ApplyProperties();
    m_bModified = 1;
    return 1;
}

void CGLElevator::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

void CGLElevator::BuildParameterList(CPtrList* list) {
    using C = CGLElevator;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    // Colour 2 and the form come with the element's own list and are taken out before the
    // elevator's entries go in.
    RemoveFormParameter(list);
    AddColorParameters(list);
    AddSpeedParameter(list, "UpwardSpeed", &C::GetUpwardSpeed, &C::SetUpwardSpeed);
    AddSpeedParameter(list, "DownwardSpeed", &C::GetDownwardSpeed, &C::SetDownwardSpeed);
    AddPlatformParameters(list, "Height");
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "ReturnInput", &C::GetReturnInput, &C::SetReturnInput);
}

void CGLElevator::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLElevator;
    static const char* const kPlatformNames[3] = {"PlatformLength", "PlatformHeight", "PlatformWidth"};
    AddGroupedPlatformParameters(list, "Height", kPlatformNames);
    // The speed group is placed by Color1 when the list has that entry, else it is added as a new
    // group. Only the two speeds go into its members; the flags below stay in the outer list.
    CPtrList* speed = (FindParameter(list, "Color1") ? InsertGroupParameter(list, "Speed", "Color1")
                                                      : AddGroupParameter(list, "Speed"))
                          ->GetMembers();
    AddSpeedParameter(speed, "UpwardSpeed", &C::GetUpwardSpeed, &C::SetUpwardSpeed);
    AddSpeedParameter(speed, "DownwardSpeed", &C::GetDownwardSpeed, &C::SetDownwardSpeed);
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "ReturnInput", &C::GetReturnInput, &C::SetReturnInput);
}

void CGLElevator::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLElevator;
    ProfileSyncPerMinute(t, "CraneUpSpeed", this, &C::GetUpwardSpeed, &C::SetUpwardSpeed);
    ProfileSyncPerMinute(t, "CraneDownSpeed", this, &C::GetDownwardSpeed, &C::SetDownwardSpeed);
    // Stored values are found by this exact key text, so changing its spelling would leave values
    // saved under it unread.
    ProfileSyncBool(t, "ReturnInpout", this, &C::GetReturnInput, &C::SetReturnInput, FALSE);
    SyncPlatformKeys(t);
}
