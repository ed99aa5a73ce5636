/*
 * Sets up a job manager from a fixed preset, overlays the defaults stored in the profile, and
 * publishes its values in two parameter lists. Construction runs Init, which ends by reading the
 * profile through LoadSaveDefaults; the same method writes it back when called with 1. The flat
 * list is appended entry by entry and may repeat a name, while the grouped list is built
 * separately and puts the tool sizes in a group of their own. Both lists and the profile reach the
 * same values through getters and setters, though the names they use for one value can differ.
 */
#include "logic/jobs/GLSupplyPalletJM.h"

#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobManagerDefaultKeys.h"

KX_IMPLEMENT_SERIAL(CGLSupplyPalletJM, CGLJobManager, 1)

namespace {

const JobManagerPreset kPreset = {1, "00000100", "06", "1", "14", nullptr, 1, 0.8f, 1.0f, 1.0f};

using M = CGLJobManager;
using E = CGLElement;

// Appended even when the name is in the list already: the record of parameters names the work
// codes twice.
template <class Property, class Get, class Set>
void Append(CPtrList* list, const char* name, Get get, Set set) {
    // No search for an existing name takes place, so the order of the calls is the order of the
    // entries. The accessor types are deduced, which lets entries use members of the element, the
    // job manager or this class.
    list->AddTail(new Property(name, get, set));
}

// The stored defaults: the writer's keys and order differ from the reader's.
void SyncSupplyDefaults(const ProfileTarget& t, CGLSupplyPalletJM* m) {
    // Writing is left entirely to SyncManagerBodyKeys and ends here; the keys below are only read.
    // A key added below is not stored unless that function writes it too.
    if (t.write) {
        SyncManagerBodyKeys(t, m, false);
        return;
    }
    ProfileSyncFloat(t, "Height", m, &E::GetHeight, &E::SetHeight);
    ProfileSyncFloat(t, "Length", m, &E::GetLength, &E::SetLength);
    ProfileSyncFloat(t, "Width", m, &E::GetWidth, &E::SetWidth);
    // The man form is "Form_1" here, "ManForm" in the flat list and "Form" in the grouped one; the
    // cart form is likewise "Form_2", "CartForm" and "Form2". Renaming one leaves the others as
    // they are.
    ProfileSyncOneBased(t, "Form_1", m, &M::GetManForm, &M::SetManForm);
    ProfileSyncOneBased(t, "Form_2", m, &M::GetCartForm, &M::SetCartForm);
    // The last argument hands over the manager's present setting, reduced to TRUE or FALSE.
    ProfileSyncBool(t, "WithCartMan", m, &M::GetWithCartMan, &M::SetWithCartMan, m->GetWithCartMan() ? TRUE : FALSE);
    ProfileSyncFloat(t, "HansouKiguLength", m, &M::GetToolLength, &M::SetToolLength);
    ProfileSyncFloat(t, "HansouKiguWidth", m, &M::GetToolWidth, &M::SetToolWidth);
    ProfileSyncFloat(t, "HansouKiguHeight", m, &M::GetToolHeight, &M::SetToolHeight);
}

} // namespace

// The qualified call states what holds in a constructor anyway: a class derived from this one does
// not get its own Init run from here.
CGLSupplyPalletJM::CGLSupplyPalletJM() : CPresetJobManager(kPreset) { CGLSupplyPalletJM::Init(); }

int CGLSupplyPalletJM::Init() {
    // The preset's values go in first, then the colour, then the profile, so each later step can
    // replace what an earlier one set.
    CPresetJobManager::Init();
    SetColor1(0.4f, 0.4f, 0.1f);
    if (!GetUiHost().IsCtrlHeld()) LoadSaveDefaults(0);
    return 0;
}

void CGLSupplyPalletJM::LoadSaveDefaults(int save) {
    // The callback is given the path and direction and adds this class's own section, so the
    // manager's keys go to "General TM" while the worker section is passed separately.
    SyncWithWorkerDefaults(save, kWorkerDefaultsSection, [this](const CString& path, bool toFile) {
        SyncSupplyDefaults(ProfileTarget(kDefaultsSection, path, toFile), this);
    });
}

void CGLSupplyPalletJM::BuildParameterList(CPtrList* list) {
    using S = CGLSupplyPalletJM;
    // Names CGLJobManager directly, so any list built by CPresetJobManager is passed over.
    CGLJobManager::BuildParameterList(list);
    AddCommonParameters(list);
    Append<CGLElementParamintProperty>(list, "CGLSupplyPalletJMVersion", &S::GetPresetVersion, &S::SetPresetVersion);
    Append<CGLElementParamStringProperty>(list, "EmployeeCode", &M::GetEmployeeCode, &M::SetEmployeeCode);
    Append<CGLElementParamStringProperty>(list, "JobFileName1", &M::GetJobFileName1, &M::SetJobFileName1);
    Append<CGLElementParamStringProperty>(list, "JobFileName2", &M::GetJobFileName2, &M::SetJobFileName2);
    Append<CGLElementParamStringProperty>(list, "JobFileName3", &M::GetJobFileName3, &M::SetJobFileName3);
    // Two passes give seven entries: JobArea, JobType, JobProcess, ManForm, then JobArea, JobType,
    // JobProcess again. ManForm belongs only between the two triples.
    for (int pass = 0; pass < 2; ++pass) {
        // Read through the element's location name but set through the manager's job area.
        Append<CGLElementParamStringProperty>(list, "JobArea", &E::GetLocationName, &M::SetJobArea);
        Append<CGLElementParamStringProperty>(list, "JobType", &M::GetJobType, &M::SetJobType);
        Append<CGLElementParamStringProperty>(list, "JobProcess", &M::GetJobProcess, &M::SetJobProcess);
        if (pass == 0) Append<CGLElementParamintProperty>(list, "ManForm", &M::GetManForm, &M::SetManForm);
    }
    // The batch id shown here is the element's sequence id.
    Append<CGLElementParamStringProperty>(list, "BatchID", &E::GetSequenceId, &E::SetSequenceId);
    Append<CGLElementParamBoolProperty>(list, "WithCartMan", &M::GetWithCartMan, &M::SetWithCartMan);
    Append<CGLElementParamintProperty>(list, "CartForm", &M::GetCartForm, &M::SetCartForm);
    Append<CGLElementParamintProperty>(list, "ContinuousJobCount", &M::GetContinuousJobCount,
                                        &M::SetContinuousJobCount);
    Append<CGLElementParamintProperty>(list, "Floor", &E::GetFloor, &E::SetFloor);
}

void CGLSupplyPalletJM::BuildGroupedParameterList(CPtrList* list) {
    // Starts from the list as passed in and calls no base version, so a parameter added to a base
    // class has to be added here to appear.
    AddIntParameter(list, "Form", &M::GetManForm, &M::SetManForm);
    AddStringParameter2(list, "BarCode", &E::GetBarcode, &E::SetBarcode);
    AddSpeedParameter(list, "Speed", &E::GetSpeed, &E::SetSpeed);
    AddLengthParameter(list, "Height", &E::GetHeight, &E::SetHeight);
    AddLengthParameter(list, "Length", &E::GetLength, &E::SetLength);
    AddLengthParameter(list, "Width", &E::GetWidth, &E::SetWidth);
    AddBoolParameter(list, "Visible", &E::IsVisible2, &E::SetVisible);
    AddIntParameter(list, "Form2", &M::GetCartForm, &M::SetCartForm);
    AddStringParameter2(list, "EmployeeCode", &M::GetEmployeeCode, &M::SetEmployeeCode);
    AddBoolParameter(list, "WithCartMan", &M::GetWithCartMan, &M::SetWithCartMan);
    // The group has its own member list. Its Length, Width and Height repeat the names of the
    // body's rows and are told apart only by being added to tool instead of list.
    CPtrList* tool = AddGroupParameter(list, "HansouKigu")->GetMembers();
    AddLengthParameter(tool, "Length", &M::GetToolLength, &M::SetToolLength);
    AddLengthParameter(tool, "Width", &M::GetToolWidth, &M::SetToolWidth);
    AddLengthParameter(tool, "Height", &M::GetToolHeight, &M::SetToolHeight);
}
