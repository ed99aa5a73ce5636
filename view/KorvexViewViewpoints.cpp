// Saved viewpoints and the recorded camera path of a view: saving, stepping and deleting
// viewpoints, the viewpoint schedule that moves the camera by simulated time, and recording and
// replaying the camera of every frame.
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ViewPoint.h"
#include "fw/ui/CommandTable.h"
#include "view/KorvexView.h"
#include "view/ViewpointTimeDialog.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

float Between(float from, float to, double f) { return float(from + f * (to - from)); }

// The record between two others at fraction f: every camera value and the stereo values move
// linearly; the layer mask is the first record's.
void Interpolate(const CViewPoint& from, const CViewPoint& to, double f, CViewPoint& out) {
    out.m_fDistance = Between(from.m_fDistance, to.m_fDistance, f);
    out.m_fTargetX = Between(from.m_fTargetX, to.m_fTargetX, f);
    out.m_fTargetY = Between(from.m_fTargetY, to.m_fTargetY, f);
    out.m_fTargetZ = Between(from.m_fTargetZ, to.m_fTargetZ, f);
    out.m_fElevation = Between(from.m_fElevation, to.m_fElevation, f);
    out.m_fAzimuth = Between(from.m_fAzimuth, to.m_fAzimuth, f);
    for (int i = 0; i < 3; ++i) out.m_fStereo[i] = Between(from.m_fStereo[i], to.m_fStereo[i], f);
    out.m_nLayerMask = from.m_nLayerMask;
}

void DeleteRecords(CListT<CViewPoint*>& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

// The record's camera becomes the view's: distance, requested target and angles.
void TakeCamera(CKorvexView& view, const CViewPoint& record) {
    view.m_fDistance = record.m_fDistance;
    view.m_fNextTargetX = record.m_fTargetX;
    view.m_fNextTargetY = record.m_fTargetY;
    view.m_fNextTargetZ = record.m_fTargetZ;
    view.m_fElevation = record.m_fElevation;
    view.m_fAzimuth = record.m_fAzimuth;
}

}  // namespace

// ---- The records ------------------------------------------------------------------------------------

void CKorvexView::FillViewpointRecord(CViewPoint* record) {
    if (!record) return;
    record->m_fDistance = m_fDistance;
    record->m_fTargetX = m_fNextTargetX;
    record->m_fTargetY = m_fNextTargetY;
    record->m_fTargetZ = m_fNextTargetZ;
    record->m_fElevation = m_fElevation;
    record->m_fAzimuth = m_fAzimuth;
    if (m_pDocument) record->m_startTime = m_pDocument->GetSimulationTime();
    record->m_nLayerMask = m_nLayerMask;
}

void CKorvexView::ApplyViewpointRecord(CViewPoint* record) {
    if (!record) return;
    TakeCamera(*this, *record);
    m_nLayerMask = record->m_nLayerMask;
    if (m_pDocument) m_pDocument->SetVisibleLayers(m_nLayerMask);
    m_pCurrentViewpoint = record;
}

void CKorvexView::ShowViewpointRecord(CViewPoint* record) {
    ApplyViewpointRecord(record);
    RedrawByRule();
}

void CKorvexView::ReplaceViewpointList(CListT<CViewPoint*>& records) {
    m_pCurrentViewpoint = nullptr;
    m_posViewpoint = nullptr;
    DeleteRecords(m_listViewpoints);
    while (!records.IsEmpty()) m_listViewpoints.AddTail(records.RemoveHead());
}

// ---- Saved viewpoints -------------------------------------------------------------------------------

void CKorvexView::OnSaveViewpoint() {
    auto* record = new CViewPoint;
    FillViewpointRecord(record);
    if (m_pDocument) record->m_startTime = m_pDocument->GetSimulationTime();
    // The newest viewpoint so far is held until now.
    if (!m_listViewpoints.IsEmpty()) {
        CViewPoint* newest = m_listViewpoints.GetHead();
        newest->m_endTime = record->m_startTime;
        newest->m_bEndValid = 1;
    }
    m_listViewpoints.AddHead(record);
}

namespace {

// Moves the view's camera to a saved viewpoint: at once, or as the goal of the smooth move.
void GoToViewpoint(CKorvexView& view, CViewPoint* record) {
    view.m_pCurrentViewpoint = record;
    if (view.m_bAnimateCamera) {
        view.m_fGoalDistance = record->m_fDistance;
        view.m_fGoalTargetX = record->m_fTargetX;
        view.m_fGoalTargetY = record->m_fTargetY;
        view.m_fGoalTargetZ = record->m_fTargetZ;
        view.m_fGoalElevation = record->m_fElevation;
        view.m_fGoalAzimuth = record->m_fAzimuth;
        view.m_bCameraMoving = 1;
    } else {
        TakeCamera(view, *record);
    }
    view.RedrawByRule();
}

}  // namespace

void CKorvexView::OnNextViewpoint() {
    if (m_listViewpoints.IsEmpty()) return;
    if (!m_posViewpoint) {
        m_posViewpoint = m_listViewpoints.GetTailPosition();
    } else {
        POSITION pos = m_posViewpoint;
        m_listViewpoints.GetPrev(pos);
        if (pos) m_posViewpoint = pos;
    }
    GoToViewpoint(*this, m_listViewpoints.GetAt(m_posViewpoint));
}

void CKorvexView::OnPreviousViewpoint() {
    if (m_listViewpoints.IsEmpty()) return;
    if (!m_posViewpoint) {
        m_posViewpoint = m_listViewpoints.GetHeadPosition();
    } else {
        POSITION pos = m_posViewpoint;
        m_listViewpoints.GetNext(pos);
        if (pos) m_posViewpoint = pos;
    }
    GoToViewpoint(*this, m_listViewpoints.GetAt(m_posViewpoint));
}

void CKorvexView::OnDeleteViewpoints() {
    m_pCurrentViewpoint = nullptr;
    m_posViewpoint = nullptr;
    DeleteRecords(m_listViewpoints);
}

void CKorvexView::OnEditViewpointTimes() {
    CViewpointTimeDialog dlg(this);
    dlg.DoModal();
    // A record the dialog showed in the view was the dialog's copy.
    if (m_pCurrentViewpoint && !m_listViewpoints.Find(m_pCurrentViewpoint)) m_pCurrentViewpoint = nullptr;
}

// ---- The schedule -----------------------------------------------------------------------------------

void CKorvexView::RequestMovieStopAtScheduleEnd() {
    if (m_bRecording) m_bStopRecording = 1;
}

void CKorvexView::PlayViewpointSchedule(const COleDateTime& now, COleDateTimeSpan& elapsed,
                                        CListT<CViewPoint*>& list) {
    const COleDateTime start = m_pDocument ? m_pDocument->GetStartDateTime() : COleDateTime();
    elapsed = (m_pDocument ? m_pDocument->GetSimulationTime() : now) - start;
    if (list.IsEmpty()) return;
    CViewPoint* first = list.GetTail();
    CViewPoint* last = list.GetHead();
    bool repeat = last->m_bRepeat != 0;
    const COleDateTime scheduleEnd = last->m_endTime;

    // A repeating schedule runs again every whole length; a length of no time does not repeat.
    COleDateTimeSpan shift(0.0);
    if (repeat && now > scheduleEnd) {
        const long length = CViewPoint::WholeSeconds(scheduleEnd - start);
        if (length > 0) shift = COleDateTimeSpan(double(CViewPoint::WholeSeconds(elapsed) / length * length) / kSecondsPerDay);
        else repeat = false;
    }
    auto startOf = [&](const CViewPoint* r) { return r->m_startTime + shift; };
    auto endOf = [&](const CViewPoint* r) { return r->m_endTime + shift; };
    // A record made between two others is shown once and not kept.
    auto showBetween = [&](const CViewPoint& from, const CViewPoint& to, double f) {
        CViewPoint between;
        Interpolate(from, to, f, between);
        ApplyViewpointRecord(&between);
        if (m_pCurrentViewpoint == &between) m_pCurrentViewpoint = nullptr;
    };

    if (now >= startOf(first)) {
        if (now <= endOf(first) || !first->m_bEndValid) {
            ApplyViewpointRecord(first);
            return;
        }
        POSITION pos = list.GetTailPosition();
        CViewPoint* previous = list.GetPrev(pos);
        while (pos) {
            CViewPoint* record = list.GetPrev(pos);
            // An ill-ordered schedule shows nothing new.
            if (previous->m_endTime > record->m_startTime ||
                (record->m_bEndValid && record->m_endTime < record->m_startTime))
                return;
            if (now < startOf(record)) {
                const double gap = (startOf(record) - endOf(previous)).m_span;
                const double f = gap > 0.0 ? (now - endOf(previous)).m_span / gap : 1.0;
                showBetween(*previous, *record, f);
                return;
            }
            if (record->m_bEndValid && now > endOf(record)) {
                if (!pos && !repeat) RequestMovieStopAtScheduleEnd();
                previous = record;
                continue;
            }
            ApplyViewpointRecord(record);
            return;
        }
        return;
    }
    // Before the first viewpoint of a new cycle: from the last viewpoint back to the first.
    if (repeat && now > scheduleEnd) {
        const COleDateTime cycleStart = start + shift;
        const double gap = (startOf(first) - cycleStart).m_span;
        const double f = gap > 0.0 ? (now - cycleStart).m_span / gap : 1.0;
        showBetween(*last, *first, f);
    }
}

// ---- The camera path --------------------------------------------------------------------------------

void CKorvexView::RecordViewpointPathFrame() {
    auto* record = new CViewPoint;
    record->m_fDistance = m_fDistance;
    record->m_fTargetX = m_fTargetX;
    record->m_fTargetY = m_fTargetY;
    record->m_fTargetZ = m_fTargetZ;
    record->m_fElevation = m_fElevation;
    record->m_fAzimuth = m_fAzimuth;
    if (m_bCameraElementView) record->m_pCameraElement = m_pCameraElement;
    m_listViewpointPath.AddHead(record);
}

void CKorvexView::StepViewpointPath() {
    const bool forward = m_bPlayViewpointPath != 0;
    if (m_listViewpointPath.IsEmpty() || (!forward && !m_bPlayViewpointPathBack)) {
        m_bPlayViewpointPath = m_bPlayViewpointPathBack = 0;
        return;
    }
    if (!m_posViewpointPath)
        m_posViewpointPath = forward ? m_listViewpointPath.GetTailPosition() : m_listViewpointPath.GetHeadPosition();
    POSITION pos = m_posViewpointPath;
    CViewPoint* record = forward ? m_listViewpointPath.GetPrev(pos) : m_listViewpointPath.GetNext(pos);
    TakeCamera(*this, *record);
    if (pos) {
        m_posViewpointPath = pos;
        return;
    }
    // The newest (forward) or oldest (backward) frame was shown: the playback ends there.
    m_bPlayViewpointPath = m_bPlayViewpointPathBack = 0;
    m_posViewpointPath = forward ? m_listViewpointPath.GetHeadPosition() : m_listViewpointPath.GetTailPosition();
}

POSITION CKorvexView::ReversedPathPosition(bool forward) {
    // The position names the frame to show next in the old direction; the frame shown last lies
    // one record behind it, and the playback goes on from that frame's neighbour the other way.
    // Nothing of the path shown yet: the playback starts afresh in the new direction (an empty
    // position makes the path step take the far end).
    POSITION shown = m_posViewpointPath;
    if (!shown) return nullptr;
    if (forward) m_listViewpointPath.GetPrev(shown);
    else m_listViewpointPath.GetNext(shown);
    if (!shown) return nullptr;
    POSITION next = shown;
    if (forward) m_listViewpointPath.GetPrev(next);
    else m_listViewpointPath.GetNext(next);
    // At the end the reversal leaves no neighbour: the last frame is shown once more.
    return next ? next : shown;
}

void CKorvexView::OnPlayPath() {
    if (m_bCameraElementView || m_listViewpointPath.IsEmpty()) return;
    if (m_bPlayViewpointPathBack) {
        m_bPlayViewpointPathBack = 0;
        m_posViewpointPath = ReversedPathPosition(true);
    } else {
        m_posViewpointPath = m_listViewpointPath.GetTailPosition();
    }
    m_bPlayViewpointPath = 1;
}

void CKorvexView::OnPlayPathBack() {
    if (m_bCameraElementView || m_listViewpointPath.IsEmpty()) return;
    if (m_bPlayViewpointPath) {
        m_bPlayViewpointPath = 0;
        m_posViewpointPath = ReversedPathPosition(false);
    } else {
        m_posViewpointPath = m_listViewpointPath.GetHeadPosition();
    }
    m_bPlayViewpointPathBack = 1;
}

void CKorvexView::OnDeletePath() {
    m_bPlayViewpointPath = m_bPlayViewpointPathBack = 0;
    m_posViewpointPath = nullptr;
    DeleteRecords(m_listViewpointPath);
}

// ---- The command table ------------------------------------------------------------------------------

void CKorvexView::AddViewpointCommands(CCommandTable& table) {
    AddCameraCommand(table, ID_SAVE_VIEWPOINT, [this] { OnSaveViewpoint(); });
    AddCameraCommand(table, ID_NEXT_VIEWPOINT, [this] { OnNextViewpoint(); }, [this](CCmdUI& ui) {
        const int count = m_listViewpoints.GetCount();
        ui.Enable((count > 0 && m_posViewpoint != m_listViewpoints.GetHeadPosition()) || count == 1);
    });
    AddCameraCommand(table, ID_PREVIOUS_VIEWPOINT, [this] { OnPreviousViewpoint(); }, [this](CCmdUI& ui) {
        ui.Enable(m_posViewpoint && m_listViewpoints.GetCount() > 1 &&
                  m_posViewpoint != m_listViewpoints.GetTailPosition());
    });
    AddCameraCommand(table, ID_DELETE_VIEWPOINTS, [this] { OnDeleteViewpoints(); },
                     [this](CCmdUI& ui) { ui.Enable(!m_listViewpoints.IsEmpty()); });
    AddCameraCommand(table, ID_ANIMATE_CAMERA, [this] { m_bAnimateCamera = !m_bAnimateCamera; },
                     [this](CCmdUI& ui) { ui.SetCheck(m_bAnimateCamera ? 1 : 0); });
    AddCameraCommand(table, ID_EDIT_VIEWPOINT_TIMES, [this] { OnEditViewpointTimes(); });
    AddCameraCommand(table, ID_RECORD_PATH, [this] { m_bRecordViewpointPath = !m_bRecordViewpointPath; },
                     [this](CCmdUI& ui) {
                         ui.Enable(!m_bPlayViewpointPath && !m_bPlayViewpointPathBack);
                         ui.SetCheck(m_bRecordViewpointPath ? 1 : 0);
                     });
    auto playable = [this] {
        return !m_listViewpointPath.IsEmpty() && !m_bRecordViewpointPath && !m_bCameraElementView;
    };
    AddCameraCommand(table, ID_PLAY_PATH, [this] { OnPlayPath(); }, [this, playable](CCmdUI& ui) {
        ui.Enable(playable());
        ui.SetCheck(m_bPlayViewpointPath ? 1 : 0);
    });
    AddCameraCommand(table, ID_PLAY_PATH_BACK, [this] { OnPlayPathBack(); }, [this, playable](CCmdUI& ui) {
        ui.Enable(playable());
        ui.SetCheck(m_bPlayViewpointPathBack ? 1 : 0);
    });
    AddCameraCommand(table, ID_DELETE_PATH, [this] { OnDeletePath(); },
                     [this](CCmdUI& ui) { ui.Enable(!m_listViewpointPath.IsEmpty()); });
}
