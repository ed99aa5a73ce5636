// Elevator 2's sheet, parameter lists, stored defaults and menu.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/lifting/GLElevator2.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// Offers Elevator 2's single vertical speed, its platform settings and its menu to the user. The
// sheet row is bound to the speed field itself, while both parameter lists and the stored defaults
// go through the getter and setter.
constexpr int kSpeedUnit = 2;
}  // namespace

void CGLElevator2::AddSpeedRows(CParameterSheetBuilder& b) {
    b.SetSpeed2(11520, "IDS_VERTICALAL_SPEED", &m_fVerticalSpeed, kSpeedUnit);
}

void CGLElevator2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

void CGLElevator2::BuildParameterList(CPtrList* list) {
    using C = CGLElevator2;
    // The element's own entries have to be in the list first, because the next two calls take some
    // of them out again.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveFormParameter(list);
    AddColorParameters(list);
    AddSpeedParameter(list, "VerticalSpeed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddPlatformParameters(list, "CraneHeight");
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
}

void CGLElevator2::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLElevator2;
    static const char* const kPlatformNames[3] = {"Length", "Height", "Width"};
    AddGroupedPlatformParameters(list, "CraneHeight", kPlatformNames);
    // Color1 anchors the position of the speed entry; a list without it still gets the speed,
    // through the plain add.
    if (FindParameter(list, "Color1"))
        InsertSpeedParameter(list, "Speed", &C::GetVerticalSpeed, &C::SetVerticalSpeed, "Color1");
    else
        AddSpeedParameter(list, "Speed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
}

// The speed is called CraneSpeed here, VerticalSpeed in the plain list and Speed in the grouped
// one.
void CGLElevator2::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncPerMinute(t, "CraneSpeed", this, &CGLElevator2::GetVerticalSpeed, &CGLElevator2::SetVerticalSpeed);
    SyncPlatformKeys(t);
}
