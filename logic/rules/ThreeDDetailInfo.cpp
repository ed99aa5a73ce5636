/*
 * Reads and writes one model entry, including the element it owns. Both directions walk the same
 * array of floats, so its order is the file format and must not be changed.
 */
#include "logic/rules/ThreeDDetailInfo.h"

#include <cstdint>

#include "core/ElementLoadTracker.h"
#include "core/GLElement.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CThreeDDetailInfo, CObject, 1)

CThreeDDetailInfo::~CThreeDDetailInfo() { delete m_pModel; }

void CThreeDDetailInfo::Serialize(CArchive& ar) {
    float* floats[12] = {&m_fModelLength, &m_fModelHeight, &m_fModelWidth, &m_fOffset1,   &m_fOffset2,   &m_fOffset3,
                         &m_fRotation1,   &m_fRotation2,   &m_fRotation3, &m_fDXFLength, &m_fDXFHeight, &m_fDXFWidth};
    if (ar.IsStoring()) {
        ar << int32_t(kCurrentVersion) << m_strFileName;
        for (float* f : floats) ar << *f;
        ar.WriteObject(m_pModel);
        ar << m_fScale1 << m_fScale2 << m_fScale3;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_strFileName;
    for (float* f : floats) ar >> *f;
    // The model belongs to the entry alone: not an element of the model being read.
    CGLElement* model = ReadOwnedElementPart(ar, RUNTIME_CLASS(CGLElement), "entry model");
    // The former model is freed unless the read gave back the same pointer, so repeated reading
    // neither leaks nor deletes the model in use.
    if (model != m_pModel) delete m_pModel;
    m_pModel = model;
    // Version 1 data ends before the scales, which then keep their present values, 1.0 in a fresh
    // entry.
    if (version >= 2) ar >> m_fScale1 >> m_fScale2 >> m_fScale3;
    m_nVersion = version;
}
