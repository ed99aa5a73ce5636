// The crane's settings as parameter lists: the flat name list through which the system reads and
// sets a setting by its key, the grouped list of the device-parameter file, and the stored
// defaults of newly placed cranes.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/cranes/GLCrane.h"

// Binds text keys to the crane's getters and setters, once for each use: a flat list, a grouped
// list and the stored defaults. The flat list extends the base element's entries, while the
// grouped one starts from the common device entries, removes some and inserts the crane's own next
// to named anchors. Saving and loading defaults share one routine, with the direction carried in
// the ProfileTarget, so both use the same keys. Loaded counts and heights leave derived tables
// behind, so a load is followed by resizing the cell tables and then rebuilding what is stored in
// them. A new setting has to be added to each list that should know it.
void CGLCrane::BuildParameterList(CPtrList* list) {
    using C = CGLCrane;
    CGLElement::BuildParameterList(list);
    // This key reaches the base element's track member. The similar-looking "TrackMode" further
    // down is bound to the crane's arm mode instead, so the two must not be swapped.
    AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &CGLElement::SetTrackMember);
    // The same speeds go by other names elsewhere: the stored defaults call this one
    // "CraneVerticalSpeed". The keys are part of each format and cannot be unified without losing
    // existing settings.
    AddSpeedParameter(list, "VerticalArmSpeed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddSpeedParameter(list, "HorizontalArmSpeed", &C::GetHorizontalSpeed, &C::SetHorizontalSpeed);
    AddFloatParameter(list, "CraneBaseLength", &C::GetCraneBaseLength, &C::SetCraneBaseLength);
    AddFloatParameter(list, "CraneBaseHeight", &C::GetCraneBaseHeight, &C::SetCraneBaseHeight);
    AddFloatParameter(list, "CraneBaseWidth", &C::GetCraneBaseWidth, &C::SetCraneBaseWidth);
    AddFloatParameter(list, "CraneHeight", &C::GetCraneHeight, &C::SetCraneHeight);
    AddFloatParameter(list, "CranePlatformLength", &C::GetCranePlatformLength, &C::SetCranePlatformLength);
    AddFloatParameter(list, "CranePlatformHeight", &C::GetCranePlatformHeight, &C::SetCranePlatformHeight);
    AddFloatParameter(list, "CranePlatformWidth", &C::GetCranePlatformWidth, &C::SetCranePlatformWidth);
    AddFloatParameter(list, "RackCellLength", &C::GetRackCellLength, &C::SetRackCellLength);
    AddFloatParameter(list, "RackCellHeight", &C::GetRackCellHeight, &C::SetRackCellHeight);
    AddFloatParameter(list, "RackCellWidth", &C::GetRackCellWidth, &C::SetRackCellWidth);
    AddFloatParameter(list, "RackSeperation", &C::GetRackSeperation, &C::SetRackSeperation);
    AddFloatParameter(list, "CraneColumnDiameter", &C::GetCraneColumnDiameter, &C::SetCraneColumnDiameter);
    AddFloatParameter(list, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    // Bank count can be set here and in the grouped list, but the stored defaults leave it out.
    AddIntParameter(list, "BankCount", &C::GetBankCount, &C::SetBankCount);
    AddIntParameter(list, "BayCount", &C::GetBayCount, &C::SetBayCount);
    AddIntParameter(list, "LevelCount", &C::GetLevelCount, &C::SetLevelCount);
    AddIntParameter(list, "GroupNo", &C::GetGroupNo, &C::SetGroupNo);
    // Bound to the arm mode, which the motion code handles for the values 0, 1 and 2; other values
    // give travel targets of 0 there.
    AddIntParameter(list, "TrackMode", &C::GetArmMode, &C::SetArmMode);
    AddFloatParameter(list, "VAcceleration", &C::GetVAcceleration, &C::SetVAcceleration);
    AddFloatParameter(list, "VSlowTime", &C::GetVSlowTime, &C::SetVSlowTime);
    AddFloatParameter(list, "VSlowLength", &C::GetVSlowLength, &C::SetVSlowLength);
    AddFloatParameter(list, "HAcceleration", &C::GetHAcceleration, &C::SetHAcceleration);
    AddFloatParameter(list, "HSlowTime", &C::GetHSlowTime, &C::SetHSlowTime);
    AddFloatParameter(list, "HSlowLength", &C::GetHSlowLength, &C::SetHSlowLength);
    AddStringParameter(list, "JobArea", &C::GetJobAreaText, &C::SetJobArea);
    AddIntParameter(list, "CraneNo", &C::GetCraneNo, &C::SetCraneNo);
}

// Order matters throughout: an entry used as an anchor has to be in the list before something is
// inserted by it.
void CGLCrane::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLCrane;
    AddCommonParameters(list);
    // The common groups of these names are taken out first. "Dimention" is then built anew with
    // the crane's own members, so that the list does not hold two groups of one name; "Speed"
    // gives way to "ArmSpeed" below.
    for (const char* name : {"Dimention", "Speed", "BarCode"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "CraneHeight", &C::GetCraneHeight, &C::SetCraneHeight);
    AddLengthParameter(dimension, "RackSeperation", &C::GetRackSeperation, &C::SetRackSeperation);
    AddLengthParameter(dimension, "CraneColumnDiameter", &C::GetCraneColumnDiameter, &C::SetCraneColumnDiameter);
    AddLengthParameter(dimension, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    // Describes one group of three lengths. The arrays run in parallel: keys[i], get[i] and set[i]
    // belong to the same length, so a change of order in one needs the same change in the others.
    struct SizeGroup {
        const char* name;
        const char* keys[3];
        ParamGetter<float> get[3];
        ParamSetter<float> set[3];
    };
    // The key names repeat from group to group, and only the group name tells a platform's
    // "Length" from a rack cell's. The arm differs from the rest in having Width, Height and Depth
    // in place of Length, Height and Width.
    const SizeGroup groups[] = {
        {"Dimention-CraneBase",
         {"Length", "Height", "Width"},
         {&C::GetCraneBaseLength, &C::GetCraneBaseHeight, &C::GetCraneBaseWidth},
         {&C::SetCraneBaseLength, &C::SetCraneBaseHeight, &C::SetCraneBaseWidth}},
        {"Dimention-CranePlatform",
         {"Length", "Height", "Width"},
         {&C::GetCranePlatformLength, &C::GetCranePlatformHeight, &C::GetCranePlatformWidth},
         {&C::SetCranePlatformLength, &C::SetCranePlatformHeight, &C::SetCranePlatformWidth}},
        {"Dimention-CraneArm",
         {"Width", "Height", "Depth"},
         {&C::GetCraneArmWidth, &C::GetCraneArmHeight, &C::GetCraneArmDepth},
         {&C::SetCraneArmWidth, &C::SetCraneArmHeight, &C::SetCraneArmDepth}},
        {"Dimention-RackCell",
         {"Length", "Height", "Width"},
         {&C::GetRackCellLength, &C::GetRackCellHeight, &C::GetRackCellWidth},
         {&C::SetRackCellLength, &C::SetRackCellHeight, &C::SetRackCellWidth}},
    };
    // The first group is anchored on "Dimention" inserted above, and each later one on the group
    // before it, so the chain follows the order of the table.
    const char* anchor = "Dimention";
    for (const SizeGroup& g : groups) {
        CPtrList* members = InsertGroupParameter(list, g.name, anchor)->GetMembers();
        for (int i = 0; i < 3; ++i) AddLengthParameter(members, g.keys[i], g.get[i], g.set[i]);
        // Moves the anchor on. If it stayed at "Dimention", each group would be inserted at the
        // same place and the order of the table would be lost.
        anchor = g.name;
    }
    // Added without an anchor, unlike the groups around it. These counts are the same settings as
    // in the flat list, gathered under one heading.
    CPtrList* location = AddGroupParameter(list, "Location")->GetMembers();
    AddIntParameter(location, "BankCount", &C::GetBankCount, &C::SetBankCount);
    AddIntParameter(location, "BayCount", &C::GetBayCount, &C::SetBayCount);
    AddIntParameter(location, "LevelCount", &C::GetLevelCount, &C::SetLevelCount);
    // Color3 is not created in this method, so it has to be present from the common parameters.
    // Color4, Color5 and ArmSpeed are then chained one to the next.
    CPtrList* rack = InsertGroupParameter(list, "Color4", "Color3")->GetMembers();
    AddFloatParameter(rack, "R", &C::GetColor4Red, &C::SetColor4Red);
    AddFloatParameter(rack, "G", &C::GetColor4Green, &C::SetColor4Green);
    AddFloatParameter(rack, "B", &C::GetColor4Blue, &C::SetColor4Blue);
    CPtrList* fork = InsertGroupParameter(list, "Color5", "Color4")->GetMembers();
    AddFloatParameter(fork, "R", &C::GetColor5Red, &C::SetColor5Red);
    AddFloatParameter(fork, "G", &C::GetColor5Green, &C::SetColor5Green);
    AddFloatParameter(fork, "B", &C::GetColor5Blue, &C::SetColor5Blue);
    CPtrList* speeds = InsertGroupParameter(list, "ArmSpeed", "Color5")->GetMembers();
    // Uses the same accessors as the flat list, so a speed set through either list reaches the
    // same value.
    AddSpeedParameter(speeds, "VerticalArmSpeed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddSpeedParameter(speeds, "HorizontalArmSpeed", &C::GetHorizontalSpeed, &C::SetHorizontalSpeed);
    InsertIntParameter(list, "Form2", &C::GetForm2, &C::SetForm2, "Form");
    // Anchored on Form2, which the line before has just inserted; the two lines cannot change
    // places.
    InsertIntParameter(list, "Form3", &C::GetForm3, &C::SetForm3, "Form2");
    // The getter is the crane's own but the setter belongs to the base element, as in
    // SyncDefaultKeys. The two rack switches have both on the crane.
    AddBoolParameter(list, "PalletVisible", &C::GetPalletVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Rack1Visible", &C::GetRack1Visible, &C::SetRack1Visible);
    AddBoolParameter(list, "Rack2Visible", &C::GetRack2Visible, &C::SetRack2Visible);
}

// Setting the parameters one by one may change level count and heights, so the tables derived from
// them are rebuilt once at the end.
void CGLCrane::OnParametersLoaded() { UpdateLevelHeights(); }

// Serves saving and loading alike; t says which way the values go. The visibility switches are
// kept apart from the shape keys, so that SyncDefaultShapeKeys can be used without them.
void CGLCrane::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLCrane;
    SyncDefaultShapeKeys(t);
    ProfileSyncBool(t, "PalletVisible", this, &C::GetPalletVisible, &CGLElement::SetDisplayFlag2, TRUE);
    ProfileSyncBool(t, "Rack1Visible", this, &C::GetRack1Visible, &C::SetRack1Visible, TRUE);
    ProfileSyncBool(t, "Rack2Visible", this, &C::GetRack2Visible, &C::SetRack2Visible, TRUE);
}

// Covers the speeds, sizes, counts, colours and forms. Calling it alone does not rebuild the
// tables that depend on them; SyncDefaultParameters does so after a load.
void CGLCrane::SyncDefaultShapeKeys(const ProfileTarget& t) {
    using C = CGLCrane;
    // The speeds go through the per-minute helper instead of the plain float one used for the
    // lengths, so they must not be moved into the table below.
    ProfileSyncPerMinute(t, "CraneVerticalSpeed", this, &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    ProfileSyncPerMinute(t, "CraneHorizontalSpeed", this, &C::GetHorizontalSpeed, &C::SetHorizontalSpeed);
    // One row per length, so that a key cannot be saved with one accessor pair and loaded with
    // another. The type has no name because it is used only here.
    const struct {
        const char* key;
        float (C::*get)();
        void (C::*set)(float);
    } lengths[] = {
        {"CraneBaseLength", &C::GetCraneBaseLength, &C::SetCraneBaseLength},
        {"CraneBaseHeight", &C::GetCraneBaseHeight, &C::SetCraneBaseHeight},
        {"CraneBaseWidth", &C::GetCraneBaseWidth, &C::SetCraneBaseWidth},
        {"CranePlatformLength", &C::GetCranePlatformLength, &C::SetCranePlatformLength},
        {"CranePlatformHeight", &C::GetCranePlatformHeight, &C::SetCranePlatformHeight},
        {"CranePlatformWidth", &C::GetCranePlatformWidth, &C::SetCranePlatformWidth},
        {"RackCellLength", &C::GetRackCellLength, &C::SetRackCellLength},
        {"RackCellHeight", &C::GetRackCellHeight, &C::SetRackCellHeight},
        {"RackCellWidth", &C::GetRackCellWidth, &C::SetRackCellWidth},
        {"RackSeperation", &C::GetRackSeperation, &C::SetRackSeperation},
        {"CraneColumnDiameter", &C::GetCraneColumnDiameter, &C::SetCraneColumnDiameter},
        {"Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight},
        {"CraneArmWidth", &C::GetCraneArmWidth, &C::SetCraneArmWidth},
        {"CraneArmHeight", &C::GetCraneArmHeight, &C::SetCraneArmHeight},
        {"CraneArmDepth", &C::GetCraneArmDepth, &C::SetCraneArmDepth},
    };
    for (const auto& l : lengths) ProfileSyncFloat(t, l.key, this, l.get, l.set);
    // Loading these may change the size of the rack, which is why the caller resizes the cell
    // tables afterwards.
    ProfileSyncInt(t, "BayCount", this, &C::GetBayCount, &C::SetBayCount);
    ProfileSyncInt(t, "LevelCount", this, &C::GetLevelCount, &C::SetLevelCount);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    // The first three colours have helpers of their own, while colours 4 and 5 belong to the crane
    // and are synced component by component.
    ProfileSyncColorComponent(t, "Color_4_Red", this, &C::GetColor4Red, &C::SetColor4Red);
    ProfileSyncColorComponent(t, "Color_4_Green", this, &C::GetColor4Green, &C::SetColor4Green);
    ProfileSyncColorComponent(t, "Color_4_Blue", this, &C::GetColor4Blue, &C::SetColor4Blue);
    ProfileSyncColorComponent(t, "Color_5_Red", this, &C::GetColor5Red, &C::SetColor5Red);
    ProfileSyncColorComponent(t, "Color_5_Green", this, &C::GetColor5Green, &C::SetColor5Green);
    ProfileSyncColorComponent(t, "Color_5_Blue", this, &C::GetColor5Blue, &C::SetColor5Blue);
    // Form_1 is the base element's form, and Form_2 and Form_3 are the crane's. They share the
    // one-based helper, so a form moved to ProfileSyncInt would no longer match values already
    // stored.
    ProfileSyncOneBased(t, "Form_1", this, &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncOneBased(t, "Form_2", this, &C::GetForm2, &C::SetForm2);
    ProfileSyncOneBased(t, "Form_3", this, &C::GetForm3, &C::SetForm3);
}

// The last field of the target, true here and false in LoadDefaultParameters, is the only
// difference between saving and loading.
void CGLCrane::SaveDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLCrane::LoadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// Hands SyncDefaultSection one callback for each direction and lets it choose by write. Both use
// the section "Crane", so what one stores the other finds.
void CGLCrane::SyncDefaultParameters(int write) {
    // Set only by the load callback, so it records whether a load really took place, not merely
    // whether one was asked for.
    bool read = false;
    SyncDefaultSection(
        write, [this](const CString& path) { SaveDefaultParameters("Crane", path); },
        [this, &read](const CString& path) {
            LoadDefaultParameters("Crane", path);
            read = true;
        });
    // Saving changes nothing on the crane, so the tables are left alone.
    if (!read) return;
    // Comes first because bay and level counts may just have changed: heights and disabled cells
    // have to be worked out for tables of the new size.
    ResizeCellTables();
    UpdateLevelHeights();
    RefreshDisabledCells();
}

// Rebuilds the level table as if no height had been edited by hand, then the bay table.
void CGLCrane::UpdateLevelHeights() {
    // The flag is put aside and cleared for the rebuild, then restored, so the crane still
    // remembers that its heights were edited. RebuildBayTable runs after that and sees the true
    // value.
    const int edited = m_bLevelHeightsEdited;
    m_bLevelHeightsEdited = 0;
    RebuildLevelTable();
    m_bLevelHeightsEdited = edited;
    RebuildBayTable();
}
