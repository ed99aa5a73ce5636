#include "fw/DWordArrayObject.h"

// The record keeps the old framework's class name so that files written by either program open in
// the other.
const CRuntimeClass CDWordArrayObject::classCDWordArrayObject = {
    "CDWordArray", int(sizeof(CDWordArrayObject)), 0, &CDWordArrayObject::CreateObject, &CObject::classCObject};
static const kx_detail::ClassRegistrar kx_registrar_CDWordArrayObject(&CDWordArrayObject::classCDWordArrayObject);
