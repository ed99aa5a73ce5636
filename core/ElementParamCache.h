#pragma once
// The parameter cache: one flat parameter list per element class, built on the first request from
// the element's BuildParameterList and kept for the program's lifetime. Devices answer "GetValue"
// and "SetValue" through it.
#include <memory>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CGLElement;
class CGLElementParamProperty;
class CMessageValue;

class CElementParamCache {
public:
    static CElementParamCache& Instance();

    CElementParamCache() = default;
    ~CElementParamCache();
    CElementParamCache(const CElementParamCache&) = delete;
    CElementParamCache& operator=(const CElementParamCache&) = delete;

    // The class's list (keyed by the runtime class name), built on first use.
    CPtrList* GetParameterList(CGLElement* element);
    // Offered to the properties of the class's list in order; 1 at the first that takes it.
    int GetValueByName(CGLElement* element, const CString& name, CMessageValue& value);
    int SetValueByName(CGLElement* element, const CString& name, CMessageValue& value);
    // The property answering to the name: a plain property or group by its name, an array by one
    // of its item names for the element's current count. Group members are not searched.
    CGLElementParamProperty* FindElementParameter(CGLElement* element, const CString& name);

    // Deletes every list (tests start clean).
    void Clear();
    // Changes whenever the lists are deleted: a property found earlier is valid while it stands.
    unsigned GetGeneration() const { return m_nGeneration; }

private:
    CMapStringT<CPtrList*> m_lists{10};
    unsigned m_nGeneration = 0;
};
