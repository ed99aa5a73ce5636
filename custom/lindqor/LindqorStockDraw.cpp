// CLindqorStock: the drawing of the shelving, of the flow-rack frame and of the stored elements.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/RackDrawing.h"
#include "custom/lindqor/LindqorStock.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/CameraMatrices.h"

// The flow-rack form has its own path with its own matrix handling. In the other forms the
// prologue leaves a pushed matrix and says through its result and drawChildren which parts to
// draw, so the glPopMatrix at the end must run even when neither is drawn.
void CLindqorStock::Draw(DrawingView* view, int showAll, int solid) {
    if (m_nForm == kFormFlowRack) {
        DrawFlowRack(view, showAll, solid);
        return;
    }
    int drawChildren = 1;
    int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (drawChildren) DrawStoredElements(view, showAll, solid, 0.0f, false);
    if (drawBody) {
        // glLoadName replaces the name on top of the stack, so it stands directly before the
        // shelving, which is then picked under the rack's number.
        glLoadName(GLuint(GetElementNumber()));
        DrawRackShelving(this, view, showAll, solid, m_fBarDiameter, m_afSpanLengths, m_afLevelHeights);
    }
    glPopMatrix();
}

// Places each child by its bank, bay and level, looked up anew on every call. The points are local
// to the rack, so the caller must have the rack's matrix in force.
void CLindqorStock::DrawStoredElements(DrawingView* view, int showAll, int solid, float raise, bool flowRack) {
    for (CObject* o : m_lstChildren) {
        auto* element = static_cast<CGLElement*>(o);
        float x = 0, y = 0, z = 0;
        GetLocationLocalPoint(element->GetBank(), element->GetBay(), element->GetLevel(), &x, &y, &z);
        // A matrix of its own for each element keeps the shift and the half turn from adding up
        // over the list.
        glPushMatrix();
        glTranslatef(x, y + raise, z);
        if (flowRack) element->SetDisplayFlag2(0);
        // The racks of even banks face the other way.
        if (element->GetBank() % 2 == 0) glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        element->Draw(view, showAll, solid);
        glPopMatrix();
    }
}

void CLindqorStock::DrawFlowRack(DrawingView* view, int showAll, int solid) {
    const float w = m_fCellWidth, b = m_fBarDiameter;
    const float span = float(m_nSpanCellCount) * m_fCellLength;
    const int spans = m_nSpanCount;
    const float height = float(m_nLevelCount) * m_fCellHeight + m_fFirstLevelHeight;
    const float length = float(m_nBaysPerRack) * m_fCellLength;

    PushElementPlacement(this);
    const CCameraMatrices camera = GetViewCameraMatrices(view);
    const float points[3][3] = {{-w / 2.0f, m_fHeight, 0.0f}, {w / 2.0f, m_fHeight, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (int i = 0; i < 3; ++i)
        ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, points[i][0], points[i][1], points[i][2],
                        &m_fScreenPoints[i][0], &m_fScreenPoints[i][1], &m_fScreenPoints[i][2]);
    glLoadName(GLuint(GetElementNumber()));
    // A point (x, y, z) is shifted first and turned second, so it lands at (w - x, y, length - z):
    // the frame keeps its footprint but runs from the far end, and its corner 0, 0 comes to w,
    // length.
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(-w, 0.0f, -length);

    glPushMatrix();
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // Posts: a pair across the rack at every span end (every rack's posts at the first rack's place).
    for (int rack = 0; float(rack) < m_fRackCount; ++rack) {
        float z = b / 2.0f;
        for (int i = 0; i <= spans; ++i) {
            glPushMatrix();
            glTranslatef(b / 2.0f, height / 2.0f, z);
            SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            DrawBox(b, height, b, solid);
            glTranslatef(w - b, 0.0f, 0.0f);
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            DrawBox(b, height, b, solid);
            glPopMatrix();
            // The end posts lie flush with the rack's ends, so the first and the last step are
            // half a bar shorter. Three spans of 4.4 with a bar of 0.05 put the posts at 0.025,
            // 4.4, 8.8 and 13.175; a single span loses both halves.
            float step = span;
            if (i == 0) step -= b / 2.0f;
            if (i + 1 == spans) step -= b / 2.0f;
            z += step;
        }
    }
    // Per layer two beams along the rack and a cross bar at every span end.
    const float rackLength = float(spans) * span;
    // One layer more than there are levels, the last one closing the top. With 3 levels of 1.1, a
    // first level of 0.275 and a bar of 0.05 its centre is at 3.55 and its upper edge at 3.575,
    // the height of the posts.
    for (int layer = 0; layer <= m_nLevelCount; ++layer) {
        const float y = m_fFirstLevelHeight - b / 2.0f + float(layer) * m_fCellHeight;
        for (float side : {-1.0f, 1.0f}) {
            glPushMatrix();
            glTranslatef(w / 2.0f + side * (w - b) / 2.0f, y, rackLength / 2.0f);
            DrawBox(b, b, rackLength, solid);
            glPopMatrix();
        }
        for (int i = 0; i <= spans; ++i) {
            glPushMatrix();
            glTranslatef(w / 2.0f, y, b / 2.0f + float(i) * (span - b / 3.0f));
            DrawBox(w, b, b, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();

    // Runs after the inner pop but inside the turned and shifted frame, so the elements share the
    // frame's axes.
    DrawStoredElements(view, showAll, solid, 0.1f * w, true);
    glPopMatrix();
}
