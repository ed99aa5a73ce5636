#pragma once
// Per-type defaults of the load devices in the application's settings file "Vemo.ini" (in the
// current folder): one section per device type. With write 1 the current values are stored; with
// write 0 the stored values are taken, and a key that is not stored yet (or a file that does not
// exist yet) is written with the current value. Floats are written "%-f", flags "TRUE"/"FALSE",
// colour components as whole numbers 0 to 255.
#include "fw/String.h"

class CGLElement;

extern const char* const kDeviceDefaultsFile;

// "%-f" of the value.
CString FormatIniFloat(float value);
void SyncIniFloat(const char* section, int write, const char* key, float& value);
void SyncIniBool(const char* section, int write, const char* key, int& value);
// "Length", "Height", "Width" through the element's getters and setters.
void SyncIniDimensions(const char* section, int write, CGLElement* element);
// "Color_1_Red", "Color_1_Green", "Color_1_Blue" of the element's colour 1.
void SyncIniColor1(const char* section, int write, CGLElement* element);
// "Color_2_Red", "Color_2_Green", "Color_2_Blue" of the element's colour 2.
void SyncIniColor2(const char* section, int write, CGLElement* element);
// A whole number stored one higher than the value (form codes start at 1 in the file).
void SyncIniOneBased(const char* section, int write, const char* key, int& value);
// Makes sure the settings file exists: 1 when it was there, 2 when it was created just now, 0
// when it can be neither opened nor created.
int PrepareIniDefaultsFile();
