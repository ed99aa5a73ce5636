#include "logic/GLBatchOperator.h"

KX_IMPLEMENT_SERIAL(CGLBatchOperator, CGLElement, VERSIONABLE_SCHEMA | 1)
