#include "propsheet/JobRequestSettingsOwner.h"

#include "fw/Object.h"

JobRequestSettingsOwner* AsJobRequestSettingsOwner(CObject* element) {
    // The area's class is found by name: it is built above the property sheets.
    const CRuntimeClass* area = CRuntimeClass::FromName("CGLKarioki");
    if (!element || !area || !element->IsKindOf(area)) return nullptr;
    return dynamic_cast<JobRequestSettingsOwner*>(element);
}
