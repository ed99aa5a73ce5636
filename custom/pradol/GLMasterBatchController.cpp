#include "custom/pradol/GLMasterBatchController.h"

KX_IMPLEMENT_SERIAL(CGLMasterBatchController, CPradolController, VERSIONABLE_SCHEMA | 1)
