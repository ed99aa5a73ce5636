#pragma once
// Parameter lists: a CPtrList of parameter properties in display order that owns its properties.
// Element classes fill their lists with the adders below; names are compared exactly.
#include "core/GLElementParamProperty.h"
#include "core/GLElementParamPropertyArray.h"
#include "fw/Array.h"

// Deletes every property of the list and empties it.
void DeleteParameterList(CPtrList* list);

// Replaces an entry of the same name in place (deleting it), else appends; the list takes the
// property over.
void SetParameter(CPtrList* list, CGLElementParamProperty* property);
// Deletes and removes the first entry of that name; nothing when there is none.
void RemoveParameter(CPtrList* list, const CString& name);
// Places the property directly after the first entry named anchor; a "Dimention" property with an
// empty anchor goes to the front. When the anchor names no entry the property is deleted and
// FALSE is answered.
BOOL InsertParameterAfter(CPtrList* list, CGLElementParamProperty* property, const CString& anchor);
// The first entry of that name, or null.
CGLElementParamProperty* FindParameter(const CPtrList* list, const CString& name);

// ---- Adders ---------------------------------------------------------------------------------------
CGLElementParamPropertyGroup* AddGroupParameter(CPtrList* list, const CString& name);
void AddStringParameter(CPtrList* list, const CString& name, ParamGetter<CString> getter, ParamSetter<CString> setter);
// The setter takes the text by constant reference.
void AddStringParameter2(CPtrList* list, const CString& name, ParamGetter<CString> getter, ParamSetter<CString> setter);
void AddIntParameter(CPtrList* list, const CString& name, ParamGetter<int> getter, ParamSetter<int> setter);
void AddLayerParameter(CPtrList* list, const CString& name, ParamGetter<int> getter, ParamSetter<int> setter);
void AddFloorParameter(CPtrList* list, const CString& name, ParamGetter<int> getter, ParamSetter<int> setter);
void AddBoolParameter(CPtrList* list, const CString& name, ParamGetter<int> getter, ParamSetter<int> setter);
void AddFloatParameter(CPtrList* list, const CString& name, ParamGetter<float> getter, ParamSetter<float> setter);
void AddLengthParameter(CPtrList* list, const CString& name, ParamGetter<float> getter, ParamSetter<float> setter);
void AddSpeedParameter(CPtrList* list, const CString& name, ParamGetter<float> getter, ParamSetter<float> setter);
void AddTimeParameter(CPtrList* list, const CString& name, ParamGetter<float> getter, ParamSetter<float> setter);
void AddScaleParameter(CPtrList* list, const CString& name, ParamGetter<float> getter, ParamSetter<float> setter);
void AddDoubleParameter(CPtrList* list, const CString& name, ParamGetter<double> getter, ParamSetter<double> setter);
void AddStringArrayParameter(CPtrList* list, const CString& baseName, ParamGetter<int> count,
                             ParamItemGetter<CString> getter, ParamItemSetter<CString> setter);
void AddIntArrayParameter(CPtrList* list, const CString& baseName, ParamGetter<int> count,
                          ParamItemGetter<int> getter, ParamItemSetter<int> setter);
void AddBoolArrayParameter(CPtrList* list, const CString& baseName, ParamGetter<int> count,
                           ParamItemGetter<int> getter, ParamItemSetter<int> setter);
void AddFloatArrayParameter(CPtrList* list, const CString& baseName, ParamGetter<int> count,
                            ParamItemGetter<float> getter, ParamItemSetter<float> setter);
CGLElementParamPropertyGroupArray* AddGroupArrayParameter(CPtrList* list, const CString& baseName, ParamGetter<int> count);

// Inserting adders (see InsertParameterAfter); the group form answers the group or null.
CGLElementParamPropertyGroup* InsertGroupParameter(CPtrList* list, const CString& name, const CString& anchor);
void InsertIntParameter(CPtrList* list, const CString& name, ParamGetter<int> getter, ParamSetter<int> setter,
                        const CString& anchor);
void InsertSpeedParameter(CPtrList* list, const CString& name, ParamGetter<float> getter, ParamSetter<float> setter,
                          const CString& anchor);

// The member list of a group or group array, else null.
CPtrList* GetGroupMembers(CGLElementParamProperty* property);
// "STRING", "BOOL", "INTEGER", "FLOAT", "DOUBLE", or empty for groups and group arrays.
CString GetParameterTypeName(const CGLElementParamProperty* property);

// The 23 parameter names every element shares ("PositionX" ... "Layer", in the order of the
// common flat list); the text export calls these global.
const CStringArray& GetGlobalParameterNames();
BOOL IsGlobalParameterName(const CString& name);
