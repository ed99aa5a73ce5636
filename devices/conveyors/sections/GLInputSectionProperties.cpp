// The input section's property sheet, its context menu, its per-type defaults in the settings file
// (section "InputSection") and its parameter entries.
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "propsheet/GeneralDialog.h"

int CGLInputSection::EditProperties() {
    WakeUp();
    // The last argument is null where the output section passes the address of its next
    // destination, so the sheet gets no field to edit for it here.
    OpenSectionSheet("InputSection parameters", "Straight InputSection", &m_nInputRotateFrom, true, nullptr);
    return 1;
}

int CGLInputSection::ApplyProperties() {
    WakeUp();
    // The sheet shows no destination rows: the default, empty and next destinations keep their
    // values (they are set through the parameter entries or a model file).
    ApplySectionSheet(m_nInputRotateFrom, m_bRotateAtInput);
    // Must follow the sheet values: the phase depends on the action, which the sheet may just have
    // changed.
    SyncPhaseToAction();
    m_bModified = 1;
    return 1;
}

void CGLInputSection::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kInputSectionPopup);
}

// std::atof reports no error: "2.5 m" gives 2.5, and text that does not start with a number gives
// 0. A caller cannot tell a typed zero from unreadable text.
float CGLInputSection::ParseFloat(CString text) { return float(std::atof(text.c_str())); }

CString CGLInputSection::FormatFloat(float value) { return FormatProfileFloat(value); }

// Hands over both directions as callbacks and lets the shared helper supply the settings path.
// With write 0 the stored values are loaded into the section.
void CGLInputSection::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

// Writing and reading run through the same key routine and differ only in the third member of the
// braces, so a key added there serves both directions.
void CGLInputSection::WriteDefaultParameters(const char* section, const char* file) {
    SyncSectionDefaultKeys({section, file, true}, true);
}

void CGLInputSection::ReadDefaultParameters(const char* section, const char* file) {
    SyncSectionDefaultKeys({section, file, false}, true);
}

void CGLInputSection::BuildParameterList(CPtrList* list) {
    using C = CGLInputSection;
    CGLElement::BuildParameterList(list);
    // Has to come after the base call, which fills the list with the element's own entries; run
    // earlier, it would find none of them to remove.
    RemoveColor3Parameters(list);
    AddStringParameter2(list, "ParentDeviceName", &C::GetParentDeviceName, &C::SetParentDeviceName);
    // The entry names are not those of the members behind them: "DoubleMode" is bound to the
    // element's track member, and "Arrow" further down to its second display flag.
    AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &CGLElement::SetTrackMember);
    AddTimeParameter(list, "ProcessTimeLength", &C::GetProcessTime, &C::SetProcessTime);
    AddStringParameter(list, "DefDestination", &C::GetDefDestination, &C::SetDefDestination);
    AddStringParameter(list, "EmptyDestination", &C::GetEmptyDestination, &C::SetEmptyDestination);
    AddStringParameter(list, "NextDestination", &C::GetNextDestination, &C::SetNextDestination);
    AddIntParameter(list, "InputRotateFrom", &C::GetInputRotateFrom, &C::SetInputRotateFrom);
    AddIntParameter(list, "EnhancementForm", &C::GetEnhancementForm, &C::SetEnhancementForm);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddIntParameter(list, "InputAction", &C::GetAction, &C::SetAction);
    AddSpeedParameter(list, "Speed", &C::GetSectionSpeed, &C::SetSectionSpeed);
}

void CGLInputSection::BuildGroupedParameterList(CPtrList* list) { BuildSectionGroupedList(list, true); }
