// The document's display units: names and conversions in both directions. Every conversion first
// rounds its argument to six significant digits.
#include <cstdio>
#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "core/doc/UnitSystemDlg.h"
#include "core/UnitConversion.h"
#include "fw/ui/UiHost.h"

namespace {
// The argument written with "%g" and read back as a double.
double SixDigits(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", double(value));
    return std::atof(text);
}
} // namespace

CString CKorvexDoc::GetLengthUnitName() const { return ::GetLengthUnitName(m_nLengthUnit); }
CString CKorvexDoc::GetTimeUnitName() const { return ::GetTimeUnitName(m_nTimeUnit); }
CString CKorvexDoc::GetSpeedUnitName() const { return ::GetSpeedUnitName(GetDisplaySpeedUnitCode()); }

double CKorvexDoc::LengthToDisplayUnit(float metres) const {
    return MetresToLengthUnit(m_nLengthUnit, SixDigits(metres));
}

double CKorvexDoc::TimeToDisplayUnit(float seconds) const {
    return SecondsToTimeUnit(m_nTimeUnit, SixDigits(seconds));
}

double CKorvexDoc::SpeedToDisplayUnit(float metresPerSecond) const {
    return ::SpeedToDisplayUnit(GetDisplaySpeedUnitCode(), SixDigits(metresPerSecond));
}

double CKorvexDoc::LengthFromDisplayUnit(float value) const {
    return LengthUnitToMetres(m_nLengthUnit, SixDigits(value));
}

double CKorvexDoc::TimeFromDisplayUnit(float value) const {
    return TimeUnitToSeconds(m_nTimeUnit, SixDigits(value));
}

double CKorvexDoc::SpeedFromDisplayUnit(float value) const {
    return SpeedToMetresPerSecond(GetDisplaySpeedUnitCode(), SixDigits(value));
}

void CKorvexDoc::OnUnitSystem() {
    CUnitSystemDlg dlg(nullptr, m_nLengthUnit, GetDisplaySpeedUnitCode(), m_nTimeUnit);
    if (GetUiHost().RunModal(dlg) != IDOK) return;
    // The list offers metres per minute only: a speed code the model file holds stays unless the
    // user picks another speed.
    const int speed = dlg.m_nSpeedUnit == GetDisplaySpeedUnitCode() ? m_nSpeedUnit : dlg.m_nSpeedUnit;
    SetUnitCodes(dlg.m_nLengthUnit, dlg.m_nTimeUnit, speed);
    m_pHost->OnUnitsChanged();
}
