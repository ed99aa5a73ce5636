#pragma once
// Runs a display list in GL feedback mode under a projection that shows a drawing's plane: the
// lists of imported drawings draw the drawing's (x, y) at (x, height, -y); the answer is the line
// segments drawn, in the drawing's x and y within [-20, 20].
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct FeedbackSegment {
    double x1, y1, x2, y2;
};

// Runs draw in GL feedback mode of the type under glOrtho(-20, 20, ...) with the drawing's plane
// turned to the window (x, h, -y onto x, y, h); answers the feedback buffer as filled and the
// viewport it maps onto.
inline std::vector<GLfloat> RecordFeedback(GLenum type, const std::function<void()>& draw, GLint viewport[4]) {
    std::vector<GLfloat> buffer(1 << 16);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-20, 20, -20, 20, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotated(90.0, 1.0, 0.0, 0.0);  // (x, h, -y) onto (x, y, h)
    glGetIntegerv(GL_VIEWPORT, viewport);
    glFeedbackBuffer(GLsizei(buffer.size()), type, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    buffer.resize(size_t(n > 0 ? n : 0));
    return buffer;
}

inline std::vector<FeedbackSegment> DrawingListSegments(GLuint list) {
    GLint viewport[4];
    const std::vector<GLfloat> buffer = RecordFeedback(GL_3D, [list] { glCallList(list); }, viewport);
    const GLint n = GLint(buffer.size());
    auto toX = [&](double wx) { return (wx - viewport[0]) / viewport[2] * 40.0 - 20.0; };
    auto toY = [&](double wy) { return (wy - viewport[1]) / viewport[3] * 40.0 - 20.0; };
    std::vector<FeedbackSegment> out;
    for (GLint i = 0; i < n;) {
        const GLfloat token = buffer[size_t(i++)];
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            const GLfloat* v = &buffer[size_t(i)];
            out.push_back({toX(v[0]), toY(v[1]), toX(v[3]), toY(v[4])});
            i += 6;
        } else if (token == GL_POLYGON_TOKEN) {
            i += 1 + GLint(buffer[size_t(i)]) * 3;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
    }
    return out;
}
