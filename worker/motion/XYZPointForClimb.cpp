#include "worker/motion/XYZPointForClimb.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CXYZPointForClimb, CObject, VERSIONABLE_SCHEMA | 1)

void CXYZPointForClimb::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_dX << m_dY << m_dZ << m_dHorizontalSpeed << m_dVerticalSpeed;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_dX >> m_dY >> m_dZ >> m_dHorizontalSpeed >> m_dVerticalSpeed;
}
