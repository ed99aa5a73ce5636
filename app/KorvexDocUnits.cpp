// The document's display units: names and conversions in both directions. Every conversion first
// rounds its argument to six significant digits.
#include "app/KorvexDoc.h"
#include "app/UnitSystemDlg.h"
#include "core/ElementUtil.h"
#include "core/UnitConversion.h"
#include "fw/ui/UiHost.h"

void CKorvexDoc::SetUnitCodes(int lengthUnit, int timeUnit, int speedUnit) {
    m_nLengthUnit = lengthUnit;
    m_nTimeUnit = timeUnit;
    m_nSpeedUnit = speedUnit;
}

CString CKorvexDoc::GetLengthUnitName() const { return ::GetLengthUnitName(m_nLengthUnit); }
CString CKorvexDoc::GetTimeUnitName() const { return ::GetTimeUnitName(m_nTimeUnit); }
CString CKorvexDoc::GetSpeedUnitName() const { return ::GetSpeedUnitName(GetDisplaySpeedUnitCode()); }

double CKorvexDoc::LengthToDisplayUnit(float metres) const {
    return MetresToLengthUnit(m_nLengthUnit, RoundToSixDigits(metres));
}

double CKorvexDoc::TimeToDisplayUnit(float seconds) const {
    return SecondsToTimeUnit(m_nTimeUnit, RoundToSixDigits(seconds));
}

double CKorvexDoc::SpeedToDisplayUnit(float metresPerSecond) const {
    return ::SpeedToDisplayUnit(GetDisplaySpeedUnitCode(), RoundToSixDigits(metresPerSecond));
}

double CKorvexDoc::LengthFromDisplayUnit(float value) const {
    return LengthUnitToMetres(m_nLengthUnit, RoundToSixDigits(value));
}

double CKorvexDoc::TimeFromDisplayUnit(float value) const {
    return TimeUnitToSeconds(m_nTimeUnit, RoundToSixDigits(value));
}

double CKorvexDoc::SpeedFromDisplayUnit(float value) const {
    return SpeedToMetresPerSecond(GetDisplaySpeedUnitCode(), RoundToSixDigits(value));
}

void CKorvexDoc::OnUnitSystem() {
    CUnitSystemDlg dlg(nullptr, m_nLengthUnit, GetDisplaySpeedUnitCode(), m_nTimeUnit);
    if (GetUiHost().RunModal(dlg) != IDOK) return;
    SetUnitCodes(dlg.m_nLengthUnit, dlg.m_nTimeUnit, dlg.m_nSpeedUnit);
}
