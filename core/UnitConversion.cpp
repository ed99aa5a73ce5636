/*
 * Converts lengths, speeds and times with one switch per direction; the two factors for a code are
 * reciprocals, and an unmatched code falls to the default and passes the value through. The
 * by-name functions first turn the name into a code by comparing it with the string-table texts,
 * then use the conversion by code. A name that matches nothing yields the code just past the known
 * ones, so its value is taken as already being in model units.
 */
#include "core/UnitConversion.h"

#include "fw/ui/StringTable.h"

namespace {

// String-table ids of the unit names.
const unsigned kLengthNameIds[] = {114, 115, 116, 117, 118};
const unsigned kTimeNameIds[] = {380, 386, 387};
const unsigned kSpeedNameId = 119;

} // namespace

double MetresToLengthUnit(int code, double metres) {
    switch (code) {
    case 0: return metres * 1000.0;
    case 1: return metres * 100.0;
    case 3: return metres * 100.0 * 0.39370078740157477;
    // Code 4 counts 30.5 cm to the unit: this factor is 1/30.5, the reciprocal of the one in
    // LengthUnitToMetres, so a value survives the round trip apart from rounding. Change both
    // together.
    case 4: return metres * 100.0 * 0.03278688524590164;
    default: return metres;
    }
}

double LengthUnitToMetres(int code, double value) {
    switch (code) {
    case 0: return value * 0.001;
    case 1: return value * 0.01;
    case 3: return value * 2.54 * 0.01;
    case 4: return value * 30.5 * 0.01;
    default: return value;
    }
}

double SpeedToDisplayUnit(int code, double metresPerSecond) {
    switch (code) {
    case 0: return metresPerSecond * 60.0;
    case 1: return metresPerSecond * 6000.0;
    case 2: return metresPerSecond * 600000.0;
    default: return metresPerSecond;
    }
}

double SpeedToMetresPerSecond(int code, double value) {
    switch (code) {
    case 0: return value * (1.0 / 60.0);
    case 1: return value * (1.0 / 6000.0);
    case 2: return value * (1.0 / 600000.0);
    default: return value;
    }
}

double SecondsToTimeUnit(int code, double seconds) {
    switch (code) {
    case 1: return seconds * (1.0 / 60.0);
    case 2: return seconds * (1.0 / 60.0) * (1.0 / 60.0);
    default: return seconds;
    }
}

double TimeUnitToSeconds(int code, double value) {
    switch (code) {
    case 1: return value * 60.0;
    case 2: return value * 3600.0;
    default: return value;
    }
}

CString GetLengthUnitName(int code) {
    if (code < 0 || code > 4) return CString();
    return LoadUiString(kLengthNameIds[code]);
}

CString GetTimeUnitName(int code) {
    if (code < 0 || code > 2) return CString(" ");
    return LoadUiString(kTimeNameIds[code]);
}

CString GetSpeedUnitName(int code) {
    if (code < 0 || code > 2) return CString();
    return LoadUiString(kSpeedNameId);
}

int GetLengthUnitCode(const CString& name) {
    // The code is the index into kLengthNameIds, so reordering that table would change the meaning
    // of the codes.
    for (int code = 0; code < 5; ++code)
        if (name == LoadUiString(kLengthNameIds[code])) return code;
    return 5;
}

int GetTimeUnitCode(const CString& name) {
    for (int code = 0; code < 3; ++code)
        if (name == LoadUiString(kTimeNameIds[code])) return code;
    return 3;
}

// Answers only 0 or 3, so by name a speed is either divided by 60 or left as it is: 90 becomes
// 1.5.
int GetSpeedUnitCode(const CString& name) { return name == LoadUiString(kSpeedNameId) ? 0 : 3; }

double LengthToMetresByUnitName(const CString& unitName, double value) {
    return LengthUnitToMetres(GetLengthUnitCode(unitName), value);
}

double SpeedToMetresPerSecondByUnitName(const CString& unitName, double value) {
    return SpeedToMetresPerSecond(GetSpeedUnitCode(unitName), value);
}

double TimeToSecondsByUnitName(const CString& unitName, double value) {
    return TimeUnitToSeconds(GetTimeUnitCode(unitName), value);
}
