#include "fw/StringListObject.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CStringListObject::classCStringListObject = {
    "CStringList", int(sizeof(CStringListObject)), 0, &CStringListObject::CreateObject, &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CStringListObject(&CStringListObject::classCStringListObject);
