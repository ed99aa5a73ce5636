// The pallet source's per-type defaults in the settings file ("Vemo.ini", section "PalletSource"):
// written by the make-default command, read whenever a source is initialised. A key that is
// missing when reading is written from the current value.
#include <cstdlib>

#include "devices/loads/GLPalletSource.h"
#include "devices/loads/LoadIniDefaults.h"

float CGLPalletSource::StringToFloat(CString text) { return float(std::atof(text.c_str())); }

CString CGLPalletSource::FloatToString(float value) { return FormatIniFloat(value); }

void CGLPalletSource::SyncDefaultParameters(int write) {
    const int state = PrepareIniDefaultsFile();
    if (state == 0) return;  // neither there nor creatable: nothing is read or written
    // A file made just now is filled with the current values whatever was asked.
    if (write || state == 2) WriteIniDefaults(kIniSection, kDeviceDefaultsFile);
    else ReadIniDefaults(kIniSection, kDeviceDefaultsFile);
}

void CGLPalletSource::SyncIniKeys(const char* section, int write) {
    float interval = GetInterval();
    SyncIniFloat(section, write, "PartInterval", interval);
    int limit = GetLimit(), random = GetRandomGeneration();
    SyncIniBool(section, write, "Limit", limit);
    SyncIniBool(section, write, "RandomGenerationTime", random);
    // The pallet's size alone: the source keeps its drawn size.
    SyncIniFloat(section, write, "BoxLength", m_fPalletLength);
    SyncIniFloat(section, write, "BoxHeight", m_fPalletHeight);
    SyncIniFloat(section, write, "BoxWidth", m_fPalletWidth);
    float boxLength = GetLoadBoxLength(), boxHeight = GetLoadBoxHeight(), boxWidth = GetLoadBoxWidth();
    SyncIniFloat(section, write, "LoadBoxLength", boxLength);
    SyncIniFloat(section, write, "LoadBoxHeight", boxHeight);
    SyncIniFloat(section, write, "LoadBoxWidth", boxWidth);
    // Colour 1 goes through the element's setters, so the pallet colour follows.
    SyncIniColor1(section, write, this);
    SyncIniColor2(section, write, this);
    SyncIniOneBased(section, write, "Form_1", m_nForm);
    if (write) return;
    SetInterval(interval);
    SetLimit(limit);
    SetRandomGeneration(random);
    SetLoadBoxLength(boxLength);
    SetLoadBoxHeight(boxHeight);
    SetLoadBoxWidth(boxWidth);
}

void CGLPalletSource::WriteIniDefaults(CString section, CString /*iniPath*/) { SyncIniKeys(section, 1); }

void CGLPalletSource::ReadIniDefaults(CString section, CString /*iniPath*/) { SyncIniKeys(section, 0); }
