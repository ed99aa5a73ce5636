// The temporary-placement area's drawing and its cached frame: a thin slab in colour 1 with a strip
// in colour 2 along its +x end, its loads and place holders on top.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/ModelColours.h"
#include "core/Vect3f.h"
#include "devices/buffers/GLKarioki.h"

void CGLKarioki::UpdateAxisPoints() {
    const float local[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        CVect3f p(local[i][0], local[i][1], local[i][2]);
        PointToWorld(p);
        float* out = i < 3 ? &m_fAxisPoints[3 * i] : m_fFrameOrigin;
        out[0] = p.x, out[1] = p.y, out[2] = p.z;
    }
}

void CGLKarioki::LocalToAreaPoint(float a, float b, float c, float* x, float* y, float* z) {
    // Worked out from the placement chain every time: the area may have moved since it was drawn.
    UpdateAxisPoints();
    const float* o = m_fFrameOrigin;
    const float* ax = &m_fAxisPoints[0];
    const float* ay = &m_fAxisPoints[3];
    const float* az = &m_fAxisPoints[6];
    *x = o[0] + a * (ax[0] - o[0]) + b * (ay[0] - o[0]) + c * (az[0] - o[0]);
    *y = o[1] + a * (ax[1] - o[1]) + b * (ay[1] - o[1]) + c * (az[1] - o[1]);
    *z = o[2] + a * (ax[2] - o[2]) + b * (ay[2] - o[2]) + c * (az[2] - o[2]);
}

void CGLKarioki::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    DrawArea(view, showAll, solid);
    glPopMatrix();
}

void CGLKarioki::DrawArea(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawChildren, &drawBody);
    if ((drawChildren || drawBody) && (IsSelected() || m_bModified)) {
        m_bModified = 0;
        UpdateAxisPoints();
    }
    const float H = m_fHeight;
    if (drawChildren) {
        glPushMatrix();
        glTranslatef(0.0f, H / 30.0f, 0.0f);
        for (CObject* o : m_lstChildren) {
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
    if (!drawBody) return;
    glLoadName(GLuint(m_nNumber));
    if (m_bShowArrangeDirection) DrawArrangeDirection();
    DrawSlabAndStrip(H / 30.0f, solid);
}

void CGLKarioki::DrawSlabAndStrip(float height, int solid) {
    const float L = m_fLength, W = m_fWidth;
    SetModelColour1(this);
    glPushMatrix();
    glTranslatef(-0.025f * L, 0.0f, 0.0f);
    DrawFloorBox(0.95f * L, height, W, solid);
    glTranslatef(0.5f * L, 0.0f, 0.0f);
    SetModelColour2(this);
    DrawFloorBox(0.05f * L, height, W, solid);
    glPopMatrix();
}

void CGLKarioki::DrawArrangeDirection() {
    // Per direction: the corner (signs of x and z), the turn about the vertical and the sideways shift.
    struct Corner {
        float sx, sz, turn, shift;
    };
    static const Corner kCorners[8] = {{-1, -1, 0, 0.15f},  {-1, -1, -90, -0.15f}, {-1, 1, 90, 0.15f},
                                       {-1, 1, 0, -0.15f},  {1, 1, 180, 0.15f},    {1, 1, 90, -0.15f},
                                       {1, -1, -90, 0.15f}, {1, -1, 180, -0.15f}};
    const Corner& c = kCorners[((m_nArrangeDirection % 8) + 8) % 8];
    SetModelColour(this, 0.8f, 0.0f, 0.0f);
    glPushMatrix();
    glTranslatef(c.sx * m_fLength / 2.0f, m_fHeight / 30.0f + 0.01f, c.sz * m_fWidth / 2.0f);
    glRotatef(c.turn, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, c.shift);
    // Two arrow heads, one 0.261 m behind the other, seen from above and below.
    glBegin(GL_TRIANGLES);
    for (float back : {0.0f, 0.261f}) {
        glVertex3f(0.339f - back, 0.0f, -0.15f);
        glVertex3f(0.339f - back, 0.0f, 0.15f);
        glVertex3f(0.6f - back, 0.0f, 0.0f);
        glVertex3f(0.6f - back, 0.0f, 0.0f);
        glVertex3f(0.339f - back, 0.0f, 0.15f);
        glVertex3f(0.339f - back, 0.0f, -0.15f);
    }
    glEnd();
    glPopMatrix();
}
