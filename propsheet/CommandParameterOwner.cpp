#include "propsheet/CommandParameterOwner.h"

#include "fw/Object.h"

CommandParameterOwner* AsCommandParameterOwner(CObject* element) {
    // The job manager's class is found by name: it is built above the property sheets.
    const CRuntimeClass* jobManager = CRuntimeClass::FromName("CGLJobManager");
    if (!element || !jobManager || !element->IsKindOf(jobManager)) return nullptr;
    return dynamic_cast<CommandParameterOwner*>(element);
}
