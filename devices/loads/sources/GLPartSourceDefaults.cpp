// The part source's per-type defaults in the settings file (section "PartSource"): written by the
// make-default command, read whenever a source is initialised.
#include <cstdio>

#include "core/ProfileDefaults.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/Path.h"

float CGLPartSource::ParseFloat(const char* text) { return float(ParseProfileNumber(text)); }

CString CGLPartSource::FormatFloat(float value) { return FormatProfileFloat(value); }

namespace {

bool OpensForReadAndWrite(const CString& path) {
    if (path.IsEmpty()) return false;
    FILE* file = std::fopen(fw::ResolvePath(path).c_str(), "r+b");
    if (!file) return false;
    std::fclose(file);
    return true;
}

} // namespace

void CGLPartSource::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) {
            ReadIniDefaults(kIniSection, path);
            if (OpensForReadAndWrite(m_str3DSFilePath) && m_pDocument) {
                LoadFigure(m_str3DSFilePath);
                WriteModelCache();
            }
        });
}

void CGLPartSource::SyncDefaultKeys(const ProfileTarget& t) {
    using S = CGLPartSource;
    ProfileSyncFloat(t, "PartInterval", this, &S::GetPartInterval, &S::SetPartInterval);
    ProfileSyncString(t, "3dsFilePath", this, &S::Get3DSFilePath, &S::Set3DSFilePath);
    // A flag that is missing is written with the value in force.
    ProfileSyncBool(t, "Random", this, &S::GetRandomSize, &S::SetRandomSize, m_bRandomSize ? TRUE : FALSE);
    ProfileSyncBool(t, "RandomGenerationTime", this, &S::GetRandomInterval, &S::SetRandomInterval,
                    m_bRandomInterval ? TRUE : FALSE);
    // The box size alone: the source keeps its drawn size.
    ProfileSyncFloat(t, "BoxLength", this, &S::GetBoxLength, &S::SetBoxLength);
    ProfileSyncFloat(t, "BoxHeight", this, &S::GetBoxHeight, &S::SetBoxHeight);
    ProfileSyncFloat(t, "BoxWidth", this, &S::GetBoxWidth, &S::SetBoxWidth);
    ProfileSyncFloat(t, "MaxLength", this, &S::GetMaxLength, &S::SetMaxLength);
    ProfileSyncFloat(t, "MaxHeight", this, &S::GetMaxHeight, &S::SetMaxHeight);
    ProfileSyncFloat(t, "MaxWidth", this, &S::GetMaxWidth, &S::SetMaxWidth);
    ProfileSyncFloat(t, "MinLength", this, &S::GetMinLength, &S::SetMinLength);
    ProfileSyncFloat(t, "MinHeight", this, &S::GetMinHeight, &S::SetMinHeight);
    ProfileSyncFloat(t, "MinWidth", this, &S::GetMinWidth, &S::SetMinWidth);
    if (t.write) {
        // The figure's placement in the user's axes (Z up), written only.
        const struct {
            const char* key;
            float* value;
        } figure[] = {{"3DOriginX", &m_f3DSOriginX}, {"3DOriginY", &m_f3DSOriginZ}, {"3DOriginZ", &m_f3DSOriginY},
                      {"3DRotX", &m_f3DSRotX},       {"3DRotY", &m_f3DSRotZ},       {"3DRotZ", &m_f3DSRotY}};
        for (const auto& row : figure) {
            const float* value = row.value;
            ProfileSyncFloat(t, row.key, this, [value](S*) { return *value; }, [](S*, float) {});
        }
    }
    // Colour 1 goes through the element's setters, so the box colour follows.
    ProfileSyncColor1(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &S::GetBoxForm, &S::SetBoxForm);
    ProfileSyncBool(t, "3DSDraw", this, &S::Get3DSDraw, &S::Set3DSDraw, m_b3DSDraw ? TRUE : FALSE);
}

void CGLPartSource::WriteIniDefaults(CString section, CString iniPath) { SyncDefaultKeys({section, iniPath, true}); }

void CGLPartSource::ReadIniDefaults(CString section, CString iniPath) { SyncDefaultKeys({section, iniPath, false}); }
