/*
 * Describes the test device's values as parameter rows and takes loads up to a limit. The two list
 * builders tie row names to getters and setters, while access by name goes through the shared
 * CElementParamCache.
 */
#include "common/ParamTestDevice.h"

#include "core/CommonParameters.h"
#include "core/ElementParamCache.h"
#include "core/ParameterList.h"

KX_IMPLEMENT_DYNAMIC(CParamTestDevice, CGLElement)

void CParamTestDevice::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    AddFloatArrayParameter(list, "Color", &CParamTestDevice::GetColorCount, &CParamTestDevice::GetColorItem,
                           &CParamTestDevice::SetColorItem);
    AddTimeParameter(list, "WaitTime", &CParamTestDevice::GetWaitTime, &CParamTestDevice::SetWaitTime);
    AddFloorParameter(list, "Floor", &CGLElement::GetFloor, &CGLElement::SetFloor);
    AddDoubleParameter(list, "Ratio", &CParamTestDevice::GetRatio, &CParamTestDevice::SetRatio);
    AddStringParameter2(list, "Label", &CParamTestDevice::GetLabel, &CParamTestDevice::SetLabel);
}

void CParamTestDevice::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // No color array is added in this list, so a "Color3" row could only come from the common
    // parameters.
    RemoveParameter(list, "Color3");
    AddTimeParameter(list, "WaitTime", &CParamTestDevice::GetWaitTime, &CParamTestDevice::SetWaitTime);
    AddDoubleParameter(list, "Ratio", &CParamTestDevice::GetRatio, &CParamTestDevice::SetRatio);
}

int CParamTestDevice::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CParamTestDevice::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// Three name and type pairs, matching the count, which is written without a null check. Neither
// list builder here adds a row called "Missing".
CString CParamTestDevice::GetWriteValueSchema(int* count) {
    *count = 3;
    return "WaitTime,FLOAT,Missing,INTEGER,Label,STRING";
}

BOOL CParamTestDevice::AcceptLoad(CGLElement* load) {
    // A full device refuses before touching the load, so its parent stays unchanged; with a
    // capacity of 100 the 101st load is refused.
    if (m_lstChildren.GetCount() >= m_nCapacity) return 0;
    m_lstChildren.AddTail(load);
    load->SetParent(this);
    return 1;
}
