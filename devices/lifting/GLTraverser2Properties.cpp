// The traverser 2's property sheet, its per-type defaults in the settings file (section
// "Traverser2"), its grouped parameter entries and its model-file record (version 6 after the
// traverser's).
#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/lifting/GLTraverser2.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// Carries the car's settings to and from three places: a property sheet that edits members through
// their addresses, a settings file with per-type defaults, and the model archive. Defaults pass
// through one routine for both directions, so a key is written and read alike. The archive record
// has separate store and load branches, which have to keep the same field order. Members changed
// directly by the sheet or the archive bypass the setters, so the time-out timer is brought into
// line separately.
enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
}  // namespace

// ---- Property sheet -----------------------------------------------------------------------------

int CGLTraverser2::EditProperties() {
    CParameterSheetBuilder* builder = BeginSheet();
    // Without a builder there is nothing to fill in, and the call still reports 1.
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    AddTraverserRows(b);
    b.SetColor3(183, "IDS_COLOR_RACK");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter1(11884, "IDS_LOAD_CAPACITY", &m_nLoadCapacity);
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(11885, "IDS_HORIZONTAL_TYPE");
    b.AddForm1Item2(11886, "IDS_VERTICAL_TYPE");
    // The texts stand in the order of the logic codes 0, 1 and 2; reordering them would break
    // their match with the enum.
    b.SetSelect1With3(&m_nDeliveringLogic, 11893, "IDS_DELIVERING_LOGIC", 122, "IDS_KEEP_DESTINATION_FREE", 178,
                      "IDS_ARRIVAL_ORDER", 179, "IDS_AUTO_DELIVERY_GROUP");
    b.SetParameter5(11887, "IDS_LOAD_TIME", &m_fLoadTime, kTimeUnit);
    b.SetParameter6(11888, "IDS_UNLOAD_TIME", &m_fUnloadTime, kTimeUnit);
    // Edits the note text directly, because that is where GetHomeSection finds the name.
    b.SetParameter9(11889, "IDS_HOME_SECTION", &m_strNote);
    b.SetCheckParameter1(11751, "IDS_TIMEOUT", &m_bTimeoutEnabled, &m_fTimeout, kTimeUnit);
    AddAccelerationPage(m_pPropertySheet);
    // The sheet is modeless, so this returns while it is still open, and the member addresses
    // handed over above have to stay valid until it is gone.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLTraverser2::ApplyProperties() {
    CGLTraverser::ApplyProperties();
    // The sheet writes m_fTimeout but not the timer's own limit. After a change from 30 to 45
    // seconds, the timer would go on with 30 without this call.
    m_TimeoutTimer.SetLimit(m_fTimeout);
    return 1;
}

// ---- Defaults -----------------------------------------------------------------------------------

float CGLTraverser2::TextToFloat(CString text) { return float(std::atof(text.c_str())); }

CString CGLTraverser2::FloatToText(float value) { return FormatProfileFloat(value); }

void CGLTraverser2::SyncDefaultParameters(int write) {
    // Both directions are handed over with the section name already bound; the helper supplies the
    // file path. Init passes 0 to read.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

void CGLTraverser2::WriteDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, true}); }

void CGLTraverser2::ReadDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, false}); }

// The third field of the target selects writing or reading, so a default added here works in both
// directions.
void CGLTraverser2::SyncDefaultKeys(const ProfileTarget& t) {
    using T = CGLTraverser;
    ProfileSyncPerMinute(t, "TraverserSpeed", static_cast<T*>(this), &T::GetTraverserSpeed, &T::SetTraverserSpeed);
    // Each row binds a settings key to its getter and setter. The keys are what existing settings
    // files hold, so renaming one would leave its stored value unread.
    const struct {
        const char* key;
        float (T::*get)();
        void (T::*set)(float);
    } floats[] = {
        {"TraverserPlatformLength", &T::GetBaseLength, &T::SetBaseLength},
        {"TraverserPlatformHeight", &T::GetBaseHeight, &T::SetBaseHeight},
        {"TraverserPlatformWidth", &T::GetBaseWidth, &T::SetBaseWidth},
        {"TraverserLength", &T::GetBodyLength, &T::SetBodyLength},
        {"TraverserHeight", &T::GetBodyHeight, &T::SetBodyHeight},
        {"TraverserWidth", &T::GetBodyWidth, &T::SetBodyWidth},
        {"TraverserBarDiameter", &T::GetRailWidth, &T::SetRailWidth},
    };
    for (const auto& f : floats) ProfileSyncFloat(t, f.key, static_cast<T*>(this), f.get, f.set);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncOneBased(t, "Form_1", static_cast<CGLElement*>(this), &CGLElement::GetForm, &CGLElement::SetForm);
}

// ---- Parameter entries --------------------------------------------------------------------------

void CGLTraverser2::BuildGroupedParameterList(CPtrList* list) {
    using T = CGLTraverser;
    AddCommonParameters(list);
    // The common groups go first because "Dimention" and "Speed" are inserted again below with the
    // car's own entries; "BarCode" is not put back. The spelling has to match the names used in
    // the list.
    for (const char* name : {"Dimention", "BarCode", "Speed"}) RemoveParameter(list, name);
    if (CGLElementParamPropertyGroup* body = InsertGroupParameter(list, "Dimention", "")) {
        CPtrList* m = body->GetMembers();
        AddLengthParameter(m, "Length", &T::GetBodyLength, &T::SetBodyLength);
        AddLengthParameter(m, "Height", &T::GetBodyHeight, &T::SetBodyHeight);
        AddLengthParameter(m, "Width", &T::GetBodyWidth, &T::SetBodyWidth);
        AddLengthParameter(m, "BarDiameter", &T::GetRailWidth, &T::SetRailWidth);
    }
    // Refers to "Dimention" for its place, so that group has to be inserted before this one.
    if (CGLElementParamPropertyGroup* platform = InsertGroupParameter(list, "Platform", "Dimention")) {
        CPtrList* m = platform->GetMembers();
        AddLengthParameter(m, "Length", &T::GetBaseLength, &T::SetBaseLength);
        AddLengthParameter(m, "Height", &T::GetBaseHeight, &T::SetBaseHeight);
        AddLengthParameter(m, "Width", &T::GetBaseWidth, &T::SetBaseWidth);
    }
    InsertSpeedParameter(list, "Speed", &T::GetTraverserSpeed, &T::SetTraverserSpeed, "Color2");
}

// ---- Record -------------------------------------------------------------------------------------

void CGLTraverser2::Serialize(CArchive& ar) {
    // The traverser's part precedes the car's in the stream, for storing and loading alike.
    CGLTraverser::Serialize(ar);
    SerializeCarRecord(ar);
}

void CGLTraverser2::SerializeCarRecord(CArchive& ar) {
    // Shared by both branches, which keeps the three fork values in one order for writing and
    // reading.
    float* const fork[] = {&m_fTransferSpeed, &m_fLoadTime, &m_fUnloadTime};
    if (ar.IsStoring()) {
        // The constant is written, not the member, because the fields that follow are always laid
        // out as that version. A new field needs a higher version and its own step in the load
        // branch.
        ar << int32_t(kTraverser2Version) << int32_t(m_nLoadCapacity) << int32_t(m_nDeliveringLogic);
        ar << m_strGroupDestination;
        SerializeStringToStringMap(ar, m_GroupCounters);
        ar << m_fTransferPosition << int32_t(m_nTransferPhase);
        for (float* f : fork) ar << *f;
        ar << m_strTransferSection << int32_t(m_bTimeoutEnabled) << m_fTimeout;
        m_TimeoutTimer.Serialize(ar);
        return;
    }
    int version = 0;
    RecordInt(ar, version);
    // The steps add up. A version 3 record gives capacity, logic, group destination and counters;
    // the fork values and transfer section keep what they had before loading.
    if (version >= 1) {
        RecordInt(ar, m_nLoadCapacity);
        RecordInt(ar, m_nDeliveringLogic);
    }
    if (version >= 2) {
        // Version 2 holds one more integer ahead of the group destination. It has to be read and
        // dropped, or the string would start at the wrong place.
        if (version == 2) {
            int dropped = 0;
            RecordInt(ar, dropped);
        }
        RecordString(ar, m_strGroupDestination);
    }
    if (version >= 3) {
        // Emptied first so that counters already in the map do not mix with those of the record.
        m_GroupCounters.RemoveAll();
        SerializeStringToStringMap(ar, m_GroupCounters);
    }
    if (version >= 4) {
        RecordFloat(ar, m_fTransferPosition);
        // Restored as a plain value: SetTransferPhase would also change the flags and the position
        // and could move a load between fork and cargo.
        RecordInt(ar, m_nTransferPhase);
        for (float* f : fork) RecordFloat(ar, *f);
    }
    if (version >= 5) RecordString(ar, m_strTransferSection);
    if (version >= 6) {
        RecordInt(ar, m_bTimeoutEnabled);
        RecordFloat(ar, m_fTimeout);
        m_TimeoutTimer.Serialize(ar);
    } else {
        // Records before version 6 hold no timer, so its limit is taken from the present
        // m_fTimeout.
        SetTimeout(m_fTimeout);
    }
    m_nTraverser2Version = kTraverser2Version;
}
