#pragma once
// The names of a device's parameter rows, in the order of its parameter list.
#include <string>
#include <vector>

#include "core/GLElementParamProperty.h"
#include "fw/List.h"

inline std::vector<std::string> ParameterNames(const CPtrList* list) {
    std::vector<std::string> out;
    for (void* p : *list) out.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    return out;
}
