/*
 * Reads and writes one camera record in either of two layouts. The document, when the archive has
 * one of the known type, decides which layout applies; otherwise the archive's header flag does.
 * Fields carry no names in the stream, so the reading order must mirror the writing order.
 */
#include "core/doc/ViewPoint.h"

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CViewPoint, CObject, VERSIONABLE_SCHEMA | 1)

void CViewPoint::Serialize(CArchive& ar) {
    bool current = ar.m_bVersionHeader;
    if (auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) current = doc->UsesCurrentMessageLayout() != 0;
    if (ar.IsStoring()) {
        // The old layout has no version number, so its stream starts directly with the distance.
        if (current) ar << int32_t(7);
        ar << m_fDistance << m_fTargetX << m_fTargetY << m_fTargetZ << m_fElevation << m_fAzimuth;
        if (!current) return;
        ar << m_startTime << m_endTime << int32_t(m_bEndValid) << m_fStereo[0] << m_fStereo[1] << m_fStereo[2]
           << int32_t(m_nLayerMask) << int32_t(m_bRepeat) << m_span << int32_t(m_bDifferenceMode);
        // A camera deleted since the record was taken is written as none.
        CGLElement* camera = m_pCameraElement;
        if (camera) {
            auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
            // Without a document there is no list to check against, so the camera counts as
            // listed.
            bool listed = !doc;
            if (doc) {
                CArrayT<CGLElement*>& slots = doc->GetCameraSlots();
                // Compares addresses without following the pointer, which may refer to a deleted
                // element.
                for (int i = 0; i < slots.GetSize() && !listed; ++i) listed = slots.GetAt(i) == camera;
            }
            if (!listed) camera = nullptr;
        }
        ar.WriteObject(camera);
        return;
    }
    int32_t version = 0;
    if (current) ar >> version;
    ar >> m_fDistance >> m_fTargetX >> m_fTargetY >> m_fTargetZ >> m_fElevation >> m_fAzimuth;
    // The old layout knows no layers, like the versions before 4: every layer shows.
    if (!current) {
        m_nLayerMask = 255;
        return;
    }
    // Each test admits the fields added after that version. A version 3 record holds times and
    // stereo values but no mask, span or camera; fields not read keep their values, apart from the
    // mask.
    if (version > 1) ar >> m_startTime >> m_endTime >> m_bEndValid;
    if (version > 2) ar >> m_fStereo[0] >> m_fStereo[1] >> m_fStereo[2];
    if (version >= 4) {
        ar >> m_nLayerMask >> m_bRepeat;
    } else {
        m_nLayerMask = 255;
    }
    if (version > 4) ar >> m_span;
    if (version > 5) ar >> m_bDifferenceMode;
    if (version > 6) m_pCameraElement = ar.ReadObjectOf<CGLElement>();
}
