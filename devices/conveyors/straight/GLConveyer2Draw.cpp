// Drawing of the tray conveyor: the straight conveyor's body and belt loads, then its insert
// sections and the trays on the carrying surface.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/conveyors/straight/GLConveyerBlock.h"
#include "devices/loads/LoadSupport.h"

namespace {
// The trays ride this far above the carrying surface.
constexpr float kTrayRaise = 0.026666667f;
}  // namespace

// Everything after the base drawing works inside one pushed matrix, so both ways out have to pop
// it.
void CGLConveyer2::Draw(DrawingView* view, int showAll, int solid) {
    CGLConveyer::Draw(view, showAll, solid);
    PushElementPlacement(this);
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (!drawLoads && !drawBody) {
        glPopMatrix();
        return;
    }
    // The screen points of the two ends are worked out again only while the conveyor is selected
    // or after a change.
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        const CCameraMatrices camera = GetViewCameraMatrices(view);
        m_blockFrame.Capture(camera);
        auto project = [&](float x, float y, float z, float* out) {
            ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, x, y, z, &out[0], &out[1], &out[2]);
        };
        project(-m_fLength / 2.0f, m_fHeight, 0.0f, m_vEntryPoint);
        project(m_fLength / 2.0f, m_fHeight, 0.0f, m_vExitPoint);
        project(0.0f, 0.0f, 0.0f, m_vEntryReference);
    }
    if (drawLoads) {
        for (CObject* o : m_lstInsertSections) {
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
            glPopMatrix();
        }
    }
    glLoadName(GLuint(m_nNumber));
    // A tray's x counts from the entry end and its body is drawn about its centre, so the origin
    // moves half a tray in from that end. With length 10 and trays of 0.8 it lies at -4.6, and a
    // tray at x = 0 covers -5.0 to -4.2.
    glTranslatef(m_fBlockLength / 2.0f - m_fLength / 2.0f, m_fHeight + kTrayRaise, 0.0f);
    for (CObject* o : m_lstBlocks) {
        glPushMatrix();
        static_cast<CGLConveyerBlock*>(o)->Draw(view, showAll, solid);
        glPopMatrix();
    }
    // The trays' yellow edges leave the line width at 1.5.
    glLineWidth(1.0f);
    glPopMatrix();
}
