#include "fw/WordArrayObject.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CWordArrayObject::classCWordArrayObject = {
    "CWordArray", int(sizeof(CWordArrayObject)), 0, &CWordArrayObject::CreateObject, &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CWordArrayObject(&CWordArrayObject::classCWordArrayObject);
