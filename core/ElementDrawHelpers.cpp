/*
 * Draws elements through OpenGL's matrix stack and name stack, asking each element for its sizes,
 * colours and shapes. The element drawers share one path: push the placement, run the draw
 * prologue with the attached child, draw the body if the prologue allows it, then pop. The helpers
 * for children and loads call Draw on other elements, so drawing can descend through whatever is
 * attached or carried. Pushes and pops must balance on each path, or everything drawn afterwards
 * is misplaced.
 */
#include "core/ElementDrawHelpers.h"

#include <GL/gl.h>

#include "core/GLElement.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DrawingView.h"

void DrawAttachedChild(CGLElement* element, DrawingView* view, int showAll, int solid, int drawChildren) {
    CGLElement* child = element->GetAttachedChild();
    if (child && drawChildren) child->Draw(view, showAll, solid);
}

int DrawViaContainer(CGLElement* element, DrawingView* view, int showAll, int solid, int* drawChildren,
                     int* drawBody) {
    // The local flag starts at 1 and is used for the child even when the caller passes a null
    // drawChildren.
    int children = 1;
    int mode = element->GetElementDrawMode(view, &children, drawBody);
    if (drawChildren) *drawChildren = children;
    DrawAttachedChild(element, view, showAll, solid, children);
    return mode;
}

void PushElementPlacement(CGLElement* element) {
    // OpenGL applies the last call to the vertices first: a point is turned about z, then y, then
    // x, and moved last. Another order would misplace elements that are turned about more than one
    // axis.
    glPushMatrix();
    glTranslatef(element->GetX(), element->GetY(), element->GetZ());
    glRotatef(element->GetXRotation(), 1.0f, 0.0f, 0.0f);
    glRotatef(element->GetYRotation(), 0.0f, 1.0f, 0.0f);
    glRotatef(element->GetZRotation(), 0.0f, 0.0f, 1.0f);
}

int PushPlacementAndDrawPrologue(CGLElement* element, DrawingView* view, int showAll, int solid, int* drawChildren) {
    PushElementPlacement(element);
    int children = 1, drawBody = 1;
    DrawViaContainer(element, view, showAll, solid, &children, &drawBody);
    if (drawChildren) *drawChildren = children;
    return drawBody;
}

void RecordViewPosition(CGLElement* element, DrawingView* view) {
    static const double kOrigin[3] = {0.0, 0.0, 0.0};
    static const double kIdentity[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    if (!view) {
        element->UpdateViewPosition(kOrigin, kIdentity);
        return;
    }
    const CCameraMatrices& camera = view->GetCameraMatrices();
    // OpenGL matrices are stored by column, so entries 12 to 14 hold the translation and the
    // address of entry 12 serves as a three-value position.
    element->UpdateViewPosition(&camera.m_dModelview[12], camera.m_dInverseRotation);
}

void DrawGateElement(CGLElement* element, DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(element, view, showAll, solid)) {
        // The name is loaded after the prologue because drawing the attached child can load a name
        // of its own, and the body must be picked under this element's number.
        glLoadName(GLuint(element->GetElementNumber()));
        element->SetGLColor(element->GetColor1Red(), element->GetColor1Green(), element->GetColor1Blue());
        element->ApplySelectionColor();
        DrawGateFrame(element->GetLength(), element->GetHeight(), element->GetWidth(), solid);
    }
    // The pop stands outside the condition because the placement is pushed even when the body is
    // not drawn.
    glPopMatrix();
}

void DrawFloorBoxElement(CGLElement* element, DrawingView* view, int showAll, int solid) {
    // Returns before anything is pushed, so no pop is owed. With showAll set, an invisible element
    // is drawn as well.
    if (!element->IsVisible() && !showAll) return;
    if (PushPlacementAndDrawPrologue(element, view, showAll, solid)) {
        glLoadName(GLuint(element->GetElementNumber()));
        const float length = element->GetLength(), height = element->GetHeight(), width = element->GetWidth();
        const float red = element->GetColor1Red(), green = element->GetColor1Green(), blue = element->GetColor1Blue();
        if (element->GetForm() == 1) {
            element->SetGLColor(0.4f, 0.2f, blue);
            element->ApplySelectionColor();
            element->DrawFloorBox(length, height * 0.05f, width, solid);
            // The shift of 0.05 and the size of 0.9 leave equal margins around the upper box: for
            // length 2 it starts at 0.1 and is 1.8 long, leaving 0.1 at the far end. The heights
            // 0.05 and 0.95 add up to the element's full height.
            glTranslatef(length * 0.05f, height * 0.05f, width * 0.05f);
            element->SetGLColor(red, green, blue);
            element->ApplySelectionColor();
            element->DrawFloorBox(length * 0.9f, height * 0.95f, width * 0.9f, solid);
        } else {
            element->SetGLColor(red, green, blue);
            element->ApplySelectionColor();
            element->DrawFloorBox(length, height, width, solid);
        }
    }
    glPopMatrix();
}

void DrawCornerBoxElement(CGLElement* element, DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(element, view, showAll, solid)) {
        glLoadName(GLuint(element->GetElementNumber()));
        element->SetGLColor(element->GetColor1Red(), element->GetColor1Green(), element->GetColor1Blue());
        element->ApplySelectionColor();
        element->DrawCornerBox(element->GetLength(), element->GetHeight(), element->GetWidth(), solid);
    }
    glPopMatrix();
}

namespace {

void DrawCarried(CGLElement* element, DrawingView* view, int showAll, int solid, bool shifted) {
    // For scales 1, 2 and 4 in x, y and z the factors are 0.5, 0.25 and 1. The call is outside the
    // push in drawOne, so a caller that draws something else afterwards needs its own push and pop
    // around this function.
    glScalef(1.0f / element->GetScaleY(), 1.0f / element->GetScaleZ(), 1.0f / element->GetScaleX());
    // Each load has its own push and pop, so the shifts do not add up: loads of length 1 and 3
    // move by 0.5 and 1.5 from the same origin.
    auto drawOne = [&](CGLElement* load) {
        glPushMatrix();
        if (shifted) glTranslatef(load->GetLength() * 0.5f, 0.0f, 0.0f);
        load->Draw(view, showAll, solid);
        glPopMatrix();
    };
    if (CGLElement* load = element->GetLoad()) drawOne(load);
    for (CObject* o : *element->GetChildList())
        if (auto* load = static_cast<CGLElement*>(o)) drawOne(load);
}

} // namespace

void DrawCarriedLoads(CGLElement* element, DrawingView* view, int showAll, int solid) {
    DrawCarried(element, view, showAll, solid, true);
}

void DrawCarriedLoadsInPlace(CGLElement* element, DrawingView* view, int showAll, int solid) {
    DrawCarried(element, view, showAll, solid, false);
}

void DrawUngroupedElements(CObList* elements, DrawingView* view, int showAll, int solid) {
    if (!elements) return;
    for (CObject* o : *elements) {
        auto* element = static_cast<CGLElement*>(o);
        if (element && !element->IsGrouped()) element->Draw(view, showAll, solid);
    }
}

void DrawElementAxes(CGLElement* element, DrawingView* view, int solid) {
    if (!view) return;
    AxisLabelFrame frame;
    frame.scale[0] = element->GetScaleX();
    frame.scale[1] = element->GetScaleY();
    frame.scale[2] = element->GetScaleZ();
    frame.rotation[0] = element->GetXRotation();
    frame.rotation[1] = element->GetYRotation();
    frame.rotation[2] = element->GetZRotation();
    frame.azimuth = view->GetAzimuth();
    frame.elevation = view->GetElevation();
    DrawAxisArrow(1.0f, 0.02f, frame, view->GetFontCache(), solid);
}

void DrawLoadShifted(CGLElement* load, float dx, float dy, float dz, DrawingView* view, int showAll, int solid) {
    if (!load) return;
    glPushMatrix();
    glTranslatef(dx, dy, dz);
    load->Draw(view, showAll, solid);
    glPopMatrix();
}
