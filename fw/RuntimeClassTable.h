#pragma once
// The table of runtime class records: every class declared with KX_IMPLEMENT_*, in name order.
#include <vector>

struct CRuntimeClass;

namespace fw {

std::vector<const CRuntimeClass*> ListRuntimeClasses();

} // namespace fw
