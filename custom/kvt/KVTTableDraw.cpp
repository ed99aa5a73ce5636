#include "custom/kvt/KVTTableDraw.h"

#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/buffers/GLKarioki.h"

bool BeginKVTTableDraw(CGLKarioki& table, DrawingView* view, int showAll, int solid, int& drawChildren,
                       int& drawBody) {
    if (!showAll && !table.IsVisible()) return false;
    drawChildren = 1;
    glLoadName(GLuint(table.GetElementNumber()));
    drawBody = PushPlacementAndDrawPrologue(&table, view, showAll, solid, &drawChildren);
    if ((drawChildren || drawBody) && (table.IsSelected() || table.IsModified())) {
        table.SetModified(0);
        table.UpdateAxisPoints();
    }
    return true;
}

void DrawKVTTableLoads(CGLKarioki& table, float height, DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(0.0f, height, 0.0f);
    for (CObject* o : *table.GetChildList()) {
        glPushMatrix();
        static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}
