// The output section's property sheet, its context menu, its per-type defaults in the settings
// file (section "OutputSection") and its parameter entries.
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "propsheet/GeneralDialog.h"

int CGLOutputSection::EditProperties() {
    WakeUp();
    // Besides the rotation setting, the sheet gets the address of the next destination, which can
    // thus be edited here.
    OpenSectionSheet("OutputSection parameters", "Straight OutputSection", &m_nInputRotateFrom, false,
                     &m_strNextDestination);
    return 1;
}

int CGLOutputSection::ApplyProperties() {
    WakeUp();
    ApplySectionSheet(m_nInputRotateFrom, m_bRotateAtInput);
    // Places the lift or car for the action chosen in the sheet. Done before the values are
    // applied, it would still work from the former action.
    SyncPhaseToAction();
    m_bModified = 1;
    return 1;
}

void CGLOutputSection::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kOutputSectionPopup);
}

// Unreadable text becomes 0 without any error, and whatever follows a leading number is dropped.
float CGLOutputSection::ParseFloat(CString text) { return float(std::atof(text.c_str())); }

CString CGLOutputSection::FormatFloat(float value) { return FormatProfileFloat(value); }

// Also called with 0 by the placing constructor, so a new section starts with the stored defaults.
// The path reaches the two methods below through the callbacks.
void CGLOutputSection::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

void CGLOutputSection::WriteDefaultParameters(const char* section, const char* file) {
    // The closing false marks the output kind, where the input section passes true; the read
    // method must pass the same value, or the two would not handle the same keys.
    SyncSectionDefaultKeys({section, file, true}, false);
}

void CGLOutputSection::ReadDefaultParameters(const char* section, const char* file) {
    SyncSectionDefaultKeys({section, file, false}, false);
}

void CGLOutputSection::BuildParameterList(CPtrList* list) {
    using C = CGLOutputSection;
    CGLElement::BuildParameterList(list);
    // Works on the entries the base class has just added, so it cannot move above that call.
    RemoveColor3Parameters(list);
    AddStringParameter2(list, "ParentDeviceName", &C::GetParentDeviceName, &C::SetParentDeviceName);
    AddTimeParameter(list, "ProcessTimeLength", &C::GetProcessTime, &C::SetProcessTime);
    AddStringParameter(list, "NextDestination", &C::GetNextDestination, &C::SetNextDestination);
    AddIntParameter(list, "InputRotateFrom", &C::GetInputRotateFrom, &C::SetInputRotateFrom);
    // The flag behind this entry belongs to the element and is the one GetArrowFlag returns,
    // whereas GetArrowState answers 0 whatever is set here.
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
}

void CGLOutputSection::BuildGroupedParameterList(CPtrList* list) { BuildSectionGroupedList(list, false); }
