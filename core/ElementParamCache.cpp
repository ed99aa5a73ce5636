#include "core/ElementParamCache.h"

#include "core/GLElement.h"
#include "core/ParameterList.h"
#include "core/ReadCatchUp.h"

CElementParamCache& CElementParamCache::Instance() {
    static CElementParamCache cache;
    return cache;
}

CElementParamCache::~CElementParamCache() { Clear(); }

void CElementParamCache::Clear() {
    for (POSITION pos = m_lists.GetStartPosition(); pos;) {
        CString name;
        CPtrList* list = nullptr;
        m_lists.GetNextAssoc(pos, name, list);
        DeleteParameterList(list);
        delete list;
    }
    m_lists.RemoveAll();
    ++m_nGeneration;
}

CPtrList* CElementParamCache::GetParameterList(CGLElement* element) {
    const CString key = element->GetRuntimeClass()->m_lpszClassName;
    CPtrList* list = nullptr;
    if (m_lists.Lookup(key, list)) return list;
    list = new CPtrList(10);
    m_lists.SetAt(key, list);
    element->BuildParameterList(list);
    return list;
}

int CElementParamCache::GetValueByName(CGLElement* element, const CString& name, CMessageValue& value) {
    CatchUpForRead(element);
    for (void* p : *GetParameterList(element))
        if (static_cast<CGLElementParamProperty*>(p)->GetValueToMessage(element, name, value)) return 1;
    return 0;
}

int CElementParamCache::SetValueByName(CGLElement* element, const CString& name, CMessageValue& value) {
    CatchUpForRead(element);
    for (void* p : *GetParameterList(element))
        if (static_cast<CGLElementParamProperty*>(p)->SetValueFromMessage(element, name, value)) return 1;
    return 0;
}

CGLElementParamProperty* CElementParamCache::FindElementParameter(CGLElement* element, const CString& name) {
    for (void* p : *GetParameterList(element)) {
        auto* property = static_cast<CGLElementParamProperty*>(p);
        if (auto* array = dynamic_cast<CGLElementParamPropertyArray*>(property)) {
            if (array->AnswersItemName(element, name)) return property;
        } else if (property->GetName() == name) {
            return property;
        }
    }
    return nullptr;
}
