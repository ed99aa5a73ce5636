// The render of a 3D view: camera, projection, light, floors, grid and elements in an opaque and a
// transparent pass, anti-aliasing through the accumulation buffer, and the pick render.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/ElementDrawPrologue.h"
#include "view/KorvexView.h"
#include "view/GLCamera.h"
#include "view/ViewHost.h"

namespace {

constexpr double kDegToRad = M_PI / 180.0;

// The eight-sample jitter of the accumulation buffer, in pixels.
const double kJitter8[8][2] = {
    {-0.334818, 0.435331}, {0.286438, -0.393495}, {0.459462, 0.141540},  {-0.414498, -0.192829},
    {-0.183790, 0.082102}, {-0.079263, -0.317383}, {0.102254, 0.299133}, {0.164216, -0.054399},
};

// Elevation and azimuth (degrees) of the orthographic projections front, rear, plan, bottom,
// left, right; and the same in radians.
const double kOrthoElevation[6] = {0, 0, 90, -90, 0, 0};
// Indexed by m_nProjection, so the order has to match the PROJ_ values. With ComputeEye's formula,
// azimuth 0 puts the eye on the +z side of the target (front), 180 on -z (rear), -90 on -x (left)
// and 90 on +x (right).
const double kOrthoAzimuth[6] = {0, 180, 0, 0, -90, 90};
struct OrthoRadians {
    double elevation[6], azimuth[6];
    OrthoRadians() {
        for (int i = 0; i < 6; ++i) {
            elevation[i] = kOrthoElevation[i] * kDegToRad;
            azimuth[i] = kOrthoAzimuth[i] * kDegToRad;
        }
    }
};
// Built once when the program starts, from the two degree tables above it. It has to stay below
// them in this file.
const OrthoRadians kOrthoRadians;

// A frustum shifted by a sub-pixel jitter (the programming guide's accFrustum / accPerspective).
void JitteredPerspective(double fovy, double aspect, double zNear, double zFar, double pixdx, double pixdy,
                         double eyedx, double eyedy, double focus) {
    // Half the height of the near plane; the width follows from the aspect, so the frustum is
    // symmetric until the shift below.
    double top = zNear * std::tan(fovy * kDegToRad / 2.0);
    double bottom = -top;
    double right = top * aspect;
    double left = -right;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double xwsize = right - left, ywsize = top - bottom;
    // A shift in pixels becomes a shift on the near plane. With a near plane 2 units wide and a
    // viewport 1000 pixels wide, a jitter of 0.5 pixel gives dx = -0.001. The viewport is read
    // back from GL, so glViewport must have been called with the final size first. With eyedx and
    // eyedy at 0, as SetProjection passes them, the focus term drops out.
    double dx = -(pixdx * xwsize / viewport[2] + eyedx * zNear / focus);
    double dy = -(pixdy * ywsize / viewport[3] + eyedy * zNear / focus);
    glFrustum(left + dx, right + dx, bottom + dy, top + dy, zNear, zFar);
    glTranslated(-eyedx, -eyedy, 0.0);
}

// One quantity of the camera animation: a step toward the goal, exact once within a step.
bool StepToward(float& value, float goal, float step) {
    // Snapping within one step keeps the value from swinging back and forth around the goal. From
    // 0 to 0.25 with step 0.1 the value goes 0.1, 0.2, 0.25, and only the third call returns true.
    if (std::fabs(goal - value) <= step) {
        value = goal;
        return true;
    }
    value += goal > value ? step : -step;
    return false;
}

// An element passes when one of its layer bits is also in the mask; a layer mask of 0 therefore
// matches nothing.
bool ElementDrawFilter(CGLElement* e, int layerMask) {
    return e->IsDrawable() && !e->IsGrouped() && (e->GetLayerMask() & layerMask) != 0;
}

}  // namespace

// ---- CViewScene from the document ------------------------------------------------------------------

CViewScene ReadViewScene(CKorvexDoc* doc) {
    // Takes a snapshot of what the render needs from the document, so one frame works with one set
    // of values even over several passes. Without a document the result is a default scene.
    CViewScene scene;
    if (!doc) return scene;
    scene.drawingSuspended = doc->IsClosing();
    scene.running = doc->IsRunning();
    scene.displayOptions = doc->GetDisplayValueB();
    scene.currentFloor = doc->GetCurrentFloor();
    int count = doc->GetFloorCount();
    // A negative count gives an empty list here, and the loop below then does not run either, so
    // the index i stays within floors.
    scene.floors.resize(count > 0 ? size_t(count) : 0);
    for (int i = 0; i < 3; ++i) {
        scene.background[i] = doc->GetBackgroundColor()[i];
        scene.gridColor[i] = doc->GetGridColor()[i];
    }
    scene.gridSpacing = doc->GetGridInterval();
    for (int i = 0; i < count; ++i) {
        const CKorvexDoc::FloorPlate plate = doc->GetFloorPlate(i);
        CViewFloor& floor = scene.floors[size_t(i)];
        floor.visible = plate.shown;
        floor.sizeX = plate.length;
        floor.sizeZ = plate.width;
        floor.height = plate.elevation;
        floor.x = plate.centerX;
        // The plate's second plan coordinate, centerY, becomes z: in the view y is the height.
        floor.z = plate.centerY;
        std::copy(plate.color, plate.color + 3, floor.color);
        // A drawing that is switched off leaves hasDrawing unset, and DrawFloorPlates then draws
        // the plain plate. The scene gets the document's pointer and not a copy of the drawing, so
        // the snapshot must not outlive it.
        if (CDXFDataEntry* drawing = doc->GetFloorDrawing(i); drawing && drawing->m_bShow) {
            floor.hasDrawing = true;
            floor.drawingScale = drawing->m_fScale1;
            floor.drawing = drawing;
        }
    }
    return scene;
}

// ---- Camera -----------------------------------------------------------------------------------------

void CKorvexView::OnCameraElementView() {
    if (m_bCameraElementView) {
        m_bCameraElementView = 0;
    } else {
        // Both the pointer and the index must come back from FindCamera. Without a camera the mode
        // stays off and no redraw is asked for.
        int index = -1;
        CGLElement* camera = m_pDocument ? m_pDocument->FindCamera(0, index) : nullptr;
        if (!camera || index < 0) return;
        m_pCameraElement = camera;
        m_nCameraElementIndex = index;
        m_bCameraElementView = 1;
    }
    RedrawByRule();
}

void CKorvexView::OnUpdateCameraElementView(CCmdUI* ui) { ui->SetCheck(m_bCameraElementView ? 1 : 0); }

// Continues the search one place after the present camera. When FindCamera finds no further one,
// the mode ends and the view returns to its own camera; it does not start over at the first
// camera.
void CKorvexView::OnNextCamera() {
    if (!m_bCameraElementView || !m_pDocument) return;
    int index = -1;
    CGLElement* camera = m_pDocument->FindCamera(m_nCameraElementIndex + 1, index);
    if (!camera || index < 0) {
        m_bCameraElementView = 0;
    } else {
        m_pCameraElement = camera;
        m_nCameraElementIndex = index;
    }
    RedrawByRule();
}

// Copies the camera element's eye, target, up and distance over the view's own. Render calls this
// before it derives the projection from the distance, and DrawScene calls it again before
// gluLookAt, because ComputeEye writes the same eye and up fields in between.
void CKorvexView::TakeCameraElementView() {
    if (!m_bCameraElementView) return;
    bool listed = false;
    if (m_pDocument && m_pCameraElement) {
        CArrayT<CGLElement*>& slots = m_pDocument->GetCameraSlots();
        // The kept pointer is only compared with the document's slots, not followed, until it is
        // found there. An element deleted since the last frame thus ends the mode without its
        // memory being touched.
        for (int i = 0; i < slots.GetSize() && !listed; ++i) listed = slots.GetAt(i) == m_pCameraElement;
    }
    auto* camera = listed ? DynamicDownCast<CGLCamera>(m_pCameraElement) : nullptr;
    if (!camera) {
        m_bCameraElementView = 0;
        m_pCameraElement = nullptr;
        return;
    }
    camera->GetEyeTargetUp(&m_fEyeX, &m_fEyeY, &m_fEyeZ, &m_fTargetX, &m_fTargetY, &m_fTargetZ, &m_fUpX, &m_fUpY,
                           &m_fUpZ, &m_fDistance);
    if (m_fDistance < 2.0f) m_fDistance = 2.0f;
}

// Moves the camera one step per rendered frame. The target steps go into m_fNextTarget, which
// Render copies into m_fTarget right afterwards, while angles and distance are changed in place.
void CKorvexView::AnimateCamera() {
    if (!m_bAnimateCamera || !m_bCameraMoving) return;
    bool done = StepToward(m_fNextTargetX, m_fGoalTargetX, m_fStepX);
    // StepToward stands before "&& done" on purpose: the other way round, the short circuit would
    // hold back the remaining quantities until the earlier ones had arrived.
    done = StepToward(m_fNextTargetY, m_fGoalTargetY, 0.1f) && done;
    done = StepToward(m_fNextTargetZ, m_fGoalTargetZ, m_fStepZ) && done;
    done = StepToward(m_fAzimuth, m_fGoalAzimuth, m_fStepAngle) && done;
    done = StepToward(m_fElevation, m_fGoalElevation, m_fStepAngle) && done;
    float f = m_fZoomFactor;
    bool distanceDone = false;
    // The distance changes by a ratio, not by a fixed step. With a factor of 0.9 and a goal of
    // 100, a distance of 50 is divided to about 55.6, 150 is multiplied to 135, and a value
    // between 90 and about 111 snaps to 100. The branches rely on a factor below 1.
    if (m_fGoalDistance / f > m_fDistance && m_fDistance <= m_fGoalDistance * f) {
        m_fDistance = m_fDistance / f;
    } else if (m_fGoalDistance / f > m_fDistance && m_fDistance > m_fGoalDistance * f) {
        m_fDistance = m_fGoalDistance;
        distanceDone = true;
    } else {
        m_fDistance = m_fDistance * f;
    }
    // The movement ends only in a frame where target, angles and distance have all arrived.
    if (done && distanceDone) m_bCameraMoving = 0;
}

// Applies one step for each motion flag that is set. In each pair the first flag wins if both are
// set.
void CKorvexView::ApplyHeldKeys() {
    bool any = false;
    if (m_bMoveXPlus) m_fTargetX += m_fStepX, any = true;
    else if (m_bMoveXMinus) m_fTargetX -= m_fStepX, any = true;
    if (m_bMoveZPlus) m_fTargetZ += m_fStepZ, any = true;
    else if (m_bMoveZMinus) m_fTargetZ -= m_fStepZ, any = true;
    if (m_bTurnRight) m_fAzimuth += m_fStepAngle, any = true;
    else if (m_bTurnLeft) m_fAzimuth -= m_fStepAngle, any = true;
    if (m_bZoomIn) m_fDistance *= m_fZoomFactor, any = true;
    else if (m_bZoomOut) m_fDistance /= m_fZoomFactor, any = true;
    if (m_fDistance < 2.0f) m_fDistance = 2.0f;
    // Render starts each frame by copying m_fNextTarget into m_fTarget, so without this write-back
    // the shift in x and z would be lost in the next frame.
    if (any) {
        m_fNextTargetX = m_fTargetX;
        m_fNextTargetZ = m_fTargetZ;
    }
}

// Places the eye on a sphere of radius m_fDistance around the target. At azimuth 0, elevation 0
// and distance 10 it stands at target + (0, 0, 10) with up (0, 1, 0). Call it after the target,
// angles and distance have their values for the frame.
void CKorvexView::ComputeEye() {
    double e, a;
    if (m_bOrtho) {
        // A projection number outside 0 to 5 falls back to the plan view, which also keeps the
        // table lookups in range.
        int p = (m_nProjection >= 0 && m_nProjection < 6) ? m_nProjection : PROJ_PLAN;
        m_fTargetY = (p == PROJ_PLAN || p == PROJ_BOTTOM) ? 0.0f : m_fOrthoHeight;
        // The fixed angles overwrite the free ones, so code that reads m_fAzimuth, such as
        // ZoomToRubberBand, sees the angle of the orthographic view.
        m_fElevation = float(kOrthoElevation[p]);
        m_fAzimuth = float(kOrthoAzimuth[p]);
        e = kOrthoRadians.elevation[p];
        a = kOrthoRadians.azimuth[p];
    } else {
        e = m_fElevation * kDegToRad;
        a = m_fAzimuth * kDegToRad;
    }
    double ox = m_fDistance * std::sin(a) * std::cos(e);
    double oy = m_fDistance * std::sin(e);
    double oz = m_fDistance * std::cos(a) * std::cos(e);
    // Walking moves the target by one hundredth of the distance along the view direction on every
    // call, at constant height. At distance 100, level and with azimuth 0, z falls by 1 per frame.
    // The next target is set as well, or the following frame would undo the step.
    if (!m_bOrtho && m_bWalkThrough) {
        m_fTargetX = float(m_fTargetX - 0.01 * ox);
        m_fTargetZ = float(m_fTargetZ - 0.01 * oz);
        m_fNextTargetX = m_fTargetX;
        m_fNextTargetZ = m_fTargetZ;
    }
    m_fEyeX = float(m_fTargetX + ox);
    m_fEyeY = float(m_fTargetY + oy);
    m_fEyeZ = float(m_fTargetZ + oz);
    // Up is the direction in which the eye offset moves as the elevation grows, so it is at right
    // angles to the view direction at any elevation. In the plan view (elevation 90, azimuth 0) it
    // is (0, 0, -1); a fixed (0, 1, 0) would be parallel to the view there and gluLookAt would
    // have no usable up.
    m_fUpX = float(-std::sin(a) * std::sin(e));
    m_fUpY = float(std::cos(e));
    m_fUpZ = float(-std::cos(a) * std::sin(e));
}

// Multiplies the projection onto the current matrix, so the caller loads the identity, or a pick
// matrix, first. m_fNear and m_fFar must already hold the values for this pass. With jitter, pass
// indexes the eight samples and must be 0 to 7; orthographic views take no jitter.
void CKorvexView::SetProjection(double fovy, double aspect, int pass, bool jitter) {
    if (m_bOrtho) {
        // Half the height that a perspective view would show at the target's distance, so
        // m_fDistance zooms both kinds of view alike. Distance 10 with fovy 90 gives h = 10.
        double h = m_fDistance * std::tan(fovy * kDegToRad / 2.0);
        glOrtho(-h * aspect, h * aspect, -h, h, m_fNear, m_fFar);
    } else if (jitter) {
        JitteredPerspective(m_fAccumFovy, aspect, 1.0, 100.0, kJitter8[pass][0], kJitter8[pass][1], 0.0, 0.0, 1.0);
    } else {
        gluPerspective(fovy, aspect, m_fNear, m_fFar);
    }
}

// ---- Scene ------------------------------------------------------------------------------------------

namespace {
// Grid lines on each side of the floor's centre, at most.
constexpr int kMaxGridLines = 5000;
}  // namespace

// Without a current floor the size and position kept from the last one are used again.
void CKorvexView::DrawGrid(const CViewScene& scene) {
    if (const CViewFloor* floor = scene.CurrentFloor()) {
        m_dFloorSizeX = floor->sizeX;
        m_dFloorSizeZ = floor->sizeZ;
        m_dFloorHeight = floor->height;
        m_dFloorX = floor->x;
        m_dFloorZ = floor->z;
    }
    // With lighting off, glColor sets the line colour directly.
    glDisable(GL_LIGHTING);
    glPushMatrix();
    // The grid is laid out in the xz plane, which an elevation view would see edge-on. The turn
    // about x brings it into the xy plane for front and rear, the turn about z into the yz plane
    // for left and right.
    if (m_bOrtho && (m_nProjection == PROJ_FRONT || m_nProjection == PROJ_REAR))
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    else if (m_bOrtho && (m_nProjection == PROJ_LEFT || m_nProjection == PROJ_RIGHT))
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glTranslated(m_dFloorX, 0.0, m_dFloorZ);
    double s = scene.gridSpacing > 0.0 ? scene.gridSpacing : 1.0;
    // A spacing or size read from a model file never asks for more lines than can be drawn.
    auto lineCount = [s](double size) {
        // Half the size divided by the spacing, rounded down: size 20 with spacing 1 gives 10
        // lines on each side, size 7 with spacing 2 gives 1. The limit is applied before the cast,
        // since converting a double too large for int is undefined; a NaN, infinite, zero or
        // negative result gives 0, which leaves just the centre lines.
        double n = size / s * 0.5;
        return std::isfinite(n) && n > 0.0 ? int(std::min(n, double(kMaxGridLines))) : 0;
    };
    int nx = lineCount(m_dFloorSizeX);
    int nz = lineCount(m_dFloorSizeZ);
    double y = m_dFloorHeight;
    auto colour = [&](int i) {
        // The centre line is the brightest, every fifth line from it is grey, and the rest have
        // the document's grid colour.
        if (i == 0) glColor3f(0.9f, 0.9f, 0.9f);
        else if (i % 5 == 0) glColor3f(0.5f, 0.5f, 0.5f);
        else glColor3fv(scene.gridColor);
    };
    auto line = [](double x1, double y1, double z1, double x2, double y2, double z2) {
        glBegin(GL_LINES);
        glVertex3d(x1, y1, z1);
        glVertex3d(x2, y2, z2);
        glEnd();
    };
    for (int i = 0; i <= nx; ++i) {
        colour(i);
        // Lines end at the outermost crossing line, nz * s, and not at the plate's edge, so the
        // grid closes in whole cells.
        line(i * s, y, -(nz * s), i * s, y, nz * s);
        line(-(i * s), y, -(nz * s), -(i * s), y, nz * s);
    }
    for (int i = 0; i <= nz; ++i) {
        colour(i);
        line(-(nx * s), y, i * s, nx * s, y, i * s);
        line(-(nx * s), y, -(i * s), nx * s, y, -(i * s));
    }
    glPopMatrix();
    glEnable(GL_LIGHTING);
}

// Draws each visible floor either as its drawing, from a display list, or as a flat box in the
// floor's colour. It needs a current GL context, since the lists are also built here.
void CKorvexView::DrawFloorPlates(const CViewScene& scene, int solid, bool withDrawings) {
    for (size_t i = 0; i < scene.floors.size(); ++i) {
        const CViewFloor& f = scene.floors[i];
        if (!f.visible) continue;
        glDisable(GL_LIGHTING);
        glPushMatrix();
        // The plate is placed 0.04 below the floor's height, the height at which DrawGrid puts its
        // lines.
        glTranslated(f.x, f.height - 0.04, f.z);
        // Floor i owns display list i + 1, because 0 is not a valid list name; other lists in this
        // context must stay clear of these numbers. The list is built when it does not exist yet
        // or the document has marked the drawing, and the mark is then cleared so that later
        // frames reuse it.
        if (withDrawings && f.hasDrawing && m_pDocument &&
            (m_pDocument->IsFloorDrawingMarked(int(i)) || !glIsList(GLuint(i + 1)))) {
            BuildFloorDrawingList(int(i + 1), f.drawing);
            m_pDocument->MarkFloorDrawing(int(i), 0);
        }
        if (withDrawings && f.hasDrawing && glIsList(GLuint(i + 1))) {
            // The two scales multiply: a drawing coordinate of 5000 with a drawingScale of 2 ends
            // up at 10.
            glScaled(0.001, 0.001, 0.001);
            glScaled(f.drawingScale, f.drawingScale, f.drawingScale);
            glCallList(GLuint(i + 1));
        } else {
            glColor3fv(f.color);
            DrawBox(f.sizeX, 0.05, f.sizeZ, 1);
        }
        glPopMatrix();
        glEnable(GL_LIGHTING);
    }
    (void)solid;
}

// Walks the model list once and, if deferredPass is set, collects translucent and overlay elements
// for a second round. showAll and solid are handed on to the elements; layerMask does not count
// while m_bDrawAll is set.
void CKorvexView::DrawElements(int showAll, int solid, int layerMask, bool deferredPass) {
    if (!m_pDocument) return;
    if (m_pDocument) m_pDocument->RegisterRouteObstacles();

    CObList transparent{10};
    CObList overlay{10};
    for (CObject* o : m_pDocument->GetModelList()) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e) continue;
        DWORD flags = DWORD(e->GetFlags());
        if (m_bDrawAll) {
            if (!deferredPass) {
                e->Draw(this, 1, solid);
                continue;
            }
            // In this mode a translucent element is left out of the first round, whereas one that
            // is only an overlay is drawn now and once more in the deferred round.
            if (flags & kElementStateTransparent) {
                transparent.AddTail(e);
                continue;
            }
            if (flags & kElementStateOverlay) overlay.AddTail(e);
            e->Draw(this, 1, solid);
            continue;
        }
        // Queued before the filter is asked, so being in a list does not mean that the element
        // passed it; drawDeferred checks layer and visibility itself. An element with both flags
        // enters both lists.
        if (deferredPass && (flags & kElementStateTransparent)) transparent.AddTail(e);
        if (deferredPass && (flags & kElementStateOverlay)) overlay.AddTail(e);
        if (!ElementDrawFilter(e, layerMask)) continue;
        if (showAll) e->Draw(this, 1, solid);
        else if (e->IsVisible()) e->Draw(this, 0, solid);
    }

    // The deferred pass: translucent bodies over the finished opaque picture.
    if (showAll || (transparent.IsEmpty() && overlay.IsEmpty())) return;
    // Translucent bodies are still tested against the opaque depth but do not write their own, so
    // they do not hide one another. The mask must be back on before the next frame, because
    // glClear leaves the depth buffer alone while it is off.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Elements get the view as an argument, and this flag marks the second round for them; it has
    // to be reset below.
    m_bTransparentRedraw = 1;
    auto drawDeferred = [&](CObList& list, bool asOverlay) {
        for (CObject* o : list) {
            auto* e = static_cast<CGLElement*>(o);
            int all = m_bDrawAll ? 1 : 0;
            if (!m_bDrawAll && (!(e->GetLayerMask() & layerMask) || !e->IsVisible())) continue;
            if (asOverlay) e->DrawOverlay(this, all, solid);
            else e->Draw(this, all, solid);
        }
    };
    // Overlays come first, then translucent bodies, each in list order with no sorting by
    // distance.
    drawDeferred(overlay, true);
    drawDeferred(transparent, false);
    // Matrices are invalidated only after both lists are drawn, since one element may be in both.
    for (CObject* o : overlay) static_cast<CGLElement*>(o)->InvalidateSavedMatrix();
    for (CObject* o : transparent) static_cast<CGLElement*>(o)->InvalidateSavedMatrix();
    glDepthMask(GL_TRUE);
    m_bTransparentRedraw = 0;
}

// Sets the fixed-function state and clears the picture; call it first in each pass, as it also
// resets what the previous pass changed, such as the blend function left by DrawElements.
void CKorvexView::SetSceneState(const CViewScene& scene, bool stereoLight) {
    static const GLfloat kModelAmbient[4] = {0.6f, 0.6f, 0.6f, 0.6f};
    static const GLfloat kStereoAmbient[4] = {0.4f, 0.4f, 0.4f, 0.4f};
    static const GLfloat kStereoDiffuse[4] = {0.4f, 0.4f, 0.4f, 0.4f};
    static const GLfloat kStereoSpecular[4] = {0.2f, 0.2f, 0.2f, 0.2f};
    static const GLfloat kLightPosition[4] = {5.0f, 4.0f, 4.0f, 0.0f};
    static const GLfloat kBackAmbientDiffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    static const GLfloat kBackSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kModelAmbient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, stereoLight ? kStereoAmbient : m_fAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, stereoLight ? kStereoDiffuse : m_fDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, stereoLight ? kStereoSpecular : m_fSpecular);
    // GL transforms the light position by the modelview matrix of this moment. As that is still
    // the identity, the light stays fixed to the viewer; set after gluLookAt, it would stay fixed
    // in the scene. The last component 0 makes it a direction, not a point.
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);
    glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, kBackAmbientDiffuse);
    glMaterialf(GL_BACK, GL_SHININESS, 0.5f);
    glMaterialfv(GL_BACK, GL_SPECULAR, kBackSpecular);
    glPolygonMode(GL_BACK, GL_FILL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glClearColor(scene.background[0], scene.background[1], scene.background[2], 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (!stereoLight) {
        // Blending is on, but ONE and ZERO write the new colour unchanged, so bodies are opaque
        // until the deferred round of DrawElements switches the function.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
    }
    glEnable(GL_DITHER);
    glShadeModel(m_bSmoothShading ? GL_SMOOTH : GL_FLAT);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
}

// Keeps the matrix in GL's column order. DrawScene calls it after the camera and the floor offset
// are applied and before the elements are drawn, so both are contained in it.
void CKorvexView::KeepModelViewMatrix() {
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    SetModelViewMatrix(modelview);
}

void CKorvexView::DrawScene(const CViewScene& scene, double floorOffset, int pass) {
    SetSceneState(scene, false);
    TakeCameraElementView();
    gluLookAt(m_fEyeX, m_fEyeY, m_fEyeZ, m_fTargetX, m_fTargetY, m_fTargetZ, m_fUpX, m_fUpY, m_fUpZ);
    // Recorded in pass 0 only, or an anti-aliased frame would enter the path eight times. The eye
    // is final at this point, including that of a camera element.
    if (m_bRecordViewpointPath && pass == 0) RecordViewpointPathFrame();

    glPushMatrix();
    // Lowers the whole scene by the offset: with a current floor at 3.5 and an offset of 3.5, that
    // floor is drawn at height 0.
    glTranslated(0.0, -floorOffset, 0.0);
    int options = scene.displayOptions;
    if (options & 0x100) DrawGrid(scene);
    int showAll = (options & 0x40) ? 1 : 0;
    // Inverted sense: bit 0x80 set means not solid.
    int solid = (options & 0x80) ? 0 : 1;
    DrawFloorPlates(scene, solid);
    KeepModelViewMatrix();
    DrawElements(showAll, solid, m_nLayerMask, true);

    // The rubber band is only noted here; DrawOverlays paints it on the window after the buffers
    // are swapped.
    if (m_bRubberBand && m_bLButtonDown) m_bRubberBandDrawPending = 1;
    glPopMatrix();
}

// ---- The render -------------------------------------------------------------------------------------

int CKorvexView::Render(BOOL /*force*/) {
    // Returns 0 if nothing was drawn, because the document is closing or there is no GL context,
    // and 1 after a picture or a pick.
    CViewScene scene = ReadViewScene(m_pDocument);
    if (scene.drawingSuspended) return 0;
    // The viewpoint schedule moves the camera by the running model's simulated time.
    if (m_bViewpointPlayback && scene.running && m_pDocument) {
        COleDateTimeSpan elapsed;
        PlayViewpointSchedule(m_pDocument->GetSimulationTime(), elapsed, m_listViewpoints);
    }
    if (!m_pHost || !m_pHost->HasGLContext()) return 0;
    // While printing, the context is neither made current nor released here, so the caller must
    // have it current.
    if (!m_bPrinting) MakeCurrentGLContext();

    AnimateCamera();
    m_fTargetX = m_fNextTargetX;
    m_fTargetY = m_fNextTargetY;
    m_fTargetZ = m_fNextTargetZ;

    double floorOffset = 0.0;
    // GetFloorPointUnderMouse repeats this condition to find the plane under the mouse; change the
    // two together.
    if (!m_bWalkThrough && !m_bCameraElementView && !m_bCameraMoving)
        if (const CViewFloor* floor = scene.CurrentFloor()) floorOffset = floor->height;

    // Anti-aliasing needs an accumulation buffer; a context without one draws a single pass.
    GLint accumBits = 0;
    glGetIntegerv(GL_ACCUM_RED_BITS, &accumBits);
    // A pick takes one pass without jitter, since accumulation is of no use to hit records.
    bool picking = m_bPickRequest || m_bRubberBandSelectPending;
    bool accumulate = m_bAntialias && accumBits > 0 && !picking;
    glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
    if (accumulate) glClear(GL_ACCUM_BUFFER_BIT);
    int passes = accumulate ? 8 : 1;

    GLuint selectBuffer[kSelectBufferSize];
    for (int pass = 0; pass < passes; ++pass) {
        // A running model turns anti-aliasing off, and it stays off after the run because the
        // member itself is cleared. This happens in pass 0, so passes becomes 1. The local
        // accumulate must go too: GL_RETURN would otherwise copy an accumulation buffer that
        // nothing was added to over the picture.
        if (scene.running) {
            m_bAntialias = 0;
            accumulate = false;
            passes = pass + 1;
        }
        glViewport(0, 0, m_nWidth, m_nHeight);
        m_nReadWidth = m_nWidth;
        m_nReadHeight = m_nHeight;
        BeginPass();
        double fovy, zNear, zFar, aspect;
        if (m_fDistance < 2.0f) m_fDistance = 2.0f;
        TakeCameraElementView();
        GetProjectionParameters(m_fDistance, fovy, zNear, zFar, aspect);
        m_fAspect = float(aspect);
        m_fNear = float(zNear);
        m_fFar = float(zFar);

        glMatrixMode(GL_PROJECTION);
        if (picking) {
            // GL wants the select buffer set before select mode is entered. The 0 pushed below
            // gives the name stack an entry, without which glLoadName is an error.
            glSelectBuffer(kSelectBufferSize, selectBuffer);
            glRenderMode(GL_SELECT);
            glInitNames();
            glPushName(0);
            glPushMatrix();
            glLoadIdentity();
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            if (m_bPickRequest) {
                // The pick matrix has to precede the projection, which SetProjection multiplies on
                // after it. Mouse y counts from the top and GL from the bottom: in a viewport 600
                // high, y = 100 becomes 500. The region is 5 by 5 pixels.
                gluPickMatrix(m_nPickX, viewport[3] - m_nPickY, 5.0, 5.0, viewport);
            } else {
                // The band may be dragged in any direction, so its corners are sorted first. From
                // 30 back to 10 gives centre 20 and width 20. The minimum of 1 matters because
                // gluPickMatrix has no effect with a zero size.
                int l = std::min(m_rcRubberBand[0], m_rcRubberBand[2]), r = std::max(m_rcRubberBand[0], m_rcRubberBand[2]);
                int t = std::min(m_rcRubberBand[1], m_rcRubberBand[3]), b = std::max(m_rcRubberBand[1], m_rcRubberBand[3]);
                gluPickMatrix((l + r) / 2.0, viewport[3] - (t + b) / 2.0, std::max(1, r - l), std::max(1, b - t),
                              viewport);
            }
            SetProjection(fovy, aspect, pass, false);
        } else {
            glLoadIdentity();
            SetProjection(fovy, aspect, pass, accumulate);
        }

        if (m_fDistance < 2.0f) m_fDistance = 2.0f;
        // The recorded path and the held motions advance once per frame, in its first pass.
        if (pass == 0 && (m_bPlayViewpointPath || m_bPlayViewpointPathBack)) StepViewpointPath();
        if (pass == 0) ApplyHeldKeys();
        ComputeEye();
        // Handled after ComputeEye because the zoom unprojects the band with this frame's eye. The
        // flag is cleared before the nested Render, which would otherwise zoom again without end,
        // and whether or not the zoom succeeded. The context is released because the nested call
        // makes it current itself.
        if (m_bRubberBandZoomPending && !picking) {
            // The zoom moves the camera and draws the frame anew from there.
            const CViewFloor* floor = scene.CurrentFloor();
            ZoomToRubberBand((floor ? floor->height : 0.0) - floorOffset);
            m_bRubberBandZoomPending = 0;
            m_bRubberBandZoom = 0;
            if (!m_bPrinting) ReleaseGLContext();
            return Render(1);
        }
        DrawPass(scene, floorOffset, pass);
        // Eight passes at one eighth each add up to the full picture, which GL_RETURN then writes
        // to the colour buffer.
        if (accumulate) glAccum(GL_ACCUM, 1.0f / 8.0f);
    }
    if (accumulate) glAccum(GL_RETURN, 1.0f);
    glFinish();

    if (picking) {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        // Leaving select mode is what yields the hit count and completes the buffer, so this must
        // come before EvaluatePick. The count is negative if the buffer overflowed. Selection
        // draws no pixels, hence no swap on this path.
        int hits = glRenderMode(GL_RENDER);
        EvaluatePick(hits, selectBuffer);
        if (!m_bPrinting) ReleaseGLContext();
        return 1;
    }

    // A printed picture stays in its context for reading; the window is not touched.
    if (m_bPrinting) return 1;
    // A movie records what the run shows (not the viewpoint schedule of a stopped model).
    if (!m_bViewpointPlayback || scene.running) RecordMovieFrame();
    m_pHost->SwapBuffers();
    ++m_nSwapCount;
    ReleaseGLContext();
    // After the swap, which would otherwise paint over the lines; they are drawn through the host
    // and need no GL context.
    DrawOverlays();
    return 1;
}

namespace {

// Column-order matrices as the fixed-function pipeline keeps them.
void LookAtMatrix(const double eye[3], const double target[3], const double up[3], double m[16]) {
    // Builds the matrix that gluLookAt would multiply on: side, up and backward axes as rows, then
    // the eye moved to the origin. A zero length is divided by 1, so coinciding eye and target, or
    // an up parallel to the view, give zero axes and not NaN.
    double f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f) v /= fl > 0.0 ? fl : 1.0;
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& v : s) v /= sl > 0.0 ? sl : 1.0;
    double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const double r[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    std::copy(r, r + 16, m);
    for (int i = 0; i < 3; ++i) m[12 + i] = -(r[i] * eye[0] + r[4 + i] * eye[1] + r[8 + i] * eye[2]);
}

}  // namespace

// Recomputes the matrices from the camera members without touching GL, so it works with no context
// current. It has to match the branches of SetProjection without jitter. The floor offset of
// DrawScene is not included: coordinates are those of the lowered scene, in which the current
// floor usually lies at 0.
void CKorvexView::ComputeViewMatrices(double projection[16], double modelview[16]) {
    double fovy, zNear, zFar, aspect;
    GetProjectionParameters(m_fDistance, fovy, zNear, zFar, aspect);
    std::fill(projection, projection + 16, 0.0);
    if (m_bOrtho) {
        double h = m_fDistance * std::tan(fovy * kDegToRad / 2.0), w = h * aspect;
        projection[0] = 1.0 / w;
        projection[5] = 1.0 / h;
        projection[10] = -2.0 / (zFar - zNear);
        projection[14] = -(zFar + zNear) / (zFar - zNear);
        projection[15] = 1.0;
    } else {
        double f = 1.0 / std::tan(fovy * kDegToRad / 2.0);
        projection[0] = f / aspect;
        projection[5] = f;
        projection[10] = (zFar + zNear) / (zNear - zFar);
        projection[11] = -1.0;
        projection[14] = 2.0 * zFar * zNear / (zNear - zFar);
    }
    const double eye[3] = {m_fEyeX, m_fEyeY, m_fEyeZ};
    const double target[3] = {m_fTargetX, m_fTargetY, m_fTargetZ};
    const double up[3] = {m_fUpX, m_fUpY, m_fUpZ};
    LookAtMatrix(eye, target, up, modelview);
}

// Takes window coordinates with y counted from the top and a depth from 0 (near plane) to 1 (far
// plane). FALSE means that the matrices could not be inverted, and out is then not to be used.
BOOL CKorvexView::UnProjectWindowPoint(double wx, double wy, double depth, double out[3]) {
    double projection[16], modelview[16];
    ComputeViewMatrices(projection, modelview);
    const GLint viewport[4] = {0, 0, m_nWidth, m_nHeight};
    return gluUnProject(wx, m_nHeight - wy - 1, depth, modelview, projection, viewport, &out[0], &out[1], &out[2]) ==
           GL_TRUE;
}

// TRUE only says that the division was possible; the point may still lie outside the window or
// behind the eye.
BOOL CKorvexView::ProjectWorldPoint(double x, double y, double z, double& wx, double& wy) {
    double projection[16], modelview[16], wz;
    ComputeViewMatrices(projection, modelview);
    const GLint viewport[4] = {0, 0, m_nWidth, m_nHeight};
    if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return FALSE;
    wy = m_nHeight - wy;
    return TRUE;
}

// Intersects the mouse ray with the horizontal plane at planeY. In orthographic views planeY is
// not used, and only the two coordinates within the view plane mean anything.
BOOL CKorvexView::WindowPointToPlane(double wx, double wy, double planeY, double out[3]) {
    double projection[16], modelview[16];
    ComputeViewMatrices(projection, modelview);
    const double eye[3] = {m_fEyeX, m_fEyeY, m_fEyeZ};
    const GLint viewport[4] = {0, 0, m_nWidth, m_nHeight};

    // The window point on the far plane, and where its ray from the eye meets the plane
    // (orthographic projections take the far point's in-plane coordinates as they are).
    double far[3];
    if (gluUnProject(wx, m_nHeight - wy, 1.0, modelview, projection, viewport, &far[0], &far[1], &far[2]) != GL_TRUE)
        return FALSE;
    if (m_bOrtho) {
        std::copy(far, far + 3, out);
        return TRUE;
    }
    double dy = far[1] - eye[1];
    // A ray parallel to the plane does not meet it.
    if (std::fabs(dy) < 1e-12) return FALSE;
    // With the eye at height 10, the far point at -90 and the plane at 0, t is 0.1: the hit lies a
    // tenth of the way to the far point. A plane behind the eye gives a negative t and is refused;
    // written as !(t > 0.0), the test refuses NaN as well.
    double t = (planeY - eye[1]) / dy;
    if (!(t > 0.0) || !std::isfinite(t)) return FALSE;
    for (int i = 0; i < 3; ++i) out[i] = eye[i] + t * (far[i] - eye[i]);
    return TRUE;
}

// Centres the camera on the band and sets the distance from its extent. If the centre or the first
// corner misses the plane, it returns FALSE with the camera unchanged. The target goes into
// m_fNextTarget, from which the next Render takes it.
BOOL CKorvexView::ZoomToRubberBand(double planeY) {
    auto toFloor = [&](double wx, double wy, double out[3]) { return WindowPointToPlane(wx, wy, planeY, out) != FALSE; };
    const int* r = m_rcRubberBand;
    double centre[3], corner[3];
    if (!toFloor((r[0] + r[2]) / 2.0, (r[1] + r[3]) / 2.0, centre) || !toFloor(r[0], r[1], corner)) return FALSE;

    // The plane's two coordinates: x and height (front, rear), z and height (left, right), else x
    // and z.
    int p = m_nProjection;
    bool upright = m_bOrtho && p != PROJ_PLAN && p != PROJ_BOTTOM;
    bool sideways = m_bOrtho && (p == PROJ_LEFT || p == PROJ_RIGHT);
    double dx, dz;
    if (upright) {
        if (sideways) m_fNextTargetZ = float(centre[2]);
        else m_fNextTargetX = float(centre[0]);
        // ComputeEye turns this into the target's height in the upright orthographic views.
        m_fOrthoHeight = float(centre[1]);
        dx = std::fabs((sideways ? corner[2] - centre[2] : corner[0] - centre[0]));
        dz = std::fabs(corner[1] - centre[1]);
    } else {
        m_fNextTargetX = float(centre[0]);
        m_fNextTargetZ = float(centre[2]);
        dx = std::fabs(corner[0] - centre[0]);
        dz = std::fabs(corner[2] - centre[2]);
    }
    double t = m_fAzimuth * kDegToRad;
    // dx and dz are half extents, hence the factor 2. At azimuth 0 with dx = 4 and dz = 3, width
    // is 8 and depth 6; the larger decides, and with m_fAccumFovy at 45 the distance becomes 8.
    double width = 2.0 * dx * std::cos(t) + 2.0 * dz * std::sin(t);
    double depth = 2.0 * dz * std::cos(t) + 2.0 * dx * std::sin(t);
    double distance = std::max(width, depth) / std::tan(m_fAccumFovy * kDegToRad);
    // Keeps to the minimum distance of 2 used throughout; a band without extent ends there too.
    m_fDistance = float(std::isfinite(distance) ? std::max(distance, 2.0) : 2.0);
    return TRUE;
}

// Uses the position last stored by OnMouseMoveAt and the camera as last computed. On FALSE, x and
// z are left untouched.
BOOL CKorvexView::GetFloorPointUnderMouse(float& x, float& z) {
    // The render draws the current floor at height 0 unless the camera walks, rides an element
    // or moves.
    const CViewScene scene = ReadViewScene(m_pDocument);
    const CViewFloor* floor = scene.CurrentFloor();
    const bool floorAtZero = !m_bWalkThrough && !m_bCameraElementView && !m_bCameraMoving;
    const double planeY = floor && !floorAtZero ? floor->height : 0.0;
    double point[3];
    if (!WindowPointToPlane(m_ptMouse[0], m_ptMouse[1], planeY, point)) return FALSE;
    x = float(point[0]);
    z = float(point[2]);
    return TRUE;
}

// Clearing both requests ends the pick; left set, they would make the next Render pick again and
// not draw the window.
void CKorvexView::EvaluatePick(int hits, const unsigned* buffer) {
    m_nLastHitCount = hits;
    ProcessHits(hits, buffer);
    m_bPickRequest = 0;
    m_bRubberBandSelectPending = 0;
}

void CKorvexView::DrawOverlays() {
    // A pen the host cannot make skips that overlay for this frame; the program goes on.
    if (m_bRubberBandDrawPending) {
        m_bRubberBandDrawPending = 0;
        const int* r = m_rcRubberBand;
        const COLORREF red = RGB(255, 0, 0);
        // The first corner is repeated at the end so that four lines close the rectangle.
        const int corners[5][2] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}, {r[0], r[1]}};
        for (int i = 0; i < 4; ++i)
            if (!m_pHost->DrawOverlayLine(corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], red))
                break;
    }
    if ((m_bConnectMode || m_bPutOntoMode) && m_nPickMode != 1) {
        COLORREF colour = RGB(255, 0, 0);
        // Green for a sorter or conveyor takes precedence over white; red remains when none of the
        // flags is set.
        if (m_bKindSorter || m_bKindConveyor) colour = RGB(0, 255, 0);
        else if (m_bConnectThird) colour = RGB(255, 255, 255);
        m_pHost->DrawOverlayLine(int(m_dLineStartX), int(m_dLineStartY), int(m_dLineEndX), int(m_dLineEndY), colour);
    }
}

void CKorvexView::OnMouseMoveAt(int x, int y) {
    m_ptMouse[0] = x;
    m_ptMouse[1] = y;
}

