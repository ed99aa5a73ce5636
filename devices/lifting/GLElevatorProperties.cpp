// The elevator's sheet, parameter lists, stored defaults, menu and drawing.
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/lifting/ElevatorSettings.h"
#include "devices/lifting/GLElevator.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

using namespace elevator;

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLElevator::EditProperties() {
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("Elevator parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage(kTypeText, "OK");
    b.ShowSwitch();
    b.SetSpeed1(186, "IDS_UPWARD_SPEED", &m_fUpwardSpeed, kSheetSpeedUnit);
    b.SetSpeed2(187, "IDS_DOWNWARD_SPEED", &m_fDownwardSpeed, kSheetSpeedUnit);
    b.SetOptionCheck(188, "IDS_RETURN_INPUT", &m_bReturnInput);
    AddPlatformSheetRows(b, &m_fHeight, &m_fPlatformLength, &m_fPlatformHeight, &m_fPlatformWidth, m_fPlatformColor,
                         &m_bVisible, &m_bDisplayFlag2);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLElevator::ApplyProperties() {
    WakeUp();
    if (m_pPropertySheet) ReadSheetColors(*m_pPropertySheet, m_fPlatformColor, m_fSecondColor);
    m_bRefreshSections = 1;
    m_bModified = 1;
    return 1;
}

void CGLElevator::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLElevator::BuildParameterList(CPtrList* list) {
    using C = CGLElevator;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveFormParameter(list);
    AddColorParameters(list, this);
    AddSpeedParameter(list, "UpwardSpeed", &C::GetUpwardSpeed, &C::SetUpwardSpeed);
    AddSpeedParameter(list, "DownwardSpeed", &C::GetDownwardSpeed, &C::SetDownwardSpeed);
    AddPlatformParameters(list, this, "Height");
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "ReturnInput", &C::GetReturnInput, &C::SetReturnInput);
}

void CGLElevator::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLElevator;
    AddGroupedPlatformParameters(list, this, "Height", {"PlatformLength", "PlatformHeight", "PlatformWidth"});
    CPtrList* speed = InsertOrAddGroup(list, "Speed", "Color1")->GetMembers();
    AddSpeedParameter(speed, "UpwardSpeed", &C::GetUpwardSpeed, &C::SetUpwardSpeed);
    AddSpeedParameter(speed, "DownwardSpeed", &C::GetDownwardSpeed, &C::SetDownwardSpeed);
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "ReturnInput", &C::GetReturnInput, &C::SetReturnInput);
}

// ---- Stored defaults -----------------------------------------------------------------------------

float CGLElevator::TextToFloat(const CString& text) { return float(std::atof(text.c_str())); }

CString CGLElevator::FloatToText(float value) { return FormatProfileFloat(value); }

void CGLElevator::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLElevator;
    ProfileSyncPerMinute(t, "CraneUpSpeed", this, &C::GetUpwardSpeed, &C::SetUpwardSpeed);
    ProfileSyncPerMinute(t, "CraneDownSpeed", this, &C::GetDownwardSpeed, &C::SetDownwardSpeed);
    ProfileSyncBool(t, "ReturnInpout", this, &C::GetReturnInput, &C::SetReturnInput, FALSE);
    SyncCommonDefaultKeys(t, this);
}

void CGLElevator::WriteDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, true}); }

void CGLElevator::ReadDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, false}); }

void CGLElevator::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLElevator::Draw(DrawingView* view, int showAll, int solid) {
    const Frame frame{m_fPlatformColor, m_Travel.level, m_fPlatformLength, m_fPlatformHeight, m_fPlatformWidth,
                      m_fColumnDiameter};
    elevator::Draw(this, view, showAll, solid, frame, {&m_pInputSection, &m_pOutputSection}, m_bRefreshSections);
}
