/*
 * Objects enter themselves in a shared list when constructed and leave it when destroyed, and Run
 * searches that list by command id and element class.
 */
#include "view/ViewElementOperation.h"

#include <algorithm>
#include <vector>

#include "core/ElementUtil.h"
#include "core/GLElement.h"

namespace {
// Created on first use, so that objects at namespace scope in other source files can register
// whatever the order of their initialisation.
std::vector<const ViewElementOperation*>& Registry() {
    static std::vector<const ViewElementOperation*> registry;
    return registry;
}
} // namespace

ViewElementOperation::ViewElementOperation(UINT id, const char* className, Operation operation)
    : m_id(id), m_className(className), m_operation(operation) {
    Registry().push_back(this);
}

ViewElementOperation::~ViewElementOperation() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

BOOL ViewElementOperation::Run(UINT id, CGLElement* element) {
    if (!element) return FALSE;
    // The first match in order of registration runs and ends the search.
    for (const ViewElementOperation* op : Registry())
        if (op->m_id == id && IsKindOfClassNamed(element, op->m_className)) {
            op->m_operation(element);
            return TRUE;
        }
    return FALSE;
}
