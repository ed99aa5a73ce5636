#include "fw/StringArrayObject.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CStringArrayObject::classCStringArrayObject = {
    "CStringArray", int(sizeof(CStringArrayObject)), 0, &CStringArrayObject::CreateObject, &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CStringArrayObject(&CStringArrayObject::classCStringArrayObject);
