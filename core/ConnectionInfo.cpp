/*
 * Deletes the control-link copies; objects in the other two lists stay.
 */
#include "core/ConnectionInfo.h"

#include "core/LinkInfo.h"

CConnectionInfo::~CConnectionInfo() {
    for (CObject* o : m_lstControlLinks1) delete o;
    for (CObject* o : m_lstControlLinks2) delete o;
}
