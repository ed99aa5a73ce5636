// Drawing of the pallet and the world points it keeps for its loads.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/pallets/GLPallet.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/LoadCarrierShapes.h"
#include "gfx/RoundPrimitives.h"

namespace {

// Share of the pallet height by which carried loads are raised, so a height of 0.15 lifts them by
// 0.01. DrawBody, DrawDolly and GetLoadPositionFor all use it, and GetChildBaseHeight in the
// header repeats the same number; change them together or loads are drawn at one height and
// reported at another.
constexpr float kChildRaise = 0.06666667f;

// One wedge-shaped plate of the import dolly: a V-section `depth` deep, W across.
void DrawPlate(double topWidth, double depth, double across, int solid) {
    glPushMatrix();
    glTranslated(0.0, -depth, -across / 2);
    DrawWedge(topWidth / 2, depth, across, solid);
    DrawWedgeMirrored(topWidth / 2, depth, across, solid);
    glPopMatrix();
}

} // namespace

// Must run while the modelview matrix still holds this pallet's placement, as it does inside Draw.
// Capture comes first because the LocalToWorldF calls below work from the matrices it stores.
void CGLPallet::UpdateWorldPoints(DrawingView* view) {
    m_localMatrix.Capture(GetViewCameraMatrices(view));
    float* p = m_aWorldPoints[0];
    float* sx = m_aWorldPoints[1];
    float* sz = m_aWorldPoints[2];
    m_localMatrix.LocalToWorldF(0.0, 0.0, m_fWidth / 2, sz[0], sz[1], sz[2]);
    m_localMatrix.LocalToWorldF(m_fLength / 2, 0.0, 0.0, sx[0], sx[1], sx[2]);
    m_localMatrix.LocalToWorldF(0.0, 0.0, 0.0, p[0], p[1], p[2]);
}

void CGLPallet::GetPosition(float* x, float* y, float* z) {
    GetCarriedLoadPoint(this, 1, m_aWorldPoints[0], x, y, z);
}

void CGLPallet::GetExitPosition(float* x, float* y, float* z) {
    GetCarriedLoadPoint(this, 2, m_aWorldPoints[0], x, y, z);
}

// A carried pallet leaves the answer to its parent. If that parent is a CGLPallet,
// GetLoadPositionFor3 ignores the load and gives the parent's own exit point.
void CGLPallet::GetCenterPosition(float* x, float* y, float* z) {
    if (m_pParent) {
        m_pParent->GetLoadPositionFor3(this, x, y, z);
        return;
    }
    const float* p = m_aWorldPoints[0];
    const float* sx = m_aWorldPoints[1];
    const float* sz = m_aWorldPoints[2];
    // Directions 1 to 4 mean the -x, -z, +x and +z side. Only the two positive sides are cached,
    // so x and z of a negative side are mirrored through the position point: with p at 10 and sx
    // at 10.6, the -x side lies at 2 * 10 - 10.6 = 9.4.
    switch (m_nTakeOutDirection) {
    case 1:
        *x = 2 * p[0] - sx[0], *y = sx[1], *z = 2 * p[2] - sx[2];
        break;
    case 2:
        *x = 2 * p[0] - sz[0], *y = sx[1], *z = 2 * p[2] - sz[2];
        break;
    case 3:
        *x = sx[0], *y = sx[1], *z = sx[2];
        break;
    case 4:
        *x = sz[0], *y = sz[1], *z = sz[2];
        break;
    default:
        GetPosition(x, y, z);
        break;
    }
}

// Adds a form-dependent offset to the load's own coordinates and transforms the sum with the
// matrices of the last UpdateWorldPoints. The answer therefore follows a moved pallet only once it
// has been drawn again.
void CGLPallet::GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) {
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    float ox = 0, oy = 0, oz = 0;
    switch (m_nForm) {
    case FORM_NORMAL:
    case FORM_CAGE:
        ox = -L / 2, oy = H * kChildRaise, oz = -W / 2;
        break;
    case FORM_SIMPLE:
        ox = -L / 2, oy = H * 0.05f, oz = -W / 2;
        break;
    case FORM_DOLLY:
        // Equals the sum of the shifts in DrawDolly: -0.5 and 0.7 L along x, then 0.1 H + 0.025 H
        // + H * kChildRaise upwards. A change to either place needs the same change in the other.
        ox = 0.7f * L - 0.5f, oy = H * kChildRaise + H * 0.125f;
        break;
    default:
        break;
    }
    m_localMatrix.LocalToWorldF(ox + load->GetX(), oy + load->GetY(), oz + load->GetZ(), *x, *y, *z);
}

void CGLPallet::GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) {
    GetLoadPositionFor(load, x, y, z);
    // The exit point lies half a metre further along the pallet's x axis.
    float ex = 0, ey = 0, ez = 0, bx = 0, by = 0, bz = 0;
    // Subtracting the transformed origin cancels the pallet's position and leaves only the turned
    // half-metre vector. For a pallet turned by 90 degrees the whole shift lands on world z
    // instead of x.
    m_localMatrix.LocalToWorldF(0.5, 0.0, 0.0, ex, ey, ez);
    m_localMatrix.LocalToWorldF(0.0, 0.0, 0.0, bx, by, bz);
    *x += ex - bx, *y += ey - by, *z += ez - bz;
}

void CGLPallet::GetLoadPositionFor3(CGLElement* /*load*/, float* x, float* y, float* z) { GetExitPosition(x, y, z); }

// ---- Drawing -------------------------------------------------------------------------------------

void CGLPallet::DrawChildren(DrawingView* view, int forced, int solid, float raise) {
    // The raise is undone before returning, so the body can be drawn afterwards in the unraised
    // frame. Only the first child list is walked here; the folding container form shows the second
    // one merely as a piece count.
    glPushMatrix();
    glTranslatef(0.0f, raise, 0.0f);
    for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->Draw(view, forced, solid);
    glPopMatrix();
}

void CGLPallet::Draw(DrawingView* view, int forced, int solid) {
    // Returning before the placement is pushed keeps the matrix stack balanced. A hidden pallet
    // that is not forced also skips UpdateWorldPoints, so its cached points stay as they were.
    if (!forced && !IsVisible()) return;
    PushElementPlacement(this);
    int drawChildren = 1, drawBody = 1;
    DrawViaContainer(this, view, forced, solid, &drawChildren, &drawBody);
    if (drawChildren || drawBody) glLoadName(GLuint(m_nNumber));
    // Placed after the push and before the body, because the capture needs the pallet's own frame.
    // The glPopMatrix at the end belongs to PushElementPlacement.
    if (TakeModifiedMark(this)) UpdateWorldPoints(view);
    DrawBody(view, forced, solid, drawChildren, drawBody);
    glPopMatrix();
}

void CGLPallet::DrawBody(DrawingView* view, int forced, int solid, int drawChildren, int drawBody) {
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    // An imported drawing takes precedence over every form. This branch returns early, so the
    // take-out arrow is not drawn with it.
    if (m_pDxfData && m_pDxfData->HasDrawing()) {
        if (drawChildren) DrawChildren(view, forced, solid, H * kChildRaise);
        if (drawBody) DrawImportedModel(view);
        return;
    }
    switch (m_nForm) {
    case FORM_BOX:
        if (drawBody) {
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            ApplySelectionColor();
            ::DrawFloorBox(L, H, W, solid);
        }
        break;
    // The loads of this form are not drawn one by one; DrawImportDolly stands rows of plates in
    // for them.
    case FORM_IMPORT_DOLLY:
        DrawImportDolly(solid, drawBody);
        break;
    case FORM_DOLLY:
    case FORM_DOLLY_BOAT:
        DrawDolly(view, forced, solid, drawChildren, drawBody);
        break;
    case FORM_ORICON:
        if (drawBody) {
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            // The container leaves the matrix moved; the contents stay in the pallet's frame.
            glPushMatrix();
            DrawOpenBox(L, W, H, solid);
            glPopMatrix();
        }
        SetGLColor(0.4f, 0.8f, 0.3f);
        ApplySelectionColor();
        if (drawChildren) DrawChildren(view, forced, solid, 0.0f);
        if (drawBody) DrawPieceStack(L, H, W, m_lstChildren2.GetCount(), solid);
        break;
    default:
        // Normal, simple and cage pallets arrive here. The simple form is left out of this test
        // because one block replaces its loads below.
        if (drawChildren && (m_nForm == FORM_NORMAL || m_nForm == FORM_CAGE)) DrawChildren(view, forced, solid, H * kChildRaise);
        if (!drawBody) break;
        if (m_nForm == FORM_SIMPLE && !m_lstChildren.IsEmpty()) {
            // A simple pallet shows one block in place of its loads.
            SetGLColor(0.4f, 0.2f, m_fColor1B);
            glPushMatrix();
            glTranslatef(0.0f, H * 0.05f, 0.0f);
            ::DrawFloorBox(0.9 * L, 0.9 * H, 0.9 * W, solid);
            glPopMatrix();
        }
        if (m_nForm == FORM_CAGE) {
            // Pending keeps only the red part of the colour, marked only the blue part. Marked is
            // tested last and restores the blue that pending cleared, so it wins when both apply:
            // (0.6, 0.6, 0.6) turns to (0.6, 0, 0) and then to (0, 0, 0.6).
            float r = m_fColor2R, g = m_fColor2G, b = m_fColor2B;
            if (HasPendingList() && m_bShowPending) g = b = 0.0f;
            if (m_bMarked && m_bShowMarked) r = g = 0.0f, b = m_fColor2B;
            SetGLColor(r, g, b);
            glPushMatrix();
            // After the quarter turn local x runs along the pallet's width and local z along its
            // length, which is why the centring shift uses W for x and L for z.
            glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
            glTranslatef(-W / 2, 0.0f, -L / 2);
            DrawCageSides(L, H, W, 0, solid);
            glPopMatrix();
        }
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(-L / 2, 0.0f, -W / 2);
        DrawPallet(L, H * 0.02, W, H * 0.05, W * 0.05, solid);
        glPopMatrix();
        break;
    }
    if (drawBody && m_bTakeOut) DrawTakeOutArrow();
}

void CGLPallet::DrawTakeOutArrow() {
    SetGLColor(0.8f, 0.0f, 0.0f);
    ApplySelectionColor();
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight, 0.0f);
    // Turning before shifting makes one shift towards local -x reach any side: no turn gives -x,
    // -90 degrees gives -z, -180 gives +x and -270 gives +z, the same sides as in
    // GetCenterPosition. Direction 0 leaves the arrow over the middle.
    if (m_nTakeOutDirection >= 2) glRotatef(-90.0f * float(m_nTakeOutDirection - 1), 0.0f, 1.0f, 0.0f);
    if (m_nTakeOutDirection != 0) glTranslatef(-m_fLength / 2, 0.0f, 0.0f);
    const float a[3] = {-0.1154f, 0.0f, -0.2f}, b[3] = {0.2308f, 0.0f, 0.0f}, c[3] = {-0.1154f, 0.0f, 0.2f};
    glBegin(GL_TRIANGLES);
    // The triangle is sent in both windings, so the flat arrow shows from above and below even
    // with back faces culled.
    glVertex3fv(a), glVertex3fv(b), glVertex3fv(c);
    glVertex3fv(a), glVertex3fv(c), glVertex3fv(b);
    glEnd();
    glPopMatrix();
}

void CGLPallet::DrawDolly(DrawingView* view, int forced, int solid, int drawChildren, int drawBody) {
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    ApplySelectionColor();
    glPushMatrix();
    // This shift stays in force for the whole method, and the deck's shift further down adds to
    // it. With L = 1 the deck and its loads end up at x = -0.5 + 0.7 = 0.2.
    glTranslatef(-0.5f, H * 0.1f, 0.0f);
    if (drawBody) {
        // Only this form has the two uprights and their cross bars; the boat form shares
        // everything else.
        if (m_nForm == FORM_DOLLY) {
            for (float z : {-0.475f * W, 0.475f * W}) {
                glPushMatrix();
                glTranslatef(0.1f * L, 0.0f, z);
                ::DrawFloorBox(0.04 * L, H, 0.04 * W, solid);
                glPopMatrix();
            }
            glPushMatrix();
            glTranslatef(0.1f * L, H / 2, 0.0f);
            ::DrawFloorBox(0.02 * L, 0.1 * H, W, solid);
            // Adds to the shift before it, so the second bar sits at 0.6 H.
            glTranslatef(0.0f, 0.1f * H, 0.0f);
            ::DrawFloorBox(0.04 * L, 0.04 * W, W, solid);
            glPopMatrix();
        }
        glPushMatrix();
        glTranslatef(0.65f * L, 0.0f, 0.0f);
        ::DrawFloorBox(1.3 * L, 0.05 * H, W, solid);
        glPopMatrix();
        for (float x : {0.25f * L, 1.05f * L})
            for (float z : {-0.45f * W, 0.45f * W}) {
                glPushMatrix();
                glTranslatef(x, -0.05f * H, z);
                glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
                DrawOctagonPrism(0.1 * H, 0.1 * W, solid);
                glPopMatrix();
            }
    }
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    glTranslatef(0.7f * L, H * 0.025f, 0.0f);
    if (drawBody) ::DrawFloorBox(L, 0.05 * H, W, solid);
    if (drawChildren) DrawChildren(view, forced, solid, H * kChildRaise);
    glPopMatrix();
}

// Turns the number of loads into a plate state: 0 none, 1 a first upper row, 2 both rows, 3 the
// lower row left after both were full. It runs only while drawing and depends on the previous
// state, so a count that crosses the limit and returns between two drawings never shows as state
// 2.
void CGLPallet::UpdatePlateStacks() {
    const int n = m_lstChildren.GetCount();
    bool two = false;
    switch (m_nDollyMode) {
    // The comparisons differ on purpose of the limits they give: two rows start at 28, 19, 34 and
    // 18 loads for modes 1 to 4.
    case 1: two = n >= 28; break;
    case 2: two = n > 18; break;
    case 3: two = n > 33; break;
    case 4: two = n >= 18; break;
    default:
        m_nPlateStackState = 0;
        return;
    }
    // In mode 2, 18 loads give state 1, a 19th gives 2, and going back to 18 gives 3, which then
    // holds until the dolly is empty or reaches 19 again. The empty test precedes the transitions
    // so that state 2 can drop straight to 0.
    if (two) m_nPlateStackState = 2;
    else if (n == 0) m_nPlateStackState = 0;
    else if (m_nPlateStackState == 2) m_nPlateStackState = 3;
    else if (m_nPlateStackState == 0) m_nPlateStackState = 1;
}

void CGLPallet::DrawImportDolly(int solid, int drawBody) {
    const float L = m_fLength, W = m_fWidth, H = m_fHeight, t = H * 0.04f;
    glPushMatrix();
    glTranslatef(0.0f, m_fLoadOffsetY, 0.0f);
    // Must precede the rows below, which are chosen by the state it sets.
    UpdatePlateStacks();
    auto stack = [&](CGLElement* colourOf, float height, float step) {
        if (!colourOf) return;
        SetGLColor(colourOf->GetColor1Red(), colourOf->GetColor1Green(), colourOf->GetColor1Blue());
        // Twenty plates run from the +x end towards -x. A step of 0.05 puts the last one 19/20 of
        // the inner length away, the 2/39 step of state 3 puts it 38/39 away.
        for (int i = 0; i < 20; ++i) {
            glPushMatrix();
            glTranslatef(L / 2 - step * float(i), height, 0.0f);
            DrawPlate(0.04 * H * 0.51282054, 8 * t, W, solid);
            glPopMatrix();
        }
    };
    // GetHead and GetTail may not be called on an empty list, hence the test. The two loads only
    // lend their colours to the rows.
    auto* first = m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead());
    auto* last = m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetTail());
    if (m_nPlateStackState == 1) stack(first, 23 * t, (L - 2 * t) * 0.05f);
    else if (m_nPlateStackState == 2) stack(first, 23 * t, (L - 2 * t) * 0.05f), stack(last, 13 * t, (L - 2 * t) * 0.05f);
    else if (m_nPlateStackState == 3) stack(first, 13 * t, (L - 2 * t) * 2.0f / 39.0f);
    if (drawBody) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // Shelf bottoms in units of t. Plates 8 t deep hung at 23 t and 13 t end at 15 t and 5 t,
        // just above the shelf tops at 14.5 t and 4.5 t.
        for (float y : {3.5f * t, 13.5f * t, 23.5f * t}) {
            glPushMatrix();
            glTranslatef(0.0f, y, 0.0f);
            ::DrawFloorBox(L, t, W, solid);
            glPopMatrix();
        }
        // Moving the end walls in by half their thickness keeps their outer faces flush with the
        // shelf ends.
        for (float x : {-L / 2 + t / 2, L / 2 - t / 2}) {
            glPushMatrix();
            glTranslatef(x, 3.5f * t, 0.0f);
            ::DrawFloorBox(t, 21 * t, W, solid);
            glPopMatrix();
        }
        SetGLColor(0.2f, 0.2f, 0.2f);
        for (float x : {0.2f * L - L / 2, 0.8f * L - L / 2})
            for (float z : {0.4f * W - t, -0.4f * W}) {
                glPushMatrix();
                glTranslatef(x, 2 * t, z);
                glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
                DrawCylinder(2 * t, t, 32, solid);
                glPopMatrix();
            }
    }
    glPopMatrix();
}
