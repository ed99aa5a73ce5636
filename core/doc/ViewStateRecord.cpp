/*
 * Saves and restores one view's state as a plain sequence of values, with two viewpoint lists in
 * the middle. Writing uses layout 3, while reading also accepts shorter, older layouts. Both
 * branches must keep the same field order, since nothing in the stream names a field.
 */
#include "core/doc/ViewStateRecord.h"

#include "fw/Archive.h"
#include "core/doc/ViewPoint.h"

CViewStateRecord::~CViewStateRecord() {
    // The record owns the viewpoints in both lists, so a view that takes them over must empty the
    // lists first, or they are deleted here.
    for (CListT<CViewPoint*>* list : {&m_listViewpoints, &m_listViewpointPath})
        while (!list->IsEmpty()) delete list->RemoveHead();
}

void CViewStateRecord::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(3) << int32_t(m_nLayerMask) << m_fDistance << m_fTargetX << m_fTargetY << m_fTargetZ
           << m_fElevation << m_fAzimuth;
        SerializeObList(ar, m_listViewpoints);
        SerializeObList(ar, m_listViewpointPath);
        ar << int32_t(m_nPlacementFlags) << int32_t(m_nPlacementLength) << int32_t(m_ptMaxPosition[0])
           << int32_t(m_ptMaxPosition[1]) << int32_t(m_ptMinPosition[0]) << int32_t(m_ptMinPosition[1]);
        for (int v : m_rcNormalPosition) ar << int32_t(v);
        ar << int32_t(m_nShowCmd) << int32_t(m_bCameraElementView) << int32_t(m_nCameraElementIndex);
        ar << m_fStepX << m_fStepZ << m_fStepAngle << m_fZoomFactor;
        for (float v : m_fReservedViewValues) ar << v;
        ar << int32_t(m_nReservedViewOption);
        return;
    }
    ar >> m_nVersion;
    // Kept apart because m_nVersion is reset below; it still tells later which fields the stream
    // held.
    m_nStreamVersion = m_nVersion;
    ar >> m_nLayerMask >> m_fDistance >> m_fTargetX >> m_fTargetY >> m_fTargetZ >> m_fElevation >>
        m_fAzimuth;
    SerializeOwnedObList(ar, m_listViewpoints);
    SerializeOwnedObList(ar, m_listViewpointPath);
    ar >> m_nPlacementFlags >> m_nPlacementLength >> m_ptMaxPosition[0] >> m_ptMaxPosition[1] >> m_ptMinPosition[0] >>
        m_ptMinPosition[1];
    for (int& v : m_rcNormalPosition) ar >> v;
    ar >> m_nShowCmd >> m_bCameraElementView >> m_nCameraElementIndex;
    // A version 1 record ends before the steps: they keep their previous values, zero in a new
    // record, and m_nStreamVersion stays 1.
    if (m_nVersion >= 2) {
        ar >> m_fStepX >> m_fStepZ >> m_fStepAngle >> m_fZoomFactor;
        for (float& v : m_fReservedViewValues) ar >> v;
    }
    if (m_nVersion >= 3) ar >> m_nReservedViewOption;
    // Set last, since the tests above need the version read. From here the record counts as the
    // layout that storing writes.
    m_nVersion = 3;
}
