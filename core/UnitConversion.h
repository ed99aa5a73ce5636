#pragma once
// Conversions between model units (metres, seconds, metres per second) and display units chosen by
// code or by unit name. Length codes: 0 mm, 1 cm, 2 m, 3 inch, 4 feet; time codes: 0 s, 1 min,
// 2 h; speed code 0 m/min. An unknown code converts unchanged.
#include "fw/String.h"

double MetresToLengthUnit(int code, double metres);
double LengthUnitToMetres(int code, double value);
double SpeedToDisplayUnit(int code, double metresPerSecond);
double SpeedToMetresPerSecond(int code, double value);
double SecondsToTimeUnit(int code, double seconds);
double TimeUnitToSeconds(int code, double value);

// Unit names: the empty text for an unknown length or speed code, a single blank for an unknown
// time code.
CString GetLengthUnitName(int code);
CString GetTimeUnitName(int code);
CString GetSpeedUnitName(int code);
// Codes from names (exact comparison): 5, 3 and 3 when no name matches.
int GetLengthUnitCode(const CString& name);
int GetTimeUnitCode(const CString& name);
int GetSpeedUnitCode(const CString& name);

double LengthToMetresByUnitName(const CString& unitName, double value);
double SpeedToMetresPerSecondByUnitName(const CString& unitName, double value);
double TimeToSecondsByUnitName(const CString& unitName, double value);
