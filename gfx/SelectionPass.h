#pragma once
// Whether the current drawing pass is the view's selection (picking) pass rather than one that
// shows anything: hidden parts are still drawn there so that they can be clicked.
#include <GL/gl.h>

inline bool IsSelectionPass() {
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode == GL_SELECT;
}
