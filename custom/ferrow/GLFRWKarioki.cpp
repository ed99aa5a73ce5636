#include "custom/ferrow/GLFRWKarioki.h"

KX_IMPLEMENT_SERIAL(CGLFRWKarioki, CGLKarioki, VERSIONABLE_SCHEMA | 1)

void CGLFRWKarioki::ReleaseDestination(CString destination) {
    m_listReleased.AddTail(destination);
    m_bReleaseRequested = 1;
}
