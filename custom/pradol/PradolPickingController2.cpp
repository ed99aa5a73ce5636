#include "custom/pradol/PradolPickingController2.h"

#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolLinks.h"

KX_IMPLEMENT_SERIAL(CPradolPickingController2, CGLElement, VERSIONABLE_SCHEMA | 1)

bool CPradolPickingController2::ForgetDevice(CGLElement* element) { return ForgetLink(m_pBatchController, element); }
