#include "core/GLElementParamPropertyArray.h"

#include <cstdlib>

#include "core/GLElement.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"

// ---- Item kinds ---------------------------------------------------------------------------------

void ParamStringItems::ToMessage(const CString& v, CMessageValue& value) { value.SetString(v); }
CString ParamStringItems::FromMessage(const CMessageValue& value) { return value.GetText(); }

CString ParamIntItems::Text(int v) { return FormatString("%d", v); }
void ParamIntItems::ToMessage(int v, CMessageValue& value) { value.SetInt(v); }
int ParamIntItems::FromMessage(const CMessageValue& value) { return std::atoi(value.GetText()); }

CString ParamBoolItems::Text(int v) { return v ? "TRUE" : "FALSE"; }
void ParamBoolItems::ToMessage(int v, CMessageValue& value) { value.SetBool(v ? TRUE : FALSE); }
int ParamBoolItems::FromMessage(const CMessageValue& value) { return value.GetBool(); }

CString ParamFloatItems::Text(float v) { return FormatString("%f", double(v)); }
void ParamFloatItems::ToMessage(float v, CMessageValue& value) { value.SetFloat(v); }
float ParamFloatItems::FromMessage(const CMessageValue& value) { return float(std::atof(value.GetText())); }

// ---- Array base -----------------------------------------------------------------------------------

int CGLElementParamPropertyArray::GetItemCount(CGLElement* element) const {
    return m_count ? m_count(*element) : 0;
}

CString CGLElementParamPropertyArray::GetItemName(int index) const {
    return m_strBaseName + FormatString("%d", index + 1 < 0 ? 0 : index + 1);
}

CString CGLElementParamPropertyArray::GetValueText(CGLElement* element, int) const {
    CString text;
    const int count = GetItemCount(element);
    for (int i = 0; i < count; ++i) {
        if (i) text += ", ";
        text += GetItemText(element, i);
    }
    return text;
}

int CGLElementParamPropertyArray::ItemIndexOf(const CString& name) const {
    const int n = m_strBaseName.GetLength();
    if (name.GetLength() < n || name.Left(n) != m_strBaseName) return -1;
    const int index = std::atoi(name.Mid(n)) - 1;
    return index < 0 ? 0 : index;
}

int CGLElementParamPropertyArray::CheckedItemIndex(CGLElement* element, const CString& name) const {
    const int index = ItemIndexOf(name);
    if (index < 0 || index >= GetItemCount(element)) return -1;
    return index;
}

bool CGLElementParamPropertyArray::AnswersItemName(CGLElement* element, const CString& name) const {
    const int count = GetItemCount(element);
    for (int i = 0; i < count; ++i)
        if (GetItemName(i) == name) return true;
    return false;
}

// Names from outside (a host's "GetValue" or "SetValue") address items by number: an index the
// element does not hold is answered as an unknown parameter and never reaches its accessors.
int CGLElementParamPropertyArray::GetValueToMessage(CGLElement* element, const CString& name,
                                                     CMessageValue& value) const {
    const int index = CheckedItemIndex(element, name);
    return index < 0 ? 0 : GetItemToMessage(element, index, name, value);
}

int CGLElementParamPropertyArray::SetValueFromMessage(CGLElement* element, const CString& name,
                                                       CMessageValue& value) const {
    const int index = CheckedItemIndex(element, name);
    return index < 0 ? 0 : SetItemFromMessage(element, index, name, value);
}

// ---- Group array ------------------------------------------------------------------------------------

namespace {
CGLElementParamPropertyArray* AsArray(CGLElementParamProperty* p) { return static_cast<CGLElementParamPropertyArray*>(p); }
} // namespace

CGLElementParamPropertyGroupArray::~CGLElementParamPropertyGroupArray() { DeleteParameterList(&m_members); }

CString CGLElementParamPropertyGroupArray::GetItemText(CGLElement* element, int index) const {
    return JoinMemberTexts(m_members, [&](CGLElementParamProperty* p) { return AsArray(p)->GetItemText(element, index); });
}

int CGLElementParamPropertyGroupArray::GetValueToMessage(CGLElement* element, const CString& name,
                                                          CMessageValue& value) const {
    return OfferToMembers(m_members, [&](CGLElementParamProperty* p) { return p->GetValueToMessage(element, name, value); });
}

int CGLElementParamPropertyGroupArray::SetValueFromMessage(CGLElement* element, const CString& name,
                                                            CMessageValue& value) const {
    return OfferToMembers(m_members, [&](CGLElementParamProperty* p) { return p->SetValueFromMessage(element, name, value); });
}

int CGLElementParamPropertyGroupArray::GetItemToMessage(CGLElement* element, int index, const CString& name,
                                                         CMessageValue& value) const {
    return OfferToMembers(m_members, [&](CGLElementParamProperty* p) {
        return AsArray(p)->GetItemToMessage(element, index, name, value);
    });
}

int CGLElementParamPropertyGroupArray::SetItemFromMessage(CGLElement* element, int index, const CString& name,
                                                           CMessageValue& value) const {
    return OfferToMembers(m_members, [&](CGLElementParamProperty* p) {
        return AsArray(p)->SetItemFromMessage(element, index, name, value);
    });
}
