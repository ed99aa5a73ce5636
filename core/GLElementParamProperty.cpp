#include "core/GLElementParamProperty.h"

#include <algorithm>
#include <cstdlib>

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/LayerSet.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/UnitConversion.h"

// ---- Text helpers ---------------------------------------------------------------------------------

CString FormatParamFloat(float value, int unitKind, int unitCode) {
    double shown = RoundToSixDigits(value);
    switch (unitKind) {
    case UNIT_KIND_SPEED: shown = SpeedToDisplayUnit(unitCode, shown); break;
    case UNIT_KIND_LENGTH: shown = MetresToLengthUnit(unitCode, shown); break;
    case UNIT_KIND_TIME: shown = SecondsToTimeUnit(unitCode, shown); break;
    default: break;
    }
    return FormatString("%g", shown);
}

float ParseParamFloat(const CString& text, int unitKind, const CString& unitText) {
    const double value = std::atof(text);
    switch (unitKind) {
    case UNIT_KIND_SPEED: return float(SpeedToMetresPerSecondByUnitName(unitText, value));
    case UNIT_KIND_LENGTH: return float(LengthToMetresByUnitName(unitText, value));
    case UNIT_KIND_TIME: return float(TimeToSecondsByUnitName(unitText, value));
    default: return float(value);
    }
}

BOOL ParseParamBool(const CString& text) {
    if (text == "TRUE" || text == "true") return TRUE;
    if (text == "FALSE" || text == "false") return FALSE;
    return std::atoi(text) != 0;
}

CString FormatLayerMask(int mask) { return CLayerSet(mask).Format().Right(8); }

int ParseLayerMask(const CString& text) {
    unsigned mask = 0;
    const int n = text.GetLength();
    for (int i = 0; i < n && i < 32; ++i)
        if (text[n - 1 - i] == '1') mask |= 1u << i;
    return int(mask);
}

// ---- Group ------------------------------------------------------------------------------------------

CGLElementParamPropertyGroup::~CGLElementParamPropertyGroup() { DeleteParameterList(&m_members); }

CString CGLElementParamPropertyGroup::GetValueText(CGLElement* element, int unitCode) const {
    return JoinMemberTexts(m_members, [&](CGLElementParamProperty* p) { return p->GetValueText(element, unitCode); });
}

int CGLElementParamPropertyGroup::GetValueToMessage(CGLElement* element, const CString& name,
                                                     CMessageValue& value) const {
    return OfferToMembers(m_members, [&](CGLElementParamProperty* p) { return p->GetValueToMessage(element, name, value); });
}

int CGLElementParamPropertyGroup::SetValueFromMessage(CGLElement* element, const CString& name,
                                                       CMessageValue& value) const {
    return OfferToMembers(m_members, [&](CGLElementParamProperty* p) { return p->SetValueFromMessage(element, name, value); });
}

// ---- Value kinds ------------------------------------------------------------------------------------

void CGLElementParamStringProperty::ToMessage(const CString& v, CMessageValue& value) const { value.SetString(v); }
CString CGLElementParamStringProperty::FromMessage(const CMessageValue& value) const { return value.GetText(); }

CString CGLElementParamintProperty::ToText(const int& v, int) const { return FormatString("%d", v); }
int CGLElementParamintProperty::FromText(const CString& text, const CString&) const { return std::atoi(text); }
void CGLElementParamintProperty::ToMessage(const int& v, CMessageValue& value) const { value.SetInt(v); }
int CGLElementParamintProperty::FromMessage(const CMessageValue& value) const { return std::atoi(value.GetText()); }

CString CGLElementParamLayerProperty::ToText(const int& v, int) const { return FormatLayerMask(v); }
int CGLElementParamLayerProperty::FromText(const CString& text, const CString&) const { return ParseLayerMask(text); }

CString CGLElementParamFloorProperty::ToText(const int& v, int) const { return FormatString("%d", v + 1); }
int CGLElementParamFloorProperty::FromText(const CString& text, const CString&) const {
    return std::max(std::atoi(text) - 1, 0);
}

CString CGLElementParamBoolProperty::ToText(const int& v, int) const { return v ? "TRUE" : "FALSE"; }
int CGLElementParamBoolProperty::FromText(const CString& text, const CString&) const { return ParseParamBool(text); }
void CGLElementParamBoolProperty::ToMessage(const int& v, CMessageValue& value) const { value.SetBool(v ? TRUE : FALSE); }
int CGLElementParamBoolProperty::FromMessage(const CMessageValue& value) const { return value.GetBool(); }

CString CGLElementParamfloatProperty::ToText(const float& v, int unitCode) const {
    return FormatParamFloat(v, GetUnitKind(), unitCode);
}
float CGLElementParamfloatProperty::FromText(const CString& text, const CString& unitText) const {
    return ParseParamFloat(text, GetUnitKind(), unitText);
}
void CGLElementParamfloatProperty::ToMessage(const float& v, CMessageValue& value) const { value.SetFloat(v); }
float CGLElementParamfloatProperty::FromMessage(const CMessageValue& value) const {
    return float(std::atof(value.GetText()));
}

CString CGLElementParamDoubleProperty::ToText(const double& v, int) const { return FormatString("%f", v); }
double CGLElementParamDoubleProperty::FromText(const CString& text, const CString&) const { return std::atof(text); }
void CGLElementParamDoubleProperty::ToMessage(const double& v, CMessageValue& value) const { value.SetDouble(v); }
double CGLElementParamDoubleProperty::FromMessage(const CMessageValue& value) const { return std::atof(value.GetText()); }
