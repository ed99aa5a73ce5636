#pragma once
// Every runtime class declared with KX_IMPLEMENT_*, in class-name order.
#include <vector>

#include "fw/Object.h"

std::vector<const CRuntimeClass*> RegisteredClasses();
