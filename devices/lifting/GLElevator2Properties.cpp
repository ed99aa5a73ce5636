// Elevator 2's sheet, parameter lists, stored defaults, menu and drawing.
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/lifting/ElevatorSettings.h"
#include "devices/lifting/GLElevator2.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

using namespace elevator;

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLElevator2::EditProperties() {
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("Elevator parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage(kTypeText, "OK");
    b.ShowSwitch();
    b.SetSpeed2(11520, "IDS_VERTICALAL_SPEED", &m_fVerticalSpeed, kSheetSpeedUnit);
    AddPlatformSheetRows(b, &m_fHeight, &m_fPlatformLength, &m_fPlatformHeight, &m_fPlatformWidth, m_fPlatformColor,
                         &m_bVisible, &m_bDisplayFlag2);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLElevator2::ApplyProperties() {
    WakeUp();
    if (m_pPropertySheet) ReadSheetColors(*m_pPropertySheet, m_fPlatformColor, m_fSecondColor);
    m_bModified = 1;
    return 1;
}

void CGLElevator2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLElevator2::BuildParameterList(CPtrList* list) {
    using C = CGLElevator2;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveFormParameter(list);
    AddColorParameters(list, this);
    AddSpeedParameter(list, "VerticalSpeed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddPlatformParameters(list, this, "CraneHeight");
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
}

void CGLElevator2::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLElevator2;
    AddGroupedPlatformParameters(list, this, "CraneHeight", {"Length", "Height", "Width"});
    if (FindParameter(list, "Color1"))
        InsertSpeedParameter(list, "Speed", &C::GetVerticalSpeed, &C::SetVerticalSpeed, "Color1");
    else
        AddSpeedParameter(list, "Speed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
}

// ---- Stored defaults -----------------------------------------------------------------------------

float CGLElevator2::TextToFloat(const CString& text) { return float(std::atof(text.c_str())); }

CString CGLElevator2::FloatToText(float value) { return FormatProfileFloat(value); }

void CGLElevator2::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncPerMinute(t, "CraneSpeed", this, &CGLElevator2::GetVerticalSpeed, &CGLElevator2::SetVerticalSpeed);
    SyncCommonDefaultKeys(t, this);
}

void CGLElevator2::WriteDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, true}); }

void CGLElevator2::ReadDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, false}); }

void CGLElevator2::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLElevator2::Draw(DrawingView* view, int showAll, int solid) {
    const Frame frame{m_fPlatformColor, m_Travel.level, m_fPlatformLength, m_fPlatformHeight, m_fPlatformWidth,
                      m_fColumnDiameter};
    elevator::Draw(this, view, showAll, solid, frame, {&m_pIOSection}, m_bRefreshSections);
}
