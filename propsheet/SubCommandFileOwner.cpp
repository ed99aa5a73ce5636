#include "propsheet/SubCommandFileOwner.h"

#include "fw/Object.h"

SubCommandFileOwner* AsSubCommandFileOwner(CObject* element) { return dynamic_cast<SubCommandFileOwner*>(element); }
