#include "core/ParameterList.h"

namespace {

CGLElementParamProperty* At(void* p) { return static_cast<CGLElementParamProperty*>(p); }

POSITION FindPosition(const CPtrList* list, const CString& name) {
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (At(list->GetNext(pos))->GetName() == name) return here;
    }
    return nullptr;
}

} // namespace

void DeleteParameterList(CPtrList* list) {
    if (!list) return;
    for (void* p : *list) delete At(p);
    list->RemoveAll();
}

void SetParameter(CPtrList* list, CGLElementParamProperty* property) {
    if (POSITION pos = FindPosition(list, property->GetName())) {
        delete At(list->GetAt(pos));
        list->SetAt(pos, property);
    } else {
        list->AddTail(property);
    }
}

void RemoveParameter(CPtrList* list, const CString& name) {
    if (POSITION pos = FindPosition(list, name)) {
        delete At(list->GetAt(pos));
        list->RemoveAt(pos);
    }
}

BOOL InsertParameterAfter(CPtrList* list, CGLElementParamProperty* property, const CString& anchor) {
    if (anchor.IsEmpty() && property->GetName() == "Dimention") {
        list->AddHead(property);
        return TRUE;
    }
    POSITION pos = anchor.IsEmpty() ? nullptr : FindPosition(list, anchor);
    if (!pos) {
        delete property;
        return FALSE;
    }
    list->InsertAfter(pos, property);
    return TRUE;
}

CGLElementParamProperty* FindParameter(const CPtrList* list, const CString& name) {
    POSITION pos = FindPosition(list, name);
    return pos ? At(list->GetAt(pos)) : nullptr;
}

// ---- Adders ---------------------------------------------------------------------------------------

CGLElementParamPropertyGroup* AddGroupParameter(CPtrList* list, const CString& name) {
    auto* group = new CGLElementParamPropertyGroup(name);
    SetParameter(list, group);
    return group;
}

void AddStringParameter(CPtrList* list, const CString& name, ParamGetter<CString> getter, ParamSetter<CString> setter) {
    SetParameter(list, new CGLElementParamStringProperty(name, std::move(getter), std::move(setter)));
}

void AddStringParameter2(CPtrList* list, const CString& name, ParamGetter<CString> getter, ParamSetter<CString> setter) {
    AddStringParameter(list, name, std::move(getter), std::move(setter));
}

#define KX_PLAIN_ADDER(fn, Class, T)                                                               \
    void fn(CPtrList* list, const CString& name, ParamGetter<T> getter, ParamSetter<T> setter) { \
        SetParameter(list, new Class(name, std::move(getter), std::move(setter)));               \
    }
KX_PLAIN_ADDER(AddIntParameter, CGLElementParamintProperty, int)
KX_PLAIN_ADDER(AddLayerParameter, CGLElementParamLayerProperty, int)
KX_PLAIN_ADDER(AddFloorParameter, CGLElementParamFloorProperty, int)
KX_PLAIN_ADDER(AddBoolParameter, CGLElementParamBoolProperty, int)
KX_PLAIN_ADDER(AddFloatParameter, CGLElementParamfloatProperty, float)
KX_PLAIN_ADDER(AddLengthParameter, CGLElementParamLengthProperty, float)
KX_PLAIN_ADDER(AddSpeedParameter, CGLElementParamSpeedProperty, float)
KX_PLAIN_ADDER(AddTimeParameter, CGLElementParamTimeProperty, float)
KX_PLAIN_ADDER(AddScaleParameter, CGLElementParamScaleProperty, float)
KX_PLAIN_ADDER(AddDoubleParameter, CGLElementParamDoubleProperty, double)
#undef KX_PLAIN_ADDER

#define KX_ARRAY_ADDER(fn, Class, T)                                                                     \
    void fn(CPtrList* list, const CString& baseName, ParamGetter<int> count, ParamItemGetter<T> getter, \
            ParamItemSetter<T> setter) {                                                               \
        SetParameter(list, new Class(baseName, std::move(count), std::move(getter), std::move(setter))); \
    }
KX_ARRAY_ADDER(AddStringArrayParameter, CGLElementParamStringArrayProperty, CString)
KX_ARRAY_ADDER(AddIntArrayParameter, CGLElementParamintArrayProperty, int)
KX_ARRAY_ADDER(AddBoolArrayParameter, CGLElementParamBoolArrayProperty, int)
KX_ARRAY_ADDER(AddFloatArrayParameter, CGLElementParamfloatArrayProperty, float)
#undef KX_ARRAY_ADDER

CGLElementParamPropertyGroupArray* AddGroupArrayParameter(CPtrList* list, const CString& baseName,
                                                          ParamGetter<int> count) {
    auto* group = new CGLElementParamPropertyGroupArray(baseName, std::move(count));
    SetParameter(list, group);
    return group;
}

CGLElementParamPropertyGroup* InsertGroupParameter(CPtrList* list, const CString& name, const CString& anchor) {
    auto* group = new CGLElementParamPropertyGroup(name);
    return InsertParameterAfter(list, group, anchor) ? group : nullptr;
}

void InsertIntParameter(CPtrList* list, const CString& name, ParamGetter<int> getter, ParamSetter<int> setter,
                        const CString& anchor) {
    InsertParameterAfter(list, new CGLElementParamintProperty(name, std::move(getter), std::move(setter)), anchor);
}

void InsertSpeedParameter(CPtrList* list, const CString& name, ParamGetter<float> getter, ParamSetter<float> setter,
                          const CString& anchor) {
    InsertParameterAfter(list, new CGLElementParamSpeedProperty(name, std::move(getter), std::move(setter)), anchor);
}

CPtrList* GetGroupMembers(CGLElementParamProperty* property) {
    if (auto* group = dynamic_cast<CGLElementParamPropertyGroup*>(property)) return group->GetMembers();
    if (auto* groupArray = dynamic_cast<CGLElementParamPropertyGroupArray*>(property)) return groupArray->GetMembers();
    return nullptr;
}

CString GetParameterTypeName(const CGLElementParamProperty* p) {
    if (dynamic_cast<const CGLElementParamStringProperty*>(p) ||
        dynamic_cast<const CGLElementParamStringArrayProperty*>(p))
        return "STRING";
    if (dynamic_cast<const CGLElementParamBoolProperty*>(p) || dynamic_cast<const CGLElementParamBoolArrayProperty*>(p))
        return "BOOL";
    if (dynamic_cast<const CGLElementParamintProperty*>(p) || dynamic_cast<const CGLElementParamintArrayProperty*>(p))
        return "INTEGER";
    if (dynamic_cast<const CGLElementParamfloatProperty*>(p) ||
        dynamic_cast<const CGLElementParamfloatArrayProperty*>(p))
        return "FLOAT";
    if (dynamic_cast<const CGLElementParamDoubleProperty*>(p)) return "DOUBLE";
    return CString();
}

const CStringArray& GetGlobalParameterNames() {
    static const CStringArray names = [] {
        CStringArray a;
        for (const char* n : {"PositionX", "PositionY", "PositionZ", "RotationX", "RotationY", "RotationZ", "Length",
                              "Height", "Width", "Power", "Lock", "Visible", "Color1R", "Color1G", "Color1B", "Color2R",
                              "Color2G", "Color2B", "Color3R", "Color3G", "Color3B", "Form", "Layer"})
            a.Add(n);
        return a;
    }();
    return names;
}

BOOL IsGlobalParameterName(const CString& name) {
    const CStringArray& names = GetGlobalParameterNames();
    for (int i = 0; i < names.GetSize(); ++i)
        if (names.GetAt(i) == name) return TRUE;
    return FALSE;
}
