#pragma once
// The table of runtime class records: every class declared with KX_IMPLEMENT_*, in name order.
#include <string>
#include <vector>

struct CRuntimeClass;

namespace fw {

std::vector<const CRuntimeClass*> ListRuntimeClasses();
// The class names that two different classes registered (the later one replaced the earlier).
std::vector<std::string> ListClassNameClashes();

} // namespace fw
