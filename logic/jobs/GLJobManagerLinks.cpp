// The job manager's drawing with its help links, its copy record and undo snapshots carrying the
// three worker lists, and the worker lists kept within a merged set.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/LinkInfo.h"
#include "core/Vect3f.h"
#include "gfx/DrawingView.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobManagerConnectionInfo.h"
#include "logic/jobs/JobManagerSnapshot.h"

// ---- Copy record and snapshots -------------------------------------------------------------------

void CGLJobManager::RestrictToSet(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode) {
    KeepWorkersIn(set, renames, dropped, mode);
}

// Strips workers that are not in the merged set from the idle and returning lists, after the base
// class has done its part. A null set contains nobody, so both lists end up empty. A removed
// worker enters dropped once, even when it stood in both lists; dropped may be null.
void CGLJobManager::KeepWorkersIn(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode) {
    CGLElement::RestrictToSet(set, renames, dropped, mode);
    for (CObList* list : {&m_listIdleWorkers, &m_listReturningWorkers})
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            // GetNext moves pos on before the removal, so taking out the node at the saved
            // position leaves the walk intact.
            const POSITION at = pos;
            CObject* worker = list->GetNext(pos);
            if (set && set->Find(worker)) continue;
            list->RemoveAt(at);
            if (dropped && !dropped->Find(worker)) dropped->AddTail(worker);
        }
}

CConnectionInfo* CGLJobManager::GetConnectionInfo() {
    if (!m_pConnectionInfo) m_pConnectionInfo = new CJobManagerConnectionInfo;
    return m_pConnectionInfo;
}

// Fills the copy record with the workers that are also in subset, keeping their order; the
// manager's own lists stay as they are. With idle workers A, B, C and a subset of A and C, the
// record gets A, C. CopyWorkerList later hands these lists to the writer. subset must not be null.
void CGLJobManager::MaskExternalConnections(CObList* subset) {
    CGLElement::MaskExternalConnections(subset);
    auto* info = dynamic_cast<CJobManagerConnectionInfo*>(GetConnectionInfo());
    if (!info) return;
    const struct { CObList* from; CObList* to; } lists[] = {{&m_listReturningWorkers, &info->m_listReturningWorkers},
                                                           {&m_listBusyWorkers, &info->m_listBusyWorkers},
                                                           {&m_listIdleWorkers, &info->m_listIdleWorkers}};
    for (const auto& l : lists) {
        l.to->RemoveAll();
        for (CObject* o : *l.from)
            if (subset->Find(o)) l.to->AddTail(o);
    }
}

CElementSnapshot* CGLJobManager::CreateSnapshot() { return new CJobManagerSnapshot; }

void CGLJobManager::FillSnapshot(CElementSnapshot* snapshot) {
    CGLElement::FillSnapshot(snapshot);
    auto* s = dynamic_cast<CJobManagerSnapshot*>(snapshot);
    if (!s) return;
    const struct { CObList* from; CObList* to; } lists[] = {{&m_listReturningWorkers, &s->m_listReturningWorkers},
                                                           {&m_listIdleWorkers, &s->m_listIdleWorkers},
                                                           {&m_listBusyWorkers, &s->m_listBusyWorkers}};
    for (const auto& l : lists) {
        // Clearing first lets a snapshot be filled again without doubling its entries. The lists
        // hold pointers, so the workers themselves are not cloned.
        l.to->RemoveAll();
        l.to->AddTail(*l.from);
    }
}

// Mirror of FillSnapshot: a list added there has to be added here too, or undo would leave it at
// its newer content.
void CGLJobManager::RestoreSnapshotLinks(CElementSnapshot* snapshot) {
    RestoreLinksFromSnapshot(snapshot);
    auto* s = dynamic_cast<CJobManagerSnapshot*>(snapshot);
    if (!s) return;
    const struct { CObList* from; CObList* to; } lists[] = {{&s->m_listReturningWorkers, &m_listReturningWorkers},
                                                           {&s->m_listIdleWorkers, &m_listIdleWorkers},
                                                           {&s->m_listBusyWorkers, &m_listBusyWorkers}};
    for (const auto& l : lists) {
        l.to->RemoveAll();
        l.to->AddTail(*l.from);
    }
}

void CGLJobManager::RestoreSnapshot(CElementSnapshot* snapshot) {
    WakeUp();
    // The snapshot then holds the state before the restore, so restoring it again undoes it.
    CElementSnapshot* current = CreateSnapshot();
    // Has to come before the links are restored, because that step overwrites the lists saved
    // here. If the manager has idle worker A and the snapshot B, the manager ends with B and the
    // snapshot with A.
    FillSnapshot(current);
    RestoreSnapshotLinks(snapshot);
    snapshot->CopyFrom(*current);
    delete current;
}

// ---- Drawing -------------------------------------------------------------------------------------

namespace {

// Three segments from the anchor to the point, breaking at one third and two thirds of the
// horizontal distance at the point's height, with the given widths.
void DrawHelpLine(float anchorY, float x, float y, float z, const float widths[3]) {
    // With anchorY 1 and the point (3, 2, 6) the corners are (0, 1, 0), (1, 2, 2), (2, 2, 4) and
    // (3, 2, 6): the first segment takes up the height difference, the other two run level.
    const float points[4][3] = {
        {0.0f, anchorY, 0.0f}, {x / 3.0f, y, z / 3.0f}, {2.0f * x / 3.0f, y, 2.0f * z / 3.0f}, {x, y, z}};
    for (int i = 0; i < 3; ++i) {
        // OpenGL does not accept a width change between glBegin and glEnd, so each segment gets
        // its own pair.
        glLineWidth(widths[i]);
        glBegin(GL_LINES);
        glVertex3fv(points[i]);
        glVertex3fv(points[i + 1]);
        glEnd();
    }
    glLineWidth(1.0f);
}

} // namespace

// Draws in the manager's local frame, so its placement must still be on the matrix stack. Widths
// tell the two link lists apart: they shrink from 3 to 1 away from the manager for the first and
// grow from 1 to 3 for the second.
void CGLJobManager::DrawHelpLinks() {
    const struct { CObList* links; float color[3]; float widths[3]; } kinds[] = {
        {&GetControlLinks1(), {0.7f, 0.4f, 0.0f}, {3.0f, 2.0f, 1.0f}},
        {&GetControlLinks2(), {0.0f, 0.5f, 0.1f}, {1.0f, 2.0f, 3.0f}},
    };
    for (const auto& kind : kinds)
        for (CObject* o : *kind.links) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != "HelpConnect" || !link->m_pElement) continue;
            float wx = 0, wy = 0, wz = 0;
            link->m_pElement->GetWorldPosition(&wx, &wy, &wz);
            float x = 0, y = 0, z = 0;
            if (m_bMatrixCaptured) {
                m_matrixCalc.WorldToLocalF(wx, wy, wz, x, y, z);
            } else {
                // Drawn without a view (no camera to capture): the same frame from the placement.
                CVect3f p(wx, wy, wz);
                WorldPointToLocal(p);
                x = float(p.x), y = float(p.y), z = float(p.z);
            }
            SetGLColor(kind.color[0], kind.color[1], kind.color[2]);
            DrawHelpLine(m_fRefPointY, x, y, z, kind.widths);
        }
}

// Leaves the matrix changed, so the caller has to push and pop around it. For a height of 2 the
// second body starts at 2.2 with scale 0.5; on return the origin is at 3.3 with scale 0.25, and
// Draw places its markers from there.
void CGLJobManager::DrawStackedBody(int solid) {
    for (int pass = 0; pass < 2; ++pass) {
        if (GetForm() == 1) {
            SetGLColor(0.4f, 0.2f, m_fColor1B);
            ApplySelectionColor();
            DrawFloorBox(m_fLength, 0.05f * m_fHeight, m_fWidth, solid);
            glPushMatrix();
            glTranslatef(0.05f * m_fLength, 0.05f * m_fHeight, 0.05f * m_fWidth);
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            ApplySelectionColor();
            DrawFloorBox(0.9f * m_fLength, 0.95f * m_fHeight, 0.9f * m_fWidth, solid);
            glPopMatrix();
        } else {
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            ApplySelectionColor();
            DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
        }
        // The second pass draws a half-size copy on top.
        glTranslatef(0.0f, m_fHeight + 0.2f, 0.0f);
        glScalef(0.5f, 0.5f, 0.5f);
    }
}

void CGLJobManager::Draw(DrawingView* view, int showAll, int solid) {
    if (!PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // The matrix is popped on this path as well, because the prologue leaves one pushed even
        // when it returns false.
        glPopMatrix();
        return;
    }
    // The camera matrices are taken again while the manager is selected, or once after
    // m_bCaptureNeeded was raised, as ApplyProperties does. Without a view the request stays
    // pending.
    if ((IsSelected() || m_bCaptureNeeded) && view) {
        m_bCaptureNeeded = 0;
        m_matrixCalc.Capture(view->GetCameraMatrices());
        m_bMatrixCaptured = 1;
    }
    if (showAll || IsVisible()) {
        glLoadName(GLuint(GetElementNumber()));
        glPushMatrix();
        DrawStackedBody(solid);
        // The data-file markers, one above the other.
        const float third = m_fHeight / 3.0f;
        if (m_bDataFile0Loaded) DrawFloorBox(m_fLength, third, m_fWidth, solid);
        const int markers[3] = {m_bDataFile1Loaded, m_bDataFile2Loaded, m_bDataFile3Loaded};
        // The step up is made whether or not a marker is drawn, so each file keeps its own slot.
        // With height 3 the slots begin at 0, 1.2, 2.4 and 3.6 in the reduced scale.
        for (int i = 0; i < 3; ++i) {
            glTranslatef(0.0f, third + 0.2f, 0.0f);
            if (markers[i]) DrawFloorBox(m_fLength, third, m_fWidth, solid);
        }
        glPopMatrix();
    }
    // Comes after the inner pop, which removes the body's shifts and scaling, and before the outer
    // one, since the lines need the placement. A selected manager that is hidden still shows its
    // links.
    if (IsSelected()) DrawHelpLinks();
    glPopMatrix();
}
