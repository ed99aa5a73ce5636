/*
 * Carries a view's camera, layers, window placement and viewpoints to and from a CViewStateRecord,
 * the form in which they are streamed. Restoring takes the viewpoint objects out of a record that
 * is already filled, so the view owns them from then on. Storing fills a temporary record that
 * only borrows those objects and lets go of them before it is destroyed.
 */
#include <algorithm>

#include "fw/Archive.h"
#include "core/doc/KorvexDoc.h"
#include "view/KorvexView.h"
#include "core/doc/ViewPoint.h"
#include "core/doc/ViewStateRecord.h"

namespace {

// Hands over the pointers in their order and leaves the source empty, so each record keeps one
// owner: a, b moved to a list holding x gives x, a, b.
void MoveRecords(CListT<CViewPoint*>& from, CListT<CViewPoint*>& to) {
    while (!from.IsEmpty()) to.AddTail(from.RemoveHead());
}

}  // namespace

// Both lists keep their newest record at the head, so records added here at the tail count as
// older than those already present.
void CKorvexView::AppendViewpointLists(CListT<CViewPoint*>& viewpoints, CListT<CViewPoint*>& path) {
    MoveRecords(viewpoints, m_listViewpoints);
    MoveRecords(path, m_listViewpointPath);
}

// Empties the record's two lists, so restoring the same record again would bring no viewpoints.
void CKorvexView::RestoreViewState(CViewStateRecord& record) {
    m_nLayerMask = record.m_nLayerMask;
    m_fDistance = record.m_fDistance;
    m_fElevation = record.m_fElevation;
    m_fAzimuth = record.m_fAzimuth;
    // The current and the requested target are set together, so no earlier request is left to pull
    // the camera away.
    m_fNextTargetX = m_fTargetX = record.m_fTargetX;
    m_fNextTargetY = m_fTargetY = record.m_fTargetY;
    m_fNextTargetZ = m_fTargetZ = record.m_fTargetZ;

    // The saved viewpoints are replaced; the recorded path grows.
    m_pCurrentViewpoint = nullptr;
    // Both refer into the list deleted next and would be left dangling.
    m_posViewpoint = nullptr;
    while (!m_listViewpoints.IsEmpty()) delete m_listViewpoints.RemoveHead();
    AppendViewpointLists(record.m_listViewpoints, record.m_listViewpointPath);

    if (m_pParentFrame) {
        ViewFrame::Placement p;
        p.flags = record.m_nPlacementFlags;
        p.length = record.m_nPlacementLength;
        p.showCmd = record.m_nShowCmd;
        std::copy_n(record.m_ptMinPosition, 2, p.minPosition);
        std::copy_n(record.m_ptMaxPosition, 2, p.maxPosition);
        std::copy_n(record.m_rcNormalPosition, 4, p.normalPosition);
        m_pParentFrame->SetWindowPlacement(p);
    }

    // The camera looked through is searched from the saved index; without one the view looks from
    // its own camera.
    m_bCameraElementView = record.m_bCameraElementView;
    m_pCameraElement = nullptr;
    m_nCameraElementIndex = record.m_nCameraElementIndex;
    if (m_bCameraElementView) {
        int index = 0;
        CGLElement* camera = m_pDocument ? m_pDocument->FindCamera(record.m_nCameraElementIndex, index) : nullptr;
        if (camera) {
            m_pCameraElement = camera;
            // The index FindCamera reports replaces the saved one. If no camera is found, the
            // saved index stays and only the flag is cleared.
            m_nCameraElementIndex = index;
        } else {
            m_bCameraElementView = 0;
        }
    }

    // Older streams hold no steps (a zoom factor of 0 would collapse the camera): the view keeps
    // its own.
    if (record.m_nStreamVersion >= 2) {
        m_fStepX = record.m_fStepX;
        m_fStepZ = record.m_fStepZ;
        m_fStepAngle = record.m_fStepAngle;
        m_fZoomFactor = record.m_fZoomFactor;
        std::copy_n(record.m_fReservedViewValues, 4, m_fReservedViewValues);
    }
    // A version 2 stream restores the steps but not this option; version 1 restores neither.
    if (record.m_nStreamVersion >= 3) m_nReservedViewOption = record.m_nReservedViewOption;
}

void CKorvexView::SerializeViewState(CArchive& ar) {
    // A loading archive is left untouched; loaded values reach the view through RestoreViewState.
    if (!ar.IsStoring()) return;
    // The stream is the record's: a record lends the view's values (the viewpoints stay the view's).
    CViewStateRecord record;
    record.m_nLayerMask = m_nLayerMask;
    record.m_fDistance = m_fDistance;
    record.m_fTargetX = m_fTargetX, record.m_fTargetY = m_fTargetY, record.m_fTargetZ = m_fTargetZ;
    record.m_fElevation = m_fElevation;
    record.m_fAzimuth = m_fAzimuth;
    // Without a parent frame the record keeps the placement it was constructed with.
    if (m_pParentFrame) {
        const ViewFrame::Placement& p = m_pParentFrame->GetWindowPlacement();
        record.m_nPlacementFlags = p.flags;
        record.m_nPlacementLength = p.length;
        record.m_nShowCmd = p.showCmd;
        std::copy_n(p.minPosition, 2, record.m_ptMinPosition);
        std::copy_n(p.maxPosition, 2, record.m_ptMaxPosition);
        std::copy_n(p.normalPosition, 4, record.m_rcNormalPosition);
    }
    record.m_bCameraElementView = m_bCameraElementView;
    record.m_nCameraElementIndex = m_nCameraElementIndex;
    record.m_fStepX = m_fStepX, record.m_fStepZ = m_fStepZ;
    record.m_fStepAngle = m_fStepAngle, record.m_fZoomFactor = m_fZoomFactor;
    std::copy_n(m_fReservedViewValues, 4, record.m_fReservedViewValues);
    record.m_nReservedViewOption = m_nReservedViewOption;
    for (CViewPoint* v : m_listViewpoints) record.m_listViewpoints.AddTail(v);
    for (CViewPoint* v : m_listViewpointPath) record.m_listViewpointPath.AddTail(v);
    // Declared after the record, this is destroyed before it, also when Serialize throws. The
    // record's lists are thus empty when the record itself goes, and the viewpoints stay with the
    // view.
    struct GiveBack {
        CViewStateRecord& r;
        ~GiveBack() {
            r.m_listViewpoints.RemoveAll();
            r.m_listViewpointPath.RemoveAll();
        }
    } giveBack{record};
    record.Serialize(ar);
}
